// quillon report, run as a user would, its output checked by the peers.

#include <gtest/gtest.h>

#include "reports/PeerTools.h"
#include "support/TestSupport.h"

using ReportsTest::Quote;
using ReportsTest::RunTool;

namespace {

// Every command goes through the shell, so the tool's path is quoted like any argument.
std::string Cli() {
    return Quote(QUILLON_CLI_PATH);
}

const std::string kSpots = QuillonTest::dataPath("tiff/ps-cmyk-spots-paths-clip.tif");
const std::string kInkNames = QuillonTest::dataPath("tiff/cmyk8-extra2-inknames-none-II.tif");
const std::string kJpeg = QuillonTest::dataPath("jpeg-testorig.jpg");

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Runs the report command on three images and checks the PDF with qpdf --check, the page text with
// pdftotext -layout, and the images with pdfimages -list.
TEST(ReportCommand, WritesAPdfReportOfTheImages) {
    const std::string out = QuillonTest::tempPath("images.pdf");
    auto run = RunTool(Cli() + " report " + Quote(kSpots) + " " + Quote(kInkNames) + " " +
                       Quote(kJpeg) + " -o " + Quote(out) + " --title 'Job 42'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(RunTool("qpdf --check " + Quote(out)).status, 0);
    const std::string text = QuillonTest::peerOutput("pdftotext -layout " + Quote(out) + " -");
    for (const char* expected :
         {"Job 42", "3 images", "ps-cmyk-spots-paths-clip.tif", "157 x 151", "300 ppi",
          "Clipping path", "Outline", "Spot Orange C0 M20 Y39 K0", "jpeg-testorig.jpg", "Page 3"})
        EXPECT_TRUE(Contains(text, expected)) << expected << "\n" << text;
    // One thumbnail per image.
    const std::string images = QuillonTest::peerOutput("pdfimages -list " + Quote(out));
    // pdfimages -list numbers images from 0 and prints the page before the number. An image 2 on
    // page 3 with no image 3 on page 4 means exactly three thumbnails.
    EXPECT_TRUE(Contains(images, "   3     2 image")) << images;
    EXPECT_FALSE(Contains(images, "   4     3 image")) << images;
}

// The --json data comes back in the captured output, while the text report goes to the -o file.
TEST(ReportCommand, WritesTextAndJson) {
    const std::string out = QuillonTest::tempPath("images.txt");
    auto run = RunTool(Cli() + " report " + Quote(kSpots) + " -o " + Quote(out) + " --json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "\"clipping_path\": \"Outline\"")) << run.output;
    EXPECT_TRUE(Contains(run.output, "\"width\": 157")) << run.output;
    const std::string text = QuillonTest::peerOutput("cat " + Quote(out));
    // The row label sits at column 6, the column where the text grid starts table cells.
    EXPECT_TRUE(Contains(text, "      Size in pixels      157 x 151")) << text;
}

TEST(ReportCommand, UnreadableInputsAndBadUsageAreReported) {
    const std::string out = QuillonTest::tempPath("bad.pdf");
    // A damaged TIFF next to a readable JPEG still yields a report, whose text marks the damaged
    // one.
    auto damaged = RunTool(Cli() + " report " + Quote(QuillonTest::dataPath("tiff/bad-empty.tif")) +
                           " " + Quote(kJpeg) + " -o " + Quote(out));
    EXPECT_EQ(damaged.status, 1) << "the report is written, the exit status tells of the bad image";
    EXPECT_TRUE(
        Contains(QuillonTest::peerOutput("pdftotext " + Quote(out) + " -"), "cannot be read"));
    // A missing input and an output inside a folder that does not exist both end with status 1.
    EXPECT_EQ(RunTool(Cli() + " report " + Quote(QuillonTest::tempPath("missing.tif")) + " -o " +
                      Quote(out))
                  .status,
              1);
    EXPECT_EQ(RunTool(Cli() + " report " + Quote(kJpeg) + " -o " +
                      Quote(QuillonTest::tempPath("none") + "/x.pdf"))
                  .status,
              1);
    // A missing -o, or no inputs at all, is a usage error with status 2.
    EXPECT_EQ(RunTool(Cli() + " report " + Quote(kJpeg)).status, 2);
    EXPECT_EQ(RunTool(Cli() + " report -o " + Quote(out)).status, 2);
}
