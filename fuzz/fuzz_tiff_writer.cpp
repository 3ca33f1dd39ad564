// Feeds arbitrary images to TiffWriter: widths (up to rows long enough to
// fill the LZW code table), heights, sample counts, bit depths, colour
// spaces, separations, clipping paths, resolutions, texts, byte orders,
// every compression, and both output streams (FileIO and fil), with the rows
// taken from the input. Invalid parameters must be refused cleanly. A sound
// image must be written and read back through the library's TIFF reader:
// uncompressed samples stored as given, compressed files read as the
// uncompressed one, 8-bit rows as written, and the metadata as written (ink
// names, CMYK equivalents, channel names, resolution, software and
// description, the clipping path's extent).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/veldb/DocumentSettings.h"
#include "platform/veldb/Path.h"
#include "platform/velgen/Messages.h"
#include "platform/velsys/FileIO.h"
#include "raster/output/FilTiffOutStream.h"
#include "raster/output/FileIOTiffOutStream.h"
#include "raster/output/LzwTiffFilter.h"
#include "raster/output/NoCompressionTiffFilter.h"
#include "raster/output/PackBitsTiffFilter.h"
#include "raster/output/PhotoshopPathRecords.h"
#include "raster/output/TiffOutputHeader.h"
#include "raster/output/TiffWriter.h"

using namespace QuillonCore;
using QuillonFuzz::check;
using QuillonFuzz::Choices;

namespace {

// The reader places a clipping path's image origin here; the writer is given
// the same origin, so that the path comes back where it was.
constexpr int kOrigin = 5000000;

struct Image {
    unsigned long width, height, bits, samples;
    int interpretation;
    tifcompression compression;
    int order;
    unsigned long numerator, denominator;
    long centimetre;
    std::string software, description;
    bool viaFil;      // written through the fil stream
    bool valid;       // a sound image: must be written and read back
    bool plainNames;  // printable names: they read back as they are
    bool large;       // rows of pseudo-random bytes, long enough to fill the LZW table
};

std::string textOf(Choices& in, bool plain) {
    std::string text;
    for (int n = in.next() % 12; n > 0; --n) {
        const std::uint8_t c = in.next();
        text += static_cast<char>(plain ? 0x20 + c % 95 : c);
    }
    return text;
}

Image imageOf(Choices& in) {
    Image image{};
    const std::uint8_t mode = in.next(), shape = in.next(), colour = in.next();
    image.large = mode & 0x40;
    image.width = image.large ? 4096 + (in.next() << 5) : 1 + in.next() % 64;
    image.height = image.large ? 1 + in.next() % 3 : 1 + in.next() % 16;
    static const tifcompression kCompressions[] = {kTifCompressionNone, kTifCompressionLzw,
                                                   kTifCompressionPackBits};
    image.compression = kCompressions[in.next() % 3];
    image.order = shape & 1;
    image.viaFil = mode & 0x20;
    image.plainNames = !(mode & 0x10);
    image.numerator = 1 + in.next() * 7;
    image.denominator = 1 + in.next() % 5;
    image.centimetre = mode & 1;
    image.software = textOf(in, image.plainNames);
    image.description = textOf(in, image.plainNames);
    if (colour & 0x80) {  // anything at all
        static const int kInterpretations[] = {-1, 0, 1, 2, 3, 4, 5, 6};
        static const unsigned long kBits[] = {0, 1, 2, 3, 4, 8, 12, 16, 32};
        image.interpretation = kInterpretations[colour % 8];
        image.bits = kBits[(shape >> 1) % 9];
        image.samples = (shape >> 4) * 5;
        return image;
    }
    static const int kValid[] = {1, 2, 5};
    static const unsigned long kColours[] = {1, 3, 4};
    static const unsigned long kDepths[] = {8, 8, 16, 1, 2, 4};
    const int kind = colour % 3;
    image.interpretation = kValid[kind];
    image.bits = kDepths[(shape >> 1) % 6];
    image.samples = kColours[kind] + (shape >> 4) % 4;
    image.valid = true;
    return image;
}

ColorspaceInfo colourspaceOf(Choices& in, const Image& image) {
    ColorspaceInfo colorspace(image.interpretation);
    const int separations = in.next() % 10;
    for (int i = 0; i < separations; ++i) {
        SeparationInfo separation;
        separation.setName(textOf(in, image.plainNames));
        separation.mC = in.next();
        separation.mM = in.next();
        separation.mY = in.next();
        separation.mK = in.next();
        colorspace.addSeparation(separation);
    }
    return colorspace;
}

VelDB::Path* pathOf(Choices& in) {
    const int points = in.next() % 8;
    if (points == 0) return nullptr;
    VelDB::Path* path = VelDB::patbeg();
    const int scale = 1 + in.next() % 97;
    for (int i = 0; i < points; ++i) {
        const int a = kOrigin + ((in.next() << 8 | in.next()) - (1 << 15)) * scale;
        const int b = kOrigin + ((in.next() << 8 | in.next()) - (1 << 15)) * scale;
        if (in.next() & 1)
            VelDB::patbez(path, a - 300, b, a, b + 200, a + 7, b - 5);
        else
            VelDB::patlin(path, a, b);
        if (in.next() % 4 == 0) VelDB::patendclo(path);
    }
    return path;
}

std::vector<unsigned char> pixelsOf(Choices& in, const Image& image, std::uint64_t rowBytes) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rowBytes * image.height));
    if (!image.large) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = in.rest(i);
        return pixels;
    }
    // Bytes that do not repeat, so that the encoder runs out of codes.
    std::uint32_t state = 0x9E3779B9u ^ in.next() ^ in.next() << 8;
    for (auto& byte : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return pixels;
}

