// The Type 1 export over the font cache: unique names, the used codes, the
// outline receiver, glyph names by Unicode value, and the exported standard
// fonts against their own files (FreeType) and rendered by Ghostscript.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FontCachingTestAccess.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontsOutliner.h"
#include "fonts/InstalledFonts.h"
#include "fonts/MacRomanTable.h"
#include "fonts/Type1FontExport.h"
#include "fonts/Type1Reader.h"
#include "platform/pdf/GUnicodeEncoding.h"
#include "platform/type1/Type1Font.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Sequence.h"
#include "support/StandardDiskFonts.h"
#include "support/TestSupport.h"

namespace {

using Fonts::Type1Font;
using Fonts::Type1Glyph;
using QuillonCore::CreateType1Font;
using QuillonCore::FontCaching;
using Access = QuillonCore::FontCachingTestAccess;

// The number SetUp registers Helvetica under; the fixture's tests export this font or page fonts
// built on it.
constexpr int kHelvetica = 5;  // a host font

// Turns the listed codes into the 256-entry used table that CreateType1Font reads, and takes
// ownership of the font it returns. Every code must lie in 0..255, since it indexes the table
// directly. The final false leaves missing-glyph counting off; the counting test passes true
// itself.
std::unique_ptr<Type1Font> exportFont(FontCaching& cache, int font, const std::vector<int>& codes,
                                      bool unique) {
    // Zero-initialised, so every code not listed stays unused.
    bool used[256] = {};
    for (int c : codes) used[c] = true;
    return std::unique_ptr<Type1Font>(CreateType1Font(cache, font, used, unique, false));
}

class Type1FontExportTest : public ::testing::Test {
  protected:
    // Rebuilds the font list with Helvetica alone at kHelvetica, so font numbers and names are the
    // same in every test.
    void SetUp() override {
        QuillonCore::ResetFontList();
        QuillonCore::LoadAllFonts(0);
        QuillonCore::AddFont(kHelvetica, "Helvetica", "Helvetica", "", 0);
        // Restarts the unique-name counter: the tests expect the first unique export after this to
        // be KELMAB+Helvetica.
        QuillonCore::ResetType1FontNamePrefix();
        // The registry's width table outlives caches: other tests' widths of
        // font 5 must not answer here.
        QuillonCore::ResetWidthCache();
    }
    // Clears the cached font after each test, the counterpart of the resets in SetUp.
    void TearDown() override { QuillonCore::ClearCachedFont(); }
    // A fresh cache per test; FontCachingTestAccess writes outlines, widths and metrics straight
    // into it.
    FontCaching cache;
};

// Each unique export takes the next prefix. By these cases, export n gets as its last two letters
// n mod 676 written in base 26 (1 is AB, 26 is BA, 675 is ZZ). The fourth letter moves on from M
// once every 676 exports: 676 gives N, and 9464 = 14 × 676 carries it past Z back to A.
TEST_F(Type1FontExportTest, UniqueNamesCountThroughLettersOnly) {
    struct Case {
        int exportNumber;
        const char* name;
    };
    // After ZZ the fourth letter advances and the count starts again; past
    // Z the fourth letter wraps to A.
    const std::vector<Case> cases = {{1, "KELMAB+Helvetica"},    {25, "KELMAZ+Helvetica"},
                                     {26, "KELMBA+Helvetica"},   {675, "KELMZZ+Helvetica"},
                                     {676, "KELNAA+Helvetica"},  {677, "KELNAB+Helvetica"},
                                     {9463, "KELZZZ+Helvetica"}, {9464, "KELAAA+Helvetica"}};
    // The count carries over between cases, so each case only makes the exports between the
    // previous number and its own; the fonts made in between are discarded at once.
    int done = 0;
    for (const auto& c : cases) {
        std::unique_ptr<Type1Font> font;
        while (done < c.exportNumber) {
            font = exportFont(cache, kHelvetica, {}, true);
            ++done;
        }
        EXPECT_EQ(font->name(), c.name) << c.exportNumber;
    }
    // Without the unique flag the registry name is used as it stands.
    EXPECT_EQ(exportFont(cache, kHelvetica, {}, false)->name(), "Helvetica");
    // After a reset the count starts over, so the next unique name is the first one again.
    QuillonCore::ResetType1FontNamePrefix();
    EXPECT_EQ(exportFont(cache, kHelvetica, {}, true)->name(), "KELMAB+Helvetica");
}

// Adding the Helvetica page for 0x0436 gives a derived font number (-1 on failure) whose registry
// name differs from the base. A unique export names it after the base font with the usual prefix,
// while a plain export keeps the page font's own name.
TEST_F(Type1FontExportTest, APageFontIsExportedUnderItsBaseFontsName) {
    const int cyrillic = cache.fontCacheAddFont(kHelvetica, 0x0436);
    ASSERT_NE(cyrillic, -1);
    ASSERT_STREQ(fonnumtonam(cyrillic), "KELM04_Helvetica");
    EXPECT_EQ(exportFont(cache, cyrillic, {}, true)->name(), "KELMAB+Helvetica");
    EXPECT_EQ(exportFont(cache, cyrillic, {}, false)->name(), "KELM04_Helvetica");
    // Its codes are named by the characters they carry.
    const auto font = exportFont(cache, cyrillic, {0x36}, false);
    EXPECT_EQ(font->glyphName(0x36), "zhecyrillic");
}

// Caches one outline and two widths, then exports only A and B. The glyph count, names, widths and
// fallback metrics show that only used codes are built, and that a used code with nothing cached
// still gets an empty glyph of width 0.
TEST_F(Type1FontExportTest, OnlyUsedCodesGetGlyphsAndMissingOnesAreEmpty) {
    // 'A' has a cached outline and width; 'B' has neither.
    VelDB::Path* path = VelDB::patbeg();
    VelDB::patlin(path, 0, -1250);
    VelDB::patlin(path, 0, -6250);
    VelDB::patlin(path, -7500, -3750);
    VelDB::patendclo(path);
    VelDB::Object* outline = VelDB::comnew();
    VelDB::objins(outline, path);
    Access::addOutline(cache, kHelvetica, 'A', outline);
    Access::addWidth(cache, kHelvetica, 'A', 1111);  // 1111 glyph units: 667/1000 em
    // C has a width but is not in the used set, so it must not appear in the export.
    Access::addWidth(cache, kHelvetica, 'C', 1666);

    const auto font = exportFont(cache, kHelvetica, {'A', 'B'}, false);
    EXPECT_EQ(font->glyphCount(), 2);
    // The host font has no Unicode mapping: its codes are Mac OS Roman.
    EXPECT_EQ(font->glyphName('A'), "A");
    EXPECT_EQ(font->glyphName('B'), "B");
    // 1111 × 3/5 = 666.6, rounded to 667; the metrics test below shows the same factor.
    EXPECT_EQ(font->charWidth('A'), 667);
    // (p, q) = (-y, -x) at 10000 to the em: the triangle (125, 0) (625, 0) (375, 750).
    Type1Glyph::Point low, high;
    // The box spans the triangle's x from 125 to 625 and y from 0 to 750, so high is a corner of
    // the box, not a point of the outline.
    ASSERT_TRUE(font->glyph('A')->bounds(low, high));
    EXPECT_EQ(low, (Type1Glyph::Point{125, 0}));
    EXPECT_EQ(high, (Type1Glyph::Point{625, 750}));
    EXPECT_TRUE(font->hasChar('B'));
    EXPECT_TRUE(font->glyph('B')->segments().empty());
    EXPECT_EQ(font->charWidth('B'), 0);
    EXPECT_FALSE(font->hasChar('C')) << "C is not used";
    EXPECT_EQ(font->charWidth('C'), 0);
    EXPECT_TRUE(font->hasMacRomanEncoding());
    // A font the cache cannot describe gets 0.75 and 0.25 em.
    EXPECT_EQ(font->ascent(), 750);
    EXPECT_EQ(font->descent(), 250);
}

// IncreaseErrorNumber adds one and returns the total, so each check counts its own call too. The
// two missing glyphs plus the call give 3; the second export, with counting off, leaves only the
// call's own step, giving 4.
TEST_F(Type1FontExportTest, MissingGlyphsCountOnTheCachesErrorNumberWhenAsked) {
    // The host font has no widths: every used code is missing; the space
    // (marked unavailable here) is not counted.
    cache.fontCacheDoubleByteTable(kHelvetica);  // makes the font's cache
    Access::addWidth(cache, kHelvetica, ' ', -2);
    bool used[256] = {};
    used[' '] = used['A'] = used['B'] = true;
    // The temporary font is destroyed at once; only the counter it moved is checked.
    std::unique_ptr<Type1Font>(CreateType1Font(cache, kHelvetica, used, false, true));
    EXPECT_EQ(cache.IncreaseErrorNumber(), 3) << "A and B counted";
    std::unique_ptr<Type1Font>(CreateType1Font(cache, kHelvetica, used, false, false));
    EXPECT_EQ(cache.IncreaseErrorNumber(), 4) << "nothing counted";
}

// The cache's 1250 and -333 come out as 750 and -200: each is multiplied by 3/5 and rounded, -333
// × 3/5 being -199.8.
TEST_F(Type1FontExportTest, MetricsReachTheBuilderInThousandthsOfAnEm) {
    Access::setAscentDescent(cache, kHelvetica, 1250, -333);
    const auto font = exportFont(cache, kHelvetica, {}, false);
    EXPECT_EQ(font->ascent(), 750);
    EXPECT_EQ(font->descent(), -200);
}

// Input points map to (y, -x) scaled by 1000/4096 and truncated: (-4096, 8192) becomes (2000,
// 1000), (-4096, 0) becomes (0, 1000) and (0, 4096) becomes (1000, 0), while results beyond 16000
// are clamped. The empty contour leaves no segments, and the curve that opens the second contour
// gives only a Move to its end. That leaves four segments: Move, Line, Curve, Close.
TEST(FontsOutlinerTest, PointsBecomeThousandthsAndContoursStartOnCurveEnds) {
    Type1Glyph glyph;
    QuillonCore::FontsOutliner out(glyph);
    out.BeginContour();
    out.EndContour();  // empty: nothing
    out.BeginContour();
    // A contour that starts with a curve starts at the curve's end point.
    out.CurveTo(0, 0, 0, 0, -4096, 8192);
    out.LineTo(5, -5);  // 1/4096 of the size truncated toward zero: (-1, -1)
    out.CurveTo(-4096, 0, 0, 4096, INT_MIN, INT_MAX);
    out.EndContour();
    using Op = Type1Glyph::Op;
    const auto& s = glyph.segments();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].op, Op::Move);
    EXPECT_EQ(s[0].points[0], (Type1Glyph::Point{2000, 1000}));
    EXPECT_EQ(s[1].op, Op::Line);
    EXPECT_EQ(s[1].points[0], (Type1Glyph::Point{-1, -1}));
    EXPECT_EQ(s[2].op, Op::Curve);
    EXPECT_EQ(s[2].points[0], (Type1Glyph::Point{0, 1000}));
    EXPECT_EQ(s[2].points[1], (Type1Glyph::Point{1000, 0}));
    EXPECT_EQ(s[2].points[2], (Type1Glyph::Point{16000, 16000})) << "clamped";
    EXPECT_EQ(s[3].op, Op::Close);
}

