/*
 * Wraps libjpeg decompression for a reader that supplies bytes through callbacks. create installs
 * the error handler and creates the decompressor, readHeader saves APP13 markers, reads the
 * header, refuses unsupported data, takes the JFIF density (replaced by a Photoshop resolution
 * resource when one is found) and sizes a scratch row. readScanline starts decompression on its
 * first call and then yields one row per call; finish completes it only once every row has been
 * read. Each libjpeg call runs through runGuarded, and a false result ends that step. The free
 * functions give callers begin, read-row and end calls, with jpegreabeg handing over ownership and
 * jpegreaend deleting.
 */
#include "raster/input/jpegintyp.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

#include "platform/velsys/Arithmetic.h"
#include "raster/input/JpegInkConversion.h"

namespace QuillonCore {

namespace {

// The resource data starts right after these 14 bytes, NUL included.
constexpr char kPhotoshopSignature[] = "Photoshop 3.0";  // followed by its NUL: 14 bytes
constexpr std::size_t kPhotoshopSignatureLength = sizeof(kPhotoshopSignature);

// Refuses progressive files with an unreasonable number of scans.
void limitScans(j_common_ptr codec) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(codec);
    if (!decoder->progressive_mode || decoder->input_scan_number <= jpegintyp::kMaxScans) return;
    codec->err->msg_code = JERR_BAD_SCAN_SCRIPT;
    codec->err->msg_parm.i[0] = decoder->input_scan_number;
    (*codec->err->error_exit)(codec);
}

}  // namespace

jpegintyp::jpegintyp(Mode mode) : mMode(mode) {}

// The error manager is installed before jpeg_create_decompress, which can already report errors;
// mCreated tells the destructor whether there is anything to destroy. max_memory_to_use bounds
// libjpeg's own allocations.
std::unique_ptr<jpegintyp> jpegintyp::create(Mode mode) {
    std::unique_ptr<jpegintyp> context(new jpegintyp(mode));
    jpegintyp* self = context.get();
    self->mDecoder.err = self->mErrors.install();
    if (!runGuarded(self->mErrors, [self] { jpeg_create_decompress(&self->mDecoder); }))
        return nullptr;
    self->mCreated = true;
    self->mDecoder.mem->max_memory_to_use = VelSys::kMaxAllocation;
    self->mProgress.progress_monitor = limitScans;
    self->mDecoder.progress = &self->mProgress;
    return context;
}

jpegintyp::~jpegintyp() {
    if (mCreated) jpeg_destroy_decompress(&mDecoder);
}

// APP13 markers must be requested before the header is read, and 0xFFFF keeps each whole marker,
// so Photoshop resources can be collected afterwards.
bool jpegintyp::readHeader() {
    int header = 0;
    const bool read = runGuarded(mErrors, [this, &header] {
        jpeg_save_markers(&mDecoder, JPEG_APP0 + 13, 0xFFFF);
        header = jpeg_read_header(&mDecoder, TRUE);
    });
    if (!read || header != JPEG_HEADER_OK || !checkDecodable()) return false;
    mDensity = {mDecoder.density_unit, mDecoder.X_density, mDecoder.Y_density, 0.0};
    collectPhotoshopResources();
    mPhotoshop = PhotoshopResolution::find(mPhotoshopResources, mMode == kCurrentMode);
    if (mPhotoshop.found)
        mDensity = {1, mPhotoshop.horizontal, mPhotoshop.vertical, mPhotoshop.fractionalHorizontal};
    // Example: a 100-pixel-wide RGB image gets a 300-byte scratch row; an empty scratch row makes
    // readScanline return false.
    mScratch.assign(static_cast<std::size_t>(components()) * static_cast<std::size_t>(width()), 0);
    return true;
}

bool jpegintyp::checkDecodable() {
    // The reader decodes what a libjpeg 6b build decodes: 8-bit samples,
    // Huffman coding.
    const char* refusal = nullptr;
    // The last matching check sets the message: an empty image with arithmetic coding reports
    // "empty image".
    if (mDecoder.arith_code) refusal = "arithmetic coding is not supported";
    if (mDecoder.data_precision != 8) refusal = "only 8-bit samples are supported";
    if (mDecoder.image_width == 0 || mDecoder.image_height == 0) refusal = "empty image";
    if (!refusal) return true;
    std::snprintf(mErrors.lastMessage, sizeof mErrors.lastMessage, "%s", refusal);
    return false;
}

// Several APP13 Photoshop markers are joined in file order, each without its signature.
void jpegintyp::collectPhotoshopResources() {
    mPhotoshopResources.clear();
    for (jpeg_saved_marker_ptr marker = mDecoder.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 13 || marker->data_length < kPhotoshopSignatureLength)
            continue;
        if (std::memcmp(marker->data, kPhotoshopSignature, kPhotoshopSignatureLength) != 0)
            continue;
        mPhotoshopResources.insert(mPhotoshopResources.end(),
                                   marker->data + kPhotoshopSignatureLength,
                                   marker->data + marker->data_length);
    }
}

