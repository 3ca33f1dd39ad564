// JPEG compression (jpeghandler, psjpeghandler): what we write decodes back
// to the source, through our reader and through djpeg, within JPEG's loss.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "raster/output/jpeghandler.h"
#include "raster/output/psjpeghandler.h"
#include "support/JpegTestFiles.h"
#include "support/TestSupport.h"

using namespace QuillonCore;
using namespace QuillonTest;

namespace {

// Mean absolute difference per sample allowed between a source and its JPEG
// at quality 85 (measured about 1.2 for these files).
constexpr double kMaxMeanDifference = 2.5;

// A test image: the file it is read from, the colour type given to jpeghandler and the component
// count given to decodeJpeg.
struct Source {
    const char* file;
    int colourType;
    int components;
};

// The density test takes kSources[0] as its gray image, so the gray entry must stay first.
const Source kSources[] = {
    {"jpeg-gray.jpg", 1, 1}, {"jpeg-testorig.jpg", 2, 3}, {"jpeg-cmyk.jpg", 5, 4}};

// Compresses composite rows (luminance, RGB or ink) through a jpeghandler,
// fed in the handler's convention (gray and RGB inverted).
std::vector<unsigned char> compress(const DecodedJpeg& image, const Source& source, int numerator,
                                    int denominator, bool perInch) {
    // An in-memory file, so contents() returns exactly what the handler wrote.
    VelSys::fil out;
    out.createMemory();
    // Quality is fixed at 85 because kMaxMeanDifference is calibrated at that quality.
    jpeghandler handler(&out, source.colourType, image.columns, image.rows, numerator, denominator,
                        85, perInch);
    EXPECT_EQ(handler.startcompression(), 0);
    // Samples go in one byte at a time. Colour type 5 passes through unchanged; the others are
    // inverted, so a source sample of 200 goes in as 55. EXPECT rather than ASSERT keeps feeding
    // after a failure, and the function still returns whatever bytes were written.
    for (unsigned char sample : image.pixels)
        EXPECT_EQ(handler.handlebyte(
                      source.colourType == 5 ? sample : static_cast<unsigned char>(255 - sample)),
                  0);
    EXPECT_EQ(handler.endcompression(), 0);
    return out.contents();
}

// Writes the JPEG to a temporary file and decodes it with the external djpeg into PNM. If djpeg
// fails, the test gets a non-fatal failure and an empty vector.
std::vector<unsigned char> djpegSamples(const std::vector<unsigned char>& jpeg) {
    const std::string in = tempPath("in.jpg"), out = tempPath("out.pnm");
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    if (std::system(("djpeg -pnm -outfile '" + out + "' '" + in + "'").c_str()) != 0) {
        ADD_FAILURE() << "djpeg cannot decode " << in;
        return {};
    }
    return pnmSamples(out);
}

}  // namespace

// Decodes each source, compresses it again at 7200/100 per inch and decodes the result. The
// interpretation, the samples (within kMaxMeanDifference) and the density must all come back.
TEST(JpegCompression, WhatWeWriteDecodesToTheSource) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.file);
        const DecodedJpeg original =
            decodeJpeg(fileBytes(dataPath(source.file)), -3, source.components);
        ASSERT_EQ(original.result, 0);
        const auto jpeg = compress(original, source, 7200, 100, true);
        const DecodedJpeg back = decodeJpeg(jpeg, -3, source.components);
        ASSERT_EQ(back.result, 0);
        EXPECT_EQ(back.interpretation, original.interpretation);
        EXPECT_LE(meanDifference(back.pixels, original.pixels), kMaxMeanDifference);
        EXPECT_EQ(back.numerator, 7200);
        EXPECT_EQ(back.denominator, 100);
        // djpeg reads gray and RGB files (it writes no CMYK PNM).
        if (source.colourType != 5) {
            // djpeg's samples are compared with the same original pixels. They must therefore come
            // back in the decoder's orientation, not in the inverted form the handler was fed.
            EXPECT_LE(meanDifference(djpegSamples(jpeg), original.pixels), kMaxMeanDifference);
        }
    }
}

