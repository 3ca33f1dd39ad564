// LZW strips decoded a row at a time: rows against libtiff's decoding of
// files libtiff wrote, and a single strip larger than any buffer the reader
// could hold.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>

#include "LibtiffOracle.h"
#include "LzwCodeWriter.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "raster/input/tifreatyp.h"
#include "support/TestSupport.h"

using QuillonCore::tifreatyp;
using QuillonTest::LibtiffOracle;
using QuillonTest::LzwCodeWriter;
using QuillonTest::MessageRecorder;
using QuillonTest::tempPath;
using Bytes = std::vector<unsigned char>;

namespace {

struct Layout {
    int width, height, spp, predictor, rowsPerStrip;
};

// Runs broken by noise: strings of every length, cut by the ends of rows,
// and tables that fill and are cleared many times within a strip.
Bytes samples(std::size_t count) {
    Bytes out(count);
    std::uint32_t state = 12345;
    unsigned char value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        if ((state >> 16) % 4 == 0) value = static_cast<unsigned char>(state >> 24);
        out[i] = value;
    }
    return out;
}

void setImageFields(TIFF* tif, int width, int height, int spp, int compression, int rowsPerStrip) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 spp == 1   ? PHOTOMETRIC_MINISBLACK
                 : spp == 3 ? PHOTOMETRIC_RGB
                            : PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
}

std::string writeWithLibtiff(const Layout& layout) {
    const std::string path = tempPath("lzw.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    setImageFields(tif, layout.width, layout.height, layout.spp, COMPRESSION_LZW,
                   layout.rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, layout.predictor);
    const std::size_t rowBytes = static_cast<std::size_t>(layout.width) * layout.spp;
    Bytes image = samples(rowBytes * layout.height);
    for (int y = 0; y < layout.height; ++y)
        EXPECT_EQ(TIFFWriteScanline(tif, image.data() + y * rowBytes, y), 1);
    TIFFClose(tif);
    return path;
}

// Reads every row of the file with selector -4 (all samples as stored) and
// hands it to check; nothing may be said.
template <class Check>
void readEveryRow(const std::string& path, int expectedRows, Check check) {
    VelSys::fil file;
    ASSERT_EQ(VelSys::openFile(&file, nullptr, VelSys::FileSpec(path)), 0);
    MessageRecorder messages;
    tifreatyp reader(&file);
    int n = 0, d = 0, rows = 0, columns = 0;
    ASSERT_NE(reader.pixreaini(&n, &d, &rows, &columns, -4, 0), 1);
    ASSERT_EQ(rows, expectedRows);
    Bytes row(static_cast<std::size_t>(columns) * reader.pixsamplesperpixel());
    for (int y = 0; y < rows; ++y) {
        std::memset(row.data(), 0xEE, row.size());
        ASSERT_EQ(reader.pixrealin(row.data(), static_cast<int>(row.size())), 1) << "row " << y;
        check(y, row);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_TRUE(messages.said().empty());
    EXPECT_FALSE(reader.pixfailed());
}

void expectLibtiffRows(const std::string& path) {
    const LibtiffOracle oracle(path);
    ASSERT_TRUE(oracle.ok());
    readEveryRow(path, oracle.height(), [&](int y, const Bytes& row) {
        ASSERT_EQ(row, oracle.expectedRow(-4, y)) << "row " << y;
    });
}

// A strip of one byte value made of ever longer strings, then the longest
// string of the full table over and over: at least `bytes` bytes.
Bytes constantStrip(std::uint64_t bytes) {
    LzwCodeWriter w;
    w.code(LzwCodeWriter::kClear);
    w.code(7);
    std::uint64_t written = 1;
    for (int code = 258; code < 4096; ++code) {
        w.code(code);
        written += code - 256;
    }
    while (written < bytes) {
        w.code(4095);
        written += 4095 - 256;
    }
    w.code(LzwCodeWriter::kEnd);
    return w.bytes();
}

std::string writeConstantImage(int width, int height) {
    const std::string path = tempPath("constant.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    setImageFields(tif, width, height, 1, COMPRESSION_LZW, height);
    Bytes strip = constantStrip(static_cast<std::uint64_t>(width) * height);
    EXPECT_EQ(TIFFWriteRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())),
              static_cast<tmsize_t>(strip.size()));
    TIFFClose(tif);
    return path;
}

}  // namespace

TEST(TiffLzwRows, RowsMatchLibtiffWhateverTheStripSize) {
    const Layout layouts[] = {
        {1000, 300, 4, 1, 300},  // one strip
        {1000, 300, 4, 2, 300}, {333, 200, 1, 1, 200},
        {333, 200, 3, 2, 7},    // several strips, the last one short
        {3, 3000, 4, 1, 3000},  // rows shorter than many strings
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.width) + "x" + std::to_string(layout.height) + " spp " +
                     std::to_string(layout.spp) + " predictor " + std::to_string(layout.predictor));
        expectLibtiffRows(writeWithLibtiff(layout));
    }
}

// The constant strip is sound LZW: libtiff decodes it (past the point where
// the table is full) to the same rows.
TEST(TiffLzwRows, TheConstantStripAgreesWithLibtiff) {
    expectLibtiffRows(writeConstantImage(1000, 8000));
}

// A single strip of more than 2 GiB (65536 x 32769 bytes, under 1 MB
// compressed) is read row by row: no buffer of the strip's size is needed.
TEST(TiffLzwRows, AStripOfMoreThanTwoGiBIsReadRowByRow) {
    constexpr int kWidth = 65536, kHeight = 32769;
    const Bytes expected(kWidth, 7);
    readEveryRow(writeConstantImage(kWidth, kHeight), kHeight, [&](int y, const Bytes& row) {
        ASSERT_EQ(std::memcmp(row.data(), expected.data(), row.size()), 0) << "row " << y;
    });
}
