// The comments parser on hand-made streams: what is reported, what is skipped,
// where the scan stops, and that hostile bytes end cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "interop/PSCommentsCollector.h"
#include "interop/PSStringEscapes.h"
#include "platform/velsys/Progress.h"
#include "support/TestSupport.h"

using namespace QuillonCore;

namespace {

// start is Parse's result: 0 for a plain stream, the PostScript offset behind a wrapping header
// (30 in the DOS EPS test), and -2 when the input is refused. stoppedAt is the byte offset where
// the scan ended.
struct Result {
    int start;
    std::vector<std::string> lines;
    std::size_t stoppedAt;
};

// The string owns the bytes and outlives the collector, because both live only in this call; one
// Parse runs, then its lines and stopping offset are copied out.
Result parse(const std::string& bytes, bool stopEarly) {
    PSCommentsCollector parser(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const int start = parser.Parse(stopEarly);
    return {start, parser.Lines(), parser.StoppedAt()};
}

using Lines = std::vector<std::string>;

// Expected lines are given as reported. A line loses its first '%', so "%%EOF" comes out as "%EOF"
// and "%Data" as "Data". The opening "%!" loses both characters, so "%!PS" gives "PS".
struct Case {
    const char* name;
    std::string input;
    bool stopEarly;
    Lines expected;
};

// The header is the four signature bytes, then six 32-bit fields (offset, length and four zeros),
// then two checksum bytes. It is padded with spaces up to the offset, clamped into 30..4096, and
// the PostScript and preview follow.
std::string dosEps(std::uint32_t offset, std::uint32_t length, const std::string& postscript,
                   const std::string& preview) {
    std::string header = "\xC5\xD0\xD3\xC6";
    for (std::uint32_t v : {offset, length, 0u, 0u, 0u, 0u})
        for (int shift = 0; shift < 32; shift += 8) header += char((v >> shift) & 0xFF);
    header += "\xFF\xFF";  // checksum
    // The unpadded header is already 4 + 24 + 2 = 30 bytes, so the clamp never truncates it. An
    // offset of 30 adds no padding. Offsets 0 and 29 still give a 30-byte header, so they point
    // inside it, while 0x80000000 pads only to 4096.
    header.resize(std::clamp<std::uint32_t>(offset, 30, 4096), ' ');
    return header + postscript + preview;
}

const std::string kHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";

}  // namespace

TEST(PSCommentsParser, ReportsTheLinesTheFileMeansAndSkipsTheRest) {
    // Worked skips: after CR LF, "%%BeginBinary: 5" passes over the five bytes "%oops", and the
    // scan resumes at "%%EndBinary". "2 Hex Lines" skips two lines, one ended by CR LF and one by
    // a lone CR, which leaves "%c". An unclosed "<0011" joins the text after '%' on the next lines
    // until the '>' appears. The Begin lines themselves and any top-level "(atend)" line are never
    // among the expected lines.
    const std::vector<Case> cases = {
        {"plain header stops at the first code line",
         kHeader + "%%EndComments\nnewpath\n%%Trailer\n%%EOF\n",
         true,
         {"PS-Adobe-3.0 EPSF-3.0", "%BoundingBox: 0 0 10 10", "%EndComments"}},
        {"without stopping early every comment comes",
         kHeader + "0 0 moveto\n%%Trailer\n%%EOF\n",
         false,
         {"PS-Adobe-3.0 EPSF-3.0", "%BoundingBox: 0 0 10 10", "%Trailer", "%EOF"}},
        {"an (atend) announcement keeps the scan going to %%EOF",
         kHeader + "%%DocumentCustomColors: (atend)\nshowpage\n%%Trailer\n%%DocumentCustomColors: "
                   "(Gold)\n%%EOF\n"
                   "%%AfterEOF\n",
         true,
         {"PS-Adobe-3.0 EPSF-3.0", "%BoundingBox: 0 0 10 10", "%Trailer",
          "%DocumentCustomColors: (Gold)"}},
        {"the editor's own trailer mark too",
         "%!PS\n%QBXXMLAtEnd\ncode\n%Data\n%%EOF\n",
         true,
         {"PS", "Data"}},
        {"binary data is skipped by count, from after CR LF",
         "%!PS\r\n%%BeginBinary: 5\r\n%oops%%EndBinary\n",
         false,
         {"PS", "%EndBinary"}},
        {"photoshop and data blocks likewise",
         "%!PS\n%%BeginPhotoshop: 4\n%no\n%%BeginData: 3\n%x\n%%End\n",
         false,
         {"PS", "%End"}},
        {"%%BeginData counts lines when it says so",
         "%!PS\n%%BeginData: 2 Hex Lines\n%a\r\n%b\r%c\n",
         false,
         {"PS", "c"}},
        {"a zero count skips nothing", "%!PS\n%%BeginBinary: 0\n%%Next\n", false, {"PS", "%Next"}},
        {"nested documents are reported, their trailers not acted on",
         "%!PS\n%%BeginDocument: inner.eps\n%%DocumentCustomColors: "
         "(atend)\n%%EOF\n%%EndDocument\ncode\n"
         "%%Late\n",
         true,
         {"PS", "%BeginDocument: inner.eps", "%DocumentCustomColors: (atend)", "%EOF",
          "%EndDocument"}},
        {"private data and its markers stay hidden",
         "%!PS\n%ABCDPrivateDataBegin\n%secret\n%%BoundingBox: 1 1 2 "
         "2\n%ABCDPrivateDataEnd\n%%Shown\n",
         false,
         {"PS", "%Shown"}},
        {"short lines are no private markers",
         "%!PS\n%ab\n%\n%%Ok\n",
         false,
         {"PS", "ab", "", "%Ok"}},
        {"a hex string goes on over the next lines",
         "%!PS\n%Colors: <0011\n%2233\r\n%44>\n%%After\n",
         false,
         {"PS", "Colors: <0011223344>", "%After"}},
        {"a final line without newline is still reported",
         "%!PS\ncode\n%%Trailer\n%%EOF",
         false,
         {"PS", "%Trailer", "%EOF"}},
        {"whitespace bytes between lines are passed over",
         std::string("%!PS\n\t\f \0\r\n%%A\n", 15),
         true,
         {"PS", "%A"}},
    };
    // Without a wrapping header, every case must start at offset 0.
    for (const Case& c : cases) {
        const Result result = parse(c.input, c.stopEarly);
        EXPECT_EQ(result.start, 0) << c.name;
        EXPECT_EQ(result.lines, c.expected) << c.name;
    }
}

TEST(PSCommentsParser, FindsThePostScriptBehindADosEpsHeader) {
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 5 5\ncode\n%%EOF\n";
    // The explicit length keeps the embedded NUL. The preview holds a line that looks like a
    // comment, so reading it would add "not a comment".
    const std::string preview("II*\0\n%not a comment\n", 20);
    const std::string file = dosEps(30, std::uint32_t(postscript.size()), postscript, preview);
    const Result early = parse(file, true);
    EXPECT_EQ(early.start, 30);
    EXPECT_EQ(early.lines, (Lines{"PS-Adobe-3.0 EPSF-3.0", "%BoundingBox: 0 0 5 5"}));
    // A full scan ends with the PostScript section, before the preview.
    const Result full = parse(file, false);
    EXPECT_EQ(full.lines, (Lines{"PS-Adobe-3.0 EPSF-3.0", "%BoundingBox: 0 0 5 5", "%EOF"}));
    // The full scan stops exactly at offset + length from the header, not at the end of the file.
    EXPECT_EQ(full.stoppedAt, 30 + postscript.size());
    // A length of 0 means "to the end".
    EXPECT_EQ(parse(dosEps(40, 0, postscript, preview), false).lines.back(), "not a comment");
}

// Each refusal returns -2, reports no lines and says exactly one message, of error severity. The
// truncated case is only the signature plus two bytes of the offset field.
TEST(PSCommentsParser, RefusesWhatIsNotPostScript) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"other bytes", "GIF89a"},
        {"empty", ""},
        {"one byte", "%"},
        {"header pointing at itself", dosEps(0, 10, "", "").append(30, ' ')},
        {"header pointing into itself", dosEps(29, 10, "", "") + "%!PS\n"},
        {"header pointing past 2^31", dosEps(0x80000000u, 10, "", "") + "%!PS\n"},
        {"header pointing at a second header", dosEps(30, 0, dosEps(30, 0, "%!PS\n", ""), "")},
        {"truncated header", std::string("\xC5\xD0\xD3\xC6\x1E\x00", 6)},
    };
    for (const auto& [name, input] : cases) {
        QuillonTest::MessageRecorder messages;
        const Result result = parse(input, false);
        EXPECT_EQ(result.start, -2) << name;
        EXPECT_TRUE(result.lines.empty()) << name;
        ASSERT_EQ(messages.said().size(), 1u) << name;
        EXPECT_EQ(messages.said()[0].severity, VelGen::kSeverityError) << name;
    }
}

