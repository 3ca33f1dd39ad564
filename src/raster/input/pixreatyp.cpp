/*
 * Implements the base pixel reader: member-wise copying that shares the owned buffers, the end
 * bookkeeping, the default answers of the virtual queries, error and damage reporting, and the
 * row-size rules of the layouts. pixrealin is the one path for rows. It checks the file, the rows
 * left and the failed flag, lets deliverRow pick the cache, colour synthesis or the reader's
 * ConvertRow, and counts the row only on success. Every failure, whether reported or found on the
 * way, goes through markFailed, so the reader stops delivering rows until it is prepared again.
 */
#include "raster/input/pixreatyp.h"

#include <climits>

#include "platform/velsys/Debug.h"
#include "platform/velsys/DisplayPath.h"
#include "platform/velsys/RecoveryScope.h"
#include "raster/input/PixelCacheBlock.h"
#include "services/Localization.h"

namespace QuillonCore {

namespace {

// Localized by pixdamage and shown only for the first damage of an image.
constexpr const char* kDamagedImageData = "THE IMAGE DATA IS DAMAGED";

}  // namespace

pixreatyp::pixreatyp(VelSys::PixelDefinitions::pixfmttype format, VelSys::fil* file)
    : mFormat(format), mFile(file) {}

// Delegating first puts every member at its default, so the assignment below starts from a reader
// that holds no synthesis state.
pixreatyp::pixreatyp(const pixreatyp& other) : pixreatyp(other.mFormat, other.mFile) {
    *this = other;
}

pixreatyp& pixreatyp::operator=(const pixreatyp& other) {
    // Without this check releaseSynthesis would give up the very state that is about to be copied
    // back.
    if (this == &other) return *this;
    // This reader's previous share of the synthesis row is given up before the fields are
    // overwritten.
    releaseSynthesis();
    mFormat = other.mFormat;
    mFile = other.mFile;
    mRowsLeft = other.mRowsLeft;
    mWidth = other.mWidth;
    mSamplesPerPixel = other.mSamplesPerPixel;
    mOutputSelector = other.mOutputSelector;
    mInterpretation = other.mInterpretation;
    mColourManaged = other.mColourManaged;
    mSharesSynthesisRow = other.mSharesSynthesisRow;
    mColourLink = other.mColourLink;
    mSelectedOutputSeparation = other.mSelectedOutputSeparation;
    mOutputSeparationCount = other.mOutputSeparationCount;
    mRowsDelivered = other.mRowsDelivered;
    mFailed = other.mFailed;
    mDamageCount = other.mDamageCount;
    mImageOffset = other.mImageOffset;
    mIccProfile = other.mIccProfile;
    // The shared_ptr copies point at the same buffers as other, so no row storage is duplicated.
    mNativeRow = other.mNativeRow;
    mSynthesizedRow = other.mSynthesizedRow;
    mCacheBlock = other.mCacheBlock;
    mCacheReadPosition = other.mCacheReadPosition;
    // The copy becomes one more holder of the shared synthesis row, balanced by the
    // releaseSynthesis in the destructor or in a later assignment.
    if (mSharesSynthesisRow) sPixcolorCache.addSharer();
    return *this;
}

pixreatyp::~pixreatyp() {
    releaseSynthesis();
}

// The base knows no format: it reports ready (0) and fills none of the out-parameters.
int pixreatyp::pixreaini(int*, int*, int*, int*, int, unsigned int) {
    return 0;
}

// The damage count is left as it is so callers can still query it. Dropping mCacheBlock gives up
// only this reader's share of the cached image.
void pixreatyp::pixreaend() {
    mFormat = VelSys::PixelDefinitions::kPixelFormatNone;
    mRowsLeft = 0;
    releaseSynthesis();
    mCacheBlock.reset();
    mCacheReadPosition = 0;
}

int pixreatyp::pixbitspersample() const {
    return 0;
}

unsigned int pixreatyp::pixcompression() const {
    return 1;
}

VelDB::Object* pixreatyp::GetClippingPath() {
    return nullptr;
}

void pixreatyp::pixImageID(std::string& id) const {
    id.clear();
}

const char* pixreatyp::pixchannelname(int) {
    return nullptr;
}

DisplayInfo* pixreatyp::pixchannelDisplayInfo(int) {
    return nullptr;
}

const ColorspaceInfo* pixreatyp::getColorspaceInfo() {
    return nullptr;
}

// The static empty vector lets a reference be returned even when the image has no profile.
const std::vector<unsigned char>& pixreatyp::pixiccprofile() const {
    static const std::vector<unsigned char> kNone;
    return mIccProfile ? *mIccProfile : kNone;
}

// The count of standard channels is returned even when index lies past them, with name left empty.
// For example, interpretation 2 with index 3 returns 3, which marks index 3 as the first extra
// channel.
int pixreatyp::getChannelName(int index, std::string& name) {
    name.clear();
    switch (mInterpretation) {
        case 0:
        case 1:
            if (index <= 0) name = "Gray";
            return 1;
        case 2: {
            static const char* const kNames[] = {"Red", "Green", "Blue"};
            if (index >= 0 && index < 3) name = kNames[index];
            return 3;
        }
        case 5: {
            static const char* const kNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
            if (index >= 0 && index < 4) name = kNames[index];
            return 4;
        }
        default:
            return 0;
    }
}

// Zeroing mRowsLeft also makes pixrowsleft report 0 and the base HasRowConverter answer false.
void pixreatyp::markFailed() {
    mFailed = true;
    mRowsLeft = 0;
}

void pixreatyp::pixerror(VelGen::MessageSeverity severity, VelGen::MessageVolatility volatility,
                         int id) {
    // The reader is marked failed before the message and the jump, so it is already failed when
    // filjumprecovery does not return.
    markFailed();
    VelGen::message(severity, volatility, id);
    VelSys::filjumprecovery(mFile, -2);
}

void pixreatyp::pixerror(VelGen::MessageSeverity severity, VelGen::MessageVolatility volatility,
                         const std::string& utf8Text) {
    markFailed();
    const std::string text = GetLocalizedUTF8String(utf8Text, "");
    VelGen::ShowInfoMessage(severity, volatility, VelSys::UTF8ToUni16Char(text.c_str()));
    VelSys::filjumprecovery(mFile, -2);
}

void pixreatyp::pixdamage(const std::string& detail, int count) {
    // Counts of zero or below neither count nor warn.
    if (count <= 0) return;
    const bool first = mDamageCount == 0;
    // Saturating add: with mDamageCount at INT_MAX - 1 and count 5, 5 > 1 gives INT_MAX instead of
    // an overflow.
    mDamageCount = count > INT_MAX - mDamageCount ? INT_MAX : mDamageCount + count;
    if (!first) return;
    std::string text = GetLocalizedUTF8String(kDamagedImageData, "");
    if (!detail.empty()) text += " (" + detail + ")";
    // With a known path the warning reads as the display path, ": ", then the text and any detail
    // in parentheses.
    if (mFile && !mFile->path().empty()) text = VelSys::DisplayPath(mFile->path()) + ": " + text;
    VelGen::ShowInfoMessage(VelGen::kSeverityWarning, VelGen::kVolatilityTransient,
                            VelSys::UTF8ToUni16Char(text.c_str()));
}

int pixreatyp::ConvertRow(unsigned char*, int) {
    return 0;
}

std::int64_t pixreatyp::LayoutRowBytes() const {
    // Widened to 64 bits so that 4 * width cannot overflow int.
    const std::int64_t width = mWidth;
    switch (mOutputSelector) {
        // Example: width 1000 gives 4000 for -1, 3000 for -3 with RGB (2), 4000 with CMYK (5), and
        // 1000 for a single channel.
        case -1:
            return 4 * width;
        case -2:
            return -1;
        case -3:
            if (mInterpretation == 2) return 3 * width;
            if (mInterpretation == 5) return 4 * width;
            return width;
        case -4:
            return static_cast<std::int64_t>(mSamplesPerPixel) * width;
        default:
            return width;
    }
}

std::int64_t pixreatyp::deliveredRowBytes() const {
    // A synthesized row holds every separation when none is selected, else one byte per pixel. For
    // example, width 100 with 7 separations gives 700.
    if (!mColourManaged) return LayoutRowBytes();
    const std::int64_t width = mWidth;
    return mSelectedOutputSeparation < 0 ? width * mOutputSeparationCount : width;
}

int pixreatyp::pixrealin(unsigned char* buffer, int length) {
    // No row is counted and nothing is written when the reader has no file, no rows left, or has
    // failed.
    if (!mFile || mRowsLeft <= 0 || mFailed) return 0;
    if (!deliverRow(buffer, length)) {
        // Whatever stopped the row, the input is no longer where the next
        // row starts: the reader delivers nothing more.
        markFailed();
        return 0;
    }
    // The counters move only after a row was delivered in full.
    --mRowsLeft;
    ++mRowsDelivered;
    return 1;
}

int pixreatyp::deliverRow(unsigned char* buffer, int length) {
    // A cached reader is served from its block and needs no converter.
    if (mCacheBlock) return serveFromCache(buffer, length);
    if (!HasRowConverter()) return 0;
    // A short buffer is only noted in the debug log, and the row still goes to ConvertRow with the
    // caller's length. Run lists (-2) size as -1, so they are never flagged.
    if (buffer && length > 0 && length < deliveredRowBytes())
        VelSys::debug("pixrealin: buffer of %d bytes for a row of %lld\n", length,
                      static_cast<long long>(deliveredRowBytes()));
    // Synthesis writes the whole delivered row and is given no length.
    if (mColourManaged) return synthesizeRow(buffer);
    return ConvertRow(buffer, length);
}

}  // namespace QuillonCore