std::unique_ptr<TiffFilter> filterFor(tifcompression compression,
                                      std::unique_ptr<TiffOutStream> stream) {
    if (compression == kTifCompressionLzw)
        return std::make_unique<LzwTiffFilter>(std::move(stream));
    if (compression == kTifCompressionPackBits)
        return std::make_unique<PackBitsTiffFilter>(std::move(stream));
    return std::make_unique<NoCompressionTiffFilter>(std::move(stream));
}

struct Written {
    bool succeeded;
    std::vector<unsigned char> bytes;
};

Written write(const Image& image, tifcompression compression, const ColorspaceInfo& colorspace,
              const VelDB::Path* path, const std::vector<unsigned char>& pixels) {
    VelSys::FileIO io;
    VelSys::fil file;
    file.createMemory();
    std::unique_ptr<TiffOutStream> stream;
    if (image.viaFil)
        stream = std::make_unique<FilTiffOutStream>(file, image.order);
    else
        stream = std::make_unique<FileIOTiffOutStream>(io, image.order);
    bool succeeded = true;
    {
        TiffWriter writer(filterFor(compression, std::move(stream)), image.width, image.height,
                          image.bits, image.samples, colorspace, image.numerator, image.denominator,
                          image.centimetre, 1, path, kOrigin, kOrigin, image.software,
                          image.description);
        const std::uint64_t rowBytes = writer.RowBytes();
        for (unsigned long y = 0; y < image.height; ++y)
            succeeded = writer.Write(pixels.data() + y * rowBytes, image.width) && succeeded;
        writer.Flush();
        succeeded = succeeded && !writer.Failed();
    }
    return {succeeded, image.viaFil ? file.contents() : io.contents()};
}

// The image as the reader delivers all its samples, row after row; nothing
// when the reader refuses it.
std::optional<std::vector<unsigned char>> rowsOf(const std::vector<unsigned char>& bytes,
                                                 const Image& image) {
    VelSys::fil file;
    file.openMemory(bytes);
    tifreatyp reader(&file);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    if (reader.pixreaini(&numerator, &denominator, &rows, &columns, -4, 0) != 0) return {};
    check(rows == static_cast<int>(image.height) && columns == static_cast<int>(image.width),
          "size");
    const std::size_t rowBytes = 2 * (image.width + 8) * image.samples;
    std::vector<unsigned char> all(rowBytes * image.height);
    for (unsigned long y = 0; y < image.height; ++y)
        check(reader.pixrealin(all.data() + y * rowBytes, static_cast<int>(rowBytes)) == 1,
              "row missing");
    return all;
}

