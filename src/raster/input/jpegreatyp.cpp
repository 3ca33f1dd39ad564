/*
 * Reads JPEG images for the reader frame on top of the jpegintyp decoder context. pixreaini resets
 * the reader, points the context's byte source at the file through mCursor, reads the header,
 * reports size and resolution, and picks a Converter from the colour model and the output
 * selector. Each ConvertRow call then decodes exactly one scanline and reshapes it into the chosen
 * layout. pixreaend finishes decoding and moves the file back to just after the bytes libjpeg
 * used. After each decode, new corrupt-data warnings are passed on to pixdamage.
 */
#include "raster/input/jpegreatyp.h"

#include <algorithm>
#include <climits>

#include "platform/velsys/errtyp.h"
#include "raster/input/RunListWriter.h"
#include "raster/input/XrgbRow.h"
#include "raster/input/jpegintyp.h"
#include "services/MessageID.h"

namespace QuillonCore {

namespace {

using MessageID::kCannotRead;
using MessageID::kFormatError;
using MessageID::kOutOfMemory;
// The value jpegintyp::interpretation gives for a colour model other than gray, RGB or CMYK.
constexpr int kUnsupportedColourModel = 7;

// Reads at the reader's own position, so that readers sharing one file
// handle do not read each other's bytes.
int readFromFile(void* cursor, unsigned char* buffer, int count) {
    // The file is moved only when it is not already at this reader's position. The cursor then
    // advances by the count filrea returns, not the count asked for.
    auto* at = static_cast<JpegFileCursor*>(cursor);
    if (VelSys::filpos64(at->file) != at->next) VelSys::filpos64(at->file, at->next);
    const int read = VelSys::filrea(at->file, buffer, count);
    at->next += read;
    return read;
}

long seekFile(void* cursor, long position) {
    auto* at = static_cast<JpegFileCursor*>(cursor);
    // A negative position only asks where the cursor is; it moves nothing.
    if (position >= 0) at->next = position;
    return static_cast<long>(at->next);
}

void attachFile(jpegintyp& context, JpegFileCursor& cursor, VelSys::fil* file) {
    // The cursor starts at the file's current position. The byte source keeps a pointer to the
    // cursor, so the cursor must outlive any use of the context.
    cursor = {file, VelSys::filpos64(file)};
    context.source().attachBlocks(context.decoder(), readFromFile, seekFile, &cursor);
}

}  // namespace

jpegreatyp::jpegreatyp(VelSys::fil* file)
    : pixreatyp(VelSys::PixelDefinitions::kPixelFormatJpeg, file) {}

jpegreatyp::~jpegreatyp() = default;

bool jpegreatyp::isProgressive() const {
    return mContext && mContext->isProgressive();
}

double jpegreatyp::photoshopResolution() const {
    if (!mContext || !mContext->photoshopResolution().found) return 0.0;
    const PhotoshopResolution& found = mContext->photoshopResolution();
    // A nonzero fractional value wins; otherwise the whole-number horizontal resolution is used.
    return found.fractionalHorizontal != 0.0 ? found.fractionalHorizontal : found.horizontal;
}

// Returns 0 on success and 1 on failure. The unnamed last argument (the image offset) is ignored.
int jpegreatyp::pixreaini(int* resolutionNumerator, int* resolutionDenominator, int* rows,
                          int* columns, int outputSelector, unsigned int) {
    mContext.reset();
    mConverter = Converter::kNone;
    mRowsLeft = 0;
    mRowsDelivered = 0;
    mFailed = false;
    mDamageCount = 0;
    // Without a file no context is made, so the error is kFormatError; with a file, a failed
    // create is reported as kOutOfMemory.
    if (mFile) mContext = jpegintyp::create(jpegintyp::kCurrentMode);
    if (!mContext) {
        jpegerror(VelGen::kSeverityError, VelGen::kVolatilityTransient,
                  mFile ? kOutOfMemory : kFormatError);
        return 1;
    }
    attachFile(*mContext, mCursor, mFile);
    // The stream starts where the file stands (the imageOffset argument is
    // not where a JPEG stream starts); the shared synthesis row and the
    // pixel cache tell the streams of one file apart by it.
    mImageOffset = static_cast<unsigned int>(mCursor.next);
    if (!mContext->readHeader()) {
        // Dropping the context makes later ConvertRow calls fail at once, without touching
        // libjpeg.
        mContext.reset();
        jpegerror(VelGen::kSeverityError, VelGen::kVolatilityTransient, kFormatError);
        return 1;
    }
    noteCorruptData();
    const JpegResolution resolution = mContext->resolution(true);
    if (resolutionNumerator) *resolutionNumerator = resolution.numerator;
    if (resolutionDenominator) *resolutionDenominator = resolution.denominator;
    if (rows) *rows = mContext->height();
    if (columns) *columns = mContext->width();
    mWidth = mContext->width();
    mSamplesPerPixel = mContext->components();
    mInterpretation = mContext->interpretation();
    mOutputSelector = outputSelector;
    // The context stays alive here, but mConverter is still kNone.
    if (mInterpretation == kUnsupportedColourModel) {
        jpegerror(VelGen::kSeverityError, VelGen::kVolatilityTransient, kCannotRead);
        return 1;
    }
    mConverter = chooseConverter(outputSelector);
    if (mConverter == Converter::kNone) return 1;
    // Every CMYK layout is made from ink amounts.
    if (mInterpretation == 5) mContext->deliverInk();
    // For single-channel layouts the selector is the channel index; negative selectors give
    // channel 0.
    mChannel = std::max(outputSelector, 0);
    mRowsLeft = mContext->height();
    return 0;
}

// -1 gives a preview, -2 a run list, and -3 or -4 the decoded scanline; anything below -4 is
// refused. A nonnegative selector picks one channel: RGB allows 0 to 2 and CMYK 0 to 3, so RGB
// with 3 gives kNone. Gray maps every nonnegative selector to kScanline.
jpegreatyp::Converter jpegreatyp::chooseConverter(int selector) const {
    if (selector < -4) return Converter::kNone;
    switch (mInterpretation) {
        case 1:
            if (selector == -1) return Converter::kGrayPreview;
            if (selector == -2) return Converter::kGrayRuns;
            return Converter::kScanline;
        case 2:
            if (selector == -1) return Converter::kRgbPreview;
            if (selector == -2) return Converter::kRgbRuns;
            if (selector < 0) return Converter::kScanline;
            return selector <= 2 ? Converter::kInvertedChannel : Converter::kNone;
        case 5:
            if (selector == -1) return Converter::kCmykPreview;
            if (selector == -2) return Converter::kCmykRuns;
            if (selector < 0) return Converter::kScanline;
            return selector <= 3 ? Converter::kInvertedChannel : Converter::kNone;
        default:
            return Converter::kNone;
    }
}

void jpegreatyp::pixreaend() {
    if (mContext) {
        mContext->finish();
        noteCorruptData();
        // Leave the file just after the bytes libjpeg consumed.
        const auto unread = static_cast<std::int64_t>(mContext->source().unconsumed());
        if (mFile) VelSys::filpos64(mFile, mCursor.next - unread);
        mContext.reset();
    }
    mConverter = Converter::kNone;
    pixreatyp::pixreaend();
}

void jpegreatyp::noteCorruptData() {
    // Called per row: nothing is built unless libjpeg said something new.
    const int fresh = mContext->corruptDataWarnings() - mDamageCount;
    if (fresh > 0) pixdamage(mContext->firstCorruptDataWarning(), fresh);
}

bool jpegreatyp::decode(unsigned char* row) {
    // Warnings are noted even when the decode fails, so damage is counted before the error.
    const bool decoded = mContext && mContext->readScanline(row);
    if (mContext) noteCorruptData();
    if (decoded) return true;
    jpegerror(VelGen::kSeverityError, VelGen::kVolatilityTransient, kFormatError);
    return false;
}

unsigned char* jpegreatyp::decodeScratch() {
    unsigned char* scanline = mContext ? mContext->scratch().data() : nullptr;
    return scanline && decode(scanline) ? scanline : nullptr;
}

int jpegreatyp::ConvertRow(unsigned char* dst, int length) {
    // A skipped row is still decoded: libjpeg reads scanlines in order.
    if (!dst) return decodeScratch() ? 1 : 0;
    switch (mConverter) {
        case Converter::kScanline:
            return decode(dst) ? 1 : 0;
        case Converter::kCmykPreview:
            // The 4-byte ink scanline fits the caller's row of xRGB pixels.
            if (!decode(dst)) return 0;
            // The ink scanline is converted in place into the xRGB layout.
            xrgbFromInk(dst, mWidth, dst);
            return 1;
        default:
            break;
    }
    // The remaining layouts decode into the scratch scanline and convert from there into dst.
    const unsigned char* scanline = decodeScratch();
    if (!scanline) return 0;
    switch (mConverter) {
        case Converter::kGrayPreview:
            xrgbFromLuminance(scanline, mWidth, dst);
            break;
        case Converter::kRgbPreview:
            xrgbFromRgb(scanline, mWidth, dst);
            break;
        case Converter::kInvertedChannel:
            extractInvertedChannel(scanline, dst);
            break;
        default:
            // The three run-list converters end up here.
            toRuns(scanline, dst, length);
            break;
    }
    return 1;
}

void jpegreatyp::extractInvertedChannel(const unsigned char* scanline, unsigned char* dst) const {
    const int components = mSamplesPerPixel;
    for (int i = 0; i < mWidth; ++i)
        dst[i] = static_cast<unsigned char>(255 - scanline[components * i + mChannel]);
}

void jpegreatyp::toLuminance(const unsigned char* scanline) {
    const std::size_t width = static_cast<std::size_t>(mWidth);
    mGrayRow.resize(width);
    for (std::size_t i = 0; i < width; ++i) {
        if (mConverter == Converter::kGrayRuns) {
            mGrayRow[i] = scanline[i];
        } else if (mConverter == Converter::kRgbRuns) {
            const unsigned char* p = scanline + 3 * i;
            // Weighted luminance. For example, (200, 100, 50) gives (6000 + 5900 + 550) / 100 =
            // 124.
            mGrayRow[i] = static_cast<unsigned char>((30 * p[0] + 59 * p[1] + 11 * p[2]) / 100);
        } else {
            const unsigned char* p = scanline + 4 * i;
            // Ink darkness, where black counts fully, is clamped to 255 and then turned into
            // lightness. For example, ink (0, 0, 0, 100) gives 255 - 100 = 155.
            const int ink = (30 * p[0] + 59 * p[1] + 11 * p[2] + 100 * p[3]) / 100;
            mGrayRow[i] = static_cast<unsigned char>(255 - std::min(255, ink));
        }
    }
}

void jpegreatyp::toRuns(const unsigned char* scanline, unsigned char* dst, int length) {
    toLuminance(scanline);
    graytobw(mGrayRow.data(), mWidth);
    // Runs mark the dark pixels. An overflow is said but is not a file
    // error: the row's list stays cut short.
    if (!encodeRunList(dst, length, mGrayRow.data(), mWidth, 1))
        VelGen::message(VelGen::kSeverityError, VelGen::kVolatilityTransient, kOutOfMemory);
}

void GetJPEGResolutionAsSeenByOlderQuillon(const VelSys::filref& file, int& numerator,
                                           int& denominator, bool useFractionalResolution) {
    // A separate handle and a local cursor are used, so no reader's file position is moved. The
    // older mode walks the Photoshop resources without padding.
    VelSys::fil handle;
    VelSys::errtyp error;
    if (VelSys::filope(&handle, &error, file) != 0) return;
    std::unique_ptr<jpegintyp> context = jpegintyp::create(jpegintyp::kOlderMode);
    if (context) {
        JpegFileCursor cursor;
        attachFile(*context, cursor, &handle);
        if (context->readHeader()) {
            const JpegResolution resolution = context->resolution(useFractionalResolution);
            numerator = resolution.numerator;
            denominator = resolution.denominator;
        }
    }
    // The context is destroyed before the handle closes, because its byte source still points at
    // the cursor and the handle.
    context.reset();
    handle.Close();
}

}  // namespace QuillonCore
