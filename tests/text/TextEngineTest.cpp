// The text engine over the real standard fonts (fonts-urw-base35): at size
// 1000 an advance is the font's AFM width, so every expected position below
// is a sum of widths read from NimbusRoman-Regular.afm.

#include "text/TextEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/textyp.h"
#include "platform/velgen/insidePath.h"
#include "services/CallBackManager.h"
#include "support/StandardDiskFonts.h"

using namespace QuillonCore;

namespace {

// Size of every stream restart() builds; it is also the em space's width and, divided by nine, the
// thin space's (1000 / 9 = 111 in integer arithmetic).
constexpr int kSize = 1000;

// Reads each "C code ; WX width" line of the AFM into a code-to-width map; a file that cannot be
// opened gives an empty map, which SetUp's check that 'A' is 722 then fails.
std::map<int, int> afmWidths() {
    std::map<int, int> widths;
    std::ifstream in("/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.afm");
    std::string line;
    while (std::getline(in, line)) {
        int code = -1, wx = 0;
        // Both fields must parse, and code -1, which AFM gives unencoded glyphs, is skipped so
        // only byte-addressed characters enter the map.
        if (std::sscanf(line.c_str(), "C %d ; WX %d", &code, &wx) == 2 && code >= 0)
            widths[code] = wx;
    }
    return widths;
}

// One item of a calculation: kind is texcalnex's result (a character code or a kText value), v and
// h come from texcalrelvh, advance from TextGetTransformation's third output.
struct Item {
    int kind;
    int v, h, advance;
};

class TextEngineTest : public ::testing::Test {
  protected:
    // Disk fonts are installed before the font lookup needs them, and the check on 'A' stops the
    // test before any expectation is built from a missing AFM; restart() needs roman set.
    void SetUp() override {
        QuillonTest::useStandardDiskFonts();
        ResetWidthCache();
        roman = FontNameToNumber("NimbusRoman-Regular", false, nullptr);
        ASSERT_NE(roman, -1) << "fonts-urw-base35 is needed";
        afm = afmWidths();
        ASSERT_EQ(afm['A'], 722);
        restart();
    }
    void TearDown() override {
        // Ends whatever calculation the test left open before its fonts are removed.
        texcalexi();
        QuillonTest::forgetDiskFonts();
    }

    // An empty stream in the test font at the test size.
    void restart() {
        // Assigning an empty stream also clears boxWidth, boxHeight and earlier parameters, so
        // each case builds only on font and size.
        text = {};
        text.AddParameterValue(kParFont, roman);
        text.AddParameterValue(kParSize, kSize);
    }
    // Plain text with \t and \r in the stream's form.
    void add(const char* s) {
        // The copy keeps the terminating NUL for TextTranslate, which rewrites the bytes in place;
        // the count passed to both calls leaves the NUL out.
        std::vector<unsigned char> bytes(s, s + std::strlen(s) + 1);
        TextTranslate(bytes.data(), static_cast<int>(bytes.size()) - 1);
        text.AddCharacters(bytes.data(), bytes.size() - 1);
    }
    void end() { text.AddCharacter(kTextEnd); }
    // Sum of AFM widths of a plain string, e.g. w("Ab") = 722 + 500 = 1222; a character missing
    // from the AFM adds 0 and is inserted into afm by operator[].
    int w(const char* s) {
        int sum = 0;
        for (; *s; ++s) sum += afm[static_cast<unsigned char>(*s)];
        return sum;
    }

    // Every item up to the end, positions untransformed.
    std::vector<Item> run(VelDB::Path* path = nullptr) {
        std::vector<Item> items;
        // Starts a calculation on the fixture's cache that the caller must close with texcalexi,
        // or TearDown does for the last one; the 100000 cap ends the loop if kTextEnd never comes.
        texcalini(cache, &text, path);
        for (int kind = texcalnex(cache), n = 0; kind != kTextEnd && n < 100000;
             kind = texcalnex(cache), ++n) {
            Item item{kind, 0, 0, 0};
            texcalrelvh(&item.v, &item.h);
            int a, d;
            // Only the advance of the current item is kept; the other two outputs are discarded.
            TextGetTransformation(a, d, item.advance);
            items.push_back(item);
        }
        return items;
    }
    // Everything that takes room on the line.
    static std::vector<Item> characters(const std::vector<Item>& items) {
        std::vector<Item> out;
        for (const Item& i : items)
            if (i.kind >= kTextNonBreakingSpace && i.kind != kTextParagraphEnd &&
                i.kind != kTextEnd)
                out.push_back(i);
        return out;
    }
    static int count(const std::vector<Item>& items, int kind) {
        int n = 0;
        for (const Item& i : items) n += i.kind == kind;
        return n;
    }