// An ASCII entry of the first directory, read independently of the reader.
std::string asciiEntry(const std::vector<unsigned char>& bytes, unsigned tag) {
    const bool little = bytes[0] == 'I';
    const auto number = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(bytes.at(at + i))
                     << 8 * (little ? i : size - 1 - i);
        return value;
    };
    const std::uint32_t directory = number(4, 4);
    for (std::uint32_t i = 0, n = number(directory, 2); i < n; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (number(entry, 2) != tag) continue;
        const std::uint32_t count = number(entry + 4, 4);
        const std::size_t at = count <= 4 ? entry + 8 : number(entry + 8, 4);
        check(count > 0 && at + count <= bytes.size(), "an ASCII entry inside the file");
        return std::string(bytes.begin() + at, bytes.begin() + at + count).c_str();
    }
    return {};
}

void compareTexts(const std::vector<unsigned char>& bytes, const Image& image) {
    check(asciiEntry(bytes, 305) == image.software.c_str(), "software");
    check(asciiEntry(bytes, 270) == image.description.c_str(), "description");
}

void compareSeparations(tifreatyp& reader, const Image& image, const ColorspaceInfo& colorspace) {
    const TiffDirectory& directory = reader.directory();
    if (!colorspace.hasSeparationInfo()) return;
    check(directory.cmykEquivalent.size() == 4u * colorspace.separationCount(), "CMYK count");
    std::string inks;
    for (int i = 0; i < colorspace.separationCount(); ++i) {
        const SeparationInfo& s = *colorspace.getSeparationInfoAt(i);
        const unsigned char cmyk[4] = {s.mC, s.mM, s.mY, s.mK};
        for (int j = 0; j < 4; ++j)
            check(directory.cmykEquivalent[4 * i + j] == cmyk[j], "CMYK equivalent");
        inks += s.name().c_str();
        inks += '\0';
    }
    if (!image.plainNames) return;
    check(directory.hasInkNames && directory.inkNames == inks, "ink names");
    if (!colorspace.hasExtraChannels()) return;
    // Extra channels are named after the separations beyond the colours.
    const int colours = ColorspaceInfo::ModelChannels(image.interpretation);
    const int first = image.interpretation == 5 ? 4 : 1;
    for (int i = first; i < colorspace.separationCount() &&
                        colours + (i - first) < static_cast<int>(image.samples);
         ++i) {
        std::string name;
        reader.getChannelName(colours + (i - first), name);
        const std::string& written = colorspace.getSeparationInfoAt(i)->name();
        if (!written.empty()) check(name == written, "channel name");
    }
}

// The extent of the contours the records hold (those with a segment).
VelSys::ql_rectangle<int> recordedBox(const VelDB::Path& path) {
    VelDB::Path* recorded = VelDB::patbeg();
    for (const VelDB::Contour& contour : path.contours()) {
        if (contour.segments.empty()) continue;
        VelDB::patlin(recorded, contour.start.a, contour.start.b);
        for (const VelDB::Segment& s : contour.segments)
            VelDB::patbez(recorded, s.control1.a, s.control1.b, s.control2.a, s.control2.b, s.end.a,
                          s.end.b);
        VelDB::patend(recorded);
    }
    const VelSys::ql_rectangle<int> box = recorded->getBoundingBox();
    VelDB::objrem(recorded);
    return box;
}

