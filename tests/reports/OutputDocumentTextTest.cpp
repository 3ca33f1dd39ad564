// The plain-text report grid: 6-point columns, 12-point rows, 68 rows a page.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "reports/OutputDocumentText.h"
#include "support/TestSupport.h"

using QuillonCore::OutputDocument;
using QuillonCore::OutputDocumentText;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Line(const OutputDocumentText& doc, std::size_t row) {
    return row < doc.GetLines().size() ? doc.GetLines()[row] : std::string("<none>");
}

}  // namespace

// Each case starts from a fresh initialized document, so only its own text is on the grid. A y of
// 788 is 12 points below the top of 800 and gives row 1. An x of 13 points over 6-point columns
// gives column 2. A size of 24 or 36 puts one or two blanks between letters. Right alignment at x
// = 60 (column 10) makes "abc" start at column 7. Centring at the same x makes it start at column
// 9.
TEST(OutputDocumentText, TextLandsOnTheGridCellOfItsPosition) {
    struct Case {
        const char* what;
        double x, y, size;
        int alignment, pagesBefore;
        std::size_t row;
        const char* line;
    } cases[] = {
        {"top row", 0, 800, 12, 0, 0, 0, "abc"},
        {"one row lower", 0, 788, 12, 0, 0, 1, "abc"},
        {"part of a row down rounds toward the top", 0, 795, 12, 0, 0, 0, "abc"},
        {"second page", 0, 800, 12, 0, 1, 68, "abc"},
        {"column of x", 13, 800, 12, 0, 0, 0, "  abc"},
        {"size 24 spreads", 0, 800, 24, 0, 0, 0, "a b c"},
        {"size 36 spreads by two", 0, 800, 36, 0, 0, 0, "a  b  c"},
        {"right-aligned, not below column 0", 30, 800, 24, 2, 0, 0, "a b c"},
        {"right-aligned", 60, 800, 12, 2, 0, 0, "       abc"},
        {"centred", 60, 800, 12, 1, 0, 0, "         abc"},
    };
    for (const Case& c : cases) {
        OutputDocumentText doc;
        doc.Initialize();
        // Each earlier page moves the expected row down by a whole page, which is why the "second
        // page" case expects row 68.
        for (int i = 0; i < c.pagesBefore; ++i)
            EXPECT_FALSE(doc.NewPage()) << "NewPage reports false";
        doc.SetTextSize(c.size);
        // The table's integer is cast straight to the enum; the case names pair 0 with left, 1
        // with centred and 2 with right.
        doc.SetTextAlignment(static_cast<OutputDocument::tagALIGNMENT>(c.alignment));
        EXPECT_TRUE(doc.OutputText(c.x, c.y, std::string("abc"), true)) << c.what;
        EXPECT_EQ(Line(doc, c.row), c.line) << c.what;
    }
}

// OutputTextInt takes a column and a row directly, with no Initialize and no point conversion.
TEST(OutputDocumentText, WritingIntoARowFollowsTheLineRules) {
    OutputDocumentText doc;
    // Writing past the end of an empty row pads it with blanks up to the column.
    EXPECT_TRUE(doc.OutputTextInt(10, 0, "xy"));
    EXPECT_EQ(Line(doc, 0), std::string(10, ' ') + "xy");
    doc.OutputTextInt(0, 1, "abcdefgh");
    EXPECT_TRUE(doc.OutputTextInt(2, 1, "Z"));
    EXPECT_EQ(Line(doc, 1), "abZ") << "what lay after the written span is dropped";
    doc.OutputTextInt(0, 2, "abc");
    // Writing at column 6 on the 3-character line fills the gap at columns 3 to 5 with blanks.
    doc.OutputTextInt(6, 2, "d");
    EXPECT_EQ(Line(doc, 2), "abc   d");
    // The 4-character line ends at column 4, inside the span that "XYZ" covers from column 2,
    // whereas row 1's 8-character line ran past the end of its span at column 3.
    doc.OutputTextInt(0, 3, "abcd");
    doc.OutputTextInt(2, 3, "XYZ");
    EXPECT_EQ(Line(doc, 3), "abcdXYZ") << "a line ending inside the span is kept and s appended";
}

// Size 24 spreads "abc" over 5 columns, and the double underline repeats that width in row 1. At y
// = 776, (800 - 776) / 12 puts the text on row 2 and its single underline on row 3. At y = 752 the
// text lands on row 4, and the font underline adds no row, so rows 0 to 4 make 5 lines.
TEST(OutputDocumentText, UnderlinesAreRowsBelowTheSpreadText) {
    OutputDocumentText doc;
    doc.Initialize();
    doc.SetTextSize(24);
    doc.SetTextUnderline(OutputDocument::UNDERLINE_DOUBLE);
    doc.OutputText(0, 800, std::string("abc"), true);
    EXPECT_EQ(Line(doc, 1), "=====");
    doc.SetTextSize(12);
    doc.SetTextUnderline(OutputDocument::UNDERLINE_SINGLE);
    doc.OutputText(0, 776, std::string("ab"), true);
    EXPECT_EQ(Line(doc, 3), "--");
    doc.SetTextUnderline(OutputDocument::UNDERLINE_FONT);
    doc.OutputText(0, 752, std::string("ab"), true);
    EXPECT_EQ(doc.GetLines().size(), 5u) << "the font's underline has no grid form";
}

