// Greeking over the real standard fonts (fonts-urw-base35): at size 1000 a
// cell is as wide as the character's AFM width.

#include <gtest/gtest.h>

#include <vector>

#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/Sequence.h"
#include "platform/veldb/Text.h"
#include "support/StandardDiskFonts.h"
#include "text/TextEngine.h"
#include "text/TextUtilities.h"

using namespace QuillonCore;

namespace {

// Equality compares all three fields, so whole item sequences compare at once.
struct Item {
    int kind, v, h;
    bool operator==(const Item&) const = default;
};

class Greeking : public ::testing::Test {
  protected:
    void SetUp() override {
        QuillonTest::useStandardDiskFonts();
        ResetWidthCache();
        roman = FontNameToNumber("NimbusRoman-Regular", false, nullptr);
        ASSERT_NE(roman, -1) << "fonts-urw-base35 is needed";
    }
    void TearDown() override {
        texcalexi();
        QuillonTest::forgetDiskFonts();
    }
    // The wide box keeps short strings on one line, and characters go in as raw bytes without
    // translation.
    VelDB::Text* MakeText(const char* characters, int paint) {
        VelDB::Text* text = VelDB::texnew();
        VelDB::textyp& stream = *text->getTextStream();
        stream.boxWidth = 100000;
        stream.AddParameterValue(kParFont, roman);
        stream.AddParameterValue(kParSize, 1000);
        stream.AddParameterValue(kParPaint, paint);
        for (const char* c = characters; *c; ++c)
            stream.AddCharacter(static_cast<unsigned char>(*c));
        stream.AddCharacter(kTextEnd);
        return text;
    }
    // The items of a calculation from its current state to the end.
    std::vector<Item> Rest() {
        std::vector<Item> items;
        for (int kind = 0; kind != kTextEnd;) {
            kind = texcalnex(cache);
            Item item{kind, 0, 0};
            texcalvh(&item.v, &item.h);
            items.push_back(item);
        }
        return items;
    }

    int roman = -1;
    FontCaching cache;
};

TEST_F(Greeking, OneCellPerCharacterAsWideAsItsAdvanceInTheCharactersPaint) {
    const VelDB::ObjectPtr<VelDB::Text> text(MakeText("Ab c", 7));
    int height = -1;
    const VelDB::ObjectPtr<VelDB::Sequence> cells(
        GetTextGreekingObjects(cache, text.get(), height));
    ASSERT_EQ(cells->members().size(), 3u);  // the space has no cell
    const int widths[] = {722, 500, 444};    // A, b, c in NimbusRoman-Regular.afm
    for (std::size_t i = 0; i < 3; ++i) {
        const VelDB::Object* cell = cells->members()[i];
        EXPECT_EQ(cell->getPaint(), 7);
        const auto box = cell->getBoundingBox();
        // A cell's Y extent is the character's advance, within 1 unit of rounding.
        EXPECT_NEAR(box.highY - box.lowY, widths[i], 1) << i;
        EXPECT_GT(box.highX - box.lowX, 0) << i;
    }
    EXPECT_GT(height, 0);
}

TEST_F(Greeking, ACalculationTheHostHasOpenGoesOnUntouched) {
    const VelDB::ObjectPtr<VelDB::Text> host(MakeText("Host text\x1ewith two lines", 1));
    texcalini(cache, host->getTextStream(), nullptr);
    // The host text's full item sequence, kept as reference.
    const std::vector<Item> expected = Rest();
    texcalexi();

    texcalini(cache, host->getTextStream(), nullptr);
    constexpr std::size_t kTaken = 7;
    // Seven items are taken before another text is greeked on the same cache.
    for (std::size_t i = 0; i < kTaken; ++i) texcalnex(cache);
    const VelDB::ObjectPtr<VelDB::Text> other(MakeText("Other words", 2));
    int height = 0;
    // The returned sequence is released at once; only its effect on the open calculation matters.
    VelDB::ObjectPtr<VelDB::Sequence>(GetTextGreekingObjects(cache, other.get(), height));
    const std::vector<Item> rest = Rest();
    texcalexi();
    ASSERT_GT(expected.size(), kTaken);
    // The host's remaining items must match the reference from its eighth item on.
    EXPECT_EQ(rest, std::vector<Item>(expected.begin() + kTaken, expected.end()));
}

}  // namespace
