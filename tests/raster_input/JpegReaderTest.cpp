// The JPEG reader against libjpeg's own decoding of real files (the corpus
// digests), its row layouts, resolutions and errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "CountingLink.h"
#include "platform/velgen/colsynlnk.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/RecoveryScope.h"
#include "platform/velsys/fil.h"
#include "platform/velsys/filref.h"
#include "raster/input/RunListWriter.h"
#include "raster/input/jpegreatyp.h"
#include "support/JpegTestFiles.h"
#include "support/Sha256.h"
#include "support/TestSupport.h"

using namespace QuillonCore;
using namespace QuillonTest;

namespace {

// Reads a test data file's bytes by name.
std::vector<unsigned char> fixture(const std::string& name) {
    return fileBytes(dataPath(name));
}

// Describes one corpus file: the interpretation its header must report, the component count passed
// to decodeJpeg, and the SHA-256 hex of all decoded samples.
struct DigestCase {
    const char* file;
    int interpretation;
    int components;
    const char* digest;
};

// libjpeg's samples: gray luminance, RGB, and CMYK as stored (255 - ink).
const DigestCase kDigests[] = {
    {"jpeg-testorig.jpg", 2, 3, "37280c2751859a3cff4b45000b365aba7c102b6e7da5c1a39c95752269d4f34e"},
    {"jpeg-progressive.jpg", 2, 3,
     "37280c2751859a3cff4b45000b365aba7c102b6e7da5c1a39c95752269d4f34e"},
    {"jpeg-nojfif.jpg", 2, 3, "37280c2751859a3cff4b45000b365aba7c102b6e7da5c1a39c95752269d4f34e"},
    {"jpeg-444-restart.jpg", 2, 3,
     "bfc0d194514b64224d71b07115101a11969561f19d9685f54f8bb0a7d6b45f36"},
    {"jpeg-jfif-unit0.jpg", 2, 3,
     "b8cef5f4eae203433f57c785269465763e97790242527b69fb10f314d12ad350"},
    {"jpeg-ps-odd-resource-before-1005.jpg", 2, 3,
     "31141ff19b3e399b07645a84935533072d7c6173333d8712c719efb6e8481b37"},
    {"jpeg-ps-res-72.5dpi.jpg", 2, 3,
     "0e6dcef4ac0157273c6a85a902bcfeeeac62900dd2012fb2440142b7dcc6d2c4"},
    {"jpeg-gray.jpg", 1, 1, "fec19834cfac327443fc84e721b39a41dfcaafb24df1041808152c387859b1d6"},
    {"jpeg-cmyk-adobe0.jpg", 5, 4,
     "7e0a8d9a581f759ccd37f173d6c17e9302da8c896155f03585b8d1ea81acee3d"},
    {"jpeg-cmyk.jpg", 5, 4, "1095322d8629ba08c9d4ff493c7b25c85c3ea9fa299005c0be592f66ac763045"},
    {"jpeg-truncated.jpg", 2, 3,
     "c749b74315a4953b843cdc9408d2d078ec13ffc8af0f1ae5b817d72f0e08c40d"},
};

// Replaces every sample v by 255 - v; applying it twice gives the bytes back.
std::vector<unsigned char> inverted(std::vector<unsigned char> bytes) {
    for (auto& b : bytes) b = static_cast<unsigned char>(255 - b);
    return bytes;
}

}  // namespace

// Selectors -3 and -4 must both give samples matching the same digest, and every row must be
// delivered, the cut-short file included.
TEST(JpegReader, AllSamplesEqualLibjpegDigests) {
    for (const DigestCase& c : kDigests) {
        SCOPED_TRACE(c.file);
        for (int selector : {-3, -4}) {
            const DecodedJpeg decoded = decodeJpeg(fixture(c.file), selector, c.components);
            ASSERT_EQ(decoded.result, 0);
            EXPECT_EQ(decoded.interpretation, c.interpretation);
            EXPECT_EQ(decoded.rowsDelivered, decoded.rows);
            // CMYK composites are ink amounts: the stored values inverted.
            const auto stored = c.interpretation == 5 ? inverted(decoded.pixels) : decoded.pixels;
            EXPECT_EQ(sha256Hex(stored), c.digest);
        }
    }
}

