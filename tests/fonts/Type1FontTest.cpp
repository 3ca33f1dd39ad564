// The Type 1 font builder: what its charstrings draw, read back by the
// tests' own decryption; its PFA and PFB framing; its names; and its fonts
// loaded by the peers (FreeType, t1lint, t1disasm).

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FONT_FORMATS_H

#include <climits>
#include <string>
#include <vector>

#include "fonts/Type1Reader.h"
#include "platform/type1/Type1Font.h"
#include "support/TestSupport.h"

namespace {

using Fonts::Type1Font;
using Fonts::Type1Glyph;
using QuillonTest::Bytes;

// A square with a notch (lines, a curve, a last line back to its start) and
// a second contour that does not end where it began.
Type1Font twoContourFont() {
    // editChar returns the glyph just added; the width is set on the font, not on the glyph.
    Type1Font font("Test-Font");
    font.addChar('A', "A");
    Type1Glyph& g = *font.editChar('A');
    g.moveTo(100, 0);
    g.lineTo(600, 0);
    g.lineTo(600, 700);
    g.curveTo(500, 800, 200, 800, 100, 700);
    g.lineTo(100, 0);
    g.closePath();
    g.moveTo(300, 200);
    g.lineTo(400, 300);
    g.lineTo(300, 400);
    g.closePath();
    font.setCharWidth('A', 650);
    return font;
}

// Goes from the PFA program through the tests' reader, which decrypts the eexec part and
// disassembles each charstring into operator text.
QuillonTest::Type1Private privatePart(const Type1Font& font) {
    return QuillonTest::readPrivate(QuillonTest::readPfa(font.program(Type1Font::Format::PFA)));
}

// Each rrcurveto triple is relative to the point before it. From (600, 700), the controls (500,
// 800) and (200, 800) and the end (100, 700) give -100 100, -300 0 and -100 -100. .notdef gets
// width 0 and draws nothing.
TEST(Type1FontTest, CharstringsDrawTheOutlineRelativeToTheLastDrawnPoint) {
    const auto priv = privatePart(twoContourFont());
    // The closing line is left to closepath; closepath keeps the current
    // point, so the second move starts from (100, 700).
    EXPECT_EQ(priv.charstrings.at("A"),
              "0 650 hsbw 100 0 rmoveto 500 0 rlineto 0 700 rlineto -100 100 -300 0 -100 -100 "
              "rrcurveto closepath 200 -500 rmoveto 100 100 rlineto -100 100 rlineto closepath "
              "endchar");
    EXPECT_EQ(priv.charstrings.at(".notdef"), "0 0 hsbw endchar");
}

// Every contour moves by (v, -v) from the origin and lines back to it, so each value is written as
// v and as -v. The disassembler reads -107..107 as one byte, up to ±1131 as two and anything
// larger as five, so each value checks one boundary of the number encoding.
TEST(Type1FontTest, NumbersUseEachEncodingAtItsLimits) {
    // One, two and five bytes: the limits 107/108 and 1131/1132 either way.
    const std::vector<int> values = {1, 107, 108, 1131, 1132, -107, -108, -1131, -1132, 15999};
    Type1Font font("Numbers");
    font.addChar('n', "n");
    Type1Glyph& g = *font.editChar('n');
    std::string expected = "0 0 hsbw ";
    for (int v : values) {
        g.moveTo(v, -v);
        g.lineTo(0, 0);
        expected += std::to_string(v) + " " + std::to_string(-v) + " rmoveto " +
                    std::to_string(-v) + " " + std::to_string(v) + " rlineto closepath ";
        g.closePath();
    }
    EXPECT_EQ(privatePart(font).charstrings.at("n"), expected + "endchar");
}

// The lone move to (5, 5) is dropped, so the first rmoveto measures from the origin: 10 0. The
// open contour gets its closepath before the next move, which starts at (20, 10): 30 -10. The
// curve's steps are 10 10, 10 0 and 10 -10.
TEST(Type1FontTest, EmptyMovesAndOpenContoursAreTidied) {
    Type1Font font("Tidy");
    font.addChar('t', "t");
    Type1Glyph& g = *font.editChar('t');
    g.moveTo(5, 5);  // draws nothing
    g.moveTo(10, 0);
    g.lineTo(20, 0);
    g.lineTo(20, 10);  // left open
    g.moveTo(50, 0);
    g.curveTo(60, 10, 70, 10, 80, 0);
    // A close with no contour open does nothing.
    g.closePath();
    g.closePath();
    EXPECT_EQ(privatePart(font).charstrings.at("t"),
              "0 0 hsbw 10 0 rmoveto 10 0 rlineto 0 10 rlineto closepath 30 -10 rmoveto 10 10 10 "
              "0 10 -10 rrcurveto closepath endchar");
}

// Coordinates and widths are clamped to ±16000 before the relative steps are taken. The move goes
// to (-16000, 16000), then 32000 0 to (16000, 16000), then -16000 -32000 to (0, -16000). The width
// becomes 16000, and the box spans the clamped points.
TEST(Type1FontTest, InputsAreBounded) {
    Type1Font font("Bounds");
    font.addChar('b', "b");
    Type1Glyph& g = *font.editChar('b');
    g.moveTo(INT_MIN, INT_MAX);
    g.lineTo(INT_MAX, INT_MAX);
    g.lineTo(0, INT_MIN);
    g.closePath();
    font.setCharWidth('b', INT_MAX);
    EXPECT_EQ(privatePart(font).charstrings.at("b"),
              "0 16000 hsbw -16000 16000 rmoveto 32000 0 rlineto -16000 -32000 rlineto closepath "
              "endchar");
    EXPECT_EQ(font.fontBBox(), (std::array<int, 4>{-16000, -16000, 16000, 16000}));

    // Past kMaxSegments the glyph stores no more segments; refusedSegments counts the ones turned
    // away.
    for (int i = 0; i < Type1Glyph::kMaxSegments + 5; ++i) g.lineTo(i % 100, 0);
    EXPECT_EQ(static_cast<int>(g.segments().size()), Type1Glyph::kMaxSegments);
    EXPECT_EQ(g.refusedSegments(), 1 + 4 + 4);
}

// Each case gives the wanted name and what the font writes. A taken name gets .c and the code, and
// an empty name or .notdef becomes glyph and the code. Unsafe characters become _, and names are
// cut to 31 characters with room left for a suffix: 27 + .c71 is 31.
TEST(Type1FontTest, NamesAreSafeAndEveryCodeKeepsItsOwnGlyph) {
    struct Case {
        unsigned char code;
        std::string wanted;
        std::string written;
    };
    const std::vector<Case> cases = {
        {65, "A", "A"},
        {66, "A", "A.c66"},  // taken by 65
        {67, "", "glyph67"},
        {68, ".notdef", "glyph68"},
        {69, "a b/c(d)", "a_b_c_d_"},
        {70, std::string(40, 'x'), std::string(31, 'x')},
        {71, std::string(40, 'x'), std::string(27, 'x') + ".c71"},
    };
    Type1Font font("Bad (name) / with spaces");
    for (const auto& c : cases) font.addChar(c.code, c.wanted);
    for (const auto& c : cases) EXPECT_EQ(font.glyphName(c.code), c.written) << int(c.code);
    // Font names get the same replacement, Untitled when empty, and a limit of 127 characters.
    EXPECT_EQ(font.name(), "Bad__name____with_spaces");
    EXPECT_EQ(Type1Font("").name(), "Untitled");
    EXPECT_EQ(Type1Font(std::string(300, 'N')).name().size(), 127u);
    EXPECT_EQ(font.glyphCount(), static_cast<int>(cases.size()));
    // editChar finds only codes that were added.
    EXPECT_EQ(font.editChar(72), nullptr);
}

// Both framings must give identical clear text, encrypted bytes and trailer. The trailer is eight
// lines of 64 zeros and a newline, then cleartomark.
TEST(Type1FontTest, PfaAndPfbCarryTheSameFontInTheirFraming) {
    const Type1Font font = twoContourFont();
    const auto pfa = QuillonTest::readPfa(font.program(Type1Font::Format::PFA));
    const auto pfb = QuillonTest::readPfb(font.program(Type1Font::Format::PFB));
    ASSERT_TRUE(pfa.ok);
    ASSERT_TRUE(pfb.ok);
    EXPECT_EQ(pfa.clear, pfb.clear);
    EXPECT_EQ(pfa.eexec, pfb.eexec);
    EXPECT_EQ(pfa.trailer, pfb.trailer);
    EXPECT_EQ(pfa.trailer.size(), 8 * 65 + std::string("cleartomark\n").size());
    // A binary section must not look like hex to an interpreter.
    EXPECT_FALSE(std::isxdigit(pfb.eexec.at(0)));
    EXPECT_NE(pfa.clear.find("/FontBBox {100 0 600 800}"), std::string::npos);
    EXPECT_NE(pfa.clear.find("dup 65 /A put"), std::string::npos);
    const std::string priv = QuillonTest::readPrivate(pfa).text;
    // lenIV 4 matches the four lead bytes decryptType1 drops from each charstring.
    EXPECT_NE(priv.find("/lenIV 4 def"), std::string::npos);
    EXPECT_NE(priv.find("/Subrs 4 array"), std::string::npos);
    EXPECT_NE(priv.find("mark currentfile closefile"), std::string::npos);
}

// /dev/full accepts the open and fails the write, so it tests a write error rather than an open
// error. The file written on success must equal program() byte for byte.
TEST(Type1FontTest, WriteReportsAFileThatCannotBeWritten) {
    const Type1Font font = twoContourFont();
    EXPECT_FALSE(font.write("/nonexistent-folder/x.pfa", Type1Font::Format::PFA));
    EXPECT_FALSE(font.write("/dev/full", Type1Font::Format::PFB));
    const std::string path = QuillonTest::tempPath("written.pfb");
    ASSERT_TRUE(font.write(path, Type1Font::Format::PFB));
    EXPECT_EQ(QuillonTest::readFile(path), font.program(Type1Font::Format::PFB));
}

// Flattens the outline's points so the whole list can be compared in one EXPECT_EQ.
std::vector<std::pair<long, long>> points(const FT_Outline& outline) {
    std::vector<std::pair<long, long>> out;
    for (int i = 0; i < outline.n_points; ++i)
        out.emplace_back(outline.points[i].x, outline.points[i].y);
    return out;
}

// num_glyphs 2 is A plus .notdef. The first contour's explicit line back to (100, 0) gives no
// point of its own, so that contour has six points and ends at index 5. The curve's two controls
// count as points.
TEST(Type1FontTest, FreeTypeLoadsBothFormatsWithTheGivenOutline) {
    const Type1Font font = twoContourFont();
    for (auto format : {Type1Font::Format::PFA, Type1Font::Format::PFB}) {
        const QuillonTest::MemoryFace peer(font.program(format));
        ASSERT_NE(peer.get(), nullptr);
        EXPECT_STREQ(FT_Get_Font_Format(peer.get()), "Type 1");
        EXPECT_STREQ(FT_Get_Postscript_Name(peer.get()), "Test-Font");
        EXPECT_EQ(peer.get()->num_glyphs, 2);
        EXPECT_EQ(peer.get()->bbox.xMin, 100);
        EXPECT_EQ(peer.get()->bbox.yMax, 800);
        const FT_GlyphSlot g = peer.loadCode('A');
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->metrics.horiAdvance, 650);
        ASSERT_EQ(g->outline.n_contours, 2);
        const std::vector<std::pair<long, long>> expected = {{100, 0},   {600, 0},   {600, 700},
                                                             {500, 800}, {200, 800}, {100, 700},
                                                             {300, 200}, {400, 300}, {300, 400}};
        EXPECT_EQ(points(g->outline), expected);
        EXPECT_EQ(g->outline.contours[0], 5);
    }
}