    FontCaching cache;
    VelDB::textyp text;
    std::map<int, int> afm;
    // -1 until SetUp looks up the font; the ASSERT there stops the test if the lookup fails.
    int roman = -1;
};

// Each case starts a fresh stream, sets one parameter and reads where 'B' lands after "A": half of
// 722 is 361, tracking 10 % of size 1000 adds 100, and a size override of 2000 doubles 722 to
// 1444.
TEST_F(TextEngineTest, AdvancesFollowWidthsScaleTrackingAndLetterTable) {
    struct Case {
        const char* name;
        int parameter, value;
        int expectedSecondH;  // h of 'B' after "A"
    } cases[] = {
        {"plain", kParAlignment, 0, 722},
        {"horizontal scale 50 %", kParHorizontalScale, 0x320000, 361},
        {"tracking 10 %", kParTracking, 0xA0000, 722 + 100},
        {"letter row 1 (77 %)", kParLetterPosition, 1, 556},  // 722 * 0.77 = 555.9
        {"size override 2000", kParSizeOverride, 2000, 1444},
    };
    // The plain case sets alignment 0 and leaves the rest at their defaults; the fixed-point
    // values are the percentage shifted left by 16 (0x32 = 50, 0xA = 10).
    for (const Case& c : cases) {
        restart();
        text.AddParameterValue(c.parameter, c.value);
        add("AB");
        end();
        const auto chars = characters(run());
        ASSERT_EQ(chars.size(), 2u) << c.name;
        EXPECT_EQ(chars[0].h, 0) << c.name;
        EXPECT_EQ(chars[1].h, c.expectedSecondH) << c.name;
        // Closes each case's calculation before restart() builds the next stream.
        texcalexi();
    }
}

TEST_F(TextEngineTest, SpacesTakeWordSpacingAndSpecialSpacesTheirWidths) {
    // 0xC80000 is 200 shifted left by 16; at 200 % a space advances twice its AFM width.
    text.AddParameterValue(kParWordSpacing, 0xC80000);  // 200 %
    add("a b\x19"
        "c\x1A"
        "d\x1C"
        "e");
    end();
    const auto chars = characters(run());
    // Nine items: five letters, one plain space and three special spaces.
    ASSERT_EQ(chars.size(), 9u);
    // 'b' is the third item, after 'a' and one space at double width.
    EXPECT_EQ(chars[2].h, w("a") + 2 * w(" "));
    EXPECT_EQ(chars[4].h, chars[3].h + kSize) << "an em space is the size";
    EXPECT_EQ(chars[6].h, chars[5].h + w("0")) << "a figure space is a zero";
    EXPECT_EQ(chars[8].kind, 'e');
    EXPECT_EQ(chars[8].h, chars[7].h + kSize / 9) << "a thin space is a ninth";
}

TEST_F(TextEngineTest, LinesBreakAtWordsHyphensAndInsideOverlongWords) {
    // The box is narrower than "abc ddd", so the first break falls after "abc".
    text.boxWidth = w("abc dd") + 10;  // "abc dd" fits, "abc ddd" does not
    add("abc ddd e\x13"
        "fgh ");
    add("aaaaaaaaaaaaaaaaaaaa");
    end();
    const auto items = run();
    std::vector<int> lineStarts;  // h of the first character of each line
    std::vector<int> kinds;
    bool lineStart = true;
    for (const Item& i : items) {
        kinds.push_back(i.kind);
        if (i.kind == kTextLineEnd)
            lineStart = true;
        else if (i.kind >= 32 && lineStart) {
            lineStarts.push_back(i.h);
            lineStart = false;
        }
    }
    // abc / ddd e- / fgh / aaaaaaaa...
    EXPECT_GE(count(items, kTextLineEnd), 3);
    EXPECT_EQ(count(items, '-'), 1) << "the hyphen shows at its break";
    EXPECT_EQ(count(items, kTextHiddenHyphen), 0);
    // With no alignment set, every line starts at h 0.
    for (int h : lineStarts) EXPECT_EQ(h, 0);
    // The overlong word breaks where it passes the line: each of its lines
    // holds as many a's as fit, at least one.
    int perLine = 0, most = 0;
    for (const Item& i : items) {
        if (i.kind == 'a') most = std::max(most, ++perLine);
        if (i.kind == kTextLineEnd) perLine = 0;
    }
    // Worked: the fullest line holds boxWidth / w("a") a's, rounded down, which is as many as fit.
    EXPECT_EQ(most, text.boxWidth / w("a"));

    // Without a break there the hyphen is hidden and takes no room.
    restart();
    add("ab\x13"
        "cd");
    end();
    const auto plain = run();
    EXPECT_EQ(count(plain, kTextHiddenHyphen), 1);
    // The third character item sits right after "ab", so the hidden hyphen adds no width.
    EXPECT_EQ(characters(plain)[2].h, w("ab"));
}

TEST_F(TextEngineTest, AlignmentPlacesTheLineAndJustificationFillsItExactly) {
    const int width = 10000;
    struct Case {
        int alignment, direction, firstH;
    } cases[] = {
        {0, 0, 0},          {1, 0, (width - w("Hello")) / 2}, {2, 0, width - w("Hello")},
        {2, 1, width},       // right to left: right alignment starts at the right
        {0, 1, w("Hello")},  // and left alignment ends at the left
    };
    // Centering puts the leftover (width − w("Hello")) / 2, rounded down, before the line; right
    // alignment puts all of it there.
    for (const Case& c : cases) {
        restart();
        text.boxWidth = width;
        text.AddParameterValue(kParAlignment, c.alignment);
        text.AddParameterValue(kParDirection, c.direction);
        add("Hello");
        end();
        const auto chars = characters(run());
        ASSERT_EQ(chars.size(), 5u);
        EXPECT_EQ(chars[0].h, c.firstH) << c.alignment << "/" << c.direction;
        texcalexi();
    }

    // Justified: every line but the paragraph's last ends exactly at the box.
    restart();
    text.boxWidth = 6000;
    text.AddParameterValue(kParAlignment, 3);
    add("the quick brown fox jumps over the lazy dog and runs on");
    end();
    const auto items = run();
    int lines = 0;
    Item last{};
    // last keeps the latest character above a space, so trailing spaces do not count; after the
    // loop it holds the final line's last character.
    for (const Item& i : items) {
        if (i.kind == kTextLineEnd) {
            ++lines;
            // h + advance is the right edge of that character, which justification must bring to
            // exactly 6000.
            EXPECT_EQ(last.h + last.advance, 6000) << "line " << lines;
        } else if (i.kind > 32) {
            last = i;
        }
    }
    EXPECT_GE(lines, 2);
    EXPECT_LT(last.h + last.advance, 6000) << "the last line stays left";
}

TEST_F(TextEngineTest, JustifiedLinesShrinkTheirSpacesOrSpaceTheirLetters) {
    struct Case {
        const char* name;
        const char* body;
        int boxWidth;
        const char* firstLine;  // the characters of the first line
        int spaceAdvance;       // of the first line's first space
    } cases[] = {
        // "cc" passes the box by 20: 10 per space is less than a third of a
        // space (parameter 41 = 66 %), so the word stays and the spaces shrink.
        {"compressed", "aa bb cc dd", w("aa bb cc") - 20, "aabbcc", w(" ") - 10},
        // One space may grow by a space's width at most (parameter 42 = 200 %);
        // the rest goes between the letters.
        {"letter spaced", "ab cd efghijklmnopqrstuvwxyzefghijklmnop", 10000, "abcd", 2 * w(" ")},
    };
    // Each case justifies (alignment 3) one body and checks the first line's characters, that its
    // last character ends on the box edge, and the advance of its first space.
    for (const Case& c : cases) {
        restart();
        text.boxWidth = c.boxWidth;
        text.AddParameterValue(kParAlignment, 3);
        add(c.body);
        end();
        const auto items = run();
        std::string first;
        Item last{}, space{};
        for (const Item& i : items) {
            if (i.kind == kTextLineEnd) break;
            // space.kind == 0 means no space has been seen yet, so only the first space is kept.
            if (i.kind == ' ' && space.kind == 0) space = i;
            if (i.kind > ' ') {
                first += static_cast<char>(i.kind);
                last = i;
            }
        }
        EXPECT_EQ(first, c.firstLine) << c.name;
        EXPECT_EQ(last.h + last.advance, c.boxWidth) << c.name << ": the line is full";
        // Worked for the compressed case: two spaces give up 20 units, 10 each, so the first space
        // advances w(" ") − 10.
        EXPECT_EQ(space.advance, c.spaceAdvance) << c.name;
        texcalexi();
    }
}

// Ten spare units over three spaces: 10 / 3 gives 3 to each and the remainder 1 goes to the last,
// so the extra advances read 3, 3, 4.
TEST_F(TextEngineTest, ThreeSpacesShareTenUnitsAsThreeThreeAndFour) {
    text.boxWidth = w("a a a a") + 10;
    text.AddParameterValue(kParAlignment, 4);
    add("a a a a");
    end();
    const auto chars = characters(run());
    // Seven items: four a's and three spaces, the spaces at indexes 1, 3 and 5.
    ASSERT_EQ(chars.size(), 7u);
    EXPECT_EQ(chars[1].advance - w(" "), 3);
    EXPECT_EQ(chars[3].advance - w(" "), 3);
    EXPECT_EQ(chars[5].advance - w(" "), 4);
}

TEST_F(TextEngineTest, TabsMoveToTheNextStopOrStayWhereTheyStand) {
    // Only one stop is set, at 3000.
    text.AddParameterValue(kParFirstTabStop, 3000);
    add("a\tb\tc");
    end();
    const auto chars = characters(run());
    ASSERT_EQ(chars.size(), 3u);
    // 'a' ends before 3000, so the first tab takes 'b' to the stop.
    EXPECT_EQ(chars[1].h, 3000);
    EXPECT_EQ(chars[2].h, 3000 + w("b")) << "no stop beyond: the segment starts at the tab";
}

TEST_F(TextEngineTest, LeadingAndVerticalAlignmentPlaceTheBaselines) {
    text.boxWidth = 100000;
    text.boxHeight = 20000;
    // Automatic leading is off so the fixed leading of 1200 sets the line step.
    text.AddParameterValue(kParAutoLeading, 0);
    text.AddParameterValue(kParLeading, 1200);
    add("one\rtwo");
    end();
    auto chars = characters(run());
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[0].v, 900) << "three quarters of the leading";
    // The second baseline is one leading below the first: 900 + 1200 = 2100.
    EXPECT_EQ(chars[3].v, 2100);
    texcalexi();