namespace {

// Every layout of a file, derived independently from its composite rows.
std::vector<unsigned char> expectedLayout(const std::vector<unsigned char>& composite,
                                          int interpretation, int selector) {
    // Uses four components per pixel for interpretation 5, three for 2 and one otherwise; the
    // pixel count is the composite size divided by this.
    const int components = interpretation == 5 ? 4 : interpretation == 2 ? 3 : 1;
    const std::size_t pixels = composite.size() / components;
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = composite.data() + i * components;
        // A single channel of a gray file is its sample, whatever the selector. For other files it
        // is the chosen component inverted, so an RGB pixel 10,200,30 at selector 1 gives 55.
        // Selector -1 gives four bytes per pixel: a zero, then the gray three times or R, G, B, or
        // for CMYK the pixel as cmykrgbrun converts it in place.
        if (selector >= 0 && interpretation == 1) {
            out.push_back(p[0]);
        } else if (selector >= 0) {
            out.push_back(static_cast<unsigned char>(255 - p[selector]));
        } else if (interpretation == 1) {
            out.insert(out.end(), {0, p[0], p[0], p[0]});
        } else if (interpretation == 2) {
            out.insert(out.end(), {0, p[0], p[1], p[2]});
        } else {
            unsigned char pixel[4] = {p[0], p[1], p[2], p[3]};
            VelGen::cmykrgbrun(pixel, 1);
            out.insert(out.end(), pixel, pixel + 4);
        }
    }
    return out;
}

}  // namespace