TEST(OutputDocumentText, OnlyHorizontalLinesAreDrawnAsDashesInTheRowBelow) {
    OutputDocumentText doc;
    doc.Initialize();
    // MoveTo at x = 60 puts the pen at column 10 of row 0.
    doc.MoveTo(60, 800);
    EXPECT_FALSE(doc.LineTo(60, 800)) << "same x";
    EXPECT_FALSE(doc.LineTo(100, 790)) << "different y";
    EXPECT_TRUE(doc.GetLines().empty());
    // Drawing back to x = 12 (column 2) gives dashes over columns 2 to 10 in row 1, below the
    // pen's row.
    EXPECT_TRUE(doc.LineTo(12, 800));
    EXPECT_EQ(Line(doc, 1), "  ---------") << "columns 2 to 10, both included";
    // This call puts dashes in columns 1 to 4 of row 3.
    EXPECT_TRUE(doc.DrawHorizontalLine(3, 4, 1)) << "reversed ends are swapped";
    EXPECT_EQ(Line(doc, 3), " ----");
    EXPECT_FALSE(doc.DrawVerticalLine(0, 0, 5));
}

// Each case must be refused with false and leave the document without any line.
TEST(OutputDocumentText, PositionsOutsideTheGridWriteNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double x, y, size;
    } cases[] = {
        {"above the first row", 0, 813, 12},
        {"left of column 0", -7, 800, 12},
        {"NaN x", nan, 800, 12},
        {"NaN y", 0, nan, 12},
        {"infinite y", 0, -inf, 12},
        {"billions of rows", 0, -1e12, 12},
        {"columns beyond the limit", 1e9, 800, 12},
        {"spread beyond the limit", 0, 800, 1e12},
        {"NaN size", 0, 800, nan},
    };
    for (const Case& c : cases) {
        OutputDocumentText doc;
        doc.Initialize();
        doc.SetTextSize(c.size);
        EXPECT_FALSE(doc.OutputText(c.x, c.y, std::string("abc"), true)) << c.what;
        EXPECT_TRUE(doc.GetLines().empty()) << c.what;
    }
    OutputDocumentText doc;
    // Negative columns, rows or line ends are refused before anything is written.
    EXPECT_FALSE(doc.OutputTextInt(-1, 0, "a"));
    EXPECT_FALSE(doc.OutputTextInt(0, -1, "a"));
    EXPECT_FALSE(doc.DrawHorizontalLine(0, -3, 2));
    // y = 900 is above the top row, so a line drawn there has no row to go to.
    doc.MoveTo(0, 900);
    EXPECT_FALSE(doc.LineTo(60, 900));
    EXPECT_TRUE(doc.GetLines().empty());
}

// At the default size, "abc" is 3 columns of 6 points (18 wide) and one 12-point row high.
TEST(OutputDocumentText, ExtentsCountColumnsOfSixPoints) {
    OutputDocumentText doc;
    double width = -1, height = -1;
    EXPECT_TRUE(doc.GetTextExtent("abc", &width, &height, true));
    EXPECT_EQ(width, 18);
    EXPECT_EQ(height, 12);
    doc.SetTextSize(30);
    // The string is 5 UTF-8 bytes but 3 UTF-16 units. Size 30 gives a spread factor of 2, so the
    // width is 3 × 2 × 6 = 36.
    EXPECT_TRUE(doc.GetTextExtent("\xC3\xA9t\xC3\xA9", &width, &height, true));
    EXPECT_EQ(width, 2 * 3 * 6) << "UTF-16 units, times the spread factor";
    EXPECT_EQ(height, 30);
    // Either output pointer being null makes the call fail.
    EXPECT_FALSE(doc.GetTextExtent("abc", nullptr, &height, true));
    EXPECT_FALSE(doc.GetTextExtent("abc", &width, nullptr, true));
    EXPECT_EQ(doc.GetCapabilities(), 0x6D);
}

TEST(OutputDocumentText, SavesLinesUpToTheLastOneWithText) {
    OutputDocumentText empty;
    const std::string emptyPath = QuillonTest::tempPath("empty-report.txt");
    // A document with no lines still saves as a single newline.
    ASSERT_TRUE(empty.Save(VelSys::FileSpec(emptyPath)));
    EXPECT_EQ(ReadFile(emptyPath), "\n");

    OutputDocumentText doc;
    doc.Initialize();
    // x = 6 and y = 788 put "hé" at column 1 of row 1.
    doc.OutputText(6, 788, std::string("h\xC3\xA9"), true);
    doc.NewPage();
    doc.OutputText(0, 800, std::string("p2"), true);
    // Writing an empty string on row 200 must not stretch the file past row 68, the last row
    // holding text.
    doc.OutputTextInt(0, 200, "");
    const std::string path = QuillonTest::tempPath("report.txt");
    ASSERT_TRUE(doc.Save(VelSys::FileSpec(path)));
    // Row 0 is empty, row 1 holds " hé", rows 2 to 67 are 66 empty lines, and "p2" on row 68 ends
    // the file.
    EXPECT_EQ(ReadFile(path), "\n h\xC3\xA9\n" + std::string(66, '\n') + "p2\n");
    // Nothing else is left beside it.
    const auto folder = std::filesystem::path(path).parent_path();
    // Counting the entries of the report's folder means any extra file that Save leaves there
    // fails the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(OutputDocumentText, AFailedSaveSaysSoAndLeavesNoFile) {
    OutputDocumentText doc;
    doc.OutputText(0, 800, std::string("x"), true);
    const std::string path = QuillonTest::tempPath("no-such-folder") + "/report.txt";
    // The parent folder does not exist, so Save must return false and create nothing.
    EXPECT_FALSE(doc.Save(VelSys::FileSpec(path)));
    EXPECT_FALSE(std::filesystem::exists(path));
}
