// The report writer: layout rules checked on the text grid (where every
// position is a row and column), the PDF kind through the peers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reports/PeerTools.h"
#include "reports/ReportCellColorPatchText.h"
#include "reports/ReportCellText.h"
#include "reports/ReportWriter.h"
#include "reports/ReportsPdf.h"
#include "support/TestSupport.h"

using QuillonCore::OutputDocument;
using QuillonCore::ReportCellColorPatchText;
using QuillonCore::ReportCellPtr;
using QuillonCore::ReportCellText;
using QuillonCore::ReportWriter;

namespace {

// Wraps a UTF-16 literal into a shared text cell for AddRow.
ReportCellPtr Text(const char16_t* text) {
    return ReportCellText::MakeReportCellSharedPtr(text);
}

// std::getline drops the newlines, so list index i is grid row i and empty rows stay as empty
// strings.
std::vector<std::string> SaveLines(ReportWriter& report, const std::string& name) {
    const std::string path = QuillonTest::tempPath(name);
    EXPECT_TRUE(report.Save(VelSys::FileSpec(path)));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string At(const std::vector<std::string>& lines, std::size_t row) {
    return row < lines.size() ? lines[row] : "<none>";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// Every expectation reads the text grid, where a column is 6 points and a row 12.
TEST(ReportWriter, TextReportPlacesTitlesSectionsHeadersAndRows) {
    ReportWriter report(ReportWriter::REPORT_TEXT);
    report.SetTitle(u"Report");
    report.SetLeftAlignedSubTitle(u"Left");
    report.SetRightAlignedSubTitle(u"Right");
    report.AddSection(u"Images");
    report.SetColumnHeaders({u"Name", u"Size"});
    report.AddRow({Text(u"a.tif"), Text(u"10 x 20")});
    report.AddRow({Text(u"longer-name.jpg"), Text(u"3")});
    EXPECT_EQ(report.GetRowHeight(), 12);
    const auto lines = SaveLines(report, "layout.txt");
    // Title: size 24 spreads it, centred on column 49, one row below the top.
    EXPECT_EQ(At(lines, 1), std::string(44, ' ') + "R e p o r t");
    // Subtitles two rows lower at 4 × mW (column 4) and ending at column 95; their line in the row
    // below.
    EXPECT_EQ(At(lines, 3), "    Left" + std::string(95 - 5 - 8, ' ') + "Right");
    // The 92 dashes run from column 4 through column 95.
    EXPECT_EQ(At(lines, 4), "    " + std::string(92, '-'));
    EXPECT_EQ(At(lines, 6), "    Images");
    // Columns at 6 × mW, each as wide as its widest text plus 2 × mW.
    EXPECT_EQ(At(lines, 8), "      Name             Size");
    // The rule under the headers covers 25 columns from column 6.
    EXPECT_EQ(At(lines, 9), "      " + std::string(15 + 2 + 7 + 1, '-'));
    EXPECT_EQ(At(lines, 10), "      a.tif            10 x 20");
    EXPECT_EQ(At(lines, 11), "      longer-name.jpg  3");
}

// Rows added with no section or headers still get an unnamed section and empty headers. The
// subtitle, set last, stays on row 0.
TEST(ReportWriter, RowsWithoutSectionOrHeadersMakeThem) {
    ReportWriter report(ReportWriter::REPORT_TEXT);
    report.AddRow({Text(u"a"), Text(u"bb"), Text(u"ccc")});
    report.AddRow(
        {Text(u"1"), nullptr, Text(u"3"), Text(u"4")});  // a null cell and a fourth column
    report.SetRightAlignedSubTitle(u"top");
    const auto lines = SaveLines(report, "no-section.txt");
    EXPECT_EQ(At(lines, 0), std::string(95 - 3, ' ') + "top")
        << "a subtitle without title keeps its row";
    // The empty section name still takes its rows: name row 3, (empty) headers 5, line 6, rows
    // from 7.
    EXPECT_EQ(At(lines, 5).find_first_not_of(' '), std::string::npos);
    // The widths are a 3, bb 4 and ccc 5, then the fourth column's single character; the rule is
    // 14 dashes.
    EXPECT_EQ(At(lines, 6), "      " + std::string(1 + 2 + 2 + 2 + 3 + 2 + 1 + 1, '-'));
    EXPECT_EQ(At(lines, 7), "      a  bb  ccc");
    // The null cell leaves its column blank, so "3" lands at column 6 + 3 + 4 = 13 and "4" at
    // column 18.
    EXPECT_EQ(At(lines, 8), "      1      3    4");
}

TEST(ReportWriter, ShrunkColumnsAndNullCellsAreSafe) {
    ReportWriter report(ReportWriter::REPORT_TEXT);
    report.SetColumnHeaders({u"A", u"B", u"C"});
    report.AddRow({Text(u"x"), Text(u"y"), Text(u"z")});
    // The headers now name one column while the first row still has three cells.
    report.SetColumnHeaders({u"A"});  // the row keeps three cells
    report.AddRow({nullptr});
    const auto lines = SaveLines(report, "shrunk.txt");
    EXPECT_EQ(At(lines, 3), "      A");
    // Column 1 is 1 + 2 wide, so "y" lands at column 9. The headerless second column counts as 0 +
    // 2, so "z" lands at column 11.
    EXPECT_EQ(At(lines, 5), "      x  y z") << "missing widths count as 0";
}

TEST(ReportWriter, SectionsStartNewPagesAsTheOptionsSay) {
    // Builds a report with section "One", a given count of rows, then section "Two" with one row.
    auto build = [](bool newPages, int rowsFirst) {
        auto report = std::make_unique<ReportWriter>(ReportWriter::REPORT_TEXT);
        report->SetStartSectionOnNewPage(newPages);
        report->AddSection(u"One");
        for (int i = 0; i < rowsFirst; ++i) report->AddRow({Text(u"r")});
        report->AddSection(u"Two");
        report->AddRow({Text(u"s")});
        return report;
    };
    auto rowOf = [](const std::vector<std::string>& lines, const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == text) return int(i);
        }
        return -1;
    };
    // Option on: the second section goes to the next page (its name one row below the page top).
    auto on = build(true, 2);
    auto lines = SaveLines(*on, "sections-on.txt");
    EXPECT_EQ(rowOf(lines, "    One"), 1) << "the first section never forces a page";
    EXPECT_EQ(rowOf(lines, "    Two"), 68 + 1);
    // Option off: it follows on the same page.
    auto off = build(false, 2);
    lines = SaveLines(*off, "sections-off.txt");
    // Without the option, "Two" follows at row 7, after "One" on row 1, its header rows and its
    // two rows.
    EXPECT_EQ(rowOf(lines, "    Two"), 1 + 3 + 1 + 2);
    // Option off, but fewer than 4 rows and a point left: a new page all the same.
    // Rows reach y = 800 - 12 × (4 + 59) = 44 < 4 × 12 + 1.
    auto full = build(false, 59);
    lines = SaveLines(*full, "sections-full.txt");
    EXPECT_EQ(rowOf(lines, "    Two"), 68 + 1);
    EXPECT_EQ(full->GetPageCount(), 2);
}

TEST(ReportWriter, RepeatedHeadersPushTheFirstRowOfAPageDown) {
    auto firstRowOfPage2 = [](bool repeat) {
        ReportWriter report(ReportWriter::REPORT_TEXT);
        report.SetRepeatColumnHeadersOnEachPage(repeat);
        report.SetColumnHeaders({u"Head"});
        // Eighty rows overflow page 1. The "late" text for the last ten rows only gives the search
        // a second text it can match.
        for (int i = 0; i < 80; ++i) report.AddRow({Text(i < 70 ? u"row" : u"late")});
        const auto lines = SaveLines(report, repeat ? "repeat.txt" : "norepeat.txt");
        // The search starts at row 68, the first row of page 2.
        for (std::size_t i = 68; i < lines.size(); ++i) {
            if (lines[i] == "      row" || lines[i] == "      late")
                return std::make_pair(int(i), At(lines, i - 1));
        }
        return std::make_pair(-1, std::string());
    };
    auto [withRow, above] = firstRowOfPage2(true);
    auto [withoutRow, aboveWithout] = firstRowOfPage2(false);
    // The repeated header takes one row, so page 2's first data row comes one row lower, directly
    // under "Head".
    EXPECT_EQ(withRow, withoutRow + 1);
    EXPECT_EQ(above, "      Head");
}

TEST(ReportWriter, PatchCellsAreTextAloneInTextReports) {
    OutputDocument none;  // measures nothing: outputs start at 0, not garbage
    double width = 99, height = 99;
    // The plain OutputDocument sets both sizes to 0 instead of leaving the 99 they start at.
    ReportCellText(u"abc").GetDimensions(none, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    ReportWriter report(ReportWriter::REPORT_TEXT);
    report.AddRow(
        {ReportCellColorPatchText::MakeReportCellSharedPtr(0, 100, 100, 0, u"Red"), Text(u"x")});
    const auto lines = SaveLines(report, "patch.txt");
    // Only the patch's text "Red" reaches the grid, so the next column starts at 6 + 3 + 2 = 11.
    EXPECT_EQ(At(lines, 5), "      Red  x");
}

TEST(ReportWriter, SavingTwiceGivesTheSameReportAndAFailedSaveSaysSo) {
    ReportWriter report(ReportWriter::REPORT_TEXT);
    report.SetTitle(u"Twice");
    report.AddRow({Text(u"cell")});
    report.AddSection(u"On page two");
    report.AddRow({Text(u"more")});
    const std::string first = QuillonTest::tempPath("twice-1.txt");
    const std::string second = QuillonTest::tempPath("twice-2.txt");
    ASSERT_TRUE(report.Save(VelSys::FileSpec(first)));
    ASSERT_TRUE(report.Save(VelSys::FileSpec(second)));
    // Two saves of the same report must write identical bytes.
    EXPECT_EQ(ReadFile(first), ReadFile(second));
    report.AddRow({Text(u"after")});
    // Row height is still 12 after saving, so later measuring uses size 12 again.
    EXPECT_EQ(report.GetRowHeight(), 12) << "measuring stays at size 12 after a save";
    EXPECT_FALSE(report.Save(VelSys::FileSpec(QuillonTest::tempPath("nowhere") + "/r.txt")));

    ReportWriter pdf(ReportWriter::REPORT_PDF);
    pdf.AddRow({Text(u"cell")});
    // A PDF save into a folder that does not exist must also return false.
    EXPECT_FALSE(pdf.Save(VelSys::FileSpec(QuillonTest::tempPath("nowhere") + "/r.pdf")));
}

TEST(ReportWriter, PdfReportPaginatesAndDrawsPatches) {
    ReportWriter report(ReportWriter::REPORT_PDF);
    report.SetPageNumbers(true);
    report.SetTitle(u"Preflight");
    report.SetCenteredSubTitle(u"sub");
    report.AddSection(u"Separations");
    report.SetColumnHeaders({u"Name", u"Colour"});
    // 120 rows of a text cell and a cyan patch cell are enough for more than one page.
    for (int i = 0; i < 120; ++i)
        report.AddRow({Text(u"Cyan"), ReportCellColorPatchText::MakeReportCellSharedPtr(
                                          100, 0, 0, 0, u"100 0 0 0")});
    const std::string path = QuillonTest::tempPath("report.pdf");
    ASSERT_TRUE(report.Save(VelSys::FileSpec(path)));
    EXPECT_GT(report.GetPageCount(), 1);
    EXPECT_EQ(ReportsTest::RunTool("qpdf --check " + ReportsTest::Quote(path)).status, 0);
    const std::string info = QuillonTest::peerOutput("pdfinfo " + ReportsTest::Quote(path));
    // The page count pdfinfo reads from the file must equal the writer's own count.
    EXPECT_NE(info.find("Pages:           " + std::to_string(report.GetPageCount())),
              std::string::npos)
        << info;
    const std::string text =
        QuillonTest::peerOutput("pdftotext " + ReportsTest::Quote(path) + " -");
    EXPECT_NE(text.find("Preflight"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos);
    // The patch: a 10-point square at the cell's position, the text 20 points to its right.
    const std::string content = ReportsTest::PageContent(path, 0);
    // "1 0 0 0 k" is the PDF operator that sets a CMYK fill, here full cyan, which the patch of
    // 100 0 0 0 uses.
    EXPECT_NE(content.find("1 0 0 0 k\n"), std::string::npos) << content.substr(0, 2000);
    // At 72 dpi one pixel is one point, so each 10-point patch covers about 10 × 10 pixels.
    ReportsTest::Picture page = ReportsTest::RenderPage(path, 2, 72);
    ASSERT_GT(page.width, 0);
    int cyan = 0;
    for (std::size_t i = 0; i + 2 < page.rgb.size(); i += 3) {
        // A pixel counts as cyan when its red is low and its green and blue are high.
        if (page.rgb[i] < 40 && page.rgb[i + 1] > 150 && page.rgb[i + 2] > 200) ++cyan;
    }
    // The threshold is 40 × 64 = 2560 pixels, which at about 8 × 8 cyan pixels each means at least
    // 40 patches on page 2.
    EXPECT_GT(cyan, 40 * 8 * 8) << "about 8 × 8 cyan pixels inside each patch";
}
