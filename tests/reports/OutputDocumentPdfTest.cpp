// PDF report documents, checked by reading the file back and by the peers
// (qpdf --check, poppler's pdftotext, pdffonts, pdfimages, pdfinfo, pdftoppm).

#include <gtest/gtest.h>

#include <boost/shared_array.hpp>

#include <cmath>
#include <filesystem>
#include <limits>

#include "reports/OutputDocumentPDF.h"
#include "reports/PeerTools.h"
#include "reports/ReportsPdf.h"
#include "support/TestSupport.h"

using QuillonCore::OutputDocument;
using QuillonCore::OutputDocumentPDF;
using QuillonCore::PixelBuffer;
using ReportsTest::PageContent;
using ReportsTest::Quote;

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// A picture of w × h pixels in one colour (alpha, red, green, blue bytes).
PixelBuffer Solid(unsigned long w, unsigned long h, unsigned char r, unsigned char g,
                  unsigned char b) {
    // Four bytes per pixel with alpha set to 255, so Solid(16, 8, …) fills 512 bytes.
    boost::shared_array<unsigned char> data(new unsigned char[w * h * 4]);
    for (unsigned long i = 0; i < w * h; ++i) {
        data[4 * i] = 255;
        data[4 * i + 1] = r;
        data[4 * i + 2] = g;
        data[4 * i + 3] = b;
    }
    return PixelBuffer(data, w, h);
}

std::string SaveDoc(OutputDocumentPDF& doc, const std::string& name) {
    const std::string path = QuillonTest::tempPath(name);
    // A failed save is a non-fatal failure; the path is returned anyway.
    EXPECT_TRUE(doc.Save(VelSys::FileSpec(path)));
    return path;
}

// A page with a bit of everything a report draws.
std::string SampleDocument() {
    // Two pages: a heading, a line, a CMYK-filled rectangle, a circle and a 16 × 8 image on the
    // first, and accented text on the second.
    OutputDocumentPDF doc;
    EXPECT_TRUE(doc.Initialize());
    EXPECT_TRUE(doc.OutputText(72, 760, std::string("Preflight report"), true));
    EXPECT_TRUE(doc.MoveTo(72, 750));
    EXPECT_TRUE(doc.LineTo(520, 750));
    EXPECT_TRUE(doc.SetFillColorCMYK(0, 1, 1, 0));
    EXPECT_TRUE(doc.DrawRectangle(100, 600, 50, 50));
    EXPECT_TRUE(doc.DrawCircle(300, 400, 40));
    EXPECT_TRUE(doc.DrawImage(400, 600, 80, 40, Solid(16, 8, 0, 0, 255)));
    EXPECT_TRUE(doc.NewPage());
    // \xC3\xA9 is é in UTF-8. pdftotext must give back the same bytes.
    EXPECT_TRUE(doc.OutputText(72, 760, std::string("Second page \xC3\xA9t\xC3\xA9"), true));
    return SaveDoc(doc, "sample-report.pdf");
}

}  // namespace

TEST(OutputDocumentPdf, PeersAcceptTheFileAndReadItBack) {
    const std::string pdf = SampleDocument();
    auto check = ReportsTest::RunTool("qpdf --check " + Quote(pdf));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(Contains(check.output, "No syntax or stream encoding errors")) << check.output;

    const std::string text = QuillonTest::peerOutput("pdftotext " + Quote(pdf) + " -");
    EXPECT_TRUE(Contains(text, "Preflight report")) << text;
    EXPECT_TRUE(Contains(text, "Second page \xC3\xA9t\xC3\xA9"))
        << "MacRoman text comes back as Unicode";

    const std::string fonts = QuillonTest::peerOutput("pdffonts " + Quote(pdf));
    EXPECT_TRUE(Contains(fonts, "Helvetica")) << fonts;
    EXPECT_TRUE(Contains(fonts, "Type 1")) << fonts;
    // pdffonts prints "yes" in its embedded column for embedded fonts, so the text must not
    // appear.
    EXPECT_FALSE(Contains(fonts, " yes ")) << "standard fonts are not embedded\n" << fonts;

    const std::string images = QuillonTest::peerOutput("pdfimages -list " + Quote(pdf));
    // The alpha-first buffer must reach the file as a 16 × 8 image with 3 colour components of 8
    // bits.
    EXPECT_TRUE(Contains(images, "image      16     8  rgb     3   8  image")) << images;

    const std::string info = QuillonTest::peerOutput("pdfinfo " + Quote(pdf));
    EXPECT_TRUE(Contains(info, "Pages:           2")) << info;
    EXPECT_TRUE(Contains(info, "(A4)")) << info;
}