TEST(JpegCompression, DensityFromTheResolution) {
    struct Case {
        int numerator;
        int denominator;
        bool perInch;
        int readNumerator;
        int readDenominator;
    };
    // Each case pairs a resolution given to the handler with the density the reader reports. 71.12
    // per cm is stored as 71 per cm and read back per inch as 254 × 71 / 100 = 180.34. 300000 per
    // inch is clamped to 65535 and read as 6553500/100. A zero denominator, a negative numerator
    // or a zero numerator stores no unit, and the reader then reports 300/1.
    const Case cases[] = {
        {7200, 100, true, 7200, 100},
        {7112, 100, false, 254 * 71, 100},    // 71.12 per cm written as 71
        {30000000, 100, true, 6553500, 100},  // clamped to 16 bits
        {7200, 0, true, 300, 1},              // no usable resolution: no unit
        {-7200, 100, true, 300, 1},
        {0, 1, true, 300, 1},
    };
    const Source gray = kSources[0];
    // Decoded once and reused for every case; its result is not checked here.
    const DecodedJpeg original = decodeJpeg(fileBytes(dataPath(gray.file)), -3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        const DecodedJpeg back =
            decodeJpeg(compress(original, gray, c.numerator, c.denominator, c.perInch), -3, 1);
        EXPECT_EQ(back.numerator, c.readNumerator);
        EXPECT_EQ(back.denominator, c.readDenominator);
    }
}

TEST(JpegCompression, RowsAreCompressedAsTheyCompleteAndInputIsInverted) {
    VelSys::fil out;
    out.createMemory();
    // A 4 × 2 image of colour type 0 with one sample per pixel. A row is compressed as soon as its
    // fourth sample arrives, so rowsWritten goes from 0 to 1 on the fourth byte. The zero input
    // decodes to 255 because the handler inverts what it is fed.
    jpeghandler handler(&out, 0, 4, 2, 300, 1, 90, true);
    ASSERT_EQ(handler.startcompression(), 0);
    EXPECT_EQ(handler.getSamplesPerPixel(), 1);
    for (int i = 0; i < 3; ++i) handler.handlebyte(0);
    EXPECT_EQ(handler.rowsWritten(), 0);
    handler.handlebyte(0);
    EXPECT_EQ(handler.rowsWritten(), 1);
    for (int i = 0; i < 4; ++i) handler.handlebyte(0);
    ASSERT_EQ(handler.endcompression(), 0);
    const DecodedJpeg back = decodeJpeg(out.contents(), -3, 1);
    EXPECT_EQ(back.pixels, std::vector<unsigned char>(8, 255));
}

TEST(JpegCompression, FailuresAreResultsNotExits) {
    // Rows missing at the end: abandoned, non-zero.
    {
        VelSys::fil out;
        out.createMemory();
        jpeghandler handler(&out, 2, 8, 8, 300, 1, 90, true);
        ASSERT_EQ(handler.startcompression(), 0);
        // 8 × 3 × 3 = 72 bytes is three rows of an 8-pixel RGB image that needs eight.
        // endcompression must report this, and must report it again when called a second time.
        for (int i = 0; i < 8 * 3 * 3; ++i) handler.handlebyte(1);
        EXPECT_NE(handler.endcompression(), 0);
        EXPECT_NE(handler.endcompression(), 0);
    }
    // Refused colour types and sizes: every step fails.
    for (auto [colourType, width, height] :
         {std::tuple{3, 8, 8}, {7, 8, 8}, {2, 0, 8}, {2, 8, 0}, {1, 70000, 1}}) {
        VelSys::fil out;
        out.createMemory();
        jpeghandler handler(&out, colourType, width, height, 300, 1, 90, true);
        EXPECT_FALSE(handler.isUsable());
        EXPECT_NE(handler.startcompression(), 0);
        EXPECT_NE(handler.handlebyte(0), 0);
        EXPECT_NE(handler.endcompression(), 0);
    }
    // A file that cannot be written.
    {
        VelSys::fil readOnly;
        // A memory file opened over an empty vector, which the handler cannot write to. The
        // results of startcompression and handlebytes are ignored; only endcompression has to
        // report the failure.
        readOnly.openMemory(std::vector<unsigned char>{});
        jpeghandler handler(&readOnly, 1, 8, 8, 300, 1, 90, true);
        handler.startcompression();
        std::vector<unsigned char> pixels(64, 3);
        handler.handlebytes(pixels.data(), pixels.size());
        EXPECT_NE(handler.endcompression(), 0);
    }
    // A device that takes the open and refuses the bytes: a small image
    // still sits in the file's buffer when compression ends.
    {
        VelSys::fil full;
        VelSys::errtyp error;
        // /dev/full opens but fails every write. The 64 bytes of compressed output stay buffered,
        // so handlebytes succeeds and endcompression must report the failure when the buffer is
        // flushed.
        ASSERT_EQ(VelSys::saveFile(&full, &error, VelSys::FileSpec("/dev/full")), 0);
        jpeghandler handler(&full, 1, 8, 8, 300, 1, 90, true);
        ASSERT_EQ(handler.startcompression(), 0);
        std::vector<unsigned char> pixels(64, 3);
        EXPECT_EQ(handler.handlebytes(pixels.data(), pixels.size()), 0);
        EXPECT_NE(handler.endcompression(), 0);
    }
}