// True when the shell finds the command, judged by the exit status of command -v.
bool hasTool(const char* name) {
    std::string output;
    return QuillonTest::runCommand(std::string("command -v ") + name, output) == 0;
}

// One byte of a glyph's encrypted charstring changed, the eexec section
// sealed again: only that glyph is damaged.
Bytes withDamagedCharstring(const Type1Font& font, const std::string& glyph) {
    // Only the eexec layer is decrypted, so the charstring stays encrypted. Flipping one of its
    // bytes, past the four lead bytes, garbles that glyph's decryption from there on.
    const auto parts = QuillonTest::readPfa(font.program(Type1Font::Format::PFA));
    Bytes plain = QuillonTest::decryptType1(parts.eexec, 55665);
    const std::string text(plain.begin(), plain.end());
    const std::size_t at = text.find("/" + glyph + " ", text.find("/CharStrings"));
    const std::size_t body = text.find(" RD ", at) + 4;
    plain[body + 6] ^= 0x5A;
    // Seal again with the same lead bytes (zeros).
    Bytes sealed;
    std::uint16_t r = 55665;
    Bytes withLead(4, 0);
    withLead.insert(withLead.end(), plain.begin(), plain.end());
    // The same cipher as decryptType1 run forward: each output byte is the plain byte XOR the high
    // byte of r, and r advances with the output byte.
    for (std::uint8_t p : withLead) {
        const auto c = static_cast<std::uint8_t>(p ^ (r >> 8));
        r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
        sealed.push_back(c);
    }
    Bytes out(parts.clear.begin(), parts.clear.end());
    static const char kHex[] = "0123456789abcdef";
    // Written as lowercase hex, 32 bytes (64 digits) a line, between the original clear part and
    // trailer.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(kHex[sealed[i] >> 4]));
        out.push_back(static_cast<std::uint8_t>(kHex[sealed[i] & 15]));
        if (i % 32 == 31) out.push_back('\n');
    }
    out.push_back('\n');
    out.insert(out.end(), parts.trailer.begin(), parts.trailer.end());
    return out;
}