// Values with a glyph list name get it. Other values in the Basic Multilingual Plane get uni plus
// four hex digits, higher ones get u plus five, and surrogates and values past 0x10FFFF get the
// empty name. U+2206 and U+0394 show two values with distinct names.
TEST(GUnicodeEncodingTest, NamesFromTheGlyphListElseUniNames) {
    struct Case {
        unsigned unicode;
        const char* name;
    };
    const std::vector<Case> cases = {
        {0x41, "A"},         {0x20, "space"},        {0x20AC, "Euro"},        {0xA0, "nbspace"},
        {0x2206, "Delta"},   {0x0394, "Deltagreek"}, {0x0416, "Zhecyrillic"}, {0xF8FF, "apple"},
        {0xE000, "uniE000"}, {0x0000, "uni0000"},    {0x1F600, "u1F600"},     {0xD800, ""},
        {0x110000, ""}};
    const GUnicodeEncoding& encoding = GUnicodeEncoding::GetInstance();
    for (const auto& c : cases) {
        EXPECT_EQ(encoding.GetGlyphName(c.unicode), c.name) << c.unicode;
        // And back, for every name that stands for a value.
        if (*c.name && c.unicode != 0) {
            EXPECT_EQ(encoding.GetUnicode(c.name), c.unicode) << c.name;
        }
    }
    // The empty name, an unknown name, a surrogate, lowercase hex, a value past 0x10FFFF and five
    // digits after uni are all refused with 0.
    for (const char* other : {"", "notaname", "uniD800", "uni00e9", "u110000", "uni12345"})
        EXPECT_EQ(encoding.GetUnicode(other), 0u) << other;
    // A glyph list name outside the cases above also resolves.
    EXPECT_EQ(encoding.GetUnicode("quoteright"), 0x2019u);
}

