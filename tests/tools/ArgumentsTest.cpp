// The command line as people type it, across commands: "--" ending the
// options, TEXT from a file or standard input, usage errors on stderr, help
// columns, the alignment spellings, comment bytes that must not reach the
// terminal raw, and progress kept out of logs.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

const std::string kFont = "NimbusSans-Regular";

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs quillon with exactly these arguments (no shell), its standard
// streams opened as `actions` says; the exit status, -1 when it did not exit.
int spawnQuillon(const std::vector<std::string>& args, posix_spawn_file_actions_t& actions) {
    std::vector<std::string> all{QUILLON_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    posix_spawn_file_actions_destroy(&actions);
    return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs quillon in the folder `cwd`, standard input read from `input`;
// stdout and stderr are files, never a terminal.
CliRun quillon(const std::vector<std::string>& args, const std::string& input = "/dev/null",
               const std::string& cwd = ".") {
    const std::string out = QuillonTest::tempPath("stdout");
    const std::string err = QuillonTest::tempPath("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    CliRun run;
    run.status = spawnQuillon(args, actions);
    run.out = textOf(out);
    run.err = textOf(err);
    return run;
}

// What quillon writes on stderr when stderr is a terminal (a pseudo
// terminal whose other end this reads once the command has ended).
std::string stderrOnTerminal(const std::vector<std::string>& args) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no terminal";
    const std::string terminal = ptsname(master);
    // Held open here too, so that nothing is lost before the command opens it.
    const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    spawnQuillon(args, actions);
    close(held);
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, got);
    close(master);
    return shown;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = QuillonTest::tempPath(name);
    QuillonTest::writeBytes(path, bytes);
    return path;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// "--" ends the options in every command: what follows is positional even
// when it begins with '-' (and even when it is "--help").
TEST(Arguments, EverythingAfterTheEndOfOptionsIsPositional) {
    // Relative names, as a user types them in the folder of the file.
    const std::string folder =
        std::filesystem::path(QuillonTest::tempPath("-weird.jpg")).parent_path();
    std::filesystem::copy_file(QuillonTest::dataPath("jpeg-testorig.jpg"), folder + "/-weird.jpg");
    const std::string svg = QuillonTest::tempPath("m.svg");
    const std::string json = QuillonTest::tempPath("t.json");
    const std::string pfa = QuillonTest::tempPath("t.pfa");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // a part of stdout
        std::string err;  // a part of stderr
    };
    const Case cases[] = {
        {{"glyphs", kFont, "-o", svg, "--", "-1"}, 0, "2 characters of " + kFont, ""},
        {{"glyphs", kFont, "-1", "-o", svg}, 2, "", "unexpected argument '-1'"},
        {{"glyphs", kFont, "-o", svg, "--", "--help"}, 0, "6 characters of " + kFont, ""},
        {{"glyphs", "--", kFont, "-1", "-o", svg}, 2, "", "unexpected argument '-o'"},
        {{"text", "--font", kFont, "-o", json, "--", "-1"}, 0, "items on 1 lines written", ""},
        {{"type1", kFont, "-o", pfa, "--", "-1"}, 0, "glyphs of " + kFont + " written", ""},
        {{"type1", kFont, "-o", pfa, "--", "--unique"}, 0, "as " + kFont + "\n", ""},
        {{"info", "--", "-weird.jpg"}, 0, "type: JPEG", ""},
        {{"info", "--json", "--", "-weird.jpg"}, 0, "\"type\": \"JPEG\"", ""},
        {{"info", "-weird.jpg"}, 2, "", "unexpected argument '-weird.jpg'"},
        {{"jpeg", "--", "-weird.jpg", "-copy.jpg"}, 0, "", ""},
        {{"dsc", "--", "-missing.eps"}, 1, "", "cannot read -missing.eps"},
        {{"fonts", "--", "-none"}, 1, "", "-none"},
        {{"fonts", "-none"}, 2, "", "unknown option '-none'"},
    };
    for (const Case& c : cases) {
        const CliRun run = quillon(c.args, "/dev/null", folder);
        std::string line;
        for (const std::string& arg : c.args) line += " " + arg;
        SCOPED_TRACE("quillon" + line + "\nstdout: " + run.out + "\nstderr: " + run.err);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(contains(run.out, c.out));
        EXPECT_TRUE(contains(run.err, c.err));
    }
}

// TEXT from --text-file (a file, or "-" for standard input) is the same
// text as the argument: the outputs are byte for byte those of the argument.
TEST(Arguments, TextFromAFileOrStandardInputIsTheArgumentsText) {
    const std::string text = "Hallo -1 \xE2\x82\xAC";
    const std::string file = writeFile("text.txt", text);
    struct Case {
        std::string command;
        std::vector<std::string> before;  // arguments before TEXT
        std::string extension;
    };
    const Case cases[] = {
        {"glyphs", {kFont}, ".svg"},
        {"type1", {kFont}, ".pfa"},
        {"text", {"--font", kFont}, ".json"},
        {"text", {"--font", kFont}, ".svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.extension);
        const std::string fromArgument = QuillonTest::tempPath("argument" + c.extension);
        const std::string fromFile = QuillonTest::tempPath("file" + c.extension);
        const std::string fromInput = QuillonTest::tempPath("input" + c.extension);
        auto with = [&](std::vector<std::string> rest, const std::string& out) {
            std::vector<std::string> args{c.command};
            args.insert(args.end(), c.before.begin(), c.before.end());
            args.insert(args.end(), {"-o", out});
            args.insert(args.end(), rest.begin(), rest.end());
            return args;
        };
        ASSERT_EQ(quillon(with({"--", text}, fromArgument)).status, 0);
        ASSERT_EQ(quillon(with({"--text-file", file}, fromFile)).status, 0);
        ASSERT_EQ(quillon(with({"--text-file", "-"}, fromInput), file).status, 0);
        const std::string expected = textOf(fromArgument);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(textOf(fromFile), expected);
        EXPECT_EQ(textOf(fromInput), expected);
    }
}

TEST(Arguments, ATextFileThatCannotBeReadOrIsGivenBesideTextIsRefused) {
    const std::string file = writeFile("text.txt", "Hallo");
    const std::string folder = std::filesystem::path(file).parent_path();
    const std::string missing = folder + "/missing.txt";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"glyphs", kFont, "--text-file", missing}, 1, "cannot read " + missing},
        {{"type1", kFont, "--text-file", folder}, 1, "cannot read " + folder},
        {{"text", "--font", kFont, "--text-file", missing}, 1, "cannot read " + missing},
        {{"glyphs", kFont, "Hallo", "--text-file", file}, 2, "give TEXT or --text-file, not both"},
        {{"type1", kFont, "--text-file", file, "Hallo"}, 2, "give TEXT or --text-file, not both"},
        {{"text", "--font", kFont, "Hallo", "--text-file", file},
         2,
         "give TEXT or --text-file, not both"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        const std::string out = QuillonTest::tempPath(args[0] == "type1" ? "o.pfa" : "o.svg");
        args.insert(args.end(), {"-o", out});
        const CliRun run = quillon(args);
        SCOPED_TRACE(args[0] + " " + args[2] + "\nstderr: " + run.err);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(contains(run.err, c.err));
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(Arguments, AlignCentreMayBeSpelledCenter) {
    std::vector<std::string> outputs;
    for (const char* spelling : {"centre", "center", "left"}) {
        const std::string json = QuillonTest::tempPath(std::string(spelling) + ".json");
        const CliRun run = quillon({"text", "--font", kFont, "--box", "300,100", "--align",
                                    spelling, "Hallo", "-o", json});
        EXPECT_EQ(run.status, 0) << spelling << ": " << run.err;
        outputs.push_back(textOf(json));
    }
    EXPECT_FALSE(outputs[0].empty());
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_NE(outputs[2], outputs[0]);
}

TEST(Arguments, QuillonWithoutACommandIsAUsageErrorOnStderr) {
    const CliRun run = quillon({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(contains(run.err, "usage: quillon <command>"));
    EXPECT_TRUE(contains(run.err, "font-metrics"));
}

// The summaries of `quillon --help` start in one column, whatever the length
// of the command's name.
TEST(Arguments, HelpSummariesLineUp) {
    const CliRun run = quillon({"--help"});
    ASSERT_EQ(run.status, 0);
    const std::regex entry("^  ([a-z0-9-]+)( +)(\\S.*)$");
    std::size_t column = 0, entries = 0;
    std::istringstream lines(run.out.substr(run.out.find("commands:\n")));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        const auto start = static_cast<std::size_t>(m.position(3));
        if (column == 0) column = start;
        EXPECT_EQ(start, column) << line;
        ++entries;
    }
    EXPECT_GT(entries, 15u);
}

// Comment bytes that would drive a terminal (escape sequences, C1 controls,
// bytes that are not UTF-8) are shown as \xNN; UTF-8 text stays as it is.
TEST(Arguments, DscShowsControlBytesOfCommentsEscaped) {
    struct Case {
        std::string comment;
        std::string shown;
    };
    const Case cases[] = {
        {"%%Title: \x1b]0;owned\x07\x1b[2J", "%Title: \\x1B]0;owned\\x07\\x1B[2J"},
        {"%%Creator: a\bb\x7f\tc", "%Creator: a\\x08b\\x7F\\x09c"},
        {"%%For: \xC2\x9B"
         "31m",
         "%For: \\xC2\\x9B31m"},
        {"%%Title: caf\xC3\xA9 \xE2\x82\xAC", "%Title: caf\xC3\xA9 \xE2\x82\xAC"},
        {"%%Title: \xFF\xC3(\xED\xA0\x80", "%Title: \\xFF\\xC3(\\xED\\xA0\\x80"},
        {"%%Title: back\\slash", "%Title: back\\slash"},
    };
    for (const Case& c : cases) {
        const std::string eps = writeFile(
            "hostile.eps", "%!PS-Adobe-3.0 EPSF-3.0\n" + c.comment + "\n%%EndComments\nshowpage\n");
        const CliRun run = quillon({"dsc", eps});
        SCOPED_TRACE(run.out);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(contains(run.out, "  " + c.shown + "\n"));
        for (char byte : run.out)
            EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << int(byte);
    }
}

// The same for the metadata strings of a PDF (UTF-16 in the file, as
// PDFDocEncoding has no control characters).
TEST(Arguments, PdfInfoShowsControlBytesOfMetadataEscaped) {
    const std::string pdf = writeFile(
        "hostile.pdf", QuillonTest::pdfBytes([](QPDF& file) {
            QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
            info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("\x1b]0;owned\x07"
                                                                           "caf\xC3\xA9"));
            file.getTrailer().replaceKey("/Info", file.makeIndirectObject(info));
        }));
    const CliRun run = quillon({"pdfinfo", pdf});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(contains(run.out, "creator: \\x1B]0;owned\\x07caf\xC3\xA9\n")) << run.out;
}

// Progress is for a terminal: with stderr a file, none may be written into it.
TEST(Arguments, ProgressIsDrawnOnlyWhenStderrIsATerminal) {
    const std::string pdf = writeFile("in.pdf", QuillonTest::pdfBytes());
    const std::string ps = QuillonTest::tempPath("out.ps");
    const std::string rows = QuillonTest::tempPath("rows.bin");
    const std::vector<std::string> commands[] = {
        {"pdf2ps", pdf, ps},
        {"rows", QuillonTest::dataPath("jpeg-testorig.jpg"), "--layout", "rgb", "-o", rows},
    };
    for (const auto& args : commands) {
        const CliRun run = quillon(args);
        SCOPED_TRACE(args[0] + "\nstderr: " + run.err);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err.find('\r'), std::string::npos);
        EXPECT_EQ(run.err.find('\033'), std::string::npos);
        EXPECT_FALSE(contains(run.err, "Page "));
    }
    EXPECT_TRUE(contains(textOf(ps), "%%Page: 1 1"));
    // On a terminal the page is shown.
    EXPECT_TRUE(contains(stderrOnTerminal({"pdf2ps", pdf, ps}), "\rPage 1 of 1"));
}

}  // namespace
