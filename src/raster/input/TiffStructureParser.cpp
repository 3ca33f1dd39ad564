/*
 * Reads a TIFF header and its first image directory into a TiffDirectory. parse keeps a pointer to
 * the directory, reads the header (byte order, the value 42, the first directory's offset), then
 * parses each 12-byte entry and hands it to takeEntry, which stores the fields the reader uses.
 * ColorMap and the CMYK equivalent are only remembered during that loop and are turned into values
 * after every entry is seen, because the colour map depends on BitsPerSample. Every position is
 * relative to the image offset mBase and is checked against the file length taken at construction.
 * Errors throw ParseStopped, which parse catches and returns as a Failure; success returns
 * nothing.
 */
#include "raster/input/TiffStructureParser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/velgen/Messages.h"
#include "raster/common/TiffTag.h"
#include "services/Localization.h"
#include "services/MessageID.h"

namespace QuillonCore {

namespace {

using MessageID::kCannotRead;
using MessageID::kFormatError;
// Both texts go through localization before they are shown.
constexpr const char* kResolutionsDiffer =
    "CANNOT READ THIS FILE. HORIZONTAL AND VERTICAL RESOLUTION SHOULD BE IDENTICAL";
constexpr const char* kPaletteDepth = "CANNOT READ THIS FILE. FILE SHOULD HAVE 8 BITS PER SAMPLE";

// Unwinds a parse to its entry point with the failure to report.
struct ParseStopped {
    // A Failure carries either a message id (from fail, with no text) or, for the colour map, id 0
    // and one of the texts above.
    TiffStructureParser::Failure failure;
};

// Bytes per value of the TIFF field types; 0 for types the reader does not take.
std::int64_t typeSize(std::uint16_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
    }
}

// Any other compression code stops the parse with kCannotRead.
bool acceptedCompression(std::uint32_t code) {
    return (code >= 1 && code <= 5) || code == 32773 || (code >= 32895 && code <= 32898);
}

}  // namespace

// The file length is read once; every later range check compares against this value.
TiffStructureParser::TiffStructureParser(VelSys::fil* file, std::uint32_t imageOffset)
    : mFile(file), mBase(imageOffset), mEnd(VelSys::filgeteof64(file)) {}

// mDirectory must be set first, since word and longValue take the byte order from it. A first
// directory offset of 0 leaves the directory as the caller gave it and still counts as success.
std::optional<TiffStructureParser::Failure> TiffStructureParser::parse(TiffDirectory& directory) {
    mDirectory = &directory;
    try {
        const std::uint32_t ifd = parseHeader();
        if (ifd != 0) parseIfd(ifd);
    } catch (const ParseStopped& stopped) {
        return stopped.failure;
    }
    return std::nullopt;
}

void TiffStructureParser::fail(int id) {
    throw ParseStopped{Failure{id, {}}};
}

// Example: bytes 0x2A 0x00 read as 42 for a little-endian file and as 0x2A00 for a big-endian one.
std::uint16_t TiffStructureParser::word(const unsigned char* p) const {
    return mDirectory->bigEndian ? static_cast<std::uint16_t>((p[0] << 8) | p[1])
                                 : static_cast<std::uint16_t>((p[1] << 8) | p[0]);
}

std::uint32_t TiffStructureParser::longValue(const unsigned char* p) const {
    if (mDirectory->bigEndian)
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           p[0];
}

// Reads exactly count bytes at a position relative to the file start;
// running out of file is a format error.
void TiffStructureParser::readAt(std::int64_t position, unsigned char* destination,
                                 std::int64_t count) {
    if (count == 0) return;
    // The checks are written as count > mEnd - position rather than position + count > mEnd, so
    // large values cannot overflow before the comparison.
    if (position < 0 || count < 0 || position > mEnd || count > mEnd - position) fail(kFormatError);
    VelSys::filpos64(mFile, position);
    if (VelSys::filrea(mFile, destination, static_cast<int>(count)) != count) fail(kFormatError);
}

std::uint32_t TiffStructureParser::parseHeader() {
    unsigned char header[8];
    readAt(mBase, header, 8);
    // The two first bytes must both be 'I' (little-endian) or both 'M' (big-endian); bigEndian is
    // set before word() reads the 42 that follows.
    if (header[0] != header[1] || (header[0] != 'I' && header[0] != 'M')) fail(kFormatError);
    mDirectory->bigEndian = header[0] != 'I';
    if (word(header + 2) != 42) fail(kFormatError);
    return longValue(header + 4);
}

