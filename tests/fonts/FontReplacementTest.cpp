#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <memory>
#include <string>
#include <vector>

#include "FontCachingTestAccess.h"
#include "fonts/BaseFontReplacement.h"
#include "fonts/FontCaching.h"
#include "fonts/FontCheck.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontReplacementList.h"
#include "fonts/UnicodeFontReplacement.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"

using namespace QuillonCore;

namespace {

constexpr int kHelvetica = 1;
constexpr int kTimes = 2;

class FontReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFontList();
        LoadAllFonts(0);
        addFont(kHelvetica, "Helvetica");
        addFont(kTimes, "Times-Roman");
        bool sorted = false;
        SetupDefaultFonts("Helvetica", &cache, sorted);
        FontReplacementInitialize();
        SetUseContoursFlag(false);
    }
    void TearDown() override {
        ResetFontList();
        LoadAllFonts(0);
        FontReplacementInitialize();
        SetUseContoursFlag(false);
    }

    // A host font with metrics: one without counts as incomplete once the
    // cache has looked at it.
    void addFont(int number, const char* name, const char* family = nullptr,
                 const char* style = "") {
        AddFont(number, name, family ? family : name, style, 0);
        FontCachingTestAccess::setAscentDescent(cache, number, 700, -200);
    }

    struct Checked {
        int useFont;
        boost::optional<int> marker;
    };
    Checked check(int font, const char* name, bool mayUseContours = false) {
        Checked result{0, boost::none};
        FontCheck(cache, font, name, mayUseContours, list, result.useFont, result.marker);
        return result;
    }
    static std::string nameOf(int number) {
        const char* name = fonnumtonam(number);
        return name ? name : "(none)";
    }

    FontCaching cache;
    std::shared_ptr<FontReplacementList> list = std::make_shared<FontReplacementList>(cache, 1);
};

TEST_F(FontReplacementTest, MissingFontsGetOneMarkerPerName) {
    const long futura = list->AddMissingFont(u"Futura", 60);
    EXPECT_EQ(futura, 1);
    EXPECT_EQ(list->AddMissingFont(u"Futura", 61), 1) << "same name, same marker";
    EXPECT_EQ(list->AddMissingFont(u"Optima", 62), 2);
    const auto page = list->AddMissingUnicodePage(futura, 0x421, 60 | 0x10000);
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, 3) << "page markers share the count";
    EXPECT_EQ(list->AddMissingFont(u"Univers", 63), 4);

    EXPECT_FALSE(list->AddMissingUnicodePage(99, 0x421, 70)) << "no such marker";
    EXPECT_FALSE(list->AddMissingUnicodePage(*page, 0x421, 70)) << "not a base font";
    EXPECT_EQ(list->GetReplacementFontMarker(60), 1L);
    EXPECT_EQ(list->GetReplacementFontMarker(62), 2L);
    EXPECT_EQ(list->GetReplacementFontMarker(60 | 0x10000), 3L);
    EXPECT_FALSE(list->GetReplacementFontMarker(61)) << "only the first call records";
    EXPECT_EQ(list->GetReplacementFontNumber(2), 1L);
    EXPECT_FALSE(list->GetReplacementFontNumber(0));

    std::vector<ustring> names;
    for (const auto& replacement : *list) names.push_back(replacement->GetMissingFontName());
    EXPECT_EQ(names, (std::vector<ustring>{u"Futura", u"Optima", u"Univers"}));
}