// The standard fonts of fonts-urw-base35 through the FreeType host.
class Type1FontExportDiskTest : public ::testing::Test {
  protected:
    // Points the font registry at the standard fonts on disk; sans stays -1 and the test stops
    // when NimbusSans-Regular is not found. folder is where the matching .t1 source files lie.
    void SetUp() override {
        QuillonTest::useStandardDiskFonts();
        QuillonCore::ResetType1FontNamePrefix();
        QuillonCore::ResetWidthCache();
        sans = FontNameToNumber("NimbusSans-Regular", false, nullptr);
        ASSERT_NE(sans, -1) << "fonts-urw-base35 is needed";
        folder = QuillonTest::packageFontFolder("fonts-urw-base35", ".t1");
    }
    // Counterpart of useStandardDiskFonts in SetUp.
    void TearDown() override { QuillonTest::forgetDiskFonts(); }
    FontCaching cache;
    int sans = -1;
    std::string folder;
};

// The glyph's points and contour ends against the source's, each
// coordinate within one unit (the cache keeps 1/10000 em, the export
// truncates twice); "" when they agree.
std::string compareOutlines(const FT_Outline& ours, const FT_Outline& source) {
    // Counts must agree first, since the loops below index both outlines by the same positions.
    if (ours.n_contours != source.n_contours || ours.n_points != source.n_points)
        return "contours " + std::to_string(ours.n_contours) + "/" +
               std::to_string(source.n_contours) + ", points " + std::to_string(ours.n_points) +
               "/" + std::to_string(source.n_points);
    for (int i = 0; i < ours.n_contours; ++i)
        if (ours.contours[i] != source.contours[i]) return "contour end " + std::to_string(i);
    for (int i = 0; i < ours.n_points; ++i) {
        // Only the low two bits of a FreeType tag are compared: whether the point is on the curve
        // and, for a control point, whether it is cubic. Other bits are ignored.
        if ((ours.tags[i] & 3) != (source.tags[i] & 3)) return "tag of point " + std::to_string(i);
        // Each coordinate may differ by one unit; the first point outside that returns a message
        // with both values.
        if (std::abs(ours.points[i].x - source.points[i].x) > 1 ||
            std::abs(ours.points[i].y - source.points[i].y) > 1)
            return "point " + std::to_string(i) + ": (" + std::to_string(ours.points[i].x) + ", " +
                   std::to_string(ours.points[i].y) + ") for (" +
                   std::to_string(source.points[i].x) + ", " + std::to_string(source.points[i].y) +
                   ")";
    }
    return "";
}

