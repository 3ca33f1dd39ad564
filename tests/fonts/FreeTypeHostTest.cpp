// The FreeType host on folders the test makes: every face of a collection,
// files FreeType refuses, a name twice, a font looked for by name, a font
// whose file went away, and what the host tells listings.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontElement.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/InstalledFonts.h"
#include "platform/diskfonts/FontFace.h"
#include "support/TestSupport.h"

using QuillonCore::FontElement;
using QuillonCore::FreeTypeDiskFontInterface;
using QuillonCore::gFontList;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void putBe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A TrueType collection of whole TrueType files: the header, then each file
// with its table offsets moved to where the file now starts.
Bytes collectionOf(const std::vector<Bytes>& fonts) {
    Bytes ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0};
    ttc.resize(12 + 4 * fonts.size());
    putBe32(ttc, 8, static_cast<std::uint32_t>(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        while (ttc.size() % 4) ttc.push_back(0);
        const auto base = static_cast<std::uint32_t>(ttc.size());
        putBe32(ttc, 12 + 4 * i, base);
        Bytes font = fonts[i];
        const unsigned tables = font[4] << 8 | font[5];
        for (unsigned t = 0; t < tables; ++t) {
            const std::size_t record = 12 + 16 * t + 8;
            putBe32(font, record, be32(font, record) + base);
        }
        ttc.insert(ttc.end(), font.begin(), font.end());
    }
    return ttc;
}

class FreeTypeHost : public ::testing::Test {
  protected:
    void SetUp() override {
        mTtf = QuillonTest::packageFontFolder("fonts-dejavu-core", ".ttf");
        mType1 = QuillonTest::packageFontFolder("fonts-urw-base35", ".t1");
        ASSERT_FALSE(mTtf.empty() || mType1.empty()) << "font packages missing (scripts/setup)";
        mFolder = QuillonTest::tempPath("freetype-host");
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        gFontList.ResetFontFolders(false);
        QuillonCore::SetPSGetDiskFontInterface(&mHost);
    }
    void TearDown() override {
        gFontList.ResetFontFolders(false);
        QuillonCore::SetPSGetDiskFontInterface(nullptr);
    }
    std::string file(const std::string& name) const { return mFolder + "/" + name; }
    void list() {
        gFontList.AddFont(mFolder, nullptr, nullptr);
        gFontList.updateFontList();
    }

    FreeTypeDiskFontInterface mHost;  // its own catalogue: no folder is remembered between tests
    std::string mTtf, mType1, mFolder;
};

}  // namespace

TEST_F(FreeTypeHost, ListsEveryFaceOfACollectionAndSkipsWhatFreeTypeRefuses) {
    writeBytes(file("pair.ttc"), collectionOf({readBytes(mTtf + "/DejaVuSans.ttf"),
                                               readBytes(mTtf + "/DejaVuSerif.ttf")}));
    writeBytes(file("broken.ttf"), Bytes(3000, 0x41));
    Bytes cut = readBytes(mTtf + "/DejaVuSansMono.ttf");
    cut.resize(200);
    writeBytes(file("cut.ttf"), cut);
    writeBytes(file("notes.txt"), Bytes(10, 'x'));
    fs::copy_file(mType1 + "/NimbusSans-Regular.t1", file("a.t1"));
    fs::copy_file(mType1 + "/NimbusSans-Regular.t1", file("b.pfa"));  // the same name again
    list();

    std::vector<std::string> names;
    for (const auto& font : gFontList.GetFontFolders()[0].GetFonts())
        names.push_back(font->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"NimbusSans-Regular", "DejaVuSans", "DejaVuSerif"}));

    // The second face loads its own glyphs.
    FontElement* serif = gFontList.FindFontWithName("DejaVuSerif");
    FontElement* sans = gFontList.FindFontWithName("DejaVuSans");
    EXPECT_GT(serif->width('A'), 0);
    EXPECT_NE(serif->width('A'), sans->width('A'));
    const DiskFonts::FontFaceInfo* info =
        mHost.FontFile(gFontList.GetFontFolders()[0], "DejaVuSerif");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->faceIndex, 1);
    EXPECT_EQ(info->kind, DiskFonts::FontKind::TrueType);
    EXPECT_EQ(info->style, "Book");
    EXPECT_EQ(fs::path(info->file).filename(), "pair.ttc");
}

