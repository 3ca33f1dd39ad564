// A file of more than 2 GiB (sparse, in the scratch folder): the 64-bit
// positions reach every byte; the 32-bit calls keep their range.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "support/TestSupport.h"

TEST(FilLargeFile, SixtyFourBitPositionsReachBeyond2GiB) {
    constexpr std::int64_t kAt = (std::int64_t{3} << 30) + 5;  // 3 GiB and a bit
    const std::string path = QuillonTest::tempPath("large.bin");
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const unsigned char marker[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_EQ(::pwrite(fd, marker, 4, kAt), 4);
    ::close(fd);

    VelSys::fil file;
    ASSERT_EQ(VelSys::openFile(&file, nullptr, VelSys::FileSpec(path)), 0);
    EXPECT_EQ(VelSys::filgeteof64(&file), kAt + 4);
    EXPECT_EQ(VelSys::filgeteof(&file), INT_MAX);
    VelSys::filpos64(&file, kAt);
    EXPECT_EQ(VelSys::filpos64(&file), kAt);
    EXPECT_EQ(static_cast<std::uint32_t>(VelSys::filrea32sub(&file)), 0xDEADBEEFu);
    EXPECT_EQ(VelSys::filerr(&file), 0);
    EXPECT_TRUE(VelSys::fileofsub(&file));
    const auto inPlace = VelSys::filview(&file, kAt + 2, 100);
    if (!inPlace.empty()) {  // mapped
        ASSERT_EQ(inPlace.size(), 2u);
        EXPECT_EQ(inPlace[0], 0xBE);
    }
}