// Checks each layout against the composite read with selector -3; selector 5 on the gray file
// still gives the gray samples.
TEST(JpegReader, PreviewAndSingleChannelsFollowTheComposite) {
    struct Case {
        const char* file;
        int interpretation;
        std::vector<int> selectors;
    };
    const Case cases[] = {
        {"jpeg-gray.jpg", 1, {-1, 0, 5}},
        {"jpeg-testorig.jpg", 2, {-1, 0, 1, 2}},
        {"jpeg-cmyk.jpg", 5, {-1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const int components = c.interpretation == 5 ? 4 : c.interpretation == 2 ? 3 : 1;
        const auto composite = decodeJpeg(fixture(c.file), -3, components).pixels;
        for (int selector : c.selectors) {
            SCOPED_TRACE(std::string(c.file) + " selector " + std::to_string(selector));
            const DecodedJpeg decoded =
                decodeJpeg(fixture(c.file), selector, selector == -1 ? 4 : 1);
            ASSERT_EQ(decoded.result, 0);
            EXPECT_EQ(decoded.pixels, expectedLayout(composite, c.interpretation, selector));
        }
    }
}

namespace {

// Builds the expected run lists from the composite, counting a pixel as dark when its gray is at
// most 127. RGB gray is (30 R + 59 G + 11 B) / 100. CMYK gray is 255 minus (the same sum plus 100
// K) / 100, capped at 255, so ink 0,0,0,128 gives 127 (dark) and 0,0,0,127 gives 128 (light).
std::vector<std::int32_t> expectedRuns(const std::vector<unsigned char>& composite,
                                       int interpretation, int width) {
    const int components = interpretation == 5 ? 4 : interpretation == 2 ? 3 : 1;
    std::vector<std::int32_t> runs;
    const std::size_t rows = composite.size() / (components * width);
    for (std::size_t y = 0; y < rows; ++y) {
        int start = -1;
        // x runs one past the last column, where no pixel is dark, so a run that reaches the row's
        // end is closed there.
        for (int x = 0; x <= width; ++x) {
            bool dark = false;
            if (x < width) {
                const unsigned char* p = composite.data() + (y * width + x) * components;
                int gray = p[0];
                if (interpretation == 2) gray = (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100;
                if (interpretation == 5)
                    gray =
                        255 - std::min(255, (30 * p[0] + 59 * p[1] + 11 * p[2] + 100 * p[3]) / 100);
                dark = gray <= 127;
            }
            if (dark && start < 0) start = x;
            if (!dark && start >= 0) {
                // Stores a run as inclusive first and last columns.
                runs.insert(runs.end(), {start, x - 1});
                start = -1;
            }
        }
        runs.push_back(kRunListTerminator);
    }
    return runs;
}

}  // namespace

TEST(JpegReader, RunListsMarkDarkPixels) {
    for (auto [file, interpretation] :
         {std::pair{"jpeg-gray.jpg", 1}, {"jpeg-testorig.jpg", 2}, {"jpeg-cmyk.jpg", 5}}) {
        SCOPED_TRACE(file);
        const int components = interpretation == 5 ? 4 : interpretation == 2 ? 3 : 1;
        const DecodedJpeg composite = decodeJpeg(fixture(file), -3, components);
        // Selector -2 delivers run lists; its component argument is 0.
        const DecodedJpeg runs = decodeJpeg(fixture(file), -2, 0);
        ASSERT_EQ(runs.result, 0);
        std::vector<std::int32_t> values(runs.pixels.size() / 4);
        // Reinterprets the delivered bytes as int32 values before the comparison.
        std::memcpy(values.data(), runs.pixels.data(), runs.pixels.size());
        EXPECT_EQ(values, expectedRuns(composite.pixels, interpretation, composite.columns));
    }
}

namespace {

// A run list's values up to and including the terminator.
std::vector<std::int32_t> runsOf(const std::int32_t* values, std::size_t capacity) {
    // Copies values up to and including the terminator, or capacity values if no terminator
    // appears.
    std::vector<std::int32_t> runs;
    for (std::size_t i = 0; i < capacity; ++i) {
        runs.push_back(values[i]);
        if (values[i] == kRunListTerminator) break;
    }
    return runs;
}

}  // namespace

TEST(JpegReader, RunListOverflowIsSaidForItsRowOnly) {
    // The rows' full run lists, one per row.
    const DecodedJpeg full = decodeJpeg(fixture("jpeg-testorig.jpg"), -2, 0);
    ASSERT_EQ(full.result, 0);
    std::vector<std::vector<std::int32_t>> expected(1);
    // Splits the full stream at each terminator into one list per row; the last emplace_back
    // leaves an empty list, which pop_back removes.
    for (std::size_t at = 0; at < full.pixels.size(); at += 4) {
        std::int32_t value;
        std::memcpy(&value, full.pixels.data() + at, 4);
        expected.back().push_back(value);
        if (value == kRunListTerminator) expected.emplace_back();
    }
    expected.pop_back();
    ASSERT_EQ(static_cast<int>(expected.size()), full.rows);

    MessageRecorder messages;
    VelSys::fil file;
    file.openMemory(fixture("jpeg-testorig.jpg"));
    jpegreatyp reader(&file);
    int num, den, rows, columns;
    // Reads the same file again with selector -2, this time with tight capacities on alternate
    // rows.
    ASSERT_EQ(reader.pixreaini(&num, &den, &rows, &columns, -2, 0), 0);
    // Even rows get room for one pair and the terminator only, odd rows room
    // for any list: an overflow must not spoil the row after it.
    std::vector<std::int32_t> runs(2 * (columns + 2));
    int overflowed = 0;
    for (int y = 0; y < rows; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        messages.clear();
        // Three values are 12 bytes: one pair and the terminator.
        const std::size_t capacity = y % 2 == 0 ? 3 : runs.size();
        ASSERT_EQ(reader.pixrealin(reinterpret_cast<unsigned char*>(runs.data()),
                                   static_cast<int>(4 * capacity)),
                  1);
        const auto got = runsOf(runs.data(), capacity);
        // A row with at most one run fits and must come out whole, with no message.
        if (expected[y].size() <= capacity) {
            EXPECT_EQ(got, expected[y]);
            EXPECT_TRUE(messages.said().empty());
            continue;
        }
        ++overflowed;
        ASSERT_EQ(messages.said().size(), 1u);
        EXPECT_EQ(messages.said()[0].text, "OUT OF MEMORY");
        // Cut back to the first pair, still terminated.
        EXPECT_EQ(got,
                  (std::vector<std::int32_t>{expected[y][0], expected[y][1], kRunListTerminator}));
    }
    // More than ten rows must overflow, so the cut path is exercised; overflowing must not mark
    // the reader failed.
    EXPECT_GT(overflowed, 10);
    EXPECT_FALSE(reader.pixfailed());
}

// Gives resolution as a numerator over a denominator. 7200/100 is 72, and 7112/100 is 28 × 2.54 =
// 71.12. The JFIF unit-0 file and the file without JFIF give 300/1, and jpeg-jfif-72x300dpi.jpg is
// expected as -7200.
TEST(JpegReader, ResolutionFromJfifAndPhotoshopResources) {
    struct Case {
        const char* file;
        int numerator;
        int denominator;
    };
    const Case cases[] = {
        {"jpeg-jfif-72dpi.jpg", 7200, 100},
        {"jpeg-jfif-28dpcm.jpg", 7112, 100},
        {"jpeg-jfif-72x300dpi.jpg", -7200, 100},
        {"jpeg-jfif-unit0.jpg", 300, 1},
        {"jpeg-nojfif.jpg", 300, 1},
        {"jpeg-ps-res-72.5dpi.jpg", 7250, 100},
        {"jpeg-ps-res-150dpi.jpg", 15000, 100},
        {"jpeg-ps-odd-resource-before-1005.jpg", 7250, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DecodedJpeg decoded = decodeJpeg(fixture(c.file), -3, 3);
        EXPECT_EQ(decoded.numerator, c.numerator);
        EXPECT_EQ(decoded.denominator, c.denominator);
    }
}

// Without useFractional the 72.5 resource reads as 7200, and the denominator is 100 in every case.
// A missing file and a non-JPEG file leave both outputs at -5.
TEST(JpegReader, OlderResolutionSkipsFractionsOnRequestAndDoesNotPadResources) {
    struct Case {
        const char* file;
        bool useFractional;
        int numerator;
    };
    const Case cases[] = {
        {"jpeg-ps-res-72.5dpi.jpg", true, 7250},
        {"jpeg-ps-res-72.5dpi.jpg", false, 7200},
        {"jpeg-ps-res-150dpi.jpg", true, 15000},
        // The unpadded walk misses the resolution after an odd resource: JFIF 72.
        {"jpeg-ps-odd-resource-before-1005.jpg", true, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int numerator = 0, denominator = 0;
        GetJPEGResolutionAsSeenByOlderQuillon(VelSys::filref(dataPath(c.file)), numerator,
                                              denominator, c.useFractional);
        EXPECT_EQ(numerator, c.numerator);
        EXPECT_EQ(denominator, 100);
    }
    int numerator = -5, denominator = -5;
    GetJPEGResolutionAsSeenByOlderQuillon(VelSys::filref(dataPath("no-such.jpg")), numerator,
                                          denominator, true);
    GetJPEGResolutionAsSeenByOlderQuillon(VelSys::filref(dataPath("README.md")), numerator,
                                          denominator, true);
    EXPECT_EQ(numerator, -5);
    EXPECT_EQ(denominator, -5);
}

// Selectors past the last component (3 on a three-component file, 4 or 400 on a four-component
// one) give result 1 without any message.
TEST(JpegReader, ChannelsBeyondTheImageAreRefusedSilently) {
    MessageRecorder messages;
    EXPECT_EQ(decodeJpeg(fixture("jpeg-testorig.jpg"), 3, 1).result, 1);
    EXPECT_EQ(decodeJpeg(fixture("jpeg-cmyk.jpg"), 4, 1).result, 1);
    EXPECT_EQ(decodeJpeg(fixture("jpeg-cmyk.jpg"), 400, 1).result, 1);
    EXPECT_TRUE(messages.said().empty());
}

namespace {

// A progressive file whose first scan asks for an impossible progression:
// the header reads, decompression fails.
std::vector<unsigned char> withBadFirstScan(std::vector<unsigned char> bytes) {
    // Walks the marker segments from offset 2, past the start-of-image marker. Each segment is a
    // marker code at at + 1 and then a big-endian length that counts itself but not the two marker
    // bytes, so the next one starts at at + 2 + length. In the first start-of-scan segment, the
    // byte at at + 4 is the component count and each component takes two bytes. Ss and Se follow,
    // putting Se at at + 5 + 2 × components + 1.
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        const std::size_t length = bytes[at + 2] << 8 | bytes[at + 3];
        if (bytes[at + 1] == 0xDA) {
            const std::size_t components = bytes[at + 4];
            bytes[at + 5 + 2 * components + 1] = 63;  // Se of a DC scan
            break;
        }
        at += 2 + length;
    }
    return bytes;
}

}  // namespace

// Each input (empty, foreign, start marker only, cut at 180 bytes, arithmetic coded, 12-bit
// samples) must make decodeJpeg return 1 and say exactly one "ERROR IN FILE FORMAT".
TEST(JpegReader, UndecodableFilesReportFormatErrors) {
    const auto original = fixture("jpeg-testorig.jpg");
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"empty", {}},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"only SOI", {0xFF, 0xD8}},
        {"header cut", std::vector<unsigned char>(original.begin(), original.begin() + 180)},
        {"arithmetic coding", fixture("jpeg-testimgari-arith-NEG.jpg")},
        {"12-bit samples", fixture("jpeg-monkey12-12bit-NEG.jpg")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        MessageRecorder messages;
        EXPECT_EQ(decodeJpeg(bytes, -3, 3).result, 1);
        ASSERT_EQ(messages.said().size(), 1u);
        EXPECT_EQ(messages.said()[0].text, "ERROR IN FILE FORMAT");
    }
}

TEST(JpegReader, DecoderErrorsJumpToTheRecoveryPoint) {
    // In the header: pixreaini does not return.
    {
        VelSys::fil file;
        file.openMemory(fixture("jpeg-monkey12-12bit-NEG.jpg"));
        jpegreatyp reader(&file);
        // Makes the recovery scope on the reader's file; run is expected to give -2 because the
        // body never returns normally.
        VelSys::RecoveryScope point(&file);
        MessageRecorder messages;
        int num, den, rows, columns;
        EXPECT_EQ(point.run([&] { reader.pixreaini(&num, &den, &rows, &columns, -3, 0); }), -2);
    }
    // While decoding rows: the first pixrealin fails, without a recovery
    // point as 0, with one as a jump; later calls deliver nothing.
    for (bool recover : {false, true}) {
        VelSys::fil file;
        file.openMemory(withBadFirstScan(fixture("jpeg-progressive.jpg")));
        jpegreatyp reader(&file);
        MessageRecorder messages;
        int num, den, rows, columns;
        // Header reading succeeds on the altered file, since only the first scan's Se was changed.
        ASSERT_EQ(reader.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
        std::vector<unsigned char> row(3 * columns, 0xAB);
        if (recover) {
            VelSys::RecoveryScope point(&file);
            EXPECT_EQ(
                point.run([&] { reader.pixrealin(row.data(), static_cast<int>(row.size())); }), -2);
        } else {
            EXPECT_EQ(reader.pixrealin(row.data(), static_cast<int>(row.size())), 0);
        }
        ASSERT_EQ(messages.said().size(), 1u);
        EXPECT_EQ(messages.said()[0].text, "ERROR IN FILE FORMAT");
        // After the failure every later call gives 0; in both modes exactly one message has been
        // said.
        EXPECT_EQ(reader.pixrealin(row.data(), static_cast<int>(row.size())), 0);
        reader.pixreaend();
    }
}

TEST(JpegReader, ReadsOnlyItsOwnImageFromTheFilePosition) {
    // Two images back to back in one file: each reader starts at the current
    // position and leaves the file just after its image, whether it read
    // every row (and finished) or stopped half way.
    const auto first = fixture("jpeg-gray.jpg");
    const auto second = fixture("jpeg-testorig.jpg");
    std::vector<unsigned char> both = first;
    both.insert(both.end(), second.begin(), second.end());
    for (bool readAll : {true, false}) {
        VelSys::fil file;
        file.openMemory(both);
        jpegreatyp gray(&file);
        int num, den, rows, columns;
        ASSERT_EQ(gray.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
        // With readAll the loop makes one call past the last row; otherwise only half the rows are
        // consumed. Both pass a null buffer of size 0.
        const int toRead = readAll ? rows + 1 : rows / 2;
        for (int y = 0; y < toRead; ++y) gray.pixrealin(nullptr, 0);
        gray.pixreaend();
        if (readAll) {
            // After a full read the position must be exactly the first image's size; after a
            // partial read the test itself moves to the second image's start.
            EXPECT_EQ(VelSys::filpos(&file), static_cast<int>(first.size()));
        } else {
            VelSys::filpos(&file, static_cast<int>(first.size()));
        }
        const DecodedJpeg rgb = [&] {
            jpegreatyp reader(&file);
            DecodedJpeg out;
            out.result = reader.pixreaini(&num, &den, &out.rows, &out.columns, -3, 0);
            std::vector<unsigned char> row(3 * out.columns);
            // Reads rows with size 0 until pixrealin returns 0.
            while (reader.pixrealin(row.data(), 0))
                out.pixels.insert(out.pixels.end(), row.begin(), row.end());
            return out;
        }();
        ASSERT_EQ(rgb.result, 0);
        // The second image is jpeg-testorig.jpg, so its samples must match kDigests[0].
        EXPECT_EQ(sha256Hex(rgb.pixels), kDigests[0].digest);
    }
}

TEST(JpegReader, AfterTheLastRowNothingIsWritten) {
    VelSys::fil file;
    file.openMemory(fixture("jpeg-gray.jpg"));
    jpegreatyp reader(&file);
    int num, den, rows, columns;
    ASSERT_EQ(reader.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
    std::vector<unsigned char> row(columns);
    for (int y = 0; y < rows; ++y) ASSERT_EQ(reader.pixrealin(row.data(), columns), 1);
    std::fill(row.begin(), row.end(), 0xAB);
    // Past the last row pixrealin gives 0 and leaves the 0xAB fill untouched.
    EXPECT_EQ(reader.pixrealin(row.data(), columns), 0);
    EXPECT_EQ(row, std::vector<unsigned char>(columns, 0xAB));
    reader.pixreaend();
    // After pixreaend no pixel format remains.
    EXPECT_EQ(reader.pixgetfmt(), VelSys::PixelDefinitions::kPixelFormatNone);
}

TEST(JpegReader, ReadersSharingAFileReadTheirOwnBytes) {
    // Two readers of one handle, interleaved row by row (as separations are
    // read), each deliver the whole image.
    VelSys::fil file;
    file.openMemory(fixture("jpeg-testorig.jpg"));
    jpegreatyp first(&file), second(&file);
    int num, den, rows, columns;
    ASSERT_EQ(first.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
    // The first pixreaini moved the shared position, so the second reader starts from 0 again.
    VelSys::filpos(&file, 0);
    ASSERT_EQ(second.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
    std::vector<unsigned char> a, b, row(3 * columns);
    for (int y = 0; y < rows; ++y) {
        // Alternates rows between the two readers; each must still produce the whole image's
        // digest.
        ASSERT_EQ(first.pixrealin(row.data(), 0), 1);
        a.insert(a.end(), row.begin(), row.end());
        ASSERT_EQ(second.pixrealin(row.data(), 0), 1);
        b.insert(b.end(), row.begin(), row.end());
    }
    EXPECT_EQ(sha256Hex(a), kDigests[0].digest);
    EXPECT_EQ(sha256Hex(b), kDigests[0].digest);
}

namespace {

// Two RGB images of the same size back to back in one file.
struct TwoStreams {
    std::vector<unsigned char> first = fixture("jpeg-testorig.jpg");
    std::vector<unsigned char> second = fixture("jpeg-444-restart.jpg");
    std::vector<unsigned char> both() const {
        auto bytes = first;
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }
    // Gives an image's byte offset in both(): 0 for the first image, the first image's size for
    // the second.
    int start(int stream) const { return stream == 0 ? 0 : static_cast<int>(first.size()); }
};

}  // namespace

TEST(JpegReader, StreamsOfOneFileAreApartInColourSynthesis) {
    // One colour-managed reader per stream, same link, same separation,
    // read row by row alternately: each must synthesize its own rows.
    const TwoStreams streams;
    const std::vector<unsigned char> composites[] = {decodeJpeg(streams.first, -3, 3).pixels,
                                                     decodeJpeg(streams.second, -3, 3).pixels};
    // The two images must differ, or rows mixed up between streams could not be seen.
    ASSERT_NE(composites[0], composites[1]);
    VelSys::fil file;
    file.openMemory(streams.both());
    QuillonTest::CountingLink link(3, 4);
    std::unique_ptr<jpegreatyp> readers[2];
    int num, den, rows = 0, columns = 0;
    for (int s = 0; s < 2; ++s) {
        VelSys::filpos(&file, streams.start(s));
        readers[s] = std::make_unique<jpegreatyp>(&file);
        // Places each reader at its image's offset before pixreaini with selector -4, then sets it
        // up for colour synthesis on the shared link.
        ASSERT_EQ(readers[s]->pixreaini(&num, &den, &rows, &columns, -4, 0), 0);
        readers[s]->pixcolsynini(&link, true, 0);
    }
    std::vector<unsigned char> row(columns);
    for (int y = 0; y < rows; ++y) {
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("stream " + std::to_string(s) + " row " + std::to_string(y));
            ASSERT_EQ(readers[s]->pixrealin(row.data(), columns), 1);
            // Separation 0 of the link is red + 10, delivered inverted.
            for (int x = 0; x < columns; ++x) {
                const unsigned char red = composites[s][3 * (y * columns + x)];
                // For a red of 100 the expected byte is 255 - 110 = 145.
                ASSERT_EQ(row[x], static_cast<unsigned char>(255 - (red + 10))) << "column " << x;
            }
        }
    }
}

TEST(JpegReader, StreamsOfOneFileAreApartInThePixelCache) {
    const TwoStreams streams;
    VelSys::fil file;
    file.openMemory(streams.both());
    // pixcacheini and pixcacheexi bracket all use of the cache.
    pixcacheini();
    std::vector<std::string> digests;
    for (int s = 0; s < 2; ++s) {
        VelSys::filpos(&file, streams.start(s));
        jpegreatyp reader(&file);
        int num, den, rows, columns;
        ASSERT_EQ(reader.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
        // Both readers use key 1 on the same file. The test expects two cache channels and each
        // image's own digest, kDigests[0] and then kDigests[3], so the key alone must not merge
        // the streams.
        reader.pixcachereabeg(&file, 1);  // the same key for both
        EXPECT_TRUE(reader.pixiscached());
        std::vector<unsigned char> all, row(3 * columns);
        while (reader.pixrealin(row.data(), static_cast<int>(row.size())) == 1)
            all.insert(all.end(), row.begin(), row.end());
        digests.push_back(sha256Hex(all));
    }
    EXPECT_EQ(pixreatyp::msCacheChannelCount, 2u);
    pixcacheexi();
    EXPECT_EQ(digests, (std::vector<std::string>{kDigests[0].digest, kDigests[3].digest}));
}

namespace {

// The same image losslessly recoded as progressive JPEG by libjpeg, so its
// decoded samples are the original's.
std::vector<unsigned char> progressive(const std::vector<unsigned char>& baseline) {
    jpeg_decompress_struct in;
    jpeg_compress_struct out;
    jpeg_error_mgr inErrors, outErrors;
    in.err = jpeg_std_error(&inErrors);
    out.err = jpeg_std_error(&outErrors);
    jpeg_create_decompress(&in);
    jpeg_create_compress(&out);
    jpeg_mem_src(&in, baseline.data(), static_cast<unsigned long>(baseline.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &buffer, &size);
    jpeg_copy_critical_parameters(&in, &out);
    jpeg_simple_progression(&out);
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace

// kDigests[8] and [9] are the two interpretation-5 files; each recoded file must give the same ink
// and be reported as progressive.
TEST(JpegReader, ProgressiveCmykFilesGiveTheSameInk) {
    // YCCK and stored CMYK, recoded progressive: libjpeg decodes them in
    // another order before the colour conversion that makes the ink.
    for (const DigestCase& c : {kDigests[8], kDigests[9]}) {
        SCOPED_TRACE(c.file);
        const auto recoded = progressive(fixture(c.file));
        const DecodedJpeg decoded = decodeJpeg(recoded, -3, 4);
        ASSERT_EQ(decoded.result, 0);
        EXPECT_EQ(sha256Hex(inverted(decoded.pixels)), c.digest);
        VelSys::fil file;
        file.openMemory(recoded);
        jpegreatyp check(&file);
        int num, den, rows, columns;
        ASSERT_EQ(check.pixreaini(&num, &den, &rows, &columns, -3, 0), 0);
        EXPECT_TRUE(check.isProgressive());
    }
}

namespace {

// Pairs a named input with the text its first warning must contain.
struct DamageCase {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* firstWarning;  // null: a sound file
};

std::vector<DamageCase> damageCases() {
    const auto original = fixture("jpeg-testorig.jpg");
    return {
        {"sound", original, nullptr},
        {"cut short", {original.begin(), original.begin() + 4000}, "Premature end of JPEG file"},
        {"the fixture cut inside its scan", fixture("jpeg-truncated.jpg"),
         "Premature end of JPEG file"},
        {"corrupt scan data", withCorruptScan(original), "Corrupt JPEG data"},
        {"corrupt data between restart markers", withCorruptScan(fixture("jpeg-444-restart.jpg")),
         "Corrupt JPEG data"},
    };
}

}  // namespace

// Writes each case to a temporary file and reads it to the end. A damaged file must give exactly
// one warning, prefixed with the file's path and containing the expected text.
TEST(JpegReader, DamagedDataStillGivesEveryRowAndIsToldOnceWithTheFileName) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // Writes the bytes to a real file so the warning can carry the file's path.
        const std::string path = tempPath("damaged.jpg");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
        VelSys::fil file;
        ASSERT_EQ(VelSys::openFile(&file, nullptr, VelSys::FileSpec(path)), 0);
        jpegreatyp reader(&file);
        MessageRecorder messages;
        int n = 0, d = 0, rows = 0, columns = 0;
        ASSERT_EQ(reader.pixreaini(&n, &d, &rows, &columns, -3, 0), 0);
        std::vector<unsigned char> row(3 * static_cast<std::size_t>(columns));
        int delivered = 0;
        while (reader.pixrealin(row.data(), static_cast<int>(row.size())) == 1) ++delivered;
        reader.pixreaend();
        // Damage must neither cost rows nor mark the reader failed.
        EXPECT_EQ(delivered, rows);
        EXPECT_FALSE(reader.pixfailed());
        if (!c.firstWarning) {
            EXPECT_FALSE(reader.pixdamaged());
            EXPECT_TRUE(messages.said().empty());
            continue;
        }
        // Kept after pixreaend, for the caller that asks once the image is read.
        EXPECT_TRUE(reader.pixdamaged());
        ASSERT_EQ(messages.said().size(), 1u);
        EXPECT_EQ(messages.said()[0].severity, VelGen::kSeverityWarning);
        const std::string& text = messages.said()[0].text;
        // rfind from position 0 matches only at the start, so a result of 0 means the text begins
        // with the path and a colon.
        EXPECT_EQ(text.rfind(file.path() + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(c.firstWarning), std::string::npos) << text;
        // The next image starts sound.
        VelSys::filpos64(&file, 0);
        ASSERT_EQ(reader.pixreaini(&n, &d, &rows, &columns, -3, 0), 0);
        EXPECT_EQ(reader.pixdamagecount(), 0);
        reader.pixreaend();
    }
}
