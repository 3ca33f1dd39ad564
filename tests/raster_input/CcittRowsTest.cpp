// The fax decoders on rows coded here code word by code word (T.4 / T.6).

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <random>

#include "LibtiffOracle.h"
#include "MemoryTiff.h"
#include "TiffBuilder.h"
#include "platform/velsys/FileSpec.h"

using QuillonTest::MemoryTiff;
using QuillonTest::TiffBuilder;
using Bytes = std::vector<unsigned char>;

namespace {

// Code words as bit strings, packed most significant bit first.
Bytes code(std::initializer_list<const char*> words) {
    Bytes out;
    int count = 0;
    for (const char* w : words)
        for (; *w; ++w, ++count) {
            if (count % 8 == 0) out.push_back(0);
            if (*w == '1') out.back() |= static_cast<unsigned char>(0x80 >> (count % 8));
        }
    return out;
}

MemoryTiff fax(int compression, int width, int height, Bytes data, int selector,
               int photometric = 0) {
    TiffBuilder b;
    b.image(width, height, 1, 1, photometric, compression, {std::move(data)});
    return MemoryTiff(b.build(), selector);
}

std::vector<std::int32_t> runs(MemoryTiff& tiff, int width) {
    const Bytes bytes = tiff.row(4 * (static_cast<std::size_t>(width) + 2));
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::int32_t v;
        std::memcpy(&v, &bytes[i], 4);
        values.push_back(v);
        if (v == 2147483647) break;
    }
    return values;
}

constexpr const char* kEol = "000000000001";
constexpr std::int32_t kEnd = 2147483647;

TEST(CcittRows, ModifiedHuffmanRowsStartOnByteBoundaries) {
    // Row 1: white 3, black 5 (then 4 unused bits); row 2: white 8.
    auto data = code({"1000", "0011", "0000"});
    const auto second = code({"10011"});
    data.insert(data.end(), second.begin(), second.end());
    auto tiff = fax(2, 8, 2, data, -2);
    ASSERT_EQ(tiff.result, 2);
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{3, 7, kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
}

TEST(CcittRows, Group3MakeUpCodesAndLeadingEndOfLine) {
    // EOL, white 64 (make-up 64, terminating 0), black 8 on a 72-pixel row.
    auto tiff = fax(3, 72, 1, code({kEol, "11011", "00110101", "000101"}), -3);
    Bytes expected(72, 255);
    std::fill(expected.begin() + 64, expected.end(), 0);
    EXPECT_EQ(tiff.row(72), expected);
    EXPECT_TRUE(tiff.said().empty());
}

// Black runs of PhotometricInterpretation 1 files come out as coded, which
// is their true colour (white).
TEST(CcittRows, BlackIsZeroFilesDeliverTheirTrueColours) {
    auto tiff = fax(3, 8, 1, code({kEol, "0111", "10", "0111"}), -3, 1);
    EXPECT_EQ(tiff.row(8), (Bytes{0, 0, 255, 255, 255, 0, 0, 0}));
}

TEST(CcittRows, RunsNeverPassTheWidth) {
    // White 2560 + 2560 + 1 on an 8-pixel row, then a second row.
    auto tiff = fax(
        3, 8, 2,
        code({kEol, "000000011111", "000000011111", "000111", kEol, "0111", "0000110111", "10011"}),
        -2);
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
    EXPECT_EQ(tiff.said().size(), 0u);
}

TEST(CcittRows, Group4VerticalModesAgainstTheReferenceRow) {
    // Row 1: V0 (all white). Row 2: H white 2 black 3, then V0 (b1 = 8).
    auto tiff = fax(4, 8, 2, code({"1", "001", "0111", "10", "1"}), -2);
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{2, 4, kEnd}));
}

// After the end of the facsimile block the strip's later rows are white;
// the next strip starts afresh.
TEST(CcittRows, Group4EndOfBlockEndsOnlyItsStrip) {
    TiffBuilder b;
    b.image(8, 4, 1, 1, 0, 4,
            {code({"001", "0111", "10", "1", kEol, kEol}), code({"001", "1000", "0011"})});
    MemoryTiff tiff(b.build(), -2);
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{2, 4, kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{3, 7, kEnd}));
    EXPECT_TRUE(tiff.said().empty());
}

