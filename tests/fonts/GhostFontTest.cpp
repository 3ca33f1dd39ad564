#include <gtest/gtest.h>

#include <string>

#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "fonts/GhostFont.h"

using namespace QuillonCore;

namespace {

class GhostFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFontList();
        LoadAllFonts(0);
        GhostFont::setNextGhostNumber(kFirstGhostFontNumber);
    }
    void TearDown() override { SetUp(); }

    static std::string nameOf(int number) {
        const char* name = fonnumtonam(number);
        return name ? name : "(none)";
    }

    FontCaching cache;
};

TEST_F(GhostFonts, NamesFromDocumentDataBecomeTheFontsOwnNames) {
    struct Case {
        const char* found;
        const char* registered;
    };
    const Case cases[] = {
        {"ABCDEF+NimbusSansL-Regular", "qbxGF_Helvetica"},
        {"NimbusSansL-Bold*1", "qbxGF_NimbusSansL-Bold*1"},  // no subset tag: the ending stays
        {"ABCDEF+NimbusSansL-Bold*1", "qbxGF_Helvetica-Bold"},
        {"StandardSymbolsL", "qbxGF_Symbol"},
        {"PaltusAntiquaNo3L-Roman", "qbxGF_Palatino-Roman"},
        {"Futura-Book", "qbxGF_Futura-Book"},
        {"12_Futura", "qbxGF_Futura"},                // leading non-letters go
        {"ABCDEF+GHIJKL+Optima", "qbxGF_Optima"},     // a second tag goes too
        {"1ABCDEF+Univers", "qbxGF_ABCDEF+Univers"},  // a tag behind non-letters stays
        {"ABCDEF+123", "qbxGF_123"},                  // no letters at all
        {"ABCDEF+x*1", "qbxGF_x*1"},                  // too short for the "*N" ending
    };
    int expected = kFirstGhostFontNumber;
    for (const auto& c : cases) {
        const GhostFont ghost = GhostFont::get(c.found, cache);
        EXPECT_EQ(ghost.getRegisteredName(), c.registered) << c.found;
        EXPECT_EQ(ghost.getFontNumber(), expected) << c.found;
        EXPECT_EQ(nameOf(ghost.getFontNumber()), c.registered) << c.found;
        ++expected;
    }
    EXPECT_EQ(GhostFont::nextGhostNumber(), expected);
}

TEST_F(GhostFonts, AGhostFontIsMadeOnceAndWrittenUnderItsOwnName) {
    const GhostFont first = GhostFont::get("ABCDEF+NimbusSansL-Regular", cache);
    const GhostFont again = GhostFont::get("NimbusSansL-Regular", cache);
    const GhostFont plain = GhostFont::get("Helvetica", cache);
    EXPECT_EQ(first.getFontNumber(), kFirstGhostFontNumber);
    EXPECT_EQ(again.getFontNumber(), first.getFontNumber());
    EXPECT_EQ(plain.getFontNumber(), first.getFontNumber());
    EXPECT_EQ(GhostFont::nextGhostNumber(), kFirstGhostFontNumber + 1);
    EXPECT_EQ(sFonts.size(), 1u);
    EXPECT_EQ(GetFontFamilyNameFromFont(first.getFontNumber()), "qbxGF_Helvetica");
    EXPECT_STREQ(first.getFontName(), "Helvetica");
    EXPECT_EQ(FontPSName(first.getFontNumber()), "Helvetica");
    EXPECT_EQ(FontNameToNumber("qbxGF_Helvetica", false, nullptr), first.getFontNumber());
}

