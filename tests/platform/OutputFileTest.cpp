// The output rule: a file appears whole or not at all, keeps its mode, links
// and hard links, and a device or a folder is never replaced.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/velsys/OutputFile.h"
#include "support/TestSupport.h"

using VelSys::OutputFile;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes bytes through the rule; the result of Commit.
bool writeThrough(const std::string& path, const std::string& bytes, std::string* error = nullptr) {
    OutputFile output;
    if (!output.Begin(path, error)) return false;
    put(output.GetWritePath(), bytes);
    return output.Commit(error);
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

}  // namespace

TEST(OutputFile, NewFileAppearsOnlyAtCommitWithTheUsualMode) {
    const std::string path = QuillonTest::tempPath("new.bin");
    const std::string folder = fs::path(path).parent_path();
    OutputFile output;
    ASSERT_TRUE(output.Begin(path, nullptr));
    EXPECT_NE(output.GetWritePath(), path);
    EXPECT_EQ(fs::path(output.GetWritePath()).parent_path(), fs::path(folder));
    put(output.GetWritePath(), "bytes");
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(output.Commit(nullptr));
    EXPECT_EQ(contents(path), "bytes");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(path) & 07777, 0666 & ~mask);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"new.bin"});
}

TEST(OutputFile, AbandonedOrDestroyedLeavesTheOldFileAndNoTemporary) {
    const std::string path = QuillonTest::tempPath("kept.bin");
    put(path, "old");
    for (bool destroy : {false, true}) {
        OutputFile output;
        ASSERT_TRUE(output.Begin(path, nullptr));
        put(output.GetWritePath(), "half");
        if (!destroy) output.Abandon();
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(entries(fs::path(path).parent_path()), std::vector<std::string>{"kept.bin"});
}

TEST(OutputFile, ReplacingKeepsModeSymlinkAndHardLinks) {
    const std::string target = QuillonTest::tempPath("target.bin");
    const fs::path folder = fs::path(target).parent_path();
    put(target, "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = (folder / "link.bin").string();
    fs::create_symlink("target.bin", link);

    // Renamed over the target: the link stays a link, the mode stays.
    ASSERT_TRUE(writeThrough(link, "new"));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(modeOf(target) & 07777, 0640u);

    // With a second name, both names see the new bytes.
    const std::string other = (folder / "other-name.bin").string();
    fs::create_hard_link(target, other);
    ASSERT_TRUE(writeThrough(link, "newer"));
    EXPECT_EQ(contents(target), "newer");
    EXPECT_EQ(contents(other), "newer");
    EXPECT_EQ(entries(folder.string()),
              (std::vector<std::string>{"link.bin", "other-name.bin", "target.bin"}));
}

TEST(OutputFile, DanglingSymlinkCreatesItsTarget) {
    const std::string link = QuillonTest::tempPath("dangling.bin");
    const fs::path folder = fs::path(link).parent_path();
    fs::create_symlink("made.bin", link);
    ASSERT_TRUE(writeThrough(link, "new"));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(contents((folder / "made.bin").string()), "new");
}

TEST(OutputFile, DevicesAreWrittenDirectlyAndFoldersRefused) {
    // /dev/null is written, not replaced: the write path is the device itself.
    OutputFile device;
    ASSERT_TRUE(device.Begin("/dev/null", nullptr));
    EXPECT_TRUE(device.IsDirect());
    EXPECT_EQ(device.GetWritePath(), "/dev/null");
    EXPECT_TRUE(device.Commit(nullptr));
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));

    const std::string fifo = QuillonTest::tempPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    OutputFile pipe;
    ASSERT_TRUE(pipe.Begin(fifo, nullptr));
    EXPECT_TRUE(pipe.IsDirect());
    pipe.Abandon();
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));

    // A pipe reached through a link that names no path, as /dev/stdout is.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string pipeLink = "/proc/self/fd/" + std::to_string(ends[1]);
    OutputFile standardOutput;
    EXPECT_TRUE(standardOutput.Begin(pipeLink, nullptr));
    EXPECT_TRUE(standardOutput.IsDirect());
    EXPECT_EQ(standardOutput.GetWritePath(), pipeLink);
    ::close(ends[0]);
    ::close(ends[1]);

    const std::string folder = fs::path(QuillonTest::tempPath("x")).parent_path();
    std::string error;
    OutputFile refused;
    EXPECT_FALSE(refused.Begin(folder, &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_FALSE(refused.Begin(folder + "/missing/out.bin", &error));
    EXPECT_NE(error.find("missing/out.bin"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(OutputFile, SameFileByAnyNameIsAnInput) {
    const std::string input = QuillonTest::tempPath("in.bin");
    const fs::path folder = fs::path(input).parent_path();
    put(input, "in");
    fs::create_symlink(input, folder / "sym.bin");
    fs::create_hard_link(input, folder / "hard.bin");
    put((folder / "other.bin").string(), "in");
    struct Case {
        std::string output;
        bool isInput;
    };
    const Case cases[] = {
        {input, true},
        {(folder / "sym.bin").string(), true},
        {(folder / "hard.bin").string(), true},
        {(folder / "." / "in.bin").string(), true},
        {(folder / "other.bin").string(), false},  // equal bytes, another file
        {(folder / "new.bin").string(), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(OutputFile::IsNotAnInput(c.output, {"/dev/null", input}, &error), !c.isInput)
            << c.output;
        if (c.isInput) {
            EXPECT_NE(error.find("is the input"), std::string::npos) << error;
        }
    }
}

TEST(OutputFile, InterruptRemovesTheTemporaryFile) {
    const std::string path = QuillonTest::tempPath("interrupted.bin");
    const std::string folder = fs::path(path).parent_path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGINT, SIG_DFL);
        OutputFile output;
        if (!output.Begin(path, nullptr)) ::_exit(3);
        put(output.GetWritePath(), "half");
        ::raise(SIGINT);
        ::_exit(4);  // not reached: the interrupt ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(fs::is_empty(folder));
}