    // Bottom alignment moves the text down by the free height.
    text.AddParameterValue(kParVerticalAlignment, 2);  // applies from the start? no: after the text
    // This stream is built field by field and its bytes go in without TextTranslate, so the body
    // is already in the stream's own form.
    VelDB::textyp bottom;
    bottom.boxWidth = 100000;
    bottom.boxHeight = 20000;
    bottom.AddParameterValue(kParFont, roman);
    bottom.AddParameterValue(kParSize, kSize);
    bottom.AddParameterValue(kParAutoLeading, 0);
    bottom.AddParameterValue(kParLeading, 1200);
    bottom.AddParameterValue(kParVerticalAlignment, 2);
    const char* body = "one\x1Etwo";
    bottom.AddCharacters(reinterpret_cast<const unsigned char*>(body), std::strlen(body));
    bottom.AddCharacter(kTextEnd);
    // Copied into text because run() always calculates the fixture's stream.
    text = bottom;
    chars = characters(run());
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[3].v, 20000) << "the last baseline sits on the box's bottom";
    // The first baseline sits one leading above the last: 20000 − 1200 = 18800.
    EXPECT_EQ(chars[0].v, 20000 - 1200);
}

TEST_F(TextEngineTest, RulesAndLeadersAreDrawnThroughTheCallbacks) {
    // The rule is switched on around "abc" only, and the leader around a horizontal move of 3000
    // only.
    text.AddParameterValue(kParRuleThickness, 50);
    text.AddParameterValue(kParRuleOffset, -100);
    text.AddParameterValue(kParRule, 1);
    add("abc");
    text.AddParameterValue(kParRule, 0);
    text.AddParameterValue(kParLeaderSpacing, 500);
    text.AddParameterValue(kParLeader, 1);
    text.AddParameterValue(kParHorizontalMove, 3000);
    text.AddParameterValue(kParLeader, 0);
    end();
    std::vector<std::vector<int>> polygons;
    std::vector<int> leaderH;
    texcalini(cache, &text, nullptr);
    // Rules and leaders are fetched at negative kinds and at line and paragraph ends; the first
    // callback gets n points as 2n ints, the second a leader character with its h.
    for (int kind = texcalnex(cache); kind != kTextEnd; kind = texcalnex(cache))
        if (kind < 0 || kind == kTextLineEnd || kind == kTextParagraphEnd)
            texcalrul(
                cache, kind, [&](int n, const int* p) { polygons.emplace_back(p, p + 2 * n); },
                [&](int, int h, int c) {
                    EXPECT_EQ(c, '.');
                    leaderH.push_back(h);
                });
    ASSERT_EQ(polygons.size(), 1u);
    const auto& band = polygons[0];
    // Points are (v, h) pairs: the band reaches from −offset − thickness = 50 to −offset = 100 in
    // v, and from 0 to w("abc") in h.
    EXPECT_EQ(band[0], 100 - 50);  // v - offset - thickness
    EXPECT_EQ(band[4], 100);
    EXPECT_EQ(band[1], 0);
    EXPECT_EQ(band[3], w("abc"));
    // Leader dots at multiples of 500 from the leader's start to its end.
    const int start = w("abc"), stop = start + 3000;
    std::vector<int> expected;
    // Worked: the first dot is the first multiple of 500 at or after the start (1300 would give
    // 1500), and dots go on while a dot's own width still ends at or before the stop.
    for (int h = (start + 499) / 500 * 500; h + w(".") <= stop; h += 500) expected.push_back(h);
    EXPECT_EQ(leaderH, expected);
}