// A vertical left mode may not put a1 before a0 (here -1): the strip's
// coding is taken as ended, the rows are white.
TEST(CcittRows, Group4PositionsNeverGoBackwards) {
    auto tiff = fax(4, 8, 3, code({"001", "0111", "10", "1", "0000010"}), -2);
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{2, 4, kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
    EXPECT_EQ(runs(tiff, 8), (std::vector<std::int32_t>{kEnd}));
    EXPECT_TRUE(tiff.said().empty());
}

TEST(CcittRows, DataThatEndsInsideARowIsTold) {
    auto tiff = fax(4, 8, 3, code({"1", "001"}), -3);
    EXPECT_EQ(tiff.row(8), Bytes(8, 255));
    tiff.row(8);
    EXPECT_EQ(tiff.said(), std::vector<std::string>{"ERROR IN FILE FORMAT"});
}

// Rows as libtiff codes them, denser than the corpus: every pixel a
// change (more changing elements than the decoder first keeps), black at
// both ends, all black, all white, random runs; three strips.
std::string writeFaxFile(int compression, int photometric) {
    constexpr int kWidth = 701, kHeight = 40;
    const std::string path = QuillonTest::tempPath("fax-" + std::to_string(compression) + "-" +
                                                   std::to_string(photometric) + ".tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    std::mt19937 random(7);
    Bytes row((kWidth + 7) / 8);
    for (int y = 0; y < kHeight; ++y) {
        bool black = false;
        int left = 0;
        for (int x = 0; x < kWidth; ++x) {
            if (left-- == 0) {
                black = !black;
                left = static_cast<int>(random() % (y % 2 ? 3000 : 90));
            }
            bool set = black;
            if (y % 8 == 0) set = (x + y / 8) % 2;
            if (y % 8 == 2) set = x == 0 || x == kWidth - 1;
            if (y % 8 == 4) set = true;
            if (y % 8 == 6) set = false;
            if (set)
                row[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
            else
                row[x >> 3] &= static_cast<unsigned char>(~(0x80 >> (x & 7)));
        }
        TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    TIFFClose(tif);
    return path;
}

TEST(CcittRows, EveryLayoutMatchesLibtiffOnDenseRows) {
    for (const int compression : {2, 3, 4})
        for (const int photometric : {0, 1}) {
            const std::string path = writeFaxFile(compression, photometric);
            const QuillonTest::LibtiffOracle oracle(path);
            ASSERT_TRUE(oracle.ok());
            for (const int selector : {-1, -2, -3, -4, 0}) {
                SCOPED_TRACE(testing::Message() << "compression " << compression << " photometric "
                                                << photometric << " selector " << selector);
                QuillonTest::MessageRecorder messages;
                VelSys::fil file;
                ASSERT_EQ(VelSys::openFile(&file, nullptr, VelSys::FileSpec(path)), 0);
                QuillonCore::tifreatyp reader(&file);
                int n, d, rows, columns;
                ASSERT_NE(reader.pixreaini(&n, &d, &rows, &columns, selector, 0), 1);
                for (int y = 0; y < rows; ++y) {
                    const Bytes expected = oracle.expectedRow(selector, y);
                    Bytes row(selector == -2 ? 4 * (columns + 2) : expected.size() + 1, 0xEE);
                    ASSERT_EQ(reader.pixrealin(row.data(), static_cast<int>(row.size())), 1);
                    if (selector != -2) {
                        EXPECT_EQ(row.back(), 0xEE) << "written past the row " << y;
                    }
                    row.resize(expected.size());
                    ASSERT_EQ(row, expected) << "row " << y;
                }
                EXPECT_TRUE(messages.said().empty());
                reader.pixreaend();
            }
        }
}

// A run list that does not fit is cut to whole runs and reported as out of
// memory.
TEST(CcittRows, ARunListThatDoesNotFitIsCutToWholeRunsAndFailsOnlyItsRow) {
    // Row 1: white 2, black 3, white 1, black 2 (the whole row of 8); row 2
    // repeats it, each change straight below the one above.
    auto tiff =
        fax(4, 8, 2, code({"001", "0111", "10", "001", "000111", "11", "1", "1", "1", "1"}), -2);
    const auto values = [](const Bytes& row) {
        std::vector<std::int32_t> v(row.size() / 4);
        std::memcpy(v.data(), row.data(), v.size() * 4);
        return v;
    };
    EXPECT_EQ(values(tiff.row(16)),
              (std::vector<std::int32_t>{2, 4, kEnd, static_cast<std::int32_t>(0xEEEEEEEE)}));
    EXPECT_EQ(tiff.said(), std::vector<std::string>{"OUT OF MEMORY"});
    EXPECT_FALSE(tiff.reader.pixfailed());
    EXPECT_EQ(values(tiff.row(20)), (std::vector<std::int32_t>{2, 4, 6, 7, kEnd}));
    EXPECT_EQ(tiff.said().size(), 1u);
}

}  // namespace
