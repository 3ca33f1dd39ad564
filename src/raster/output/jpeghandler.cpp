/*
 * Collects incoming bytes into one row, inverts each byte and passes each full row to the
 * compressor. The compressed output returns through putUInt8 and putBytes and goes to the file,
 * and endcompression flushes that file only after the compressor finished cleanly.
 */
#include "raster/output/jpeghandler.h"

#include <algorithm>

namespace QuillonCore {

jpeghandler::jpeghandler(VelSys::fil* file, int colourType, int width, int height,
                         int resolutionNumerator, int resolutionDenominator, int quality,
                         bool perInch)
    : ql_jpeg_compressor(colourType, height, width, resolutionNumerator, resolutionDenominator,
                         quality, perInch),
      mFile(file),
      mWidth(width),
      mHeight(height),
      mComponents(std::max(ColorspaceInfo::ModelChannels(colourType), 1)) {
    // The row stays empty when the colour type was refused, so each later handlebytes call returns
    // 1 without touching the compressor.
    if (isUsable()) mRow.resize(static_cast<std::size_t>(width) * mComponents);
}

int jpeghandler::handlebytes(const unsigned char* bytes, std::size_t count) {
    if (mRow.empty()) return 1;
    int failed = 0;
    while (count > 0) {
        // A row may span several calls. With width 3 and 3 components a row is 9 bytes, so passing
        // 20 bytes compresses two rows and keeps 2 bytes for the next call.
        const std::size_t take = std::min(count, mRow.size() - mRowPosition);
        unsigned char* out = mRow.data() + mRowPosition;
        for (std::size_t i = 0; i < take; ++i) out[i] = static_cast<unsigned char>(255 - bytes[i]);
        bytes += take;
        count -= take;
        mRowPosition += take;
        if (mRowPosition == mRow.size()) {
            mRowPosition = 0;
            // A failed row makes the result 1, but the remaining bytes are still consumed.
            if (ql_compress_line(mRow.data()) != 0) failed = 1;
        }
    }
    return failed;
}

// The last bytes may still sit in the file's buffer: they count only once
// they reached the file.
int jpeghandler::endcompression() {
    const int result = end_compression();
    if (result == 0 && mFile && VelSys::filflush(mFile) != 0) return 1;
    return result;
}

int jpeghandler::putUInt8(unsigned char byte) {
    return putBytes(&byte, 1) ? 0 : 1;
}

bool jpeghandler::putBytes(const unsigned char* bytes, std::size_t count) {
    if (!mFile) return false;
    VelSys::filwri(mFile, bytes, static_cast<int>(count));
    return VelSys::filerr(mFile) == 0;
}

}  // namespace QuillonCore
