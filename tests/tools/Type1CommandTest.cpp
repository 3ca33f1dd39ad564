// `quillon type1` end to end: the fonts it writes pass t1lint and carry the
// text's characters; its errors and usage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/TestSupport.h"

namespace {

// The arguments include the subcommand, and both stdout and stderr go to out, so a log file
// captures the command's report.
int run(const std::string& arguments, const std::string& out = "/dev/null") {
    const int status = std::system(
        (std::string(QUILLON_CLI_PATH) + " " + arguments + " >" + out + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Type1Command, WritesPfaAndPfbOfTheTextsCharacters) {
    const std::string pfa = QuillonTest::tempPath("cli.pfa");
    const std::string pfb = QuillonTest::tempPath("cli.PFB");
    const std::string log = QuillonTest::tempPath("cli.log");
    // "Hallo €!" has eight characters but only seven distinct glyphs, because the second l repeats
    // the first.
    ASSERT_EQ(run("type1 NimbusSans-Regular 'Hallo €!' -o " + pfa, log), 0);
    EXPECT_EQ(textOf(log),
              "7 glyphs of NimbusSans-Regular written to " + pfa + " as NimbusSans-Regular\n");
    const std::string program = textOf(pfa);
    // Each glyph of the text must appear in the written program as a "/name put" entry.
    for (const char* encoded :
         {"/H put", "/a put", "/l put", "/o put", "/space put", "/Euro put", "/exclam put"})
        EXPECT_NE(program.find(encoded), std::string::npos) << encoded;
    ASSERT_EQ(run("type1 NimbusSans-Regular Hallo --unique -o " + pfb, log), 0);
    // With --unique the log names the font with a prefix added before the font's own name.
    EXPECT_NE(textOf(log).find(" as KELMAB+NimbusSans-Regular"), std::string::npos);
    // A name ending in .PFB gives the binary form, told apart here from the text .pfa by its first
    // two bytes.
    EXPECT_EQ(textOf(pfb).substr(0, 2), "\x80\x01");
    // t1lint must accept both the text and the binary font.
    EXPECT_EQ(std::system(("t1lint " + pfa + " " + pfb).c_str()), 0);
}

TEST(Type1Command, ErrorsAndUsage) {
    struct Case {
        const char* arguments;
        int status;
    };
    const std::string out = QuillonTest::tempPath("usage.pfa");
    // Missing text, a missing -o or an output not ending in .pfa is a usage error (2); an unknown
    // font or an unwritable folder is a failure (1).
    const Case cases[] = {
        {"type1 NimbusSans-Regular", 2},
        {"type1 NimbusSans-Regular abc -o out.txt", 2},
        {"type1 NimbusSans-Regular abc", 2},
        {"type1 NoSuchFont abc -o x.pfa", 1},
        {"type1 NimbusSans-Regular abc -o /nonexistent-folder/x.pfa", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
}

}  // namespace