TEST(OutputDocumentPdf, RenderedPatchHasItsColourAndTextInkStaysInItsBox) {
    OutputDocumentPDF doc;
    doc.Initialize();
    doc.SetFillColorCMYK(0, 1, 1, 0);
    doc.DrawRectangle(100, 700, 40, 40);
    doc.SetFillColorRGB(0, 0, 1);
    doc.DrawRectangle(200, 700, 40, 40);
    doc.SetTextSize(20);
    doc.OutputText(100, 600, std::string("Hamburgefonts"), true);
    double width = 0, height = 0;
    ASSERT_TRUE(doc.GetTextExtent("Hamburgefonts", &width, &height, true));
    const std::string pdf = SaveDoc(doc, "patch.pdf");

    // At 72 dpi one pixel is one point. pixel() turns PDF's upward y into an image row counted
    // from the top, so y = 720 is the row 720 above the bottom.
    const int dpi = 72;  // one pixel a point
    ReportsTest::Picture page = ReportsTest::RenderPage(pdf, 1, dpi);
    ASSERT_GT(page.width, 0);
    auto pixel = [&](double x, double y) { return page.At(int(x), int(page.height - y)); };
    // (120, 720) is the centre of the CMYK 0 1 1 0 square, which must render red. (220, 720) is
    // the centre of the RGB blue one.
    const unsigned char* red = pixel(120, 720);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    EXPECT_LT(red[2], 60);
    const unsigned char* blue = pixel(220, 720);
    EXPECT_LT(blue[0], 60);
    EXPECT_GT(blue[2], 200);

    // Dark pixels of the text: there are some, and none outside its measured box (1 pt slack).
    int inside = 0, outside = 0;
    // Scans rows for y from 570 to 640 and x from 80 to 300, wider than the text, so stray ink
    // outside the box is caught.
    for (int py = int(page.height - 640); py < int(page.height - 570); ++py) {
        for (int px = 80; px < 300; ++px) {
            const unsigned char* p = page.At(px, py);
            if (p[0] > 128) continue;
            const double x = px + 0.5, y = page.height - py - 0.5;
            // Each pixel is tested at its centre. At size 20 the box runs 0.25 × 20 = 5 pt below
            // the baseline to allow for descenders, with 1 pt slack, so y spans 594 to 600 +
            // height. x spans 99 to 101 + width.
            const bool inBox = x >= 100 - 1 && x <= 100 + width + 1 && y >= 600 - 0.25 * 20 - 1 &&
                               y <= 600 + height;
            (inBox ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST(OutputDocumentPdf, TextExtentsAreSumsOfTheAfmWidths) {
    OutputDocumentPDF doc;
    doc.Initialize();
    double width = 0, height = 0;
    // With no size set, the extents must match the Helvetica AFM widths at 12 points.
    for (const char* text : {"m", "Hamburgefonts", "WAVE 1234"}) {
        ASSERT_TRUE(doc.GetTextExtent(text, &width, &height, true));
        EXPECT_NEAR(width, ReportsTest::AfmWidth("Helvetica", text, 12), 1e-9) << text;
    }
    doc.SetDefaultFont("Times-Bold");
    doc.SetTextSize(30);
    ASSERT_TRUE(doc.GetTextExtent("Quire", &width, &height, true));
    EXPECT_NEAR(width, ReportsTest::AfmWidth("Times-Bold", "Quire", 30), 1e-9);
    doc.SetDefaultFont("No-Such-Font");
    ASSERT_TRUE(doc.GetTextExtent("Quire", &width, &height, true));
    EXPECT_NEAR(width, ReportsTest::AfmWidth("Helvetica", "Quire", 30), 1e-9)
        << "unknown fonts fall back to Helvetica";
    // A null output pointer gives false.
    EXPECT_FALSE(doc.GetTextExtent("x", nullptr, &height, true));
    EXPECT_FALSE(doc.GetTextExtent("x", &width, nullptr, true));
}

TEST(OutputDocumentPdf, PathsAreOpenedClosedAndContinuedAsDrawn) {
    OutputDocumentPDF doc;
    doc.Initialize();
    doc.MoveTo(10, 10);
    doc.LineTo(20, 10);
    doc.LineTo(20, 20);
    doc.SetFillColorCMYK(0.5, 0, 0, 0);
    doc.LineTo(30, 30);  // a new path from the current point
    doc.DrawCircle(100, 100, 10);
    const std::string content = PageContent(SaveDoc(doc, "paths.pdf"), 0);
    // The colour change closes the open path with B before the k operator. The next LineTo starts
    // a new path at the current point (20, 20). The circle joins that path: two Bézier halves from
    // (90, 100), with handles 4/3 × 10 = 13.3333 from the axis, then h and B.
    EXPECT_TRUE(Contains(content, "10 10 m\n20 10 l\n20 20 l\nB\n")) << content;
    EXPECT_TRUE(
        Contains(content,
                 "0.5 0 0 0 k\n20 20 m\n30 30 l\n90 100 m\n"
                 "90 113.3333 110 113.3333 110 100 c\n110 86.6667 90 86.6667 90 100 c\nh\nB\n"))
        << content;
}

TEST(OutputDocumentPdf, WriteContinuesTheCurrentTextObject) {
    OutputDocumentPDF doc;
    doc.Initialize();
    EXPECT_TRUE(doc.Write("first"));
    EXPECT_TRUE(doc.Write(" more"));
    doc.OutputText(200, 500, std::string("B"), true);
    doc.Write("C");
    const std::string content = PageContent(SaveDoc(doc, "write.pdf"), 0);
    // A Write with no earlier OutputText opens a text object at (50, 800). A Write after
    // OutputText continues that object instead of opening a new one.
    EXPECT_TRUE(Contains(content, "1 0 0 1 50 800 Tm\n(first) Tj\n( more) Tj\nET")) << content;
    EXPECT_TRUE(Contains(content, "1 0 0 1 200 500 Tm\n(B) Tj\n(C) Tj\nET")) << content;
}

TEST(OutputDocumentPdf, AlignmentAndUnderlineUseTheTextBox) {
    OutputDocumentPDF doc;
    doc.Initialize();
    const double width = ReportsTest::AfmWidth("Helvetica", "Hi", 12);
    doc.SetTextAlignment(OutputDocument::ALIGN_RIGHT);
    doc.SetTextUnderline(OutputDocument::UNDERLINE_FONT);
    doc.OutputText(300, 700, std::string("Hi"), true);
    doc.SetTextAlignment(OutputDocument::ALIGN_CENTERED);
    doc.SetTextUnderline(OutputDocument::UNDERLINE_DOUBLE);
    doc.OutputText(300, 600, std::string("Hi"), true);
    doc.OutputText(300, 500, std::string(""), true);  // no glyph: no underline
    const std::string content = PageContent(SaveDoc(doc, "underline.pdf"), 0);
    // Formats a number as the content stream does: rounded to four decimals, trailing zeros and a
    // bare point dropped. For example, 698.800000 becomes "698.8" and 300.000000 becomes "300".
    auto num = [](double v) {
        std::string s = std::to_string(std::round(v * 10000) / 10000);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    };
    EXPECT_TRUE(Contains(content, "1 0 0 1 " + num(300 - width) + " 700 Tm")) << content;
    // The font's underline position is -100/1000 of the size below the baseline.
    EXPECT_TRUE(Contains(content, num(300 - width) + " 698.8 m\n300 698.8 l\n")) << content;
    EXPECT_TRUE(Contains(content, "1 0 0 1 " + num(300 - width / 2) + " 600 Tm")) << content;
    // Centred text starts at 300 − width / 2. The double underline draws lines at 594 and 592.
    EXPECT_TRUE(Contains(content, num(300 - width / 2) + " 594 m\n" + num(300 + width / 2) +
                                      " 594 l\n" + num(300 - width / 2) + " 592 m\n"))
        << content;
    // An empty string at y = 500 must draw no underline, so there is no first underline line at
    // 494.
    EXPECT_FALSE(Contains(content, " 494 m")) << content;
}

TEST(OutputDocumentPdf, BadArgumentsAndMissingDocumentGiveFalse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Every call on a document that was never initialised returns false, including Save.
    OutputDocumentPDF uninitialised;
    EXPECT_FALSE(uninitialised.MoveTo(1, 1));
    EXPECT_FALSE(uninitialised.LineTo(1, 1));
    EXPECT_FALSE(uninitialised.OutputText(1, 1, std::string("x"), true));
    EXPECT_FALSE(uninitialised.DrawImage(0, 0, 1, 1, Solid(1, 1, 0, 0, 0)));
    EXPECT_FALSE(uninitialised.NewPage());
    EXPECT_FALSE(uninitialised.Save(VelSys::FileSpec(QuillonTest::tempPath("never.pdf"))));

    OutputDocumentPDF doc;
    doc.Initialize();
    EXPECT_FALSE(doc.MoveTo(nan, 1));
    EXPECT_FALSE(doc.LineTo(1, inf));
    EXPECT_FALSE(doc.BezierTo(0, 0, 0, 0, nan, 0));
    EXPECT_FALSE(doc.DrawCircle(0, 0, inf));
    EXPECT_FALSE(doc.DrawRectangle(0, 0, nan, 1));
    EXPECT_FALSE(doc.OutputText(nan, 0, std::string("x"), true));
    EXPECT_FALSE(doc.SetFillColorRGB(nan, 0, 0));
    EXPECT_FALSE(doc.DrawImage(0, 0, 10, 10, PixelBuffer()));
    // Null data with a claimed size of 2^40 × 2^40 pixels must be refused.
    EXPECT_FALSE(doc.DrawImage(
        0, 0, 10, 10, PixelBuffer(boost::shared_array<unsigned char>(), 1ul << 40, 1ul << 40)));
    EXPECT_FALSE(doc.SetTextSize(nan));
    // Out-of-range colours are accepted and clamped, so (2, −1, 0.5) is written as "1 0 0.5 rg".
    EXPECT_TRUE(doc.SetFillColorRGB(2, -1, 0.5));
    EXPECT_TRUE(doc.DrawRectangle(0, 0, 5, 5));
    const std::string pdf = SaveDoc(doc, "clamped.pdf");
    EXPECT_TRUE(Contains(PageContent(pdf, 0), "1 0 0.5 rg")) << "colours are clamped to 0..1";
    EXPECT_FALSE(Contains(PageContent(pdf, 0), "nan"));
    EXPECT_EQ(ReportsTest::RunTool("qpdf --check " + Quote(pdf)).status, 0);
}

TEST(OutputDocumentPdf, CopiesShareTheDocument) {
    auto original = std::make_unique<OutputDocumentPDF>();
    original->Initialize();
    original->OutputText(50, 700, std::string("from the original"), true);
    // The copy shares the document. After the original is destroyed, the copy's file holds the
    // text written through both.
    OutputDocumentPDF copy(*original);
    copy.OutputText(50, 600, std::string("from the copy"), true);
    original.reset();  // the document lives on in the copy
    const std::string text =
        QuillonTest::peerOutput("pdftotext " + Quote(SaveDoc(copy, "copy.pdf")) + " -");
    EXPECT_TRUE(Contains(text, "from the original")) << text;
    EXPECT_TRUE(Contains(text, "from the copy")) << text;
}

TEST(OutputDocumentPdf, AfterSavingNewTextStartsANewTextObject) {
    OutputDocumentPDF doc;
    doc.Initialize();
    doc.OutputText(100, 700, std::string("A"), true);
    const std::string first = SaveDoc(doc, "saved-once.pdf");
    doc.Write("B");
    const std::string second = SaveDoc(doc, "saved-twice.pdf");
    EXPECT_FALSE(Contains(PageContent(first, 0), "(B)"));
    // A Write after Save opens a new text object one line below the last text: 700 − 12 = 688 at
    // the default size.
    EXPECT_TRUE(Contains(PageContent(second, 0), "1 0 0 1 100 688 Tm\n(B) Tj"))
        << PageContent(second, 0);
}

TEST(OutputDocumentPdf, AFailedSaveSaysSoAndLeavesNoFile) {
    OutputDocumentPDF doc;
    doc.Initialize();
    doc.OutputText(100, 700, std::string("A"), true);
    const std::string folder = QuillonTest::tempPath("missing-folder");
    // Saving into a folder that does not exist fails and leaves no file; an empty path fails too.
    EXPECT_FALSE(doc.Save(VelSys::FileSpec(folder + "/x.pdf")));
    EXPECT_FALSE(std::filesystem::exists(folder + "/x.pdf"));
    EXPECT_FALSE(doc.Save(VelSys::FileSpec("")));
}