TEST(PSCommentsParser, HostileCountsAndLongLinesEndCleanly) {
    // Counts that overflow an int end the scan instead of moving backwards.
    for (const char* count : {"2147483647", "4294967296", "99999999999999999999999999"}) {
        // 2147483647 is INT_MAX, and the other counts exceed 32 bits. Expecting only "PS" shows
        // that the scan ends at the count instead of skipping.
        const Result result =
            parse(std::string("%!PS\n%%BeginBinary: ") + count + "\n%%Never\n", false);
        EXPECT_EQ(result.lines, (Lines{"PS"})) << count;
    }
    // A long line keeps its first 4094 bytes and its latest byte.
    const std::string longLine = "%Colors: <" + std::string(10000, 'A') + ">";
    // The comment text here is 10 + 10000 + 1 = 10011 bytes. The reported line keeps 4094 leading
    // bytes plus the final '>', which makes 4095.
    const Result result = parse("%!PS\n" + longLine + "\n%%Next\n", false);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[1].size(), 4095u);
    EXPECT_EQ(result.lines[1].substr(0, 10), "Colors: <A");
    EXPECT_EQ(result.lines[1].back(), '>');
    EXPECT_EQ(result.lines[2], "%Next");
    // An endless hex continuation is also cut and ends with the stream.
    const Result endless = parse("%!PS\n%X: <" + std::string(20000, '0'), false);
    ASSERT_EQ(endless.lines.size(), 2u);
    EXPECT_EQ(endless.lines[1].size(), 4095u);
}