// Both programs must pass t1lint silently and disassemble with the expected first operators. The
// damaged copy must make t1lint fail naming glyph A, and the tests' reader must no longer find A's
// drawing at its start.
TEST(Type1FontTest, TheType1ToolsAcceptTheFontAndRefuseADamagedOne) {
    ASSERT_TRUE(hasTool("t1lint") && hasTool("t1disasm"))
        << "lcdf-typetools and t1utils are needed (scripts/setup)";
    const Type1Font font = twoContourFont();
    const std::string pfa = QuillonTest::tempPath("tools.pfa");
    const std::string pfb = QuillonTest::tempPath("tools.pfb");
    ASSERT_TRUE(font.write(pfa, Type1Font::Format::PFA));
    ASSERT_TRUE(font.write(pfb, Type1Font::Format::PFB));
    std::string output;
    EXPECT_EQ(QuillonTest::runCommand("t1lint " + pfa + " " + pfb, output), 0) << output;
    EXPECT_EQ(output, "");
    ASSERT_EQ(QuillonTest::runCommand("t1disasm " + pfb, output), 0) << output;
    EXPECT_NE(output.find("/A {\n\t0 650 hsbw\n\t100 0 rmoveto\n\t500 0 rlineto"),
              std::string::npos)
        << output;

    const std::string damaged = QuillonTest::tempPath("damaged.pfa");
    QuillonTest::writeFile(damaged, withDamagedCharstring(font, "A"));
    EXPECT_NE(QuillonTest::runCommand("t1lint " + damaged, output), 0);
    EXPECT_NE(output.find("'A'"), std::string::npos) << output;
    EXPECT_EQ(QuillonTest::readPrivate(QuillonTest::readPfa(QuillonTest::readFile(damaged)))
                  .charstrings.at("A")
                  .find("0 650 hsbw 100 0 rmoveto 500 0 rlineto 0 700 rlineto"),
              std::string::npos);
}

}  // namespace