// Exports the whole NimbusSans font, loads both of its programs into FreeType beside the source
// .t1, and checks every code from 33 to 255 glyph by glyph.
TEST_F(Type1FontExportDiskTest, FreeTypeFindsTheSourceFontsOutlinesAndAdvances) {
    const std::unique_ptr<Type1Font> exported(CreateType1Font(cache, sans, true));
    ASSERT_EQ(exported->name(), "NimbusSans-Regular");
    const QuillonTest::MemoryFace source(QuillonTest::readFile(folder + "/NimbusSans-Regular.t1"));
    ASSERT_NE(source.get(), nullptr);
    // The source is looked up by Unicode and the export by its own codes, so each code goes
    // through Mac OS Roman to find the source's glyph.
    FT_Select_Charmap(source.get(), FT_ENCODING_UNICODE);
    for (auto format : {Type1Font::Format::PFA, Type1Font::Format::PFB}) {
        const QuillonTest::MemoryFace ours(exported->program(format));
        ASSERT_NE(ours.get(), nullptr);
        EXPECT_STREQ(FT_Get_Font_Format(ours.get()), "Type 1");
        // FreeType counts .notdef, which glyphCount leaves out.
        EXPECT_EQ(ours.get()->num_glyphs, exported->glyphCount() + 1);
        int compared = 0;
        for (int code = 33; code <= 255; ++code) {
            const FT_UInt sourceIndex = FT_Get_Char_Index(
                source.get(), QuillonCore::MacRomanToUnicode(static_cast<unsigned char>(code)));
            // A code whose character the source lacks must be exported with width 0 and is not
            // compared.
            if (sourceIndex == 0) {
                EXPECT_EQ(exported->charWidth(code), 0) << code;
                continue;
            }
            const FT_GlyphSlot s = source.load(sourceIndex);
            ASSERT_NE(s, nullptr);
            const FT_Pos advance = s->metrics.horiAdvance;
            const FT_Outline sourceOutline = s->outline;
            // The comparison reads copies of the slot's points, tags and contour ends rather than
            // the slot's own arrays.
            std::vector<FT_Vector> sourcePoints(sourceOutline.points,
                                                sourceOutline.points + sourceOutline.n_points);
            std::vector<char> sourceTags(sourceOutline.tags,
                                         sourceOutline.tags + sourceOutline.n_points);
            std::vector<short> sourceEnds(sourceOutline.contours,
                                          sourceOutline.contours + sourceOutline.n_contours);
            FT_Outline copy = sourceOutline;
            copy.points = sourcePoints.data();
            copy.tags = sourceTags.data();
            copy.contours = sourceEnds.data();

            const FT_GlyphSlot g = ours.loadCode(code);
            ASSERT_NE(g, nullptr) << code;
            // Both loads are unscaled, so the advances are compared in font units.
            EXPECT_EQ(g->metrics.horiAdvance, advance) << code;
            EXPECT_EQ(compareOutlines(g->outline, copy), "") << "code " << code;
            ++compared;
        }
        // More than 200 comparisons shows the lookup found source glyphs for most codes rather
        // than skipping them.
        EXPECT_GT(compared, 200);
    }
}

