// The document model's text calls beyond the scanner's items: paint codes
// rewritten in place, characters per font, the font test, layers walked by a
// spatial query and by the visitor, and the point-in-path test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/veldb/Layer.h"
#include "platform/veldb/ObjectVisitor.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/SpatialTree.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/queryspa.h"
#include "platform/veldb/texsca.h"
#include "platform/velgen/insidePath.h"

using namespace VelDB;

namespace {

// Appends the string's bytes as characters; the length comes from strlen, so the terminating zero
// is left out.
void addText(textyp& stream, const char* text) {
    stream.AddCharacters(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// Reads the 32-bit value stored two bytes after a code's start. The offsets 0, 8 and 14 below
// imply six bytes per code: two before the value and four for it.
std::int32_t valueAt(const textyp& stream, std::ptrdiff_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, stream.GetBufferStart() + offset + 2, sizeof value);
    return value;
}

// The scanner reports the two kind-0 codes but not the kind-1 code. Each code takes six bytes, so
// the stream is a code at 0, "ab" at 6 and 7, the kind-1 code at 8 and the second kind-0 code at
// 14, which is why only 0 and 14 come back.
TEST(TextModel, PaintCodesAreFoundAndRewrittenInPlace) {
    textyp stream;
    stream.AddParameterValue(0, 5);
    addText(stream, "ab");
    stream.AddParameterValue(1, 1200);
    stream.AddParameterValue(0, 6);
    stream.AddCharacter(textyp::kEndOfText);
    texsca scanner(stream);
    std::vector<std::ptrdiff_t> offsets;
    // getNextPaintCode gives a negative offset once no paint code is left, which ends the loop.
    for (auto at = scanner.getNextPaintCode(); at >= 0; at = scanner.getNextPaintCode())
        offsets.push_back(at);
    ASSERT_EQ(offsets, (std::vector<std::ptrdiff_t>{0, 14}));
    // SetParameterValue takes the offset at which a code starts and overwrites only that code's
    // value. The offsets -1, 6 (the 'a'), 17 (inside the code at 14) and 1000 (past the end) start
    // no code.
    for (auto at : offsets) EXPECT_TRUE(stream.SetParameterValue(at, 9));
    EXPECT_EQ(valueAt(stream, 0), 9);
    EXPECT_EQ(valueAt(stream, 14), 9);
    EXPECT_EQ(valueAt(stream, 8), 1200) << "other codes keep their values";
    // Offsets that do not start a whole code are refused.
    for (std::ptrdiff_t bad : {-1, 6, 17, 1000}) EXPECT_FALSE(stream.SetParameterValue(bad, 1));
}

// The string after a font-7 code runs on over a second font-7 code and stops at the font-8 code.
// The 5 marked characters are a, b, 19 and c after the first code, plus d after the last; x, y and
// z follow font 8 and stay unmarked.
TEST(TextModel, CharacterStringsStopAtAnotherFont) {
    textyp stream;
    stream.AddParameterValue(3, 7);
    addText(stream, "ab\x13");
    stream.AddParameterValue(3, 7);  // the same font again goes on
    addText(stream, "c");
    stream.AddParameterValue(3, 8);
    addText(stream, "xyz");
    stream.AddParameterValue(3, 7);
    addText(stream, "d");
    stream.AddCharacter(textyp::kEndOfText);

    // Holds one flag per byte value, indexed by character code; getNextCharString sets these
    // flags.
    bool used[256] = {};
    texsca scanner(stream);
    int marked = 0;
    // getnexcod returns each code's kind until kEnd, and value() gives the parameter of the code
    // just read.
    for (int kind = scanner.getnexcod(); kind != texsca::kEnd; kind = scanner.getnexcod())
        if (kind == texsca::kFont && scanner.value() == 7)
            marked += scanner.getNextCharString(7, used);
    EXPECT_EQ(marked, 5);
    for (int c : {int('a'), int('b'), 19, int('c'), int('d')}) EXPECT_TRUE(used[c]) << c;
    for (int c : {int('x'), int('y'), int('z'), 3, 0}) EXPECT_FALSE(used[c]) << c;
}

// texrea gives the text's stream only once something was added to it, and null for a null text.
// getTextFont looks for a font code with the given value.
TEST(TextModel, FontTestStreamAndPathAccessors) {
    Text text;
    EXPECT_EQ(texrea(&text), nullptr) << "a stream never filled";
    EXPECT_EQ(texrea(nullptr), nullptr);
    text.getTextStream()->AddParameterValue(3, 42);
    addText(*text.getTextStream(), "A");
    EXPECT_EQ(texrea(&text), text.getTextStream());
    EXPECT_TRUE(getTextFont(42, &text));
    EXPECT_FALSE(getTextFont(43, &text));
    EXPECT_FALSE(getTextFont(42, nullptr));
    // A font code cut short by the buffer's end is no font code.
    Text cut;
    const unsigned char bytes[] = {0, 3, 42, 0};
    cut.getTextStream()->AddCharacters(bytes, sizeof bytes);
    EXPECT_FALSE(getTextFont(42, &cut));

    // A layout path stays null until set; patbeg to patend then builds an open path from (0,0) to
    // (0,100).
    EXPECT_EQ(texgetpat(&text), nullptr);
    Path* path = patbeg();
    patlin(path, 0, 0);
    patlin(path, 0, 100);
    patend(path);
    text.setLayoutPath(path);
    EXPECT_EQ(texgetpat(&text), path);
    Sequence* vector = comnew();
    text.setOutlineVector(vector);
    EXPECT_EQ(texvecget(&text), vector);
    // clone returns a new Object owned by the unique_ptr; the static_cast relies on a clone of a
    // Text being a Text.
    std::unique_ptr<Object> copy(text.clone());
    auto* copied = static_cast<Text*>(copy.get());
    ASSERT_NE(texvecget(copied), nullptr);
    EXPECT_NE(texvecget(copied), vector) << "a copy owns its own outline vector";
}

// Puts one layer under the tree's root holding, in order, a text, a group with a second text that
// has an outline vector, and a path. Only the two texts are kept as pointers.
class TextTree : public ::testing::Test {
  protected:
    void SetUp() override {
        Layer* layer = laynew("one");
        objins(tree.root(), layer);
        top = texnew();
        objins(layer, top);
        Sequence* group = seqnew();
        objins(layer, group);
        inner = texnew();
        objins(group, inner);
        // Only inner has an outline vector, so entering outlines adds exactly one object in the
        // visitor test.
        inner->setOutlineVector(comnew());
        Path* path = patbeg();
        patlin(path, 0, 0);
        patend(path);
        // Adds a non-text object, which a query for texts must pass over.
        objins(layer, path);
    }
    SpatialTree tree;
    Text* top = nullptr;
    Text* inner = nullptr;
};

TEST_F(TextTree, SpatialQueryFindsTextsOnLayersAndInGroupsWhenAsked) {
    // Collects every object the query returns until quenex yields null, then ends the query; enter
    // holds the group-entering flags.
    auto found = [&](unsigned enter) {
        std::vector<Object*> out;
        queryspa query(&tree, kKindText, enter, 0);
        while (Object* o = query.quenex()) out.push_back(o);
        query.queend();
        return out;
    };
    // With kQueryEnterGroups the text inside the group follows the top-level one; without it only
    // the top-level text is found.
    EXPECT_EQ(found(kQueryEnterGroups), (std::vector<Object*>{top, inner}));
    EXPECT_EQ(found(0), (std::vector<Object*>{top}));
}

// Records every object the walk offers and, separately, every text. In the test below, VisitText's
// return value decides whether the text's outline vector is walked.
class TextVisitor : public ObjectVisitor {
  public:
    explicit TextVisitor(bool enter) : ObjectVisitor(0, 0, 0, 0), mEnter(enter) {}
    bool VisitObject(Object* o) override {
        objects.push_back(o);
        return true;
    }
    bool VisitText(Object* o) override {
        texts.push_back(o);
        return mEnter;
    }
    std::vector<Object*> objects, texts;
    bool mEnter;
};

TEST_F(TextTree, TheVisitorOffersTextsAndEntersTheirOutlinesOnlyWhenAsked) {
    TextVisitor stop(false), enter(true);
    AcceptVisitor(stop, &tree);
    AcceptVisitor(enter, &tree);
    EXPECT_EQ(stop.texts, (std::vector<Object*>{top, inner}));
    EXPECT_EQ(enter.texts, stop.texts);
    // top has no outline, so entering adds just inner's outline vector to the objects seen.
    EXPECT_EQ(enter.objects.size(), stop.objects.size() + 1);
    EXPECT_NE(std::find(enter.objects.begin(), enter.objects.end(), texvecget(inner)),
              enter.objects.end());
    // A list is walked from its members.
    TextVisitor list(false);
    // parent() of inner is the group; walking it offers only its member inner, not the group
    // itself.
    AcceptVisitor(list, static_cast<Object*>(inner->parent()));
    EXPECT_EQ(list.objects, (std::vector<Object*>{inner}));
}

// Applies the even-odd rule over both contours, with the first coordinate v and the second h. The
// bulge's cubic reaches v 50 at its midpoint, where h is (100 + 3·160 + 3·160 + 100) / 8 = 145, so
// (50,140) is inside and (50,155) outside. (50,50) lies in the hole, and at v 5 the curve is only
// near h 109, so (5,120) is outside.
TEST(InsidePath, EvenOddOverFlattenedContours) {
    // A ring: a 100-unit square with a 40-unit square hole, and a curved
    // bulge on the outer right side.
    Sequence* ring = comnew();
    Path* outer = patbeg();
    patlin(outer, 0, 0);
    patlin(outer, 0, 100);
    patbez(outer, 30, 160, 70, 160, 100, 100);
    patlin(outer, 100, 0);
    patendclo(outer);
    Path* hole = patbeg();
    patlin(hole, 30, 30);
    patlin(hole, 30, 70);
    patlin(hole, 70, 70);
    patlin(hole, 70, 30);
    patendclo(hole);
    objins(ring, outer);
    objins(ring, hole);
    struct Case {
        int v, h;
        bool inside;
    } cases[] = {{10, 10, true}, {50, 50, false}, {50, 140, true}, {50, 155, false},
                 {0, 50, true},  {-1, 50, false}, {50, -5, false}, {5, 120, false}};
    for (const Case& c : cases)
        EXPECT_EQ(VelGen::insidePath(ring, c.v, c.h), c.inside) << c.v << "," << c.h;
    // A null sequence contains no point.
    EXPECT_FALSE(VelGen::insidePath(nullptr, 0, 0));
    objrem(ring);
}

}  // namespace
