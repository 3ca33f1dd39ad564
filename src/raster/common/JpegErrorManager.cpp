#include "raster/common/JpegErrorManager.h"

#include <cstdlib>

#include <jerror.h>

#include "platform/velsys/Debug.h"

namespace QuillonCore {

namespace {

void outputMessage(j_common_ptr codec) {
    char text[JMSG_LENGTH_MAX];
    (*codec->err->format_message)(codec, text);
    VelSys::debug("JPEG Error: %s\n", text);
}

// The warnings that say the image data itself is damaged; others (an
// unknown JFIF version, an unknown Adobe transform code) describe a file
// that still decodes as written.
bool isCorruptData(int code) {
    switch (code) {
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_JPEG_EOF:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
            return true;
        default:
            return false;
    }
}

// Level -1 is a warning; higher levels are trace messages.
void emitMessage(j_common_ptr codec, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<JpegErrorManager*>(codec->err);
    if (codec->err->num_warnings++ == 0) (*codec->err->output_message)(codec);
    if (!isCorruptData(codec->err->msg_code)) return;
    if (errors->corruptDataWarnings++ == 0)
        (*codec->err->format_message)(codec, errors->firstCorruptDataWarning);
}

void errorExit(j_common_ptr codec) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(codec->err);
    (*codec->err->format_message)(codec, errors->lastMessage);
    if (!errors->lastMessage[0]) errors->lastMessage[0] = '?';
    VelSys::debug("JPEG Error: %s\n", errors->lastMessage);
    // Every libjpeg call of the library runs under runGuarded; reaching this
    // point without it is a programming error, not a file error.
    if (!errors->armed) std::abort();
    std::longjmp(errors->jump, 1);
}

}  // namespace

jpeg_error_mgr* JpegErrorManager::install() {
    jpeg_std_error(&pub);
    pub.error_exit = errorExit;
    pub.output_message = outputMessage;
    pub.emit_message = emitMessage;
    lastMessage[0] = 0;
    corruptDataWarnings = 0;
    firstCorruptDataWarning[0] = 0;
    return &pub;
}

}  // namespace QuillonCore