TEST_F(TextEngineTest, DashesFromTheStreamNeedAPositiveDashAndGap) {
    // A gap of −300 or 0 leaves the rule solid, one polygon; a gap of 200 with a dash of 300
    // repeats every 500 units.
    for (int gap : {-300, 0, 200}) {
        restart();
        text.AddParameterValue(kParRuleThickness, 50);
        text.AddParameterValue(kParRuleDash, 300);
        text.AddParameterValue(kParRuleGap, gap);
        text.AddParameterValue(kParRule, 1);
        add("WWW");
        end();
        int polygons = 0;
        texcalini(cache, &text, nullptr);
        // The empty loop only runs the calculation to its end; texcalrul at kTextEnd then hands
        // out the whole rule, and no leader callback is passed since no leader is set.
        for (int kind = texcalnex(cache); kind != kTextEnd; kind = texcalnex(cache)) {
        }
        texcalrul(
            cache, kTextEnd, [&](int, const int*) { ++polygons; }, nullptr);
        // Worked: three W's are 3 · 944 = 2832 wide, and 2832 / 500 rounded up gives 6 dashes.
        EXPECT_EQ(polygons, gap > 0 ? (3 * 944 + 499) / 500 : 1) << gap;
        texcalexi();
    }
}

TEST_F(TextEngineTest, VerticalTextRunsInColumnsThatEndAtTheBoxHeight) {
    // Five A's in columns two A's tall fill columns of 2, 2 and 1, hence two column ends.
    for (int direction : {2, 3}) {
        restart();
        text.boxHeight = 2 * 722 + 10;  // two A's to a column
        text.boxWidth = 5000;           // right to left columns start a size in from the right
        text.AddParameterValue(kParDirection, direction);
        add("AAAAA");
        end();
        const auto items = run();
        std::vector<std::pair<int, int>> places;  // (column h, v) of each A
        for (const Item& i : items)
            if (i.kind == 'A') places.push_back({i.h, i.v});
        ASSERT_EQ(places.size(), 5u);
        EXPECT_EQ(count(items, kTextParagraphEnd), 2) << "a column end after each pair";
        // Direction 2 steps to larger h by the size from 0; direction 3 starts at 5000 − 1000 =
        // 4000 and steps back.
        const int step = direction == 2 ? kSize : -kSize;
        const int first = direction == 2 ? 0 : 5000 - kSize;
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(places[n].first, first + n / 2 * step) << direction << " " << n;
            // n / 2 is the column index; within a column the second A sits 722 below the first.
            EXPECT_EQ(places[n].second - places[n % 2 == 0 ? n : n - 1].second, n % 2 ? 722 : 0);
        }
        texcalexi();
    }
}

