// Disk fonts read through the FreeType host against the peers: the AFM
// widths of the standard Type 1 fonts, FreeType's unscaled advances of
// TrueType and OpenType fonts, and FreeType's own decomposition of every
// glyph outline, point by point.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontElement.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/InstalledFonts.h"
#include "fonts/MacRomanTable.h"
#include "platform/diskfonts/DefaultFontFolder.h"
#include "platform/diskfonts/GlyphTables.h"
#include "platform/veldb/scan.h"

using QuillonCore::FontElement;
using QuillonCore::gFontList;
using QuillonTest::filesWithExtension;
using QuillonTest::packageFontFolder;

namespace {

constexpr double kCentre = DiskFonts::kGlyphCentre;

// A face opened by the test itself.
class PeerFace {
  public:
    explicit PeerFace(const std::string& path) {
        FT_Init_FreeType(&mLibrary);
        if (FT_New_Face(mLibrary, path.c_str(), 0, &mFace) != 0) mFace = nullptr;
    }
    ~PeerFace() {
        if (mFace) FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }
    FT_Face operator->() const { return mFace; }
    FT_Face get() const { return mFace; }
    std::string psName() const { return FT_Get_Postscript_Name(mFace); }

  private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

// The glyph of a disk-font code as the peer finds it: a symbol Type 1
// font's code by the AFM's glyph name of that code, every other font's by
// the code's Unicode value (ASCII, Mac OS Roman).
FT_UInt peerGlyph(const PeerFace& face, int code, const QuillonTest::AfmMetrics* afm) {
    if (afm && afm->fontSpecific) {
        auto c = afm->byCode.find(code);
        return c == afm->byCode.end()
                   ? 0
                   : FT_Get_Name_Index(face.get(), const_cast<char*>(c->second.name.c_str()));
    }
    FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);
    return FT_Get_Char_Index(face.get(),
                             QuillonCore::MacRomanToUnicode(static_cast<unsigned char>(code)));
}

std::string peerGlyphName(const PeerFace& face, FT_UInt glyph) {
    char name[128] = {};
    if (glyph == 0 || FT_Get_Glyph_Name(face.get(), glyph, name, sizeof name) != 0) return "";
    return name;
}

// One segment in document-model points: a start ('M'), a line or a cubic.
struct Segment {
    char kind;
    std::vector<int> points;  // p, q pairs
    bool fromQuadratic = false;
};

// FreeType's decomposition of a glyph in glyph units. The outline is
// scaled by 64 first so that the midpoints FreeType computes between conic
// controls are exact.
class PeerOutline {
  public:
    PeerOutline(FT_Face face, FT_UInt glyph)
        : mScale(DiskFonts::kGlyphUnitsPerEm / double(face->units_per_EM)) {
        EXPECT_EQ(
            FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP),
            0);
        FT_Matrix times64{64 << 16, 0, 0, 64 << 16};
        FT_Outline_Transform(&face->glyph->outline, &times64);
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* self) {
            return static_cast<PeerOutline*>(self)->moveTo(to);
        };
        funcs.line_to = [](const FT_Vector* to, void* self) {
            return static_cast<PeerOutline*>(self)->lineTo(to);
        };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* self) {
            return static_cast<PeerOutline*>(self)->conicTo(c, to);
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                            void* self) {
            return static_cast<PeerOutline*>(self)->cubicTo(c1, c2, to);
        };
        EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, this), 0);
    }
    const std::vector<Segment>& segments() const { return mSegments; }

  private:
    struct P {
        double x, y;
    };
    static P at(const FT_Vector* v) { return {v->x / 64.0, v->y / 64.0}; }
    int first(P p) const { return static_cast<int>(std::lround(kCentre - p.y * mScale)); }
    int second(P p) const { return static_cast<int>(std::lround(kCentre + p.x * mScale)); }
    void add(char kind, std::vector<P> points, bool quadratic = false) {
        Segment s{kind, {}, quadratic};
        for (P p : points) {
            s.points.push_back(first(p));
            s.points.push_back(second(p));
        }
        mSegments.push_back(s);
        mCurrent = points.back();
    }
    int moveTo(const FT_Vector* to) {
        add('M', {at(to)});
        return 0;
    }
    int lineTo(const FT_Vector* to) {
        add('L', {at(to)});
        return 0;
    }
    int conicTo(const FT_Vector* control, const FT_Vector* to) {
        const P c = at(control), e = at(to), s = mCurrent;
        add('C',
            {{(s.x + 2 * c.x) / 3, (s.y + 2 * c.y) / 3},
             {(e.x + 2 * c.x) / 3, (e.y + 2 * c.y) / 3},
             e},
            true);
        return 0;
    }
    int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to) {
        add('C', {at(c1), at(c2), at(to)});
        return 0;
    }

    double mScale;
    P mCurrent{0, 0};
    std::vector<Segment> mSegments;
};