// Ghostscript draws "HI" at 100 pt with the exported font at (50, 50) on a
// 400 x 200 pt page, at 72 dpi; the gray picture's rows top down.
std::vector<std::string> renderWithGhostscript(const std::string& fontFile, bool asResource,
                                               const std::string& fontName, std::string& output) {
    // Writes a one-page PostScript job into a temporary folder and renders it to a raw gray PGM.
    // With asResource false the job runs the font file first; otherwise findfont must find the
    // font through FONTPATH, the font file's folder, and -dNOFONTMAP keeps Ghostscript's own font
    // map out. Ghostscript's messages go to output, and an empty result means no usable picture.
    const std::string dir = QuillonTest::tempPath("gs");
    std::system(("mkdir -p " + dir).c_str());
    const std::string ps = dir + "/page.ps";
    const std::string pgm = dir + "/page.pgm";
    std::string prolog = asResource ? "" : "(" + fontFile + ") run\n";
    QuillonTest::Bytes page;
    const std::string text = prolog + "/" + fontName +
                             " findfont 100 scalefont setfont\n50 50 moveto (HI) show\nshowpage\n";
    QuillonTest::writeFile(ps, QuillonTest::Bytes(text.begin(), text.end()));
    // Removing the old picture keeps a failed run from reading the previous run's image.
    std::remove(pgm.c_str());
    const std::string fontDir = fontFile.substr(0, fontFile.rfind('/'));
    QuillonTest::runCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -dNOFONTMAP -sFONTPATH=" + fontDir +
                                " --permit-file-read=" + fontDir + "/ -sDEVICE=pgmraw -r72 " +
                                "-g400x200 -sOutputFile=" + pgm + " " + ps,
                            output);
    const QuillonTest::Bytes image = QuillonTest::readFile(pgm);
    // A P5 header (with Ghostscript's comment line), then the rows.
    constexpr std::size_t kPixels = 400 * 200;
    std::vector<std::string> rows;
    // The header's length varies, so the rows are taken from the image's last 80000 bytes; a file
    // too short or not P5 gives no rows.
    if (image.size() <= kPixels || image[0] != 'P' || image[1] != '5') return rows;
    const std::size_t start = image.size() - kPixels;
    for (std::size_t y = 0; y < 200; ++y)
        rows.emplace_back(image.begin() + start + y * 400, image.begin() + start + (y + 1) * 400);
    return rows;
}