// Builds an open two-point path from (v0, h0) to (v1, h1) and sets the flag that chooses text on
// the path or in the shape.
VelDB::Path* line(int v0, int h0, int v1, int h1, unsigned flags) {
    VelDB::Path* path = VelDB::patbeg();
    VelDB::patlin(path, v0, h0);
    VelDB::patlin(path, v1, h1);
    VelDB::patend(path);
    VelDB::flaset(path, flags);
    return path;
}

TEST_F(TextEngineTest, TextOnAPathFollowsItInBothDirections) {
    // A vertical baseline going down from (1000, 500): the characters advance
    // in v and are turned by a quarter turn.
    VelDB::ObjectPtr<VelDB::Path> path(line(1000, 500, 11000, 500, VelDB::kFlagTextOnPath));
    add("AB");
    end();
    auto chars = characters(run(path.get()));
    ASSERT_EQ(chars.size(), 2u);
    // A starts on the path's first point.
    EXPECT_EQ(chars[0].v, 1000);
    EXPECT_EQ(chars[0].h, 500);
    EXPECT_EQ(chars[1].v, 1000 + 722);
    double a, b, c, d;
    texcalmatrix(&a, &b, &c, &d);
    EXPECT_NEAR(b, kSize, 1e-6) << "the glyph's h axis points down the path";
    texcalexi();

    // Right to left: the walk starts at the path's end.
    restart();
    text.AddParameterValue(kParDirection, 1);
    add("AB");
    end();
    chars = characters(run(path.get()));
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].v, 11000);
    // Each character goes back along the path by A's width.
    EXPECT_EQ(chars[1].v, 11000 - 722);
    // Repeated points add nothing: the walk skips segments of length 0.
    texcalexi();
    restart();
    add("AB");
    end();
    VelDB::ObjectPtr<VelDB::Path> repeated(VelDB::patbeg());
    // Worked: B needs v 1722, past the 1500 corner, so the walk crosses the zero-length segments
    // at 1000 and 1500 without losing distance.
    for (int v : {1000, 1000, 1500, 1500, 1500, 11000}) VelDB::patlin(repeated.get(), v, 500);
    VelDB::patend(repeated.get());
    VelDB::flaset(repeated.get(), VelDB::kFlagTextOnPath);
    chars = characters(run(repeated.get()));
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1].v, 1000 + 722);
    EXPECT_EQ(chars[1].h, 500);
    // A path of repeated points only has no direction: plain layout.
    texcalexi();
    // text still holds "AB" from the last restart; only the path changes.
    VelDB::ObjectPtr<VelDB::Path> dot(line(7, 7, 7, 7, VelDB::kFlagTextOnPath));
    chars = characters(run(dot.get()));
    ASSERT_EQ(chars.size(), 2u);
}

