// Inputs the fuzzer found troublesome (tests/data/tiff-fuzz): in every layout
// the reader refuses the file with a message, or delivers each row and then
// no more, or stops on an error it reported. A strip whose LZW code names no
// string is reported and thrown out of the row call.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "MemoryTiff.h"

namespace {

void readToTheEnd(const std::vector<unsigned char>& bytes, int selector) {
    SCOPED_TRACE(selector);
    QuillonTest::MemoryTiff tiff(bytes, selector);
    if (tiff.result == 1) {
        EXPECT_FALSE(tiff.said().empty()) << "refused without a message";
        return;
    }
    std::vector<unsigned char> row(1 << 16);
    const auto next = [&] {
        return tiff.reader.pixrealin(row.data(), static_cast<int>(row.size()));
    };
    // A thrown row is not counted: the next call delivers it (empty). Each
    // strip throws at most once.
    int delivered = 0, thrown = 0;
    while (delivered < tiff.rows && thrown <= tiff.rows) {
        try {
            if (!next()) break;
            ++delivered;
        } catch (int) {
            ++thrown;
        }
    }
    if (thrown > 0) {
        EXPECT_FALSE(tiff.said().empty()) << "an LZW row thrown without a message";
    }
    if (delivered < tiff.rows) {
        EXPECT_TRUE(tiff.reader.pixfailed() && !tiff.said().empty())
            << "stopped after " << delivered << " of " << tiff.rows << " rows without an error";
    }
    EXPECT_EQ(next(), 0) << "a row beyond the image";
}

TEST(TiffFuzzFindings, EveryLayoutEndsCleanly) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(QuillonTest::dataPath("tiff-fuzz"))) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        for (int selector : {-1, -2, -3, -4, 0, 4}) readToTheEnd(bytes, selector);
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