TEST_F(FreeTypeHost, FindsOneFontByNameAndMarksTheGlyphsOfAVanishedFileMissing) {
    fs::copy_file(mType1 + "/NimbusSans-Regular.t1", file("sans.t1"));
    fs::copy_file(mType1 + "/NimbusSans-Regular.afm", file("sans.afm"));
    fs::copy_file(mType1 + "/NimbusMonoPS-Regular.t1", file("mono.t1"));
    gFontList.SetDelayedLoad(true);
    gFontList.AddFont(mFolder, nullptr, nullptr);
    EXPECT_EQ(QuillonCore::fondskloa("NimbusMonoPS-Regular"), 1);
    EXPECT_EQ(gFontList.GetFontCount(), 1);
    EXPECT_EQ(QuillonCore::fondskloa("Absent"), 0);

    FontElement* mono = gFontList.FindFontWithName("NimbusMonoPS-Regular");
    ASSERT_NE(mono, nullptr);
    // Its file goes away before a glyph is loaded: every glyph is missing.
    fs::remove(file("mono.t1"));
    EXPECT_EQ(mono->width('a'), -1);
    EXPECT_EQ(mono->GetMetrics()['a'].width, DiskFonts::kMissingGlyph);

    EXPECT_EQ(QuillonCore::fondskloa("NimbusSans-Regular"), 1);
    FontElement* sans = gFontList.FindFontWithName("NimbusSans-Regular");
    EXPECT_EQ(sans->width('a'), 926);  // 556/1000 em
    EXPECT_EQ(mHost.GlyphName(sans->GetFolder(), "NimbusSans-Regular", 'a'), "a");
    EXPECT_EQ(mHost.GlyphName(sans->GetFolder(), "NimbusSans-Regular", 0), "");
}

TEST_F(FreeTypeHost, StandardFontsFolderIsFoundAtRunTime) {
    gFontList.setPsDefaults(true);
    ASSERT_EQ(gFontList.GetFontFolders().size(), 1u);
    EXPECT_EQ(gFontList.GetFontFolders()[0].GetPath(), QuillonCore::kPsDefaultFontsFolder);
    EXPECT_EQ(gFontList.GetFontFolders()[0].GetFonts().size(),
              QuillonTest::filesWithExtension(mType1, ".t1").size());
    // A folder named by the environment comes first.
    fs::copy_file(mType1 + "/NimbusSans-Regular.t1", file("sans.t1"));
    setenv("QUILLON_PS_DEFAULT_FONTS", mFolder.c_str(), 1);
    FreeTypeDiskFontInterface other;
    QuillonCore::SetPSGetDiskFontInterface(&other);
    gFontList.ResetFontFolders(false);
    gFontList.setPsDefaults(true);
    unsetenv("QUILLON_PS_DEFAULT_FONTS");
    ASSERT_EQ(gFontList.GetFontFolders()[0].GetFonts().size(), 1u);
    EXPECT_EQ(gFontList.GetFontFolders()[0].GetFonts()[0]->GetName(), "NimbusSans-Regular");
}

// A standard-encoded Type 1 font's codes 128-255 are Mac OS Roman like every
// other font's, not its built-in encoding (0xA7 there is "section"); a
// symbol font's codes stay its own.
TEST_F(FreeTypeHost, Type1TextFontCodesAreMacRomanAndSymbolFontCodesTheirOwn) {
    gFontList.setPsDefaults(true);
    const FontElement* roman = gFontList.FindFontWithName("NimbusRoman-Regular");
    const FontElement* symbol = gFontList.FindFontWithName("StandardSymbolsPS");
    ASSERT_NE(roman, nullptr);
    ASSERT_NE(symbol, nullptr);
    const struct {
        const FontElement* font;
        int code;
        const char* glyph;
    } cases[] = {{roman, 0xA7, "germandbls"}, {roman, 0xDB, "Euro"},  {roman, 0x81, "Aring"},
                 {roman, 'A', "A"},           {symbol, 'a', "alpha"}, {symbol, 0xA7, "club"}};
    for (const auto& c : cases)
        EXPECT_EQ(mHost.GlyphName(c.font->GetFolder(), c.font->GetName().c_str(), c.code), c.glyph)
            << c.glyph;
}
