// Every command that writes a file, against the slips people make at a
// shell: an output naming the input (by its path, a symlink or a hard link),
// an output that is a symlink, a device or in a missing folder, and a command
// that fails half-way. Inputs stay byte for byte, links and devices stay what
// they were, and nothing is left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

enum class Input { Tiff, Jpeg, Pdf, Font };

struct Writer {
    const char* name;
    Input input;
    const char* output;   // the output's file name
    const char* command;  // {IN}, {OUT} and {DIR} (the folder) are filled in
    bool writesOnSuccess;
};

// One line per way a command writes a file.
const Writer kWriters[] = {
    {"convert", Input::Tiff, "out.tif", "convert {IN} {OUT}", true},
    {"jpeg", Input::Jpeg, "out.jpg", "jpeg {IN} {OUT}", true},
    {"eps", Input::Jpeg, "out.eps", "eps {IN} {OUT}", true},
    {"rows", Input::Tiff, "out.rows", "rows {IN} --layout all -o {OUT}", true},
    {"report pdf", Input::Jpeg, "out.pdf", "report {IN} -o {OUT}", true},
    {"report text", Input::Jpeg, "out.txt", "report {IN} -o {OUT}", true},
    {"pdf2ps", Input::Pdf, "out.ps", "pdf2ps {IN} {OUT}", true},
    {"outline-cff", Input::Pdf, "out.pdf", "outline-cff {IN} {OUT}", false},
    {"glyphs", Input::Font, "out.svg", "glyphs NimbusSans-Regular Ab --folder {DIR} -o {OUT}",
     true},
    {"text", Input::Font, "out.svg", "text --font NimbusSans-Regular --folder {DIR} Ab -o {OUT}",
     true},
    {"type1", Input::Font, "out.pfa", "type1 NimbusSans-Regular Ab --folder {DIR} -o {OUT}", true},
    {"fontcache", Input::Font, "out.job",
     "fontcache write {OUT} --folder {DIR} NimbusSans-Regular:Ab", true},
};

const char kFontFolder[] = "/usr/share/fonts/type1/urw-base35/";

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void replace(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.replace(at, what.size(), with), at += with.size();
}

struct CliRun {
    int status = -1;
    std::string errors;
};

// A folder of its own per case, holding the input (and for the font
// commands, the font beside its metrics).
class Workspace {
  public:
    explicit Workspace(const Writer& writer) : mWriter(writer) {
        mFolder = fs::path(QuillonTest::tempPath("input")).parent_path().string();
        mInputs = mFolder + "/in";
        fs::create_directory(mInputs);
        switch (writer.input) {
            case Input::Tiff:
                copy(QuillonTest::dataPath("tiff/rgb8-lzw-pred2-II-rps8.tif"), "in.tif");
                break;
            case Input::Jpeg:
                copy(QuillonTest::dataPath("jpeg-gray.jpg"), "in.jpg");
                break;
            case Input::Pdf:
                QuillonTest::writeBytes(path("in.pdf"), QuillonTest::pdfBytes());
                mInput = path("in.pdf");
                break;
            case Input::Font:
                copy(std::string(kFontFolder) + "NimbusSans-Regular.afm", "NimbusSans-Regular.afm");
                copy(std::string(kFontFolder) + "NimbusSans-Regular.t1", "NimbusSans-Regular.t1");
                break;
        }
        mInputBytes = bytesOf(mInput);
    }

    std::string path(const std::string& name) const { return mFolder + "/" + name; }
    // A name with the extension the command asks of its output.
    std::string named(const std::string& stem) const {
        return path(stem + fs::path(mWriter.output).extension().string());
    }
    const std::string& input() const { return mInput; }
    const std::string& folder() const { return mFolder; }

    CliRun run(const std::string& output) const { return runWith(mInput, output); }

    CliRun runWith(const std::string& input, const std::string& output) const {
        std::string command = mWriter.command;
        replace(command, "{IN}", quoted(input));
        replace(command, "{OUT}", quoted(output));
        replace(command, "{DIR}", quoted(mInputs));
        const std::string errors = QuillonTest::tempPath("stderr.txt");
        CliRun run;
        run.status = std::system(
            (std::string(QUILLON_CLI_PATH) + " " + command + " >/dev/null 2>" + quoted(errors))
                .c_str());
        run.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
        run.errors = bytesOf(errors);
        return run;
    }