TEST(PSCommentsParser, TheHostCanCancelALongScan) {
    // The "(atend)" announcement stops stopEarly from ending at the first code line. Only the
    // cancel query can end the scan inside the 1000 lines of 100 bytes.
    std::string input = "%!PS\n%%DocumentProcessColors: (atend)\n";
    for (int i = 0; i < 1000; ++i) input += std::string(99, 'x') + "\n";
    input += "%%Trailer\n";
    int asked = 0;
    // The query answers true on its third call. The previous query is restored right after so that
    // later tests are unaffected.
    auto previous = VelSys::Progress::SetCancelQuery([&] { return ++asked == 3; });
    const Result result = parse(input, true);
    VelSys::Progress::SetCancelQuery(previous);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(result.lines, (Lines{"PS"}));
    // Stopping before half the roughly 100000 bytes shows that cancellation ended the scan well
    // before "%%Trailer".
    EXPECT_LT(result.stoppedAt, input.size() / 2);
}

// Each Parse starts again at byte 0 and returns 0. Two header lines per pass give 4, so Lines
// still holds the first pass's lines.
TEST(PSCommentsParser, ParsesAgainFromTheStart) {
    const std::string input = kHeader + "code\n";
    PSCommentsCollector parser(reinterpret_cast<const unsigned char*>(input.data()), input.size());
    EXPECT_EQ(parser.Parse(true), 0);
    EXPECT_EQ(parser.Parse(true), 0);
    EXPECT_EQ(parser.Lines().size(), 4u);
}

TEST(PSStringEscapes, UndoesTheEscapesOfAStringLiteral) {
    // The worked escapes are: \101 is octal 65, 'A'; \12 is 10, a newline; "\1011" takes three
    // digits and leaves '1'. \777 is 511 and keeps its low byte 0xFF. A trailing backslash and
    // unknown escapes like \n or \q stay as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\(b\\)", "a(b)"}, {"\\101", "A"},    {"\\12x", "\nx"},   {"\\\\", "\\"},
        {"\\1011", "A1"},     {"\\777", "\xFF"}, {"end\\", "end\\"}, {"\\n\\q", "\\n\\q"},
        {"plain", "plain"},   {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        // The conversion runs in place and returns 0. The result is read up to its NUL through
        // c_str because it can be shorter than the input.
        EXPECT_EQ(doConvertSpecialSequences(text.data()), 0);
        EXPECT_EQ(std::string(text.c_str()), expected) << input;
    }
}
