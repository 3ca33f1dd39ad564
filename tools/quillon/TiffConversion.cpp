/*
 * Reads an image through the library's readers and writes it as a TIFF with the chosen compression
 * and byte order. Convert opens the input and picks a reader layout: the preview for palette
 * images, all samples otherwise. It fills a Source from the reader and streams rows one at a time
 * through shape into a TiffWriter. That writer is built with the reader's colourspace, resolution
 * and clipping path. Output goes through an OutputFile and is committed only when reading, writing
 * and the damage check all pass.
 */
#include "TiffConversion.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ImageOpener.h"
#include "RowCheck.h"
#include "platform/veldb/Object.h"
#include "platform/velsys/FileIO.h"
#include "platform/velsys/OutputFile.h"
#include "raster/output/FileIOTiffOutStream.h"
#include "raster/output/LzwTiffFilter.h"
#include "raster/output/NoCompressionTiffFilter.h"
#include "raster/output/PackBitsTiffFilter.h"
#include "raster/output/TiffWriter.h"
#include "services/Status.h"

namespace Quillon {

namespace {

using QuillonCore::ColorspaceInfo;
using QuillonCore::pixreatyp;

// The reader places document coordinates of a file's clipping path from here.
constexpr long kPathOrigin = 5000000;

// What the reader delivers and how it goes into the file.
struct Source {
    int selector = -4;
    int width = 0, height = 0, numerator = 0, denominator = 0;
    int samples = 1;         // per pixel in the file
    int interpretation = 1;  // in the file
    bool bilevel = false;    // written as 1 bit per sample
    bool invert = false;     // the reader gives luminance; the file stores white as 0
};

int colourSamples(int interpretation) {
    // Samples of the colour itself: 3 for RGB (2), 4 for CMYK (5), 1 otherwise; any beyond this
    // are extra channels.
    return interpretation == 2 ? 3 : interpretation == 5 ? 4 : 1;
}

// Palette images have no all-samples layout: a look at the file (through the
// preview layout, which every image has) tells which layout to ask for.
bool isPalette(const std::string& path) {
    OpenedImage probe;
    std::string ignored;
    if (!ImageOpener::open(path, probe, ignored) || !probe.reader) return false;
    int n = 0, d = 0, rows = 0, columns = 0;
    // A pixreaini result of 1 is failure, so a file that cannot be opened this way counts as not
    // palette. The probe uses its own OpenedImage, leaving the caller's reader untouched.
    const bool palette = probe.reader->pixreaini(&n, &d, &rows, &columns, -1, 0) != 1 &&
                         probe.reader->pixinterpretation() == 3;
    probe.reader->pixreaend();
    return palette;
}

bool prepare(pixreatyp& reader, Source& source, std::string& error) {
    if (reader.pixreaini(&source.numerator, &source.denominator, &source.height, &source.width,
                         source.selector, 0) == 1) {
        error = "the image cannot be read";
        return false;
    }
    const int interpretation = reader.pixinterpretation();
    // Palette (3) becomes RGB with 3 samples because its rows come through the preview; a negative
    // interpretation falls back to BlackIsZero (1).
    source.interpretation = interpretation == 3 ? 2 : interpretation < 0 ? 1 : interpretation;
    source.samples = interpretation == 3 ? 3 : reader.pixsamplesperpixel();
    // Bilevel only for a black-and-white reader with one sample; packing to 1 bit happens per row
    // in shape.
    source.bilevel = reader.pixisbw() && source.samples == 1;
    source.invert = interpretation == 0;
    // A missing or non-positive resolution becomes 72/1.
    if (source.numerator <= 0 || source.denominator <= 0)
        source.numerator = 72, source.denominator = 1;
    return true;
}

// The reader's separations, or, for a file that names its extra channels
// without ink names, separations carrying those names (they are what keeps
// the names in the file).
ColorspaceInfo colourspaceOf(pixreatyp& reader, const Source& source) {
    if (const ColorspaceInfo* known = reader.getColorspaceInfo()) {
        // Returns a copy so the interpretation can be set without changing the reader's own info.
        ColorspaceInfo copy(*known);
        copy.setInterpretation(source.interpretation);
        return copy;
    }
    ColorspaceInfo colourspace(source.interpretation);
    // Named separations are built only for extra channels beyond the colour samples, and never for
    // RGB; CMYK with 5 samples gets 5 separations.
    if (source.interpretation == 2 || source.samples <= colourSamples(source.interpretation))
        return colourspace;
    for (int i = 0; i < source.samples; ++i) {
        QuillonCore::SeparationInfo separation;
        std::string name;
        reader.getChannelName(i, name);
        separation.setName(name);
        colourspace.addSeparation(separation);
    }
    return colourspace;
}

// A row of the reader's layout as the file stores it.
void shape(std::vector<unsigned char>& row, const Source& source) {
    // Each 4-byte pixel is packed in place to 3 bytes. Pixel x writes bytes 3x to 3x+2, below
    // 4(x+1) where the next unread pixel starts.
    if (source.selector == -1) {  // palette through the preview: native 32-bit R<<16 | G<<8 | B
        for (int x = 0; x < source.width; ++x) {
            const unsigned char* p = &row[4 * static_cast<std::size_t>(x)];
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            std::copy(rgb, rgb + 3, &row[3 * static_cast<std::size_t>(x)]);
        }
    }
    if (source.invert)
        for (unsigned char& b : row) b = static_cast<unsigned char>(255 - b);
    // Packs width samples to 1 bit each in the same buffer.
    if (source.bilevel) QuillonCore::pixcompressto1bit(row.data(), source.width);
}

std::unique_ptr<QuillonCore::TiffFilter> filterFor(const TiffConversionOptions& options,
                                                   VelSys::FileIO& io) {
    // The filter takes the stream; any compression other than LZW or PackBits is written
    // uncompressed.
    auto stream = std::make_unique<QuillonCore::FileIOTiffOutStream>(io, options.byteOrder);
    switch (options.compression) {
        case QuillonCore::kTifCompressionLzw:
            return std::make_unique<QuillonCore::LzwTiffFilter>(std::move(stream));
        case QuillonCore::kTifCompressionPackBits:
            return std::make_unique<QuillonCore::PackBitsTiffFilter>(std::move(stream));
        default:
            return std::make_unique<QuillonCore::NoCompressionTiffFilter>(std::move(stream));
    }
}

bool copyRows(pixreatyp& reader, const Source& source, QuillonCore::TiffWriter& writer,
              std::string& error) {
    // The buffer follows the reader's layout, not the file's: the preview delivers 4 bytes per
    // pixel.
    const int layoutSamples = source.selector == -1 ? 4 : source.samples;
    std::vector<unsigned char> row(static_cast<std::size_t>(source.width) * layoutSamples);
    QuillonCore::Status status(1, u"Converting");
    for (int y = 0; y < source.height; ++y) {
        int delivered = 0;
        // An int thrown by the reader counts as a row that could not be read.
        try {
            delivered = reader.pixrealin(row.data(), static_cast<int>(row.size()));
        } catch (int) {
            delivered = 0;
        }
        if (delivered != 1 || reader.pixfailed()) {
            error = "row " + std::to_string(y) + " cannot be read";
            return false;
        }
        shape(row, source);
        // A refused write stops the loop yet returns true; Convert detects it through
        // writer.Failed().
        if (!writer.Write(row.data(), static_cast<unsigned long>(source.width))) break;
        status.Notify(double(y + 1) / source.height);
    }
    return true;
}

}  // namespace

bool TiffConversion::Convert(const std::string& in, const std::string& out,
                             const TiffConversionOptions& options, std::string& error) {
    OpenedImage image;
    if (!ImageOpener::open(in, image, error)) return false;
    if (!image.reader) {
        error = "no reader for a file of type " + image.type;
        return false;
    }
    Source source;
    // isPalette opens the file a second time to choose the layout before the main reader is
    // prepared.
    source.selector = isPalette(in) ? -1 : -4;
    if (!prepare(*image.reader, source, error)) return false;
    VelSys::OutputFile output;
    if (!output.Begin(out, &error)) return false;
    VelSys::FileIO io;
    if (!io.Create(output.GetWritePath())) {
        error = "cannot create " + out;
        return false;
    }
    // The writer lives in its own scope, so it is flushed and destroyed before pixreaend and the
    // close.
    bool read = true, failed = false;
    {
        QuillonCore::TiffWriter writer(
            filterFor(options, io), static_cast<unsigned long>(source.width),
            static_cast<unsigned long>(source.height), source.bilevel ? 1 : 8,
            static_cast<unsigned long>(source.samples), colourspaceOf(*image.reader, source),
            static_cast<unsigned long>(source.numerator),
            static_cast<unsigned long>(source.denominator), 0, 1, image.reader->GetClippingPath(),
            kPathOrigin, kPathOrigin, options.software, options.description);
        read = copyRows(*image.reader, source, writer, error);
        writer.Flush();
        failed = writer.Failed();
    }
    image.reader->pixreaend();
    // A write failure is reported only if reading succeeded, so a read error keeps its message
    // unless the close fails.
    if (!io.Close() || (read && failed)) error = "cannot write " + out;
    // The damage check runs only when no earlier error was set.
    if (error.empty() && !options.acceptDamaged && image.reader->pixdamaged())
        error = DamagedInputMessage(in);
    // Commit is attempted only when no error was set.
    return error.empty() && output.Commit(&error);
}

}  // namespace Quillon
