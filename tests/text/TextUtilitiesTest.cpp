#include "text/TextUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/Sequence.h"
#include "platform/veldb/SpatialTree.h"
#include "platform/veldb/Text.h"
#include "text/TextParameters.h"

using namespace QuillonCore;

namespace {

// A stream spelled as a list of pieces: {k, value} codes and character
// strings; the end byte is added unless asked not to.
struct Piece {
    int k = -1;  // -1: characters
    int value = 0;
    std::string characters;
};
Piece Code(int k, int value) {
    return {k, value, ""};
}
Piece Chars(const std::string& characters) {
    return {-1, 0, characters};
}

void Fill(VelDB::textyp& stream, const std::vector<Piece>& pieces, bool end = true) {
    for (const Piece& p : pieces) {
        if (p.k >= 0)
            stream.AddParameterValue(p.k, p.value);
        else
            stream.AddCharacters(reinterpret_cast<const unsigned char*>(p.characters.data()),
                                 p.characters.size());
    }
    if (end) stream.AddCharacter(VelDB::textyp::kEndOfText);
}

VelDB::Text* MakeText(const std::vector<Piece>& pieces, bool end = true) {
    VelDB::Text* text = VelDB::texnew();
    Fill(*text->getTextStream(), pieces, end);
    return text;
}

std::array<int, kTextParameterCount> Defaults() {
    std::array<int, kTextParameterCount> values{};
    texparres(values.data());
    return values;
}

TEST(TextStreamQueries, LengthFirstFontAndFirstSize) {
    const VelDB::ObjectPtr<VelDB::Text> text(
        MakeText({Code(1, 1200), Chars("ab"), Code(3, 7), Chars(" c\x1e"), Code(3, 9)}));
    EXPECT_EQ(texlen(text->getTextStream()), 5);  // codes do not count; specials do
    EXPECT_EQ(texfon(text.get()), 7);
    EXPECT_EQ(GetTextSize(text.get()), 1200);

    const VelDB::ObjectPtr<VelDB::Text> plain(MakeText({Chars("xyz")}));
    EXPECT_EQ(texfon(plain.get()), -1);
    EXPECT_EQ(GetTextSize(plain.get()), -1);
    EXPECT_EQ(texlen(nullptr), 0);
    EXPECT_EQ(texfon(nullptr), -1);

    // A stream from a job file may end in the middle of a code: the text
    // ends there, and nothing past the buffer is read.
    VelDB::textyp cut;
    Fill(cut, {Chars("ab")}, false);
    cut.AddCharacters(reinterpret_cast<const unsigned char*>("\0\x01\x10"), 3);
    EXPECT_EQ(texlen(&cut), 2);
}

TEST(TextStreamQueries, TheFrameCopyHasTheFrameAndNoBytes) {
    VelDB::textyp stream;
    stream.originV = 10, stream.originH = 20, stream.boxHeight = 300, stream.boxWidth = 400;
    VelDB::matset(stream.matrix, 1, 0.5, 0, 2);
    Fill(stream, {Code(1, 100), Chars("text")});
    std::unique_ptr<VelDB::textyp> copy(texbufall(stream));
    EXPECT_EQ(copy->originV, 10);
    EXPECT_EQ(copy->originH, 20);
    EXPECT_EQ(copy->boxHeight, 300);
    EXPECT_EQ(copy->boxWidth, 400);
    EXPECT_EQ(copy->matrix, stream.matrix);
    EXPECT_TRUE(copy->bytes().empty());
}

TEST(TextStreamQueries, ScaleOfTheTextMatrix) {
    const VelDB::ObjectPtr<VelDB::Text> text(MakeText({Chars("a")}));
    double scale = -1, other = -1;
    VelDB::matset(text->getTextStream()->matrix, 2, 0, 0, 3);
    ASSERT_TRUE(getTextScale(text.get(), scale, other));
    EXPECT_DOUBLE_EQ(scale, 3);
    EXPECT_DOUBLE_EQ(other, 2);
    // A degenerate matrix has no scale: other is 0, not a division by zero.
    VelDB::matset(text->getTextStream()->matrix, 1, 0, 4, 0);
    ASSERT_TRUE(getTextScale(text.get(), scale, other));
    EXPECT_EQ(scale, 0);
    EXPECT_EQ(other, 0);
    const VelDB::ObjectPtr<VelDB::Text> empty(VelDB::texnew());
    EXPECT_FALSE(getTextScale(empty.get(), scale, other));
}

// Parameters over a selection.
TEST(SelectedTextParameters, SelectionsOverTheStream) {
    const int kMixed = kTextParameterMixed;
    const std::vector<Piece> stream = {
        Code(1, 1000), Code(3, 5 | 0x30000), Chars("ab"), Code(1, 2000),
        Chars("cd"),   Code(1, 3000),        Chars("ef"), Code(8, 2)};
    struct Case {
        const char* name;
        int from, to, atCaret;
        int size, font;
    } cases[] = {
        // Codes before the selection set the values; the page-font index goes.
        {"first two", 0, 1, 0, 1000, 5},
        // A selection over two sizes.
        {"b to c", 1, 3, 0, kMixed, 5},
        // The code after the selection is not read.
        {"c and d", 2, 3, 0, 2000, 5},
        {"whole text", -1, 0, 0, kMixed, 5},
        // A caret after "c" takes the size in effect there.
        {"caret at c", 3, -1, 1, 2000, 5},
        {"caret before c", 3, -1, 0, 2000, 5},
    };
    const VelDB::ObjectPtr<VelDB::Text> text(MakeText(stream));
    for (const Case& c : cases) {
        std::array<int, kTextParameterCount> values{};
        EXPECT_FALSE(GetSelectedTextParameters(text->getTextStream(), c.from, c.to, c.atCaret,
                                               values.data()))
            << c.name;
        EXPECT_EQ(values[kParSize], c.size) << c.name;
        EXPECT_EQ(values[kParFont], c.font) << c.name;
        // Automatic leading is on by default: the leading is reported mixed.
        EXPECT_EQ(values[kParLeading], kMixed) << c.name;
        // The vertical alignment code after the first character is ignored.
        EXPECT_EQ(values[kParVerticalAlignment], 0) << c.name;
    }
}

TEST(SelectedTextParameters, AnEmptyTextGivesTheDefaults) {
    const VelDB::ObjectPtr<VelDB::Text> text(MakeText({}));
    std::array<int, kTextParameterCount> values{};
    EXPECT_TRUE(GetSelectedTextParameters(text->getTextStream(), -1, 0, 0, values.data()));
    std::array<int, kTextParameterCount> expected = Defaults();
    expected[kParLeading] = kTextParameterMixed;
    EXPECT_EQ(values, expected);

    // With automatic leading off, the leading comes back as it is.
    const VelDB::ObjectPtr<VelDB::Text> fixed(
        MakeText({Code(kParAutoLeading, 0), Code(kParLeading, 1400), Chars("a")}));
    EXPECT_FALSE(GetSelectedTextParameters(fixed->getTextStream(), -1, 0, 0, values.data()));
    EXPECT_EQ(values[kParLeading], 1400);
}

// Streams from job files: indexes up to 255 and codes cut short.
TEST(SelectedTextParameters, UntrustedStreamsStayInsideTheirBounds) {
    // Room behind the 50 values shows any write past them.
    std::array<int, 256> values;
    values.fill(0x5A5A5A5A);
    const VelDB::ObjectPtr<VelDB::Text> text(
        MakeText({Code(200, 7), Code(49, 3), Code(50, 9), Code(255, 1), Chars("a")}));
    GetSelectedTextParameters(text->getTextStream(), -1, 0, 0, values.data());
    EXPECT_EQ(values[49], 3);
    for (std::size_t k = kTextParameterCount; k < values.size(); ++k)
        ASSERT_EQ(values[k], 0x5A5A5A5A) << "written past the parameters at " << k;

    // A size code cut short by the buffer's end is not applied.
    const VelDB::ObjectPtr<VelDB::Text> cut(MakeText({Chars("a")}, false));
    cut->getTextStream()->AddCharacters(reinterpret_cast<const unsigned char*>("\0\x01\x10\x10"),
                                        4);
    GetSelectedTextParameters(cut->getTextStream(), -1, 0, 0, values.data());
    EXPECT_EQ(values[kParSize], Defaults()[kParSize]);
}

TEST(TextParameterInsertion, AppendsACodeForEveryDifferenceAndTheScriptBeforeTheFont) {
    std::array<int, kTextParameterCount> current = Defaults(), wanted = Defaults();
    wanted[kParSize] = 1200;
    wanted[kParFont] = 12;
    wanted[kParScript] = 4;
    wanted[kParLeftIndent] = 50;
    VelDB::textyp stream;
    texparinsert(&stream, current.data(), wanted.data(), true);
    VelDB::textyp expected;
    Fill(expected,
         {Code(kParSize, 1200), Code(kParScript, 4), Code(kParFont, 12), Code(kParLeftIndent, 50)},
         false);
    EXPECT_EQ(stream.bytes(), expected.bytes());
    EXPECT_EQ(current, wanted);
    // Nothing differs any more: nothing is appended.
    texparinsert(&stream, current.data(), wanted.data(), false);
    EXPECT_EQ(stream.bytes(), expected.bytes());
}

TEST(TextPaint, RewritesEveryPaintCodeAndPaintsTheOutlineVector) {
    const VelDB::ObjectPtr<VelDB::Text> text(
        MakeText({Code(kParPaint, 1), Chars("ab"), Code(kParSize, 1), Code(kParPaint, 2)}));
    VelDB::Sequence* vector = VelDB::comnew();
    vector->append(VelDB::patbeg());
    vector->append(VelDB::patbeg());
    text->setOutlineVector(vector);
    textSetPaint(text.get(), 9);
    const VelDB::ObjectPtr<VelDB::Text> expected(
        MakeText({Code(kParPaint, 9), Chars("ab"), Code(kParSize, 1), Code(kParPaint, 9)}));
    EXPECT_EQ(text->getTextStream()->bytes(), expected->getTextStream()->bytes());
    for (const VelDB::Object* member : vector->members()) EXPECT_EQ(member->getPaint(), 9);
}

// Characters a font draws, over a job's layer tree.
class FontCharacters : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFontList();
        LoadAllFonts(0);
        AddFont(kFontA, "FontA", "FontA", "", 0);
        AddFont(kFontB, "FontB", "FontB", "", 0);
        VelDB::Sequence* layer = VelDB::seqnew();
        VelDB::Sequence* group = VelDB::seqnew();
        group->append(MakeText({Code(kParFont, kFontA), Chars("ab\x13"), Code(kParFont, kFontB),
                                Chars("xy"), Code(kParFont, kFontA), Chars("c\x11")}));
        layer->append(group);
        layer->append(MakeText({Code(kParFont, kFontB), Chars("zz")}));
        tree.root()->append(layer);
    }
    void TearDown() override {
        ResetFontList();
        LoadAllFonts(0);
    }
    static std::string Marked(const bool used[256]) {
        std::string out;
        for (int c = 0; c < 256; ++c)
            if (used[c]) out += static_cast<char>(c);
        return out;
    }

    static constexpr int kFontA = 101;
    static constexpr int kFontB = 102;
    VelDB::SpatialTree tree;
    FontCaching cache;
};

TEST_F(FontCharacters, MarksWhatTheFontDrawsWithHyphenAndLeaderAsTheirCharacters) {
    bool used[256];
    std::fill(used, used + 256, true);
    GetFontCharacters(&tree, kFontA, used, false, cache, true);
    EXPECT_EQ(Marked(used), "-.abc");
    GetFontCharacters(&tree, kFontB, used, false, cache, true);
    EXPECT_EQ(Marked(used), "xyz");
}

TEST_F(FontCharacters, CheckingOutlinesKeepsOnlyDrawableOrIncomingCodes) {
    // These fonts have no outlines at all: what the text draws is unmarked,
    // what the caller marked before stays.
    bool used[256] = {};
    used['b'] = true;
    GetFontCharacters(&tree, kFontA, used, true, cache, false);
    EXPECT_EQ(Marked(used), "b");
    // A font the tree does not use leaves the marks alone.
    used['q'] = true;
    GetFontCharacters(&tree, 999, used, true, cache, false);
    EXPECT_EQ(Marked(used), "bq");
}

}  // namespace