void TiffStructureParser::parseIfd(std::uint32_t ifdOffset) {
    unsigned char countBytes[2];
    readAt(mBase + ifdOffset, countBytes, 2);
    // The count is 16 bits, so the entry table is at most 65535 x 12 bytes and is read in one
    // call.
    const int entries = word(countBytes);
    std::vector<unsigned char> table(static_cast<std::size_t>(entries) * 12);
    readAt(mBase + ifdOffset + 2, table.data(), static_cast<std::int64_t>(table.size()));
    for (int i = 0; i < entries; ++i) {
        const unsigned char* p = table.data() + 12 * i;
        Entry entry;
        entry.tag = word(p);
        entry.type = word(p + 2);
        entry.count = longValue(p + 4);
        // The 4 value bytes are kept unconverted, so inline values can later be decoded by their
        // own type and size.
        std::memcpy(entry.raw, p + 8, 4);
        takeEntry(entry);
    }
    // Done after the loop so that BitsPerSample is known whatever the order of the tags.
    if (mColorMap) takeColorMap(*mColorMap);
    finishInks();
}

// The value bytes of an entry: inline when they fit in the entry's 4 bytes
// (decoded from those raw bytes, never from the assembled offset), else at
// the offset, which must lie wholly inside the file.
std::vector<unsigned char> TiffStructureParser::valueBytes(const Entry& entry,
                                                           std::int64_t valueSize) {
    // count (up to 2^32 - 1) times 8 fits in 64 bits. Example: a SHORT entry with count 2 is 4
    // bytes inline; with count 3 it is 6 bytes at the offset.
    const std::int64_t total = static_cast<std::int64_t>(entry.count) * valueSize;
    if (total <= 4) return std::vector<unsigned char>(entry.raw, entry.raw + total);
    // One value array is read in one call (at most 2 GiB - 1 bytes).
    if (total > mEnd || total > INT_MAX) fail(kFormatError);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(total));
    readAt(mBase + longValue(entry.raw), bytes.data(), total);
    return bytes;
}