TEST_F(FontReplacementTest, CheckingNamesGivesTheFontToUseAndMarkers) {
    const int pageOfTimes = kTimes | (1 << kPageFontShift);
    struct Case {
        int font;
        const char* name;
        std::string usedName;  // of the font to use, "(none)" for -1
        boost::optional<int> marker;
    };
    const Case cases[] = {
        {50, "Times-Roman", "Times-Roman", boost::none},
        {50 | 0x10000, "KELM04_Times-Roman", "KELM04_Times-Roman", boost::none},
        {50 | 0x20000, "KELMG4_Times-Roman", "KELMG4_Times-Roman", boost::none},
        {60, "Futura", "Helvetica", 1},
        {60 | 0x10000, "KELM04_Futura", "Helvetica", 2},
        {61 | 0x10000, "KELMG4_Optima", "Helvetica", 4},  // its base got marker 3
        {60, "", "Helvetica", 1},                         // stored number only
        {50, "", "Times-Roman", boost::none},
        {50 | 0x10000, "", "KELM04_Times-Roman", boost::none},
        {70, "", "Helvetica", boost::none},          // never seen: no marker
        {80, "KELMZZ_Times-Roman", "Helvetica", 5},  // not a page font's name
        {81, "KELM04", "Helvetica", 6},              // too short for one
    };
    for (const auto& c : cases) {
        const Checked got = check(c.font, c.name);
        EXPECT_EQ(nameOf(got.useFont), c.usedName) << c.name << " " << std::hex << c.font;
        EXPECT_EQ(got.marker, c.marker) << c.name << " " << std::hex << c.font;
    }
    EXPECT_EQ(ReplacedFontNumber(kTimes), 50);
    EXPECT_EQ(ReplacedFontNumber(FontNameToNumber("KELM04_Times-Roman", false, nullptr)),
              50 | 0x10000);
    EXPECT_EQ(FontNameToNumber("KELM04_Times-Roman", false, nullptr), pageOfTimes);
    EXPECT_EQ(ReplacedFontNumber(kHelvetica), -1) << "a replacement stands in for nothing";

    // The page of a missing font shows in the replacement's page font.
    const auto page = list->GetReplacementFontNumber(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(nameOf(static_cast<int>(*page)), "KELM04_Helvetica");
    EXPECT_EQ(nameOf(static_cast<int>(*list->GetReplacementFontNumber(4))), "KELMG4_Helvetica");
}

TEST_F(FontReplacementTest, ContoursReportMissingFontsAsNoFont) {
    SetUseContoursFlag(true);
    const std::size_t registered = sFonts.size();
    for (const char* name : {"Futura", "KELM04_Futura", ""}) {
        const Checked got = check(60, name, true);
        EXPECT_EQ(got.useFont, -1) << name;
        EXPECT_FALSE(got.marker) << name;
    }
    EXPECT_EQ(sFonts.size(), registered) << "no page font made for no base";
    EXPECT_TRUE(list->IsEmpty());
    // Without the caller's consent the font is replaced as usual.
    const Checked replaced = check(60, "Futura", false);
    EXPECT_EQ(replaced.useFont, kHelvetica);
    EXPECT_EQ(replaced.marker, 1);
    EXPECT_EQ(check(50, "Times-Roman", true).useFont, kTimes) << "present fonts are used";
}

TEST_F(FontReplacementTest, WithoutAListNothingIsRecorded) {
    list.reset();
    for (const char* name : {"Futura", "KELM04_Futura", ""}) {
        const Checked got = check(60, name);
        EXPECT_EQ(got.useFont, kHelvetica) << name;
        EXPECT_FALSE(got.marker) << name;
    }
}

TEST_F(FontReplacementTest, StandInsSurviveSortsButNotARegistryReset) {
    addFont(30, "Univers-Light", "Univers", "Light");
    addFont(31, "Univers-Bold", "Univers", "Bold");
    EXPECT_EQ(check(90, "Univers-Light").useFont, 30);
    SortFontFamilies();  // Bold now sits where Light was
    ASSERT_EQ(nameOf(sFonts[2].fontNumber), "Univers-Bold");
    EXPECT_EQ(check(90, "").useFont, 30);

    ResetFontList();
    LoadAllFonts(0);
    AddFont(kHelvetica, "Helvetica", "Helvetica", "", 0);
    AddFont(30, "Courier", "Courier", "", 0);
    EXPECT_EQ(ReplacedFontNumber(30), -1);
    EXPECT_EQ(check(90, "").useFont, fondef2()) << "Courier stands in for nothing";
}

TEST_F(FontReplacementTest, PageReplacementsFollowTheirBaseThroughEvents) {
    const long base = list->AddMissingFont(u"Futura", 60);
    const long page = *list->AddMissingUnicodePage(base, 0x421, 60 | 0x10000);
    EXPECT_EQ(nameOf(static_cast<int>(*list->GetReplacementFontNumber(page))), "KELM04_Helvetica");

    auto replacement = *list->begin();
    int changes = 0;
    struct Listener : EventReceiver {
    } listener;
    replacement->RegisterSimpleEventHandler(
        &listener, [&] { ++changes; }, BaseFontReplacement::kSettingsChanged);
    replacement->SetReplacementFontNumber(kTimes);
    replacement->SetReplacementFontNumber(kTimes);
    EXPECT_EQ(changes, 1) << "the same font again is no change";
    EXPECT_EQ(list->GetReplacementFontNumber(base), long{kTimes});
    EXPECT_EQ(nameOf(static_cast<int>(*list->GetReplacementFontNumber(page))),
              "KELM04_Times-Roman");
}

TEST_F(FontReplacementTest, APageWithoutPageFontIsAskedAgainLater) {
    const long base = list->AddMissingFont(u"Futura", 60);
    const long page = *list->AddMissingUnicodePage(base, 0x421, 60 | 0x10000);
    (*list->begin())->SetReplacementFontNumber(99);  // not registered (yet)
    EXPECT_EQ(list->GetReplacementFontNumber(page), -1L);
    addFont(99, "Garamond");
    EXPECT_EQ(nameOf(static_cast<int>(*list->GetReplacementFontNumber(page))), "KELM04_Garamond");
}

// Counts the contour objects deleted, to see each deleted exactly once.
int gDeletedContours = 0;
struct CountedContours : VelDB::Path {
    ~CountedContours() override { ++gDeletedContours; }
};

TEST_F(FontReplacementTest, ContourObjectsAreDeletedOnceWhateverTheCopies) {
    gDeletedContours = 0;
    VelDB::Text textA, textB;
    auto* kept = new CountedContours;
    auto* released = new CountedContours;
    auto* replaced = new CountedContours;
    {
        auto original = std::make_unique<FontReplacementList>(cache, 1);
        original->RetainContoursObject(&textA, kept);
        original->RetainContoursObject(&textB, replaced);
        original->RetainContoursObject(&textB, released);  // replaced is let go
        FontReplacementList copy(*original);
        original.reset();
        EXPECT_EQ(gDeletedContours, 0) << "the copy still holds them";
        VelDB::Text other;
        EXPECT_FALSE(copy.ReleaseContoursObject(&other));
        const auto out = copy.ReleaseContoursObject(&textB);
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, released);
        EXPECT_FALSE(copy.ReleaseContoursObject(&textB)) << "the entry is gone";
    }
    EXPECT_EQ(gDeletedContours, 1) << "only the object still kept";
    VelDB::objrem(released);
    VelDB::objrem(replaced);
    EXPECT_EQ(gDeletedContours, 3);
}

TEST_F(FontReplacementTest, AnObjectHandedOverByOneCopyLeavesTheOthers) {
    gDeletedContours = 0;
    VelDB::Text text;
    auto* contours = new CountedContours;
    FontReplacementList original(cache, 1);
    original.RetainContoursObject(&text, contours);
    FontReplacementList copy(original);
    const auto out = original.ReleaseContoursObject(&text);
    ASSERT_TRUE(out);
    EXPECT_FALSE(copy.ReleaseContoursObject(&text)) << "already handed over";
    VelDB::objrem(*out);
    EXPECT_EQ(gDeletedContours, 1);
}

}  // namespace
