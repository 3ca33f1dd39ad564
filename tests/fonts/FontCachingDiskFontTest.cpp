// The font cache over real disk fonts: the standard PostScript fonts of
// fonts-urw-base35, found by the FreeType host as the "PS default fonts"
// folder.

#include <gtest/gtest.h>

#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontElement.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/InstalledFonts.h"
#include "persistence/PathTransforms.h"
#include "platform/diskfonts/GlyphTables.h"
#include "platform/veldb/Sequence.h"
#include "platform/veldb/SpatialTree.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/scan.h"
#include "support/StandardDiskFonts.h"

namespace {

using QuillonCore::FontCaching;

class FontCachingDiskFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QuillonTest::useStandardDiskFonts();
        roman = FontNameToNumber("NimbusRoman-Regular", false, nullptr);
        ASSERT_NE(roman, -1) << "fonts-urw-base35 is needed";
    }
    void TearDown() override { QuillonTest::forgetDiskFonts(); }

    int width1000(int code) {
        return DiskFonts::toThousandthsOfEm(cache.GetCharacterWidth(roman, code, false, false));
    }

    FontCaching cache;
    int roman = -1;
};

TEST_F(FontCachingDiskFontTest, WidthsComeFromTheFontInThousandthsOfAnEm) {
    // NimbusRoman-Regular.afm: C 65 ; WX 722 ; N A  /  C 32 ; WX 250 ; N space  /  C 97 ; WX 444 ;
    // N a
    EXPECT_EQ(width1000('A'), 722);
    EXPECT_EQ(width1000(' '), 250);
    EXPECT_EQ(width1000('a'), 444);
}

TEST_F(FontCachingDiskFontTest, MissingGlyphsAndTwoByteCodesHaveNoWidth) {
    // Code 1 (U+0001) has no glyph in the font.
    EXPECT_EQ(cache.GetCharacterWidth(roman, 1, false, false), 0);
    EXPECT_EQ(cache.GetCharacterWidth(roman, 1, false, false), 0);
    EXPECT_EQ(cache.GetCharacterWidth(roman, 2, true, false), -1);
    EXPECT_EQ(cache.GetCharacterWidth(roman, 2, true, false), -2);
    // A disk font is single-byte: code 0x141 must not reach the font's tables.
    EXPECT_EQ(cache.GetCharacterWidth(roman, 0x141, true, false), -1);
    EXPECT_EQ(cache.GetCharacterWidth(roman, 'A', true, true), -1)
        << "alternate widths come only from a job";
}

TEST_F(FontCachingDiskFontTest, OutlinesAreMadeOnceAndKept) {
    VelDB::Object* a = cache.OutlineGetAfterGeneration(roman, 'A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(VelDB::isContainer(a));
    EXPECT_EQ(cache.OutlineGetAfterGeneration(roman, 'A', false), a);
    EXPECT_TRUE(cache.fontHasOutlineForCharacter(roman, 'A'));
    // 'A' spans about 0.67 em below the baseline's negation: points are (-y, -x) at 10000 to the
    // em.
    const auto box = a->getBoundingBox();
    EXPECT_LT(box.lowX, -6000);
    EXPECT_GE(box.highX, -20);

    VelDB::Object* space = cache.OutlineGetAfterGeneration(roman, ' ', false);
    ASSERT_NE(space, nullptr) << "the space is cached even without contours";
    EXPECT_FALSE(space->hasPoints());
    EXPECT_EQ(cache.OutlineGetAfterGeneration(roman, 1, false), nullptr) << "a missing glyph";
    EXPECT_FALSE(cache.fontHasOutlineForCharacter(roman, 1));
}

TEST_F(FontCachingDiskFontTest, TransformedOutlinesAreKeptPerMatrix) {
    const QuillonCore::ATMFixedMatrix m1{-10000, 0, 0, -10000}, m2{-20000, 0, 0, -20000};
    VelDB::Object* first = cache.TransformedOutlineGet(roman, 'H', m1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.TransformedOutlineGet(roman, 'H', m1, 0), first);
    // -m / 10000 = 1: the cached outline shifted to the centre of the coordinate space.
    const auto cached = cache.OutlineGetAfterGeneration(roman, 'H', false)->getBoundingBox();
    const auto moved = first->getBoundingBox();
    EXPECT_EQ(moved.lowX, cached.lowX + 5000000);
    EXPECT_EQ(moved.highY, cached.highY + 5000000);
    VelDB::Object* doubled = cache.TransformedOutlineGet(roman, 'H', m2, 0);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->getBoundingBox().lowX, 2 * cached.lowX + 5000000);
    EXPECT_NE(cache.TransformedOutlineGet(roman, 'H', m2, 1), nullptr)
        << "another extra value makes it again";
}

TEST_F(FontCachingDiskFontTest, MetricsOfADiskFont) {
    EXPECT_FALSE(cache.fontCacheIncompleteFont(roman)) << "no cache yet";
    int ascent = 0, descent = 0;
    cache.fontCacheAscentDescentGet(roman, &ascent, &descent);
    EXPECT_FALSE(cache.fontCacheIncompleteFont(roman)) << "a positive glyph height";
    cache.fontCacheAscentDescentGet(roman, &ascent, &descent);
    EXPECT_EQ(ascent, 0);
    EXPECT_LT(descent, 0);
    EXPECT_EQ(-descent, QuillonCore::gFontList.FindFont(roman)->height());
}

TEST_F(FontCachingDiskFontTest, UpdateOutlinesMakesTheOutlinesOfEveryTextCharacter) {
    VelDB::SpatialTree tree;
    VelDB::Object* layer = VelDB::seqnew();
    VelDB::objins(tree.root(), layer);
    VelDB::Text* text = VelDB::texnew();
    text->getTextStream()->AddParameterValue(VelDB::textyp::kFontParameter, roman);
    const unsigned char word[] = {'Q', 'u', 'i', ' ', 'l'};
    text->getTextStream()->AddCharacters(word, sizeof word);
    VelDB::objins(layer, text);
    cache.UpdateOutlines(&tree);
    for (int code : {'Q', 'u', 'i', 'l'})
        EXPECT_TRUE(cache.fontHasOutlineForCharacter(roman, code)) << code;
    EXPECT_FALSE(cache.fontHasOutlineForCharacter(roman, ' ')) << "characters above 0x20 only";
    EXPECT_FALSE(cache.fontHasOutlineForCharacter(roman, 'x'));
}

}  // namespace