TEST_F(TextEngineTest, TextInAShapeStaysInsideAndStopsWhenTheShapeIsFull) {
    // A circle of radius 5000 around (5000, 5000), as a polygon.
    VelDB::ObjectPtr<VelDB::Path> circle(VelDB::patbeg());
    // 72 points, one every 5 degrees, v from the sine and h from the cosine.
    for (int i = 0; i < 72; ++i) {
        const double t = i * 2 * M_PI / 72;
        VelDB::patlin(circle.get(), int(std::lround(5000 + 5000 * std::sin(t))),
                      int(std::lround(5000 + 5000 * std::cos(t))));
    }
    VelDB::patendclo(circle.get());
    VelDB::flaset(circle.get(), VelDB::kFlagTextInShape);
    text.AddParameterValue(kParAlignment, 3);
    // 200 copies of an 18-character phrase make 3600 characters, far more than the circle holds.
    for (int i = 0; i < 200; ++i) add("lorem ipsum dolor ");
    end();
    const auto items = run(circle.get());
    const auto chars = characters(items);
    ASSERT_GT(chars.size(), 20u);
    EXPECT_LT(chars.size(), 200u * 18) << "a full shape ends the text";
    // Both ends of each non-space character's baseline, h and h + advance, must lie inside the
    // circle; spaces are not checked.
    for (const Item& c : chars) {
        if (c.kind == ' ') continue;
        EXPECT_TRUE(VelGen::insidePath(circle.get(), c.v, c.h)) << c.v << "," << c.h;
        EXPECT_TRUE(VelGen::insidePath(circle.get(), c.v, c.h + c.advance)) << c.v << "," << c.h;
    }
}

