// The commands that read images, on inputs a user did not make well: JPEGs cut
// short or with corrupt data, folders and empty files, names that are not
// UTF-8; and the names `info` gives its codes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/JpegTestFiles.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

using namespace QuillonTest;

namespace {

// Result of one run: status is the exit code, or -1 for any run that did not end with a normal
// exit; out and err hold everything the command wrote on stdout and stderr.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Paths are put in single quotes: none of ours holds one.
CliRun quillon(const std::string& arguments) {
    // The command line goes through the shell, so stdout and stderr are redirected into files
    // there, and std::system hands back a wait status that WIFEXITED and WEXITSTATUS decode.
    const std::string out = tempPath("stdout"), err = tempPath("stderr");
    const int status = std::system(
        (std::string(QUILLON_CLI_PATH) + " " + arguments + " >'" + out + "' 2>'" + err + "'")
            .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out), readBytes(err)};
}

// Single quotes keep the shell from splitting or expanding a path, so spaces and bytes such as
// \xE9 reach quillon unchanged as one argument.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string written(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = tempPath(name);
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Damaged {
    const char* name;
    std::string path;
    const char* warning;  // what libjpeg said first
};

// Builds two damaged copies of the sound sample: its first 4000 bytes, which end before the image
// data does, and a copy whose scan data withCorruptScan spoils. Each call writes both files again.
std::vector<Damaged> damagedJpegs() {
    const auto original = fileBytes(dataPath("jpeg-testorig.jpg"));
    return {
        {"cut short", written("cut.jpg", {original.begin(), original.begin() + 4000}),
         "Premature end of JPEG file"},
        {"corrupt scan", written("corrupt.jpg", withCorruptScan(original)), "Corrupt JPEG data"}};
}

// The commands that read an image and write what they read.
struct Reading {
    // Each of IN and OUT appears once in a template; commandLine replaces only its first
    // occurrence.
    const char* command;  // IN and OUT are replaced by paths
    const char* output;
};
const Reading kReading[] = {
    {"convert IN OUT", "out.tif"},
    {"jpeg IN OUT", "out.jpg"},
    {"eps IN OUT", "out.eps"},
    {"rows IN --layout composite -o OUT", "rows.bin"},
};

// IN is replaced before OUT is searched for. For example, "jpeg IN OUT" with paths a and b becomes
// "jpeg 'a' 'b'".
std::string commandLine(const Reading& reading, const std::string& in, const std::string& out) {
    std::string line = reading.command;
    line.replace(line.find("IN"), 2, quoted(in));
    line.replace(line.find("OUT"), 3, quoted(out));
    return line;
}

}  // namespace

// For each reading command, the sound file must succeed first, so that a failure on a damaged file
// comes from the damage. Without --accept-damaged the run exits 1 and names the path, libjpeg's
// first warning and the flag. With the flag it exits 0, still warns, and writes output.
TEST(DamagedInputs, ReadingCommandsFailOnADamagedJpegUnlessAccepted) {
    const std::string sound = dataPath("jpeg-testorig.jpg");
    for (const Reading& reading : kReading) {
        SCOPED_TRACE(reading.command);
        const std::string out = tempPath(reading.output);
        EXPECT_EQ(quillon(commandLine(reading, sound, out)).status, 0);
        for (const Damaged& input : damagedJpegs()) {
            SCOPED_TRACE(input.name);
            const CliRun refused = quillon(commandLine(reading, input.path, out));
            EXPECT_EQ(refused.status, 1);
            EXPECT_TRUE(contains(refused.err, input.path + ": ")) << refused.err;
            EXPECT_TRUE(contains(refused.err, input.warning)) << refused.err;
            EXPECT_TRUE(contains(refused.err, input.path + " is damaged (--accept-damaged"))
                << refused.err;
            const std::string kept = tempPath(reading.output);
            const CliRun accepted =
                quillon(commandLine(reading, input.path, kept) + " --accept-damaged");
            EXPECT_EQ(accepted.status, 0) << accepted.err;
            EXPECT_TRUE(contains(accepted.err, input.warning)) << accepted.err;
            // A non-empty file shows that the accepted run wrote what it could decode, not just
            // that it exited 0.
            EXPECT_GT(std::filesystem::file_size(kept), 0u);
        }
    }
}

// info and report still print their facts for a damaged file but mark it damaged and exit 1. The
// width 227 comes from the header, which both damaged copies keep intact.
TEST(DamagedInputs, InfoAndReportSayDamagedAndExit1) {
    for (const Damaged& input : damagedJpegs()) {
        SCOPED_TRACE(input.name);
        const CliRun json = quillon("info --json " + quoted(input.path));
        EXPECT_EQ(json.status, 1);
        // nlohmann::json::parse throws on output that is not JSON, so a run that prints nothing
        // fails the test here.
        const auto info = nlohmann::json::parse(json.out);
        EXPECT_EQ(info["damaged"], true);
        EXPECT_EQ(info["width"], 227);  // the facts are still there
        EXPECT_TRUE(contains(json.err, input.warning)) << json.err;
        const CliRun text = quillon("info " + quoted(input.path));
        EXPECT_EQ(text.status, 1);
        EXPECT_TRUE(contains(text.out, "\ndamaged: true\n")) << text.out;
        const CliRun report = quillon("report --json " + quoted(input.path));
        EXPECT_EQ(report.status, 1);
        EXPECT_EQ(nlohmann::json::parse(report.out)[0]["damaged"], true);
    }
    // A TIFF whose strip data runs past the end of the file.
    const CliRun tiff = quillon("info --json " + quoted(dataPath("tiff/bad-truncated-lzw.tif")));
    EXPECT_EQ(tiff.status, 1);
    EXPECT_EQ(nlohmann::json::parse(tiff.out)["damaged"], true);
    // The sound TIFF and JPEG are the other side of the rule: damaged is false, the exit code is
    // 0, and nothing is written on stderr.
    for (const char* sound : {"jpeg-testorig.jpg", "tiff/rgb8-lzw-MM.tif"}) {
        SCOPED_TRACE(sound);
        const CliRun run = quillon("info --json " + quoted(dataPath(sound)));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["damaged"], false);
        EXPECT_EQ(run.err, "");
    }
}

