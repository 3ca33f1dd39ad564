/*
 * Checks which font names TextFontVisitor reports for a list holding a group of two texts and one
 * loose text, each text switching fonts before every 'a'. The fixture registers Times-Roman, a
 * disk font, a page font of Times for the Cyrillic page and a ghost font, and also uses an
 * unregistered number. Reset clears the registry and the ghost numbering before and after each
 * test. Reported runs ProcessUsedFonts over the list and keeps the names in callback order, and
 * GetFontNameOnce is checked by registry position.
 */
#include "text/TextFontVisitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/FontCaching.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/GhostFont.h"
#include "platform/veldb/Text.h"
#include "text/TextParameters.h"

using namespace QuillonCore;

namespace {

// One 'a' per font, each after its font switch, closed by the end mark.
VelDB::Text* TextInFonts(const std::vector<int>& fonts) {
    VelDB::Text* text = VelDB::texnew();
    for (int font : fonts) {
        text->getTextStream()->AddParameterValue(kParFont, font);
        text->getTextStream()->AddCharacter('a');
    }
    text->getTextStream()->AddCharacter(VelDB::textyp::kEndOfText);
    return text;
}

class UsedFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        AddFont(kTimes, "Times-Roman", "Times", "", 0);
        AddFont(kDisk, "DiskSans", "DiskSans", "", 0);
        fonaddunicode(kTimesPage, 0x0430);  // Cyrillic page font of Times-Roman
        ghost = GhostFont::get("ABCDEF+Futura-Book", cache).getFontNumber();
        ASSERT_GT(ghost, 0);
        VelDB::Sequence* group = VelDB::seqnew();
        group->append(TextInFonts({kTimes, kTimesPage}));
        group->append(TextInFonts({kDisk, kTimes, ghost}));
        list->append(group);
        list->append(TextInFonts({kTimes, 4242}));  // 4242: not registered
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetFontList();
        LoadAllFonts(0);
        GhostFont::setNextGhostNumber(kFirstGhostFontNumber);
    }
    std::vector<std::string> Reported(TextFontVisitor visitor) {
        std::vector<std::string> names;
        visitor.ProcessUsedFonts(list.get(), [&](const char* name) { names.push_back(name); });
        return names;
    }

    static constexpr int kTimes = 7;
    // Times' number with the page bit set at kPageFontShift.
    static constexpr int kTimesPage = kTimes | (1 << kPageFontShift);
    static constexpr int kDisk = kDiskFontBit | 3;
    int ghost = -1;
    FontCaching cache;
    VelDB::ObjectPtr<VelDB::Sequence> list{VelDB::seqnew()};
};

TEST_F(UsedFonts, EachFontIsReportedOnceAGhostUnderItsOwnName) {
    using Names = std::vector<std::string>;
    // Each font appears once in first-use order, the ghost without its subset prefix, and 4242 not
    // at all.
    EXPECT_EQ(Reported(TextFontVisitor()),
              (Names{"Times-Roman", "KELM04_Times-Roman", "DiskSans", "Futura-Book"}));
    // Page fonts as their base font; disk fonts left out.
    EXPECT_EQ(Reported(TextFontVisitor(0x20000, 0, 0x20000, 0, false, true)),
              (Names{"Times-Roman", "Futura-Book"}));
}

TEST_F(UsedFonts, NamesByPositionAreGivenOnceAndOnlyInsideTheRegistry) {
    TextFontVisitor visitor;
    const int times = GetFontIndex(kTimes);
    EXPECT_STREQ(visitor.GetFontNameOnce(times), "Times-Roman");
    // A second request for the same position returns an empty string.
    EXPECT_STREQ(visitor.GetFontNameOnce(times), "");
    EXPECT_STREQ(visitor.GetFontNameOnce(GetFontIndex(ghost)), "Futura-Book");
    // Positions below 0 or at or past the registry's size return an empty string.
    EXPECT_STREQ(visitor.GetFontNameOnce(-1), "");
    EXPECT_STREQ(visitor.GetFontNameOnce(static_cast<int>(sFonts.size())), "");
    EXPECT_STREQ(visitor.GetFontNameOnce(1 << 30), "");
}

}  // namespace