// The path comes back in its place (within the records' 8.24 precision)
// when it lies within the records' range.
void compareClippingPath(tifreatyp& reader, const Image& image, const VelDB::Path* path) {
    if (!path) return;
    PhotoshopPathRecords::Frame frame;
    frame.height = static_cast<int>(image.height);
    frame.width = static_cast<int>(image.width);
    frame.pixelsPerInch =
        static_cast<double>(image.numerator) / image.denominator * (image.centimetre ? 2.54 : 1.0);
    frame.unitsPerInch = VelDB::getppi();
    frame.verticalOrigin = frame.horizontalOrigin = kOrigin;
    if (PhotoshopPathRecords(frame).Build(*path).size() <= 26) return;
    const VelDB::Object* read = reader.GetClippingPath();
    check(read != nullptr, "a clipping path reads back");
    const auto written = recordedBox(*path), back = read->getBoundingBox();
    const double unitsHigh = image.height * frame.unitsPerInch / frame.pixelsPerInch;
    const double unitsWide = image.width * frame.unitsPerInch / frame.pixelsPerInch;
    const auto within = [](double value, double extent) {
        return std::fabs(value - kOrigin) < 100 * extent;
    };
    if (!within(written.lowX, unitsHigh) || !within(written.highX, unitsHigh) ||
        !within(written.lowY, unitsWide) || !within(written.highY, unitsWide))
        return;
    const double slackHigh = 2 + unitsHigh * 0x1p-20, slackWide = 2 + unitsWide * 0x1p-20;
    check(std::fabs(written.lowX - back.lowX) <= slackHigh &&
              std::fabs(written.highX - back.highX) <= slackHigh &&
              std::fabs(written.lowY - back.lowY) <= slackWide &&
              std::fabs(written.highY - back.highY) <= slackWide,
          "the clipping path's extent");
}

void compareMetadata(const std::vector<unsigned char>& bytes, const Image& image,
                     const ColorspaceInfo& colorspace, const VelDB::Path* path) {
    compareTexts(bytes, image);
    VelSys::fil file;
    file.openMemory(bytes);
    tifreatyp reader(&file);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    reader.pixreaini(&numerator, &denominator, &rows, &columns, -4, 0);
    const TiffDirectory& directory = reader.directory();
    check(directory.resolutionNumerator == image.numerator &&
              directory.resolutionDenominator == image.denominator &&
              directory.resolutionUnitCm == (image.centimetre != 0),
          "resolution");
    compareSeparations(reader, image, colorspace);
    compareClippingPath(reader, image, path);
}

// The stored samples of an uncompressed file are the rows as given.
void compareStored(const std::vector<unsigned char>& bytes,
                   const std::vector<unsigned char>& pixels) {
    VelSys::fil file;
    file.openMemory(bytes);
    tifreatyp reader(&file);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    reader.pixreaini(&numerator, &denominator, &rows, &columns, -4, 0);
    const auto& offsets = reader.directory().stripOffsets;
    check(offsets.size() == 1 && offsets[0] + pixels.size() <= bytes.size() &&
              std::equal(pixels.begin(), pixels.end(), bytes.begin() + offsets[0]),
          "stored samples");
}

void readBack(const Written& written, const Image& image, const ColorspaceInfo& colorspace,
              const VelDB::Path* path, const std::vector<unsigned char>& pixels) {
    compareMetadata(written.bytes, image, colorspace, path);
    const Written plain = image.compression == kTifCompressionNone
                              ? written
                              : write(image, kTifCompressionNone, colorspace, path, pixels);
    check(plain.succeeded, "the uncompressed twin");
    compareStored(plain.bytes, pixels);
    const auto rows = rowsOf(written.bytes, image);
    check(rows == rowsOf(plain.bytes, image), "read as the uncompressed file");
    if (image.bits != 8) return;
    check(rows.has_value(), "an 8-bit image is readable");
    const std::size_t rowBytes = pixels.size() / image.height, stride = rows->size() / image.height;
    for (unsigned long y = 0; y < image.height; ++y)
        check(std::equal(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                         rows->begin() + y * stride),
              "row differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VelGen::SetMessageSink(nullptr);
    Choices in({data, size});
    const Image image = imageOf(in);
    const ColorspaceInfo colorspace = colourspaceOf(in, image);
    std::unique_ptr<VelDB::Path, void (*)(VelDB::Object*)> path(pathOf(in), VelDB::objrem);
    const std::uint64_t rowBytes = TiffRowBytes(image.width, image.samples, image.bits);
    if (rowBytes * image.height > (1u << 24)) return 0;
    const std::vector<unsigned char> pixels = pixelsOf(in, image, rowBytes);

    const Written written = write(image, image.compression, colorspace, path.get(), pixels);
    if (image.valid) check(written.succeeded, "a valid image failed");
    if (!written.succeeded) check(written.bytes.empty(), "a refused image left bytes");
    if (image.valid) readBack(written, image, colorspace, path.get(), pixels);
    return 0;
}