TEST_F(TextEngineTest, VerticalTextFitsItsColumnsIntoAShapeAndFollowsAPath) {
    // A triangle: columns get shorter to the right, and the text stops when
    // the columns leave it.
    VelDB::ObjectPtr<VelDB::Path> triangle(VelDB::patbeg());
    // Vertices (0, 0), (0, 6000), (6000, 0) in (v, h): the long side is v + h = 6000, so a column
    // at larger h has less height.
    VelDB::patlin(triangle.get(), 0, 0);
    VelDB::patlin(triangle.get(), 0, 6000);
    VelDB::patlin(triangle.get(), 6000, 0);
    VelDB::patendclo(triangle.get());
    VelDB::flaset(triangle.get(), VelDB::kFlagTextInShape);
    text.AddParameterValue(kParDirection, 2);
    for (int i = 0; i < 40; ++i) add("oo");
    end();
    const auto chars = characters(run(triangle.get()));
    ASSERT_GT(chars.size(), 5u);
    EXPECT_LT(chars.size(), 80u);
    for (const Item& c : chars) {
        const int top =
            c.v - 750;  // the cell starts an ascent (3/4 of the size) above the baseline
        // All four corners of each cell are checked: the advance down from its top and the size
        // across.
        for (int dv : {0, c.advance})
            for (int dh : {0, kSize})
                EXPECT_TRUE(VelGen::insidePath(triangle.get(), top + dv, c.h + dh))
                    << c.v << "," << c.h;
    }
    texcalexi();

    // Along a path each character takes a line height (automatic leading:
    // ascent and descent) and stands across the path.
    VelDB::ObjectPtr<VelDB::Path> path(line(0, 0, 0, 50000, VelDB::kFlagTextOnPath));
    restart();
    text.AddParameterValue(kParDirection, 2);
    add("AB");
    end();
    const auto onPath = characters(run(path.get()));
    ASSERT_EQ(onPath.size(), 2u);
    int ascent, descent, advance;
    // Read after run, so the values belong to the last item; only the descent is used.
    TextGetTransformation(ascent, descent, advance);
    // The first character stands an ascent, 750, away from the path.
    EXPECT_EQ(onPath[0].h, 750);
    EXPECT_EQ(onPath[1].h - onPath[0].h, 750 + descent);
    double a, b, c, d;
    texcalmatrix(&a, &b, &c, &d);
    EXPECT_NEAR(a, 0, 1e-9);
    EXPECT_NEAR(c, kSize, 1e-6) << "a quarter turn: the glyph's v axis runs along the path";
}

