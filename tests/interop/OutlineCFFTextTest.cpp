// CFF text outlining against real producers (Ghostscript's pdfwrite, cairo)
// and real judges (pdffonts, pdftotext, pdftoppm).

#include "interop/OutlineCFFText.h"

#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "interop/CffTestFiles.h"
#include "platform/pdf/GOErrorReporter.h"
#include "platform/velsys/Progress.h"
#include "support/TestSupport.h"

namespace {

using QuillonCore::CFFOutlineReport;
using QuillonCore::OutlineCFFText;
using VelSys::FileSpec;

// Outlined pages may differ from the text rendering only along glyph edges.
constexpr double kMaxPixelDifference = 0.002;

// first and last are zero-based page indices, -1 meaning the whole file. The results the tests
// expect are 1 when a file was written, 0 when nothing needed outlining, and -1 on an error or a
// cancel.
int outline(const std::string& in, const std::string& out, int first = -1, int last = -1,
            CFFOutlineReport* report = nullptr) {
    return OutlineCFFText(FileSpec(in), FileSpec(out), first, last, report);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

// The decoded content of a page (from 1).
std::string pageContent(const std::string& pdf, int page) {
    QPDF doc;
    doc.processFile(pdf.c_str());
    Pl_Buffer buffer("content");
    // page counts from 1 while getAllPages is zero-based; pipeContents writes all of the page's
    // content streams, decoded, into the buffer.
    QPDFPageDocumentHelper(doc).getAllPages().at(page - 1).pipeContents(&buffer);
    // getBuffer hands over a newly allocated Buffer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return {reinterpret_cast<const char*>(data->getBuffer()), data->getSize()};
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching again from at + 1 counts overlapping matches too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string& ghostscriptFile() {
    // A function-local static builds the three-page Ghostscript file once per test process; the
    // tests only read it, so they can share it.
    static const std::string pdf =
        CffTest::ghostscriptPdf("gs.pdf", {"Hello CFF World", "Second page", "Third (page)"});
    return pdf;
}

TEST(OutlineCFFText, GhostscriptType1CTextBecomesOutlines) {
    const std::string& in = ghostscriptFile();
    ASSERT_EQ(CffTest::fontTypes(in, 1).size(), 3u);
    EXPECT_EQ(CffTest::fontTypes(in, 1)[0].substr(0, 8), "Type 1C ");
    const std::string out = QuillonTest::tempPath("out.pdf");
    CFFOutlineReport report;
    // report.firstPage is zero-based, and outlinedRuns holds one count per processed page: each
    // page has three runs, one per font.
    ASSERT_EQ(outline(in, out, -1, -1, &report), 1);
    EXPECT_EQ(report.firstPage, 0);
    EXPECT_EQ(report.outlinedRuns, (std::vector<int>{3, 3, 3}));
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(CffTest::fontTypes(out, page).empty()) << page;
        EXPECT_LE(CffTest::pixelDifference(in, out, page), kMaxPixelDifference) << page;
    }
    EXPECT_NE(CffTest::pageText(in, 1).find("Hello"), std::string::npos);
    // pdftotext finds no text after outlining, while inkShare shows that the glyphs are still
    // painted.
    EXPECT_EQ(CffTest::pageText(out, 1).find("Hello"), std::string::npos);
    EXPECT_GT(CffTest::inkShare(out, 1), 0.002);
    // The replaced bytes stay behind in marked content.
    const std::string content = pageContent(out, 1);
    // Each of the three runs leaves one marked-content property list whose StringHex holds the
    // run's original string bytes, and no text object remains.
    EXPECT_EQ(count(content, "/QuillonTextOutline <</StringHex <48656C6C6F20434646"), 3);
    EXPECT_EQ(count(content, " BT"), 0);
}

TEST(OutlineCFFText, CairoCidCffTrueTypeAndFormTextBecomesOutlines) {
    const std::string in = CffTest::cairoPdf("cairo.pdf");
    std::string types;
    for (const std::string& type : CffTest::fontTypes(in, 1)) types += type + "|";
    // The pdffonts type columns with their padding, in the order pdffonts lists them.
    EXPECT_EQ(types, "Type 1C          |CID Type 0C      |CID TrueType     |");
    const std::string out = QuillonTest::tempPath("out.pdf");
    CFFOutlineReport report;
    // first 0 and last 0 select the single page, so outlinedRuns has one entry; the page has text
    // in three fonts plus the group's text, hence at least four runs.
    ASSERT_EQ(outline(in, out, 0, 0, &report), 1);
    ASSERT_EQ(report.outlinedRuns.size(), 1u);
    EXPECT_GE(report.outlinedRuns[0], 4);
    EXPECT_TRUE(CffTest::fontTypes(out, 1).empty());
    const std::string text = CffTest::pageText(in, 1) + "|" + CffTest::pageText(out, 1);
    for (const char* word : {"Cairo", "\u03B1\u03B2\u03B3", "group"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
        // The input's and output's text are joined, so each word must occur exactly once: present
        // in the input and gone from the output (find equals rfind).
        EXPECT_EQ(text.find(word), text.rfind(word)) << word;
    }
    EXPECT_LE(CffTest::pixelDifference(in, out, 1), kMaxPixelDifference);
}

// Every render mode: painted modes keep their paint, clip modes keep
// clipping the blue bar drawn after the text (Tr 7 only clips).
TEST(OutlineCFFText, RenderModesPaintAndClipAsTheTextDid) {
    for (int mode = 0; mode <= 7; ++mode) {
        // Each mode draws green-filled, red-stroked 80 pt text and then a blue bar over it; for
        // modes 4 to 7 the clip left by the text also limits the bar, so a wrong clip shows in the
        // pixel comparison.
        const std::string content = "1 0 0 RG 1.5 w 0 0.6 0 rg BT /F 80 Tf " +
                                    std::to_string(mode) +
                                    " Tr 72 500 Td (Hello) Tj ET 0 0 1 rg 60 490 400 80 re f";
        const std::string in = CffTest::withContent(ghostscriptFile(), "mode.pdf", content);
        const std::string out = QuillonTest::tempPath("out.pdf");
        ASSERT_EQ(outline(in, out), 1) << mode;
        EXPECT_LE(CffTest::pixelDifference(in, out, 1), kMaxPixelDifference) << mode;
        const std::string result = pageContent(out, 1);
        // Modes 4 to 7 add the text to the clipping path, so exactly one clip marker and one "W n"
        // appear; modes 0 to 3 have neither.
        EXPECT_EQ(count(result, "/QuillonTextOutlineClip"), mode >= 4 ? 1 : 0) << mode;
        EXPECT_EQ(count(result, "W n"), mode >= 4 ? 1 : 0) << mode;
    }
}

// A copy whose plain font "/H" (Helvetica) leaves its widths to the reader,
// as the standard fonts may.
std::string withoutWidths(const std::string& pdf, const std::string& name) {
    QPDF doc;
    doc.processFile(pdf.c_str());
    QPDFObjectHandle plain = QPDFPageDocumentHelper(doc)
                                 .getAllPages()
                                 .at(0)
                                 .getAttribute("/Resources", false)
                                 .getKey("/Font")
                                 .getKey("/H");
    // Without these keys /H is a bare standard font whose advances must come from the font's own
    // metrics.
    for (const char* key : {"/Widths", "/FirstChar", "/LastChar"}) plain.removeKey(key);
    const std::string out = QuillonTest::tempPath(name);
    QPDFWriter(doc, out.c_str()).write();
    return out;
}

// Runs in other fonts stay text at the place they had, between outlined
// runs positioned by Td, TD, T*, ', ", TJ, Tc and Tz; a standard font
// without widths advances by its own metrics.
TEST(OutlineCFFText, OtherRunsStayTextInPlace) {
    // The five /F runs are Hello (Td), World (Tc 2), the TJ with -500 kerning (TD, which also sets
    // the leading to 40), Hello through ' (Tz 90) and the last Hello; the /H runs plain, kept (T*)
    // and tail (" with word spacing 4 and character spacing 1) must stay text where they were.
    const std::string content =
        "BT /F 30 Tf 72 600 Td (Hello) Tj /H 30 Tf ( plain ) Tj /F 30 Tf 2 Tc (World) Tj "
        "0 -40 TD [(Wor) -500 (ld)] TJ /H 20 Tf T* (kept) Tj /F 30 Tf 90 Tz (Hello) ' "
        "/H 20 Tf 4 1 (tail) \" /F 30 Tf (Hello) Tj ET";
    const std::string withWidths = CffTest::withContent(ghostscriptFile(), "mixed.pdf", content);
    // The same content is checked with explicit /H widths and without them.
    for (const std::string& in : {withWidths, withoutWidths(withWidths, "standard.pdf")}) {
        SCOPED_TRACE(in);
        const std::string out = QuillonTest::tempPath("out.pdf");
        CFFOutlineReport report;
        ASSERT_EQ(outline(in, out, -1, -1, &report), 1);
        EXPECT_EQ(report.outlinedRuns, std::vector<int>{5});
        EXPECT_LE(CffTest::pixelDifference(in, out, 1), kMaxPixelDifference);
        const std::string text = CffTest::pageText(out, 1);
        for (const char* kept : {"plain", "kept", "tail"})
            EXPECT_NE(text.find(kept), std::string::npos);
        EXPECT_EQ(text.find("Hello"), std::string::npos);
        // Only /H is still listed; Times-Roman is no longer used.
        EXPECT_EQ(CffTest::fontTypes(out, 1).size(), 1u);
    }
}

// A form painted twice is outlined once, in its own stream, and loses the
// fonts it no longer uses; the page keeps its plain text.
TEST(OutlineCFFText, FormsPaintedTwiceAreOutlinedOnce) {
    // The page paints the form twice, the second time 100 units lower, then shows its own plain
    // text; the form holds one /F run and one /H run.
    const std::string in = CffTest::withContent(
        ghostscriptFile(), "form.pdf",
        "q /X Do Q q 1 0 0 1 0 -100 cm /X Do Q BT /H 20 Tf 72 300 Td (plain) Tj ET",
        "BT /F 30 Tf 72 600 Td (Hello) Tj /H 20 Tf ( form) Tj ET");
    const std::string out = QuillonTest::tempPath("out.pdf");
    CFFOutlineReport report;
    ASSERT_EQ(outline(in, out, -1, -1, &report), 1);
    // One run in all: the form stream is rewritten once, not once per Do, yet " form" still
    // appears twice in the text because the form is painted twice.
    EXPECT_EQ(report.outlinedRuns, std::vector<int>{1});
    EXPECT_LE(CffTest::pixelDifference(in, out, 1), kMaxPixelDifference);
    const std::string text = CffTest::pageText(out, 1);
    EXPECT_EQ(count(text, "form"), 2);
    EXPECT_EQ(text.find("Hello"), std::string::npos);
    EXPECT_EQ(CffTest::fontTypes(out, 1).size(), 1u);
}

TEST(OutlineCFFText, NothingToOutlineWritesNothing) {
    const std::string in = CffTest::withContent(ghostscriptFile(), "plain.pdf",
                                                "BT /H 20 Tf 72 500 Td (plain text) Tj ET");
    const std::string out = QuillonTest::tempPath("out.pdf");
    // 0 means no page had a run to outline, and then no output file is written.
    EXPECT_EQ(outline(in, out), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(OutlineCFFText, HoldsAProgressAndStopsBetweenPagesWhenCancelled) {
    // The host is asked while the run's progress is shown; it cancels at the
    // second page of three.
    int asked = 0, depth = 0;
    // The query cancels on its second call; depth records the progress nesting while the host is
    // asked. SetCancelQuery returns the previous query, restored after the run.
    auto previous = VelSys::Progress::SetCancelQuery([&] {
        depth = VelSys::Progress::Depth();
        return ++asked == 2;
    });
    const std::string out = QuillonTest::tempPath("cancelled.pdf");
    // A cancelled run gives -1, leaves no partial output and closes its progress, so the depth is
    // back to 0.
    EXPECT_EQ(outline(ghostscriptFile(), out), -1);
    VelSys::Progress::SetCancelQuery(previous);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(VelSys::Progress::Depth(), 0);
}

TEST(OutlineCFFText, PageRangesAreClamped) {
    struct Case {
        int first, last;
        int result;
        std::vector<bool> outlined;  // per page of the file
    };
    // Indices are zero-based: a negative last means the last page, a negative first clamps to the
    // first page, a last past the end clamps to the last page, and a range starting past the end
    // or reversed gives 0 without output.
    const Case cases[] = {
        {-1, -1, 1, {true, true, true}},
        {1, -5, 1, {false, true, true}},
        {0, 0, 1, {true, false, false}},
        {1, 99, 1, {false, true, true}},
        {-3, 1, 1, {true, true, false}},
        {5, 9, 0, {}},
        {2, 1, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string out = QuillonTest::tempPath("out.pdf");
        ASSERT_EQ(outline(ghostscriptFile(), out, c.first, c.last), c.result) << c.first << c.last;
        // An output exists exactly when the result is 1; a page left out of the range still lists
        // its fonts.
        EXPECT_EQ(std::filesystem::exists(out), c.result == 1);
        for (std::size_t page = 0; page < c.outlined.size(); ++page)
            EXPECT_EQ(CffTest::fontTypes(out, static_cast<int>(page) + 1).empty(), c.outlined[page])
                << c.first << " " << c.last << " page " << page + 1;
    }
}

TEST(OutlineCFFText, RefusesToWriteOverItsInput) {
    const std::string in = QuillonTest::tempPath("in.pdf");
    std::filesystem::copy_file(ghostscriptFile(), in);
    const std::string before = fileBytes(in);
    // The same file reached through a "." path component must be refused too, so plain string
    // equality of the paths would not be enough.
    const std::string sameByOtherName =
        (std::filesystem::path(in).parent_path() / "." / "in.pdf").string();
    EXPECT_EQ(outline(in, in), -1);
    EXPECT_EQ(outline(in, sameByOtherName), -1);
    // Neither refused run changed the input's bytes.
    EXPECT_EQ(fileBytes(in), before);
}

TEST(OutlineCFFText, UnreadableInputGivesMinusOneAndNoOutput) {
    const std::string garbage = QuillonTest::tempPath("garbage.pdf");
    std::ofstream(garbage) << "%PDF-1.4\nnot really a PDF";
    const std::string truncated = QuillonTest::tempPath("truncated.pdf");
    const std::string whole = fileBytes(ghostscriptFile());
    std::ofstream(truncated, std::ios::binary) << whole.substr(0, whole.size() / 3);
    // Garbage, the first third of a valid file and a path that does not exist must all give -1 and
    // leave no output.
    for (const std::string& in : {garbage, truncated, QuillonTest::tempPath("missing.pdf")}) {
        const std::string out = QuillonTest::tempPath("out.pdf");
        EXPECT_EQ(outline(in, out), -1) << in;
        EXPECT_FALSE(std::filesystem::exists(out)) << in;
    }
}

class Recorder : public GPdf::GOErrorReporter {
  public:
    // Counts reports instead of showing them.
    void Report(const std::string&) override { ++reports; }
    int reports = 0;
};

// The host's own reporter is back after every run, failed or not, and the
// outliner's errors did not reach it.
TEST(OutlineCFFText, GivesTheErrorReporterBack) {
    Recorder host;
    GPdf::GOErrorReporter::SetInstance(&host);
    const std::string garbage = QuillonTest::tempPath("garbage.pdf");
    std::ofstream(garbage) << "garbage";
    EXPECT_EQ(outline(garbage, QuillonTest::tempPath("out.pdf")), -1);
    EXPECT_EQ(GPdf::GOErrorReporter::GetInstance(), &host);
    EXPECT_EQ(outline(ghostscriptFile(), QuillonTest::tempPath("out.pdf")), 1);
    EXPECT_EQ(GPdf::GOErrorReporter::GetInstance(), &host);
    // The host's reporter is the instance again after a failed and a successful run and received
    // nothing, so the outliner's errors went elsewhere meanwhile; resetting to null keeps later
    // tests from using this local object.
    EXPECT_EQ(host.reports, 0);
    GPdf::GOErrorReporter::SetInstance(nullptr);
}

TEST(OutlineCFFText, KeepsAtMost256BytesOfARun) {
    const std::string in =
        CffTest::withContent(ghostscriptFile(), "long.pdf",
                             "BT /F 4 Tf 10 500 Td (" + std::string(300, 'l') + ") Tj ET");
    const std::string out = QuillonTest::tempPath("out.pdf");
    ASSERT_EQ(outline(in, out), 1);
    const std::string content = pageContent(out, 1);
    EXPECT_NE(content.find("/StringHex <" +
                           [] {
                               std::string hex;
                               for (int i = 0; i < 256; ++i) hex += "6C";
                               return hex;
                           }() +
                           ">>> BDC"),
              std::string::npos);
}

TEST(OutlineCFFText, SpacesBecomeAnEmptyContainer) {
    const std::string in =
        CffTest::withContent(ghostscriptFile(), "spaces.pdf", "BT /F 20 Tf 72 500 Td (   ) Tj ET");
    const std::string out = QuillonTest::tempPath("out.pdf");
    ASSERT_EQ(outline(in, out), 1);
    // Three spaces draw no glyph, so BDC is followed directly by EMC; 202020 holds the three space
    // bytes.
    EXPECT_NE(pageContent(out, 1).find("/QuillonTextOutline <</StringHex <202020>>> BDC\nEMC"),
              std::string::npos);
}

TEST(OutlineCFFTextCommand, PrintsRunsPerPage) {
    const std::string out = QuillonTest::tempPath("out.pdf");
    const std::string cli = QUILLON_CLI_PATH;
    // The command's --first counts from 1, so pages 2 and 3 are outlined with three runs each;
    // echoing $? puts the exit status into the captured output.
    const std::string printed = CffTest::run(cli + " outline-cff '" + ghostscriptFile() + "' '" +
                                             out + "' --first 2; echo status $?");
    EXPECT_NE(printed.find("page 2: 3 text runs outlined\npage 3: 3 text runs outlined"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("status 0"), std::string::npos);
    // An output that is the input is bad usage, refused before anything is read.
    EXPECT_NE(CffTest::run(cli + " outline-cff '" + out + "' '" + out + "' 2>&1; echo status $?")
                  .find("is the input"),
              std::string::npos);
}

TEST(OutlineCFFTextCommand, RefusesPagesThatAreNotThere) {
    const std::string out = QuillonTest::tempPath("out.pdf");
    struct Case {
        std::string options;
        int status;
        std::string said;
    };
    // Pages past the file's three give status 1, and the message names the page count; malformed
    // or inverted options give status 2; no case writes an output.
    const Case cases[] = {
        {"--first 50", 1, "has 3 pages, so --first 50 is past its last page"},
        {"--last 4", 1, "has 3 pages, so --last 4 is past its last page"},
        {"--first 2 --last 9", 1, "has 3 pages, so --last 9 is past its last page"},
        {"--first 3 --last 2", 2, "--last 2 is before --first 3"},
        {"--first 0", 2, "--first needs a page number from 1"},
        {"--last -3", 2, "--last needs a page number from 1"},
    };
    for (const Case& c : cases) {
        const std::string printed =
            CffTest::run(std::string(QUILLON_CLI_PATH) + " outline-cff '" + ghostscriptFile() +
                         "' '" + out + "' " + c.options + " 2>&1; echo status $?");
        EXPECT_NE(printed.find(c.said), std::string::npos) << c.options << "\n" << printed;
        EXPECT_NE(printed.find("status " + std::to_string(c.status)), std::string::npos)
            << c.options << "\n"
            << printed;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.options;
    }
}

}  // namespace