namespace {

// A writer whose every write throws. psjpeghandler has to turn the exception into a non-zero
// endcompression result.
class ThrowingWriter : public PsJpegWriterBase {
  public:
    void write(const unsigned char*, int) override { throw std::runtime_error("disk full"); }
    void writeText(const char*) override {}
    void patch(int, int) override {}
    int position() const override { return 0; }
};

// Records the size of each write call and appends its bytes. It holds references, so the test can
// still read both vectors after the handler has taken ownership of the writer. position() is the
// number of bytes written so far.
class CountingWriter : public PsJpegWriterBase {
  public:
    explicit CountingWriter(std::vector<int>& sizes, std::vector<unsigned char>& bytes)
        : mSizes(sizes), mBytes(bytes) {}
    void write(const unsigned char* bytes, int count) override {
        mSizes.push_back(count);
        mBytes.insert(mBytes.end(), bytes, bytes + count);
    }
    void writeText(const char*) override {}
    void patch(int, int) override {}
    int position() const override { return static_cast<int>(mBytes.size()); }

  private:
    std::vector<int>& mSizes;
    std::vector<unsigned char>& mBytes;
};

}  // namespace

TEST(JpegCompression, PostScriptHandlerPassesTheStreamInFiftyByteBlocks) {
    const DecodedJpeg original = decodeJpeg(fileBytes(dataPath("jpeg-testorig.jpg")), -3, 3);
    std::vector<int> sizes;
    std::vector<unsigned char> stream;
    psjpeghandler handler(2, original.columns, original.rows, 7200, 100, 85, true,
                          std::make_unique<CountingWriter>(sizes, stream));
    ASSERT_EQ(handler.startcompression(), 0);
    std::vector<unsigned char> inverted(original.pixels);
    for (auto& b : inverted) b = static_cast<unsigned char>(255 - b);
    // The rows are passed as columns × 3 bytes each, inverted as the handler expects. ASSERT_GT
    // ensures there is at least one full block before the last write. Every write except the last
    // must be exactly kBbufferMaxCount bytes.
    handler.wribytes(inverted.data(), original.columns * 3, original.rows);
    ASSERT_EQ(handler.endcompression(), 0);
    ASSERT_GT(sizes.size(), 1u);
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], psjpeghandler::kBbufferMaxCount);
    EXPECT_LE(meanDifference(decodeJpeg(stream, -3, 3).pixels, original.pixels),
              kMaxMeanDifference);

    // An 8 × 8 gray image whose writer throws on every write; only the final result is checked.
    psjpeghandler failing(1, 8, 8, 300, 1, 85, true, std::make_unique<ThrowingWriter>());
    failing.startcompression();
    std::vector<unsigned char> pixels(64, 7);
    failing.wribytes(pixels.data(), 8, 8);
    EXPECT_NE(failing.endcompression(), 0);
}