// Up to `wanted` integer values of a BYTE, SHORT or LONG entry. The whole
// stored array must lie inside the file; only the wanted values are read.
std::vector<std::uint32_t> TiffStructureParser::integers(const Entry& entry, std::uint32_t wanted) {
    if (entry.type != 1 && entry.type != 3 && entry.type != 4) fail(kFormatError);
    const std::int64_t size = typeSize(entry.type);
    const std::int64_t total = static_cast<std::int64_t>(entry.count) * size;
    // Example: a LONG entry with count 1000 and wanted 1 must have all 4000 bytes inside the file,
    // but only 4 bytes are read.
    const std::uint32_t n = std::min(wanted, entry.count);
    std::vector<unsigned char> bytes;
    if (total <= 4) {
        bytes.assign(entry.raw, entry.raw + total);
    } else {
        const std::int64_t at = mBase + longValue(entry.raw);
        if (at > mEnd || total > mEnd - at) fail(kFormatError);
        bytes.resize(static_cast<std::size_t>(n * size));
        readAt(at, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    std::vector<std::uint32_t> values(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned char* p = bytes.data() + i * size;
        // Types 1, 3 and 4 give sizes 1, 2 and 4, so each value is decoded with the matching width
        // and the file's byte order.
        values[i] = size == 1 ? p[0] : size == 2 ? word(p) : longValue(p);
    }
    return values;
}

// An entry with any count other than one is a format error, even when the first value would do.
std::uint32_t TiffStructureParser::single(const Entry& entry) {
    if (entry.count != 1) fail(kFormatError);
    return integers(entry, 1)[0];
}

// An ASCII entry's bytes, or nothing (the tag is skipped) for another type.
std::vector<unsigned char> TiffStructureParser::stringBytes(const Entry& entry) {
    if (entry.type != 2) return {};
    return valueBytes(entry, 1);
}

void TiffStructureParser::takeEntry(const Entry& entry) {
    TiffDirectory& d = *mDirectory;
    switch (entry.tag) {
        case kImageWidth:
            d.width = single(entry);
            break;
        case kImageLength:
            d.height = single(entry);
            break;
        case kBitsPerSample:
            if (entry.count == 0) fail(kFormatError);
            // Only the first value is kept: an RGB entry of 8,8,8 gives 8.
            d.bitsPerSample = integers(entry, 1)[0];
            break;
        case kCompression:
            d.compression = single(entry);
            if (!acceptedCompression(d.compression)) fail(kCannotRead);
            break;
        case kPhotometric:
            // Values above 0xFFFF are clamped to it before the conversion to int.
            d.photometric = static_cast<int>(std::min<std::uint32_t>(single(entry), 0xFFFF));
            break;
        case kFillOrder:
            d.fillOrder = single(entry);
            break;
        case kStripOffsets:
            d.stripOffsets = integers(entry, entry.count);
            break;
        case kSamplesPerPixel:
            d.samplesPerPixel = single(entry);
            break;
        case kRowsPerStrip:
            d.rowsPerStrip = single(entry);
            break;
        case kStripByteCounts:
            d.stripByteCounts = integers(entry, entry.count);
            break;
        case kXResolution:
        case kYResolution:
            takeResolution(entry);
            break;
        case kPlanarConfiguration:
            d.planarConfiguration = single(entry);
            break;
        case kT4Options:
            d.t4Options = single(entry);
            break;
        case kResolutionUnit:
            // Only unit 3 sets the flag; any other unit leaves it false.
            d.resolutionUnitCm = single(entry) == 3;
            break;
        case kPredictor:
            d.predictor = single(entry);
            break;
        case kColorMap:
            mColorMap = entry;
            break;
        case kInkNames: {
            const auto bytes = stringBytes(entry);
            // A non-ASCII InkNames entry gives no bytes and leaves hasInkNames false.
            d.hasInkNames = entry.type == 2;
            d.inkNames.assign(bytes.begin(), bytes.end());
            break;
        }
        case kImageId: {
            const auto bytes = stringBytes(entry);
            // The id ends at the first NUL byte or after 255 bytes, whichever comes first.
            const auto end = std::find(bytes.begin(),
                                       bytes.begin() + std::min<std::size_t>(bytes.size(), 255), 0);
            d.imageId.assign(bytes.begin(), end);
            break;
        }
        case kCmykEquivalent:
            mCmykEquivalent = entry;
            break;
        case kPhotoshop:
            // Taken only for types 1 and 7; other types leave the resources empty.
            if (entry.type == 1 || entry.type == 7) d.photoshopResources = valueBytes(entry, 1);
            break;
        case kIccProfile:
            // Any type whose values are one byte long is accepted here.
            if (typeSize(entry.type) == 1) d.iccProfile = valueBytes(entry, 1);
            break;
        default:
            break;
    }
}

// The first of XResolution and YResolution is kept; a second one that
// differs by more than 1 % is reported and, when larger, replaces it. A
// rational with a zero part counts as absent.
void TiffStructureParser::takeResolution(const Entry& entry) {
    // Example: a first 300/1 is kept; a second 600/1 gives ratio 600/1 x 1/300 = 2, so the message
    // is shown and 600/1 replaces it; a second 299/1 gives about 0.997 and is ignored.
    if (entry.type != 5 || entry.count != 1) fail(kFormatError);
    const auto bytes = valueBytes(entry, 8);
    const std::uint32_t numerator = longValue(bytes.data());
    const std::uint32_t denominator = longValue(bytes.data() + 4);
    if (numerator == 0 || denominator == 0) return;
    TiffDirectory& d = *mDirectory;
    if (d.resolutionNumerator == 0) {
        d.resolutionNumerator = numerator;
        d.resolutionDenominator = denominator;
        return;
    }
    const double ratio = (static_cast<double>(numerator) / denominator) *
                         (static_cast<double>(d.resolutionDenominator) / d.resolutionNumerator);
    if (ratio >= 0.99 && ratio <= 1.01) return;
    VelGen::ShowInfoMessage(VelGen::kSeverityError, VelGen::kVolatilityTransient,
                            VelSys::UTF8ToUni16(GetLocalizedUTF8String(kResolutionsDiffer, "")));
    if (ratio > 1.01) {
        d.resolutionNumerator = numerator;
        d.resolutionDenominator = denominator;
    }
}

// Evaluated after every entry, so that BitsPerSample is known whatever the
// order of the tags. A map of the wrong size leaves the image without one.
void TiffStructureParser::takeColorMap(const Entry& entry) {
    TiffDirectory& d = *mDirectory;
    const std::uint32_t bits = d.bitsPerSample;
    // The count must be three tables of 2^bits values: 768 for 8 bits. bits is tested first so the
    // shift never reaches 32. A mismatch stops the whole parse with the text message.
    if (bits > 16 || entry.count != (3u << bits)) throw ParseStopped{Failure{0, kPaletteDepth}};
    // Example: 16 bits with 196608 entries passes the size check but only shows the message, and
    // the image gets no palette.
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
        VelGen::ShowInfoMessage(VelGen::kSeverityError, VelGen::kVolatilityTransient,
                                VelSys::UTF8ToUni16(GetLocalizedUTF8String(kPaletteDepth, "")));
        return;
    }
    const auto map = integers(entry, entry.count);
    // Each 16-bit value keeps its top byte: red 0xFF00, green 0x8000, blue 0 give 0xFF8000. The
    // palette always has 256 entries; those past the used colours stay 0.
    const std::uint32_t colours = 1u << bits;
    d.palette.assign(256, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t r = map[i] >> 8, g = map[colours + i] >> 8,
                            b = map[2 * colours + i] >> 8;
        d.palette[i] = ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
    }
}

// The CMYK equivalent is read in full only after all entries, like the colour map.
void TiffStructureParser::finishInks() {
    if (mCmykEquivalent)
        mDirectory->cmykEquivalent = integers(*mCmykEquivalent, mCmykEquivalent->count);
}

}  // namespace QuillonCore