    bool inputUnchanged() const { return bytesOf(mInput) == mInputBytes; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(mFolder))
            names.push_back(fs::relative(entry.path(), mFolder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    void copy(const std::string& from, const std::string& name) {
        fs::copy_file(from, mInputs + "/" + name);
        if (mInput.empty() || name.ends_with(".t1")) mInput = mInputs + "/" + name;
    }

    const Writer& mWriter;
    std::string mFolder, mInputs, mInput, mInputBytes;
};

bool isCharacterDevice(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

TEST(OutputRules, AnOutputNamingAnInputIsRefusedBeforeAnythingIsTouched) {
    for (const Writer& writer : kWriters) {
        for (const char* alias : {"same path", "symlink", "hard link"}) {
            SCOPED_TRACE(std::string(writer.name) + ", output is the input by " + alias);
            Workspace space(writer);
            std::string output = space.input();
            if (alias == std::string("symlink"))
                fs::create_symlink(space.input(), output = space.named("alias"));
            if (alias == std::string("hard link"))
                fs::create_hard_link(space.input(), output = space.named("alias"));
            const std::vector<std::string> before = space.entries();
            const CliRun run = space.run(output);
            EXPECT_EQ(run.status, 2) << run.errors;
            EXPECT_NE(run.errors.find("is the input"), std::string::npos) << run.errors;
            EXPECT_TRUE(space.inputUnchanged());
            EXPECT_EQ(space.entries(), before);
        }
    }
}

TEST(OutputRules, AnOutputSymlinkIsWrittenThroughKeepingModeAndHardLinks) {
    for (const Writer& writer : kWriters) {
        if (!writer.writesOnSuccess) continue;
        SCOPED_TRACE(writer.name);
        Workspace space(writer);
        const std::string target = space.path("target"), link = space.path(writer.output);
        std::ofstream(target) << "old";
        ::chmod(target.c_str(), 0600);
        fs::create_symlink("target", link);
        fs::create_hard_link(target, space.path("second-name"));
        const std::vector<std::string> before = space.entries();
        const CliRun run = space.run(link);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(bytesOf(target), "old");
        EXPECT_EQ(bytesOf(space.path("second-name")), bytesOf(target));
        EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(space.entries(), before);
    }
}

TEST(OutputRules, DevicesAreWrittenNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    for (const Writer& writer : kWriters) {
        if (!writer.writesOnSuccess) continue;
        SCOPED_TRACE(writer.name);
        Workspace space(writer);
        // The same devices as the system's /dev/null and /dev/full, made here.
        const std::string null = space.named("null"), full = space.named("full");
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        const std::vector<std::string> before = space.entries();
        const CliRun toNull = space.run(null);
        EXPECT_EQ(toNull.status, 0) << toNull.errors;
        const CliRun toFull = space.run(full);
        EXPECT_EQ(toFull.status, 1);
        EXPECT_NE(toFull.errors.find("full"), std::string::npos) << toFull.errors;
        EXPECT_TRUE(isCharacterDevice(null));
        EXPECT_TRUE(isCharacterDevice(full));
        EXPECT_EQ(space.entries(), before);
    }
}

TEST(OutputRules, AnOutputInAMissingFolderFailsCleanly) {
    for (const Writer& writer : kWriters) {
        if (!writer.writesOnSuccess) continue;
        SCOPED_TRACE(writer.name);
        Workspace space(writer);
        const std::vector<std::string> before = space.entries();
        const CliRun run = space.run(space.named("missing/out"));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("missing/out"), std::string::npos) << run.errors;
        EXPECT_EQ(space.entries(), before);
    }
}

// An input that fails half-way: the output written so far never shows, and
// a file already under the output's name stays as it was.
TEST(OutputRules, AFailedCommandLeavesNoPartialOutput) {
    struct Failing {
        const char* command;
        const char* input;
    };
    const Failing cases[] = {
        {"convert {IN} {OUT}", "tiff/bad-truncated-lzw.tif"},
        {"rows {IN} --layout all -o {OUT}", "tiff/bad-truncated-lzw.tif"},
        {"jpeg {IN} {OUT}", "tiff/bad-truncated-lzw.tif"},
        {"eps {IN} {OUT}", "tiff/bad-truncated-lzw.tif"},
    };
    for (const Failing& failing : cases) {
        for (bool existing : {false, true}) {
            SCOPED_TRACE(std::string(failing.command) + " on " + failing.input +
                         (existing ? ", over an existing file" : ""));
            const Writer writer{"failing", Input::Tiff, "out", failing.command, false};
            Workspace space(writer);
            const std::string input = space.path("failing-input");
            fs::copy_file(QuillonTest::dataPath(failing.input), input);
            const std::string output = space.path("out");
            if (existing) std::ofstream(output) << "old";
            const std::vector<std::string> before = space.entries();
            const CliRun run = space.runWith(input, output);
            EXPECT_EQ(run.status, 1) << run.errors;
            EXPECT_EQ(space.entries(), before);
            if (existing) {
                EXPECT_TRUE(bytesOf(output) == "old");
            }
        }
    }
}

// The file a text comes from is an input like any other.
TEST(OutputRules, ATextFileIsAnInputToo) {
    const char* commands[] = {
        "glyphs NimbusSans-Regular --text-file {IN} -o {IN}",
        "text --font NimbusSans-Regular --text-file {IN} -o {IN}",
        "type1 NimbusSans-Regular --text-file {IN} -o {IN}",
    };
    const char* names[] = {"text.svg", "text.svg", "text.pfa"};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        SCOPED_TRACE(commands[i]);
        const std::string text = QuillonTest::tempPath(names[i]);
        std::ofstream(text) << "Ab";
        std::string command = commands[i];
        replace(command, "{IN}", quoted(text));
        const std::string errors = QuillonTest::tempPath("stderr.txt");
        const int status = std::system(
            (std::string(QUILLON_CLI_PATH) + " " + command + " >/dev/null 2>" + quoted(errors))
                .c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(bytesOf(errors).find("is the input"), std::string::npos) << bytesOf(errors);
        EXPECT_EQ(bytesOf(text), "Ab");
    }
}