// A folder, an empty file and a text file each give exit 1, a message in the form "quillon info:
// PATH: reason" on stderr, and nothing on stdout.
TEST(DamagedInputs, InfoRefusesWhatIsNoImageFile) {
    const std::string folder = tempPath("folder");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {folder, ": is a directory"},
        {written("empty.jpg", {}), ": is empty"},
        {written("notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'}), ": not a TIFF, JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CliRun run = quillon("info " + quoted(c.path));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "quillon info: " + c.path + c.said)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

namespace {

// A fact as the text output shows it: "2 (RGB)".
struct NamedCode {
    // The code comes first and the name follows in parentheses. For example, {32773, "PackBits"}
    // gives "32773 (PackBits)".
    int code;
    const char* name;
    std::string shown() const { return std::to_string(code) + " (" + name + ")"; }
};

}  // namespace

TEST(DamagedInputs, InfoNamesItsCodes) {
    const struct {
        const char* file;
        NamedCode interpretation;
        NamedCode compression;  // no name: no compression fact (JPEG)
    } cases[] = {
        {"tiff/rgb8-lzw-MM.tif", {2, "RGB"}, {5, "LZW"}},
        {"tiff/bw-mw-g4-II.tif", {0, "WhiteIsZero"}, {4, "CCITT Group 4"}},
        {"tiff/bw-mb-packbits-MM.tif", {1, "BlackIsZero"}, {32773, "PackBits"}},
        {"jpeg-cmyk.jpg", {5, "CMYK"}, {0, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun text = quillon("info " + quoted(dataPath(c.file)));
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(contains(text.out, "\ninterpretation: " + c.interpretation.shown() + "\n"))
            << text.out;
        // The text output shows a name inside the line of its code. Only JSON has separate keys
        // ending in "_name".
        EXPECT_FALSE(contains(text.out, "_name")) << text.out;
        // JSON keeps the numbers and has the names beside them.
        const auto info =
            nlohmann::json::parse(quillon("info --json " + quoted(dataPath(c.file))).out);
        EXPECT_EQ(info["interpretation"], c.interpretation.code);
        EXPECT_EQ(info["interpretation_name"], c.interpretation.name);
        // A null compression name marks a file with no compression fact, so its compression checks
        // are skipped.
        if (!c.compression.name) continue;
        EXPECT_TRUE(contains(text.out, "\ncompression: " + c.compression.shown() + "\n"))
            << text.out;
        EXPECT_EQ(info["compression"], c.compression.code);
        EXPECT_EQ(info["compression_name"], c.compression.name);
    }
}

// A lone 0xE9 byte followed by '.' is not valid UTF-8, so each name below is a name that cannot be
// decoded as UTF-8. Files are still read and written at those names. Where a name is shown, the
// byte appears escaped.
TEST(DamagedInputs, NamesThatAreNotUtf8AreTakenAsGivenAndShownEscaped) {
    const std::string folder = tempPath("names");
    std::filesystem::create_directory(folder);
    const std::string jpeg = folder + "/caf\xE9.jpg", pdf = folder + "/doc\xE9.pdf";
    writeBytes(jpeg, readBytes(dataPath("jpeg-testorig.jpg")));
    writeBytes(pdf, pdfBytes());
    // The spelling expected in output: the byte is written as a backslash, x and two upper-case
    // hex digits.
    const std::string shown = folder + "/caf\\xE9.jpg";

    const CliRun info = quillon("info --json " + quoted(jpeg));
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(nlohmann::json::parse(info.out)["file"], shown);

    const CliRun pdfinfo = quillon("pdfinfo --json " + quoted(pdf));
    EXPECT_EQ(pdfinfo.status, 0) << pdfinfo.err;
    EXPECT_EQ(nlohmann::json::parse(pdfinfo.out)["pages"], 1);

    const std::string tiff = folder + "/out\xE9.tif";
    // convert writes a TIFF at a non-UTF-8 name, and info then reads that same file back, so the
    // name works for both writing and reading.
    EXPECT_EQ(quillon("convert " + quoted(jpeg) + " " + quoted(tiff)).status, 0);
    EXPECT_EQ(quillon("info " + quoted(tiff)).status, 0);

    const std::string report = folder + "/report\xE9.pdf";
    EXPECT_EQ(quillon("report " + quoted(jpeg) + " -o " + quoted(report)).status, 0);
    EXPECT_TRUE(std::filesystem::exists(report));

    // Messages show the name escaped, never its raw bytes.
    const CliRun missing = quillon("info " + quoted(folder + "/missing\xE9.jpg"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, folder + "/missing\\xE9.jpg")) << missing.err;
    // The raw byte must not appear anywhere on stderr, not even next to its escaped form.
    EXPECT_FALSE(contains(missing.err, "\xE9"));
    const CliRun missingPdf = quillon("pdfinfo " + quoted(folder + "/missing\xE9.pdf"));
    EXPECT_EQ(missingPdf.status, 1);
    EXPECT_TRUE(contains(missingPdf.err, folder + "/missing\\xE9.pdf")) << missingPdf.err;
    EXPECT_FALSE(contains(missingPdf.err, "\xE9"));
}