// Dark pixels in the box [x0, x1) x [y0, y1) of page coordinates (y up).
int ink(const std::vector<std::string>& rows, int x0, int y0, int x1, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (static_cast<unsigned char>(rows[199 - y][x]) < 128) ++dark;
    return dark;
}

TEST_F(Type1FontExportDiskTest, GhostscriptRendersTextWithTheExportedFont) {
    bool used[256] = {};
    used['H'] = used['I'] = true;
    const std::unique_ptr<Type1Font> exported(CreateType1Font(cache, sans, used, true, true));
    ASSERT_EQ(exported->name(), "KELMAB+NimbusSans-Regular");
    struct Case {
        Type1Font::Format format;
        const char* file;
        bool asResource;
    };
    for (const Case& c : {Case{Type1Font::Format::PFA, "gsfonts/export.pfa", false},
                          Case{Type1Font::Format::PFB, "gsfonts-pfb/export.pfb", true}}) {
        const std::string path = QuillonTest::tempPath(c.file);
        std::system(("mkdir -p " + path.substr(0, path.rfind('/'))).c_str());
        ASSERT_TRUE(exported->write(path, c.format));
        std::string log;
        const auto rows = renderWithGhostscript(path, c.asResource, exported->name(), log);
        ASSERT_EQ(rows.size(), 200u) << c.file << ": " << log;
        // NimbusSans H: x 79..643, I: 92..186 after the H's 722 advance; caps 0..729.
        const int hInk = ink(rows, 50 + 9, 51, 50 + 63, 50 + 72);
        // I's stem runs from 50 + 72.2 + 9.2 = 131.4 to 140.8 pt, and the box 132..140 sits inside
        // it.
        const int stemOfI = ink(rows, 50 + 72 + 10, 51, 50 + 72 + 18, 50 + 72);
        const int crossbarGap = ink(rows, 50 + 20, 50 + 45, 50 + 52, 50 + 72);  // H's top middle
        EXPECT_GT(hInk, 1000) << c.file;
        EXPECT_GT(stemOfI, 400) << c.file;
        EXPECT_EQ(crossbarGap, 0) << c.file;
        // The test takes the bottom 45 rows and everything from x 160 rightwards to be blank: the
        // text has no descenders and I's stem ends near 141.
        EXPECT_EQ(ink(rows, 0, 0, 400, 45) + ink(rows, 160, 0, 400, 200), 0)
            << "ink outside the text " << c.file;
    }
}

}  // namespace