// The segments of our outline, as the document model's scanner gives them.
std::vector<Segment> ourSegments(const VelDB::Object* outline) {
    std::vector<Segment> result;
    VelDB::scan scanner;
    if (!outline || scanner.scabeg(outline, 0, -1) != 0) return result;
    VelDB::Point c1, c2, end;
    bool curve = false, start = false;
    while (scanner.scanex(&c1, &c2, &end, &curve, &start)) {
        if (start)
            result.push_back({'M', {end.a, end.b}});
        else if (curve)
            result.push_back({'C', {c1.a, c1.b, c2.a, c2.b, end.a, end.b}});
        else
            result.push_back({'L', {end.a, end.b}});
    }
    scanner.scaend();
    return result;
}

// Lines that do not move (FreeType closes every contour with one, also
// when the last point is the start) are left out of both sides.
std::vector<Segment> withoutStillLines(std::vector<Segment> segments) {
    std::vector<Segment> kept;
    for (const Segment& s : segments) {
        if (s.kind == 'L' && !kept.empty() &&
            std::equal(s.points.end() - 2, s.points.end(), kept.back().points.end() - 2))
            continue;
        kept.push_back(s);
    }
    return kept;
}

// Point by point; a cubic control point made from a quadratic may differ by
// one unit where the exact value lies on a rounding boundary.
void expectSameOutline(const std::vector<Segment>& ours, const std::vector<Segment>& peer,
                       const std::string& what) {
    ASSERT_EQ(ours.size(), peer.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].kind, peer[i].kind) << what << " segment " << i;
        for (std::size_t k = 0; k < ours[i].points.size(); ++k) {
            const bool control = ours[i].kind == 'C' && k < 4;
            const int tolerance = control && peer[i].fromQuadratic ? 1 : 0;
            ASSERT_LE(std::abs(ours[i].points[k] - peer[i].points[k]), tolerance)
                << what << " segment " << i << " value " << k;
        }
    }
}

class FreeTypePeer : public ::testing::Test {
  protected:
    void SetUp() override {
        gFontList.ResetFontFolders(false);
        QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
    }
    void TearDown() override {
        gFontList.ResetFontFolders(false);
        QuillonCore::SetPSGetDiskFontInterface(nullptr);
    }
    // Lists a folder through the host, alone: the package's Type 1 and
    // OpenType folders hold fonts of the same names.
    static void listFolder(const std::string& folder) {
        gFontList.ResetFontFolders(false);
        gFontList.AddFont(folder, nullptr, nullptr);
        gFontList.updateFontList();
    }
    // Every code of a font against the peer's outline of the same glyph;
    // the number of glyphs compared.
    static int compareOutlines(const std::string& file, const QuillonTest::AfmMetrics* afm) {
        PeerFace peer(file);
        FontElement* font = gFontList.FindFontWithName(peer.psName());
        EXPECT_NE(font, nullptr) << file;
        if (!font) return 0;
        int compared = 0;
        for (int code = 0; code < 256; ++code) {
            const FT_UInt glyph = peerGlyph(peer, code, afm);
            const std::string what = peer.psName() + " code " + std::to_string(code);
            if (glyph == 0) {
                EXPECT_EQ(font->width(code), -1) << what;
                continue;
            }
            PeerOutline expected(peer.get(), glyph);
            expectSameOutline(withoutStillLines(ourSegments(font->GetOutline(code))),
                              withoutStillLines(expected.segments()), what);
            ++compared;
        }
        return compared;
    }
};

}  // namespace