TEST_F(TextEngineTest, HostileStreamsEndCleanly) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int boxWidth = 500;
    };
    // A parameter code as six bytes: a zero, the parameter index, then the 32-bit value in host
    // byte order.
    auto code = [](int k, std::int32_t value) {
        std::vector<unsigned char> b{0, static_cast<unsigned char>(k)};
        b.resize(6);
        std::memcpy(b.data() + 2, &value, 4);
        return b;
    };
    auto join = [](std::vector<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<unsigned char> words{'a', 'b', ' ', 'c', 'd'};
    // Each case feeds one malformed or extreme stream; the last uses the largest box width so the
    // line does not break between its repeated leader codes.
    const Case cases[] = {
        {"code cut short", {'a', 'b', 0, 1, 7}},
        {"no end byte", words},
        {"huge size", join({code(1, 0x7FFFFFFF), words})},
        {"negative size", join({code(1, -5000), words})},
        {"slant of 90 degrees", join({code(44, 90 << 16), words})},
        {"index above 255 wraps to a byte", join({code(255, 1), code(200, 7), words})},
        {"huge moves", join({code(40, 0x7FFFFFFF), code(40, 0x7FFFFFFF), words})},
        {"leader every unit", join({code(38, 1), code(36, 1), code(40, 0x7FFFFFFF), words})},
        {"leader emitted again by every code",
         join({code(38, 1), code(36, 1), code(1, 0x1000000),
               join(std::vector<std::vector<unsigned char>>(
                   20, join({code(38, 1), std::vector<unsigned char>{'W'}}))),
               words}),
         0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        text = {};
        text.boxWidth = c.boxWidth;
        text.boxHeight = 500;
        text.AddParameterValue(kParFont, roman);
        // No size or end is added here; each case's bytes stand as given, ended or not.
        text.AddCharacters(c.bytes.data(), c.bytes.size());
        int calls = 0, kinds = 0;
        texcalini(cache, &text, nullptr);
        for (int kind = texcalnex(cache); kind != kTextEnd && kinds < 1000;
             kind = texcalnex(cache)) {
            ++kinds;
            // Negative kinds are passed as they are and every other kind as a line end, so rules
            // and leaders are asked for at every step.
            texcalrul(
                cache, kind < 0 ? kind : kTextLineEnd, [&](int, const int*) { ++calls; },
                [&](int, int, int) { ++calls; });
            // Box and screen matrix are also read at every step; the results are unused.
            VelSys::ql_rectangle<int> box;
            texcalbox(box);
            ATMFixedMatrix m;
            texcalmatscr(m);
        }
        // Fewer than 1000 items means the stream ended by itself rather than at the loop's cap.
        EXPECT_LT(kinds, 1000) << c.name;
        EXPECT_LE(calls, kMaxRuleItemsPerCalculation) << c.name;
        texcalexi();
    }
}

TEST_F(TextEngineTest, ScalingsSaturateInBothArithmeticModes) {
    // Tracking of 32767 % of a huge size: far beyond int32 before it is
    // clamped, in the exact mode (30 = 1) as in the rounding one.
    for (int mode : {0, 1}) {
        text = {};
        text.AddParameterValue(kParFont, roman);
        text.AddParameterValue(kParArithmetic, mode);
        text.AddParameterValue(kParSize, 0x7FFFFFFF);
        text.AddParameterValue(kParTracking, 0x7FFFFFFF);
        add("AB");
        end();
        const auto chars = characters(run());
        ASSERT_EQ(chars.size(), 2u);
        // The first advance clamps to the largest int32 rather than wrapping.
        EXPECT_EQ(chars[0].advance, 0x7FFFFFFF) << mode;
        EXPECT_EQ(chars[1].h, 0x7FFFFFFF) << mode << ": positions saturate too";
        texcalexi();
    }
}

TEST_F(TextEngineTest, EmptyTextAsksTheHostAndSitsBelowTheOrigin) {
    // The host callback fills the parameters an empty text lacks: size 2000 and centered
    // alignment.
    CallBackManager::Instance().Register<void(int*)>("texparful", [&](int* values) {
        values[kParSize] = 2000;
        values[kParAlignment] = 1;
    });
    text = {};
    text.boxHeight = 5000;
    text.boxWidth = 8000;
    text.AddCharacter(kTextEnd);
    texcalini(cache, &text, nullptr);
    EXPECT_EQ(texcalnex(cache), kTextEnd);
    EXPECT_EQ(texcalpars()[kParSize], 2000);
    int v = 0, h = 0;
    texcalrelvh(&v, &h);
    // Worked: the baseline is three quarters of the size below the top, 2000 · 3 / 4 = 1500, and
    // centering an empty line in 8000 gives 4000.
    EXPECT_EQ(v, 1500);
    EXPECT_EQ(h, 4000);
    // Removed so later tests calculate without the host's values.
    CallBackManager::Instance().Unregister("texparful");
}

TEST_F(TextEngineTest, BoundingBoxKeepsACalculationInProgressAndTheInvertedPathDiesOnce) {
    add("AB");
    end();
    VelDB::ObjectPtr<VelDB::Path> path(line(0, 0, 0, 20000, VelDB::kFlagTextOnPath));
    // An outer calculation on a path is started and gives its first item.
    texcalini(cache, &text, path.get());
    ASSERT_EQ(texcalnex(cache), 'A');
    VelSys::ql_rectangle<int> box{};
    VelDB::textyp other = text;
    // The nested bounding box runs on a copy of the stream with the same cache.
    EXPECT_EQ(CalculateTextBoundingBox(cache, &other, nullptr, box), 2);
    // The box's Y extent is the width of "AB".
    EXPECT_EQ(box.highY - box.lowY, w("AB"));
    EXPECT_EQ(texcalnex(cache), 'B') << "the outer calculation goes on";
    int v = 0, h = 0;
    texcalrelvh(&v, &h);
    // h 722 is A's width along the path, which runs in h.
    EXPECT_EQ(h, 722) << "still on its path";
    texcalexi();
    texcalini(cache, &text, path.get());  // the previous inverted path is gone already
    texcalexi();
    text.matrix = {0, 0, 0, 0};
    // An all-zero matrix cannot be inverted, so no box is calculated.
    EXPECT_EQ(CalculateTextBoundingBox(cache, &text, nullptr, box), 0) << "a singular matrix";
}

}  // namespace