TEST_F(GhostFonts, NameHelpersLookAtThePrefixOnly) {
    EXPECT_TRUE(isGhostFont("qbxGF_Helvetica"));
    EXPECT_TRUE(isGhostFont("qbxGF_"));
    EXPECT_FALSE(isGhostFont("qbxGF"));
    EXPECT_FALSE(isGhostFont("QBXGF_Helvetica"));
    EXPECT_FALSE(isGhostFont(nullptr));
    EXPECT_STREQ(ghostFontToFont("qbxGF_Helvetica"), "Helvetica");
    EXPECT_STREQ(ghostFontToFont("short"), "");
    EXPECT_STREQ(filterGhostFonts("qbxGF_Helvetica"), "Helvetica");
    EXPECT_STREQ(filterGhostFonts("Helvetica"), "Helvetica");

    EXPECT_EQ(GhostFont().getFontNumber(), -1);
    EXPECT_EQ(GhostFont().getFontName(), nullptr);
    EXPECT_STREQ(GhostFont("qbxGF_", kFirstGhostFontNumber).getFontName(), "");
    EXPECT_EQ(GhostFont("Helvetica", kFirstGhostFontNumber).getFontNumber(), -1);
    EXPECT_EQ(GhostFont("qbxGF_Helvetica", 5).getFontNumber(), -1);
    EXPECT_EQ(GhostFont("qbxGF_Helvetica", -1).getFontNumber(), -1);
    const GhostFont valid("qbxGF_Helvetica", kFirstGhostFontNumber + 3);
    EXPECT_EQ(valid.getFontNumber(), kFirstGhostFontNumber + 3);
    EXPECT_EQ(valid.getRegisteredName(), "qbxGF_Helvetica");
}

TEST_F(GhostFonts, AddedMappingsFollowTheMappingTheyPointTo) {
    GhostFont::addNameMapping("MyHelvetica", "NimbusSansL-Regular");
    EXPECT_EQ(GhostFont::get("MyHelvetica", cache).getRegisteredName(), "qbxGF_Helvetica");
    GhostFont::addNameMapping("MyHelvetica", "Arial");
    EXPECT_EQ(GhostFont::get("XYZABC+MyHelvetica", cache).getRegisteredName(), "qbxGF_Arial");
}

TEST_F(GhostFonts, NothingLeftOfTheNameGivesAnInvalidGhost) {
    GhostFont::addNameMapping("NamelessFont", "");
    for (const char* name : {"", "NamelessFont"}) {
        EXPECT_EQ(GhostFont::get(name, cache).getFontNumber(), -1) << name;
        EXPECT_EQ(GhostFont::get(name, cache).getRegisteredName(), "") << name;
    }
    EXPECT_EQ(GhostFont::get(nullptr, cache).getFontNumber(), -1);
    EXPECT_TRUE(sFonts.empty()) << "no bare prefix registered";
}

TEST_F(GhostFonts, ANumberRegisteredButRefusedByTheCacheIsNotGivenOutAgain) {
    // The cache holds zero metrics for the first ghost number: the font is
    // incomplete, so the lookup after the registration refuses it.
    int ascent = 0, descent = 0;
    cache.fontCacheAscentDescentGet(kFirstGhostFontNumber, &ascent, &descent);
    EXPECT_EQ(GhostFont::get("Futura", cache).getFontNumber(), -1);
    ASSERT_EQ(nameOf(kFirstGhostFontNumber), "qbxGF_Futura");

    const GhostFont next = GhostFont::get("Optima", cache);
    EXPECT_EQ(next.getFontNumber(), kFirstGhostFontNumber + 1);
    EXPECT_EQ(nameOf(kFirstGhostFontNumber), "qbxGF_Futura") << "one name per number";
}

TEST_F(GhostFonts, NumbersTheRegistryKnowsAreSkipped) {
    // A job's font section may register fonts under ghost numbers.
    AddFont(kFirstGhostFontNumber, "qbxGF_Futura", "qbxGF_Futura", "", 0);
    AddFont(kFirstGhostFontNumber + 1, "Stored", "Stored", "", 0);
    EXPECT_EQ(GhostFont::get("Futura", cache).getFontNumber(), kFirstGhostFontNumber);
    EXPECT_EQ(GhostFont::get("Optima", cache).getFontNumber(), kFirstGhostFontNumber + 2);
    EXPECT_EQ(nameOf(kFirstGhostFontNumber + 1), "Stored");
}

TEST_F(GhostFonts, TheRangeEndsBeforeThePageFontBits) {
    GhostFont::setNextGhostNumber(kLastGhostFontNumber);
    EXPECT_EQ(GhostFont::get("Futura", cache).getFontNumber(), kLastGhostFontNumber);
    const GhostFont refused = GhostFont::get("Optima", cache);
    EXPECT_EQ(refused.getFontNumber(), -1);
    EXPECT_EQ(sFonts.size(), 1u);
    EXPECT_EQ(fonnumtonam(kLastGhostFontNumber + 1), nullptr);
    // Names made before the range ran out are still found.
    EXPECT_EQ(GhostFont::get("Futura", cache).getFontNumber(), kLastGhostFontNumber);
}

}  // namespace
