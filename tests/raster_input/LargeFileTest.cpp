// Images that lie beyond 2 GiB in their file (a sparse file in the scratch
// folder): the readers address them with 64-bit positions and deliver the
// same rows as for the image alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "MemoryTiff.h"
#include "TiffBuilder.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "raster/input/jpegreatyp.h"
#include "raster/input/tifreatyp.h"
#include "support/TestSupport.h"

using QuillonTest::dataPath;
using QuillonTest::tempPath;
using Bytes = std::vector<unsigned char>;

namespace {

constexpr std::int64_t kBeyond = (std::int64_t{5} << 29) + 3;  // 2.5 GiB and a bit

// A sparse file holding bytes at position kBeyond.
std::string fileWithBytesBeyond2GiB(const Bytes& bytes) {
    const std::string path = tempPath("large.bin");
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    EXPECT_GE(fd, 0);
    // Writing at kBeyond leaves a hole before the bytes, so the file is kBeyond + bytes.size()
    // long without using that much disk.
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), kBeyond),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return path;
}

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The default-constructed iterator is end-of-stream, so this reads the whole file.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

template <class Reader>
std::vector<Bytes> allRows(Reader& reader, unsigned imageOffset, int rowBytes) {
    int n = 0, d = 0, rows = 0, columns = 0;
    // A result of 1 is a refusal; rows and columns are filled here and drive the loop.
    EXPECT_NE(reader.pixreaini(&n, &d, &rows, &columns, -3, imageOffset), 1);
    std::vector<Bytes> out;
    for (int y = 0; y < rows; ++y) {
        // The 0xEE fill makes any byte the reader leaves unwritten show up in the comparison.
        Bytes row(static_cast<std::size_t>(rowBytes), 0xEE);
        EXPECT_EQ(reader.pixrealin(row.data(), rowBytes), 1);
        out.push_back(row);
    }
    EXPECT_FALSE(reader.pixfailed());
    reader.pixreaend();
    return out;
}

}  // namespace

TEST(LargeFile, ATiffImageBeyond2GiB) {
    QuillonTest::TiffBuilder b;
    // Three rows in strips of two and one; tag 278 (RowsPerStrip) says 2 to match.
    b.image(3, 3, 1, 8, 1, 1, {{1, 2, 3, 4, 5, 6}, {7, 8, 9}}).longs(278, {2});
    const Bytes tiff = b.build();
    VelSys::fil alone;
    alone.openMemory(tiff);
    QuillonCore::tifreatyp expectedReader(&alone);
    const auto expected = allRows(expectedReader, 0, 3);

    VelSys::fil file;
    ASSERT_EQ(VelSys::openFile(&file, nullptr, VelSys::FileSpec(fileWithBytesBeyond2GiB(tiff))), 0);
    QuillonTest::MessageRecorder messages;
    QuillonCore::tifreatyp reader(&file);
    // Same bytes, but the reader is told the image starts at kBeyond, so every strip offset is
    // added to a position beyond 2 GiB.
    EXPECT_EQ(allRows(reader, static_cast<unsigned>(kBeyond), 3), expected);
    EXPECT_TRUE(messages.said().empty());
}

TEST(LargeFile, AJpegStreamBeyond2GiB) {
    const std::string original = dataPath("jpeg-gray.jpg");
    VelSys::fil alone;
    ASSERT_EQ(VelSys::openFile(&alone, nullptr, VelSys::FileSpec(original)), 0);
    QuillonCore::jpegreatyp expectedReader(&alone);
    int n = 0, d = 0, rows = 0, columns = 0;
    // This first pass only learns the column count, which is the row length in bytes for this gray
    // image; the stream is then rewound and read in full.
    ASSERT_NE(expectedReader.pixreaini(&n, &d, &rows, &columns, -3, 0), 1);
    expectedReader.pixreaend();
    VelSys::filpos(&alone, 0);
    const auto expected = allRows(expectedReader, 0, columns);
    const std::int64_t end = VelSys::filpos64(&alone);  // after the stream

    VelSys::fil file;
    ASSERT_EQ(VelSys::openFile(&file, nullptr,
                               VelSys::FileSpec(fileWithBytesBeyond2GiB(fileBytes(original)))),
              0);
    // The JPEG reader gets offset 0 and starts from wherever the file stands, here beyond 2 GiB.
    VelSys::filpos64(&file, kBeyond);
    QuillonTest::MessageRecorder messages;
    QuillonCore::jpegreatyp reader(&file);
    EXPECT_EQ(allRows(reader, 0, columns), expected);
    EXPECT_EQ(VelSys::filpos64(&file), kBeyond + end);
    EXPECT_TRUE(messages.said().empty());
}