int jpegintyp::interpretation() const {
    switch (mDecoder.out_color_space) {
        case JCS_GRAYSCALE:
            return 1;
        case JCS_RGB:
            return 2;
        case JCS_CMYK:
            return 5;
        default:
            return 7;
    }
}

// Colour spaces not listed fall back to libjpeg's component count, never less than 1.
int jpegintyp::components() const {
    switch (mDecoder.out_color_space) {
        case JCS_GRAYSCALE:
            return 1;
        case JCS_RGB:
            return 3;
        case JCS_CMYK:
            return 4;
        default:
            return std::max(1, mDecoder.num_components);
    }
}

JpegResolution jpegintyp::resolution(bool useFractional) const {
    return JpegResolution::fromDensity(mDensity, useFractional);
}

// mNotStarted is cleared before the start call, so a failed start is not attempted again. When
// mInvertScanlines is set, each CMYK sample is turned into 255 minus itself.
bool jpegintyp::startDecompress() {
    mNotStarted = false;
    if (!runGuarded(mErrors, [this] { jpeg_start_decompress(&mDecoder); })) return false;
    mInvertScanlines = mInk && mDecoder.out_color_space == JCS_CMYK && !convertToInk(&mDecoder);
    return true;
}

// The inversion runs over mScratch.size() bytes, so a caller's row must hold at least width x
// components bytes.
bool jpegintyp::readScanline(JSAMPROW row) {
    if (mErrors.failed() || mScratch.empty()) return false;
    if (mNotStarted && !startDecompress()) return false;
    if (mDecoder.output_scanline >= mDecoder.output_height) return false;
    // The scratch row was sized from components() before decompression;
    // libjpeg's own count must agree before it writes into a caller's row.
    if (static_cast<int>(mDecoder.output_components) != components()) return false;
    JDIMENSION lines = 0;
    const bool read = runGuarded(
        mErrors, [this, &row, &lines] { lines = jpeg_read_scanlines(&mDecoder, &row, 1); });
    if (!read || lines != 1) return false;
    if (mInvertScanlines)
        for (std::size_t i = 0; i < mScratch.size(); ++i)
            row[i] = static_cast<JSAMPLE>(255 - row[i]);
    return true;
}

// Completion is skipped unless every row was read without error; the destructor still releases the
// decompressor.
void jpegintyp::finish() {
    if (mNotStarted || mErrors.failed() || mDecoder.output_scanline < mDecoder.output_height)
        return;
    runGuarded(mErrors, [this] { jpeg_finish_decompress(&mDecoder); });
}

// On any failure the unique_ptr frees the context and null is returned. Each pair of outputs is
// written only when both pointers are given, and the caller must free the result with jpegreaend.
jpegintyp* jpegreabeg(long (*getByte)(void*), long (*seek)(void*, long), int* rows, int* columns,
                      int* resolutionNumerator, int* resolutionDenominator, int* interpretation,
                      int* components, void* context) {
    std::unique_ptr<jpegintyp> decoder = jpegintyp::create(jpegintyp::kCurrentMode);
    if (!decoder) return nullptr;
    decoder->source().attach(decoder->decoder(), getByte, seek, context);
    if (!decoder->readHeader()) return nullptr;
    if (rows && columns) {
        *rows = decoder->height();
        *columns = decoder->width();
    }
    if (resolutionNumerator && resolutionDenominator) {
        const JpegResolution resolution = decoder->resolution(true);
        *resolutionNumerator = resolution.numerator;
        *resolutionDenominator = resolution.denominator;
    }
    if (interpretation) *interpretation = decoder->interpretation();
    if (components) *components = decoder->components();
    return decoder.release();
}

// A row with length 0 or less is decoded directly and must hold a full row. Otherwise the row goes
// into the scratch buffer and min(length, scratch size) bytes are copied: length 200 with a
// 300-byte row copies 200. A null row only moves past one line.
void jpegrealin(jpegintyp* context, void* row, int length) {
    if (!context) return;
    if (row && length <= 0) {
        context->readScanline(static_cast<JSAMPROW>(row));
        return;
    }
    const std::span<JSAMPLE> scanline = context->scratch();
    if (!context->readScanline(scanline.data()) || !row) return;
    std::memcpy(row, scanline.data(), std::min(static_cast<std::size_t>(length), scanline.size()));
}

// A null context is ignored; otherwise decoding is completed when possible and the context
// deleted.
void jpegreaend(jpegintyp* context) {
    if (!context) return;
    context->finish();
    delete context;
}

// A null context counts as not progressive.
bool jpegIsProgressive(const jpegintyp* context) {
    return context && context->isProgressive();
}

}  // namespace QuillonCore