// Compared by glyph: the code's glyph as the peer finds it, its name as the
// host gives it, and the AFM's width of that name.
TEST_F(FreeTypePeer, StandardType1WidthsAreTheAfmWidths) {
    const std::string folder = packageFontFolder("fonts-urw-base35", ".t1");
    ASSERT_FALSE(folder.empty()) << "fonts-urw-base35 is not installed";
    // The standard fonts' folder is that package's Type 1 folder.
    EXPECT_EQ(DiskFonts::psDefaultFontFolder(), folder);
    gFontList.setPsDefaults(true);
    auto& host = QuillonCore::FreeTypeDiskFontInterface::Instance();
    int fonts = 0, glyphs = 0;
    for (const std::string& file : filesWithExtension(folder, ".t1")) {
        const QuillonTest::AfmMetrics afm =
            QuillonTest::readAfm(file.substr(0, file.size() - 3) + ".afm");
        PeerFace peer(file);
        FontElement* font = gFontList.FindFontWithName(afm.fontName);
        ASSERT_NE(font, nullptr) << afm.fontName;
        for (int code = 0; code < 256; ++code) {
            const std::string what = afm.fontName + " code " + std::to_string(code);
            const std::string name = peerGlyphName(peer, peerGlyph(peer, code, &afm));
            EXPECT_EQ(host.GlyphName(font->GetFolder(), afm.fontName.c_str(), code), name) << what;
            if (name.empty()) {
                EXPECT_EQ(font->width(code), -1) << what;
                continue;
            }
            auto wx = afm.wxByName.find(name);
            ASSERT_NE(wx, afm.wxByName.end()) << what << " " << name;
            EXPECT_EQ(DiskFonts::toThousandthsOfEm(font->width(code)), wx->second)
                << what << " " << name;
            ++glyphs;
        }
        ++fonts;
    }
    EXPECT_EQ(fonts, 35);
    EXPECT_GT(glyphs, 35 * 100);
}

TEST_F(FreeTypePeer, CmapFontWidthsAreFreeTypesUnscaledAdvances) {
    for (const auto& [package, extension] :
         {std::pair<std::string, std::string>{"fonts-dejavu-core", ".ttf"},
          {"fonts-urw-base35", ".otf"}}) {
        const std::string folder = packageFontFolder(package, extension);
        ASSERT_FALSE(folder.empty()) << package << " is not installed";
        listFolder(folder);
        for (const std::string& file : filesWithExtension(folder, extension)) {
            PeerFace peer(file);
            FontElement* font = gFontList.FindFontWithName(peer.psName());
            ASSERT_NE(font, nullptr) << file;
            for (int code = 0; code < 256; ++code) {
                const FT_UInt glyph = peerGlyph(peer, code, nullptr);
                FT_Fixed advance = 0;
                if (glyph) FT_Get_Advance(peer.get(), glyph, FT_LOAD_NO_SCALE, &advance);
                const int expected =
                    glyph ? static_cast<int>(std::lround(
                                double(advance) * DiskFonts::kGlyphUnitsPerEm / peer->units_per_EM))
                          : -1;
                EXPECT_EQ(font->width(code), expected) << file << " code " << code;
            }
        }
    }
}

TEST_F(FreeTypePeer, OutlinesAreFreeTypesDecompositionPointByPoint) {
    const std::string type1 = packageFontFolder("fonts-urw-base35", ".t1");
    const std::string otf = packageFontFolder("fonts-urw-base35", ".otf");
    const std::string ttf = packageFontFolder("fonts-dejavu-core", ".ttf");
    ASSERT_FALSE(type1.empty() || otf.empty() || ttf.empty())
        << "font packages missing (scripts/setup)";
    int glyphs = 0;
    listFolder(type1);
    for (const std::string& file : filesWithExtension(type1, ".t1")) {
        const QuillonTest::AfmMetrics afm =
            QuillonTest::readAfm(file.substr(0, file.size() - 3) + ".afm");
        glyphs += compareOutlines(file, &afm);
    }
    listFolder(otf);
    for (const std::string& file : filesWithExtension(otf, ".otf"))
        glyphs += compareOutlines(file, nullptr);
    listFolder(ttf);
    for (const std::string& file : filesWithExtension(ttf, ".ttf"))
        glyphs += compareOutlines(file, nullptr);
    EXPECT_GT(glyphs, 10000);
}
