// The comments parser on files written by real producers: groff, Ghostscript's
// PostScript and EPS writers, epstool's DOS EPS files, and this library's own
// EPS export. Bounding boxes are checked against Ghostscript's bbox device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "interop/PSCommentsCollector.h"
#include "support/TestSupport.h"

using namespace QuillonCore;
using QuillonTest::tempPath;

namespace {

using Lines = std::vector<std::string>;

// Runs a shell command; true when it succeeds. output: its standard output and error.
bool run(const std::string& command, std::string* output = nullptr) {
    // Standard error is redirected into the pipe, so output holds both streams. The read loop ends
    // when fread returns 0.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose gives the command's exit status, and anything but 0 counts as failure. output is
    // filled even on failure, so callers can print it.
    const bool ok = pclose(pipe) == 0;
    if (output) *output = text;
    return ok;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read in binary mode; a missing file yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Scan {
    int start;
    Lines lines;
};

// The bytes are held for the whole parse, because the collector reads from their buffer.
Scan scanFile(const std::string& path, bool stopEarly) {
    const std::string bytes = readFile(path);
    PSCommentsCollector parser(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const int start = parser.Parse(stopEarly);
    return {start, parser.Lines()};
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long countPrefix(const Lines& lines, const std::string& prefix) {
    // rfind(prefix, 0) == 0 is a starts-with test.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// "%BoundingBox: llx lly urx ury" from lines (comment or Ghostscript's output).
std::vector<int> boundingBox(const std::string& text) {
    // The search also matches inside Ghostscript's "%%BoundingBox:" line. The 13 characters of the
    // key are skipped and four integers are read; a missing key or a value that cannot be read
    // stays -1.
    const auto at = text.find("%BoundingBox:");
    std::vector<int> box(4, -1);
    if (at == std::string::npos) return box;
    std::istringstream in(text.substr(at + 13));
    for (int& v : box) in >> v;
    return box;
}

std::string gs(const std::string& device, const std::string& out, const std::string& in) {
    // With no output file, the bbox device's result goes to standard error, which run merges into
    // its output.
    return "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + device +
           (out.empty() ? "" : " -sOutputFile='" + out + "'") + " '" + in + "'";
}

// The triangle spans x 100..200 and y 120..260, the box later expected as "100 120 200 260".
const char* const kTriangle =
    "%!PS\n0 0 1 setrgbcolor 100 120 moveto 200 120 lineto 200 260 lineto closepath fill "
    "showpage\n";

// An EPS written by Ghostscript's eps2write from a filled triangle.
std::string triangleEps() {
    const std::string source = tempPath("triangle.ps"), eps = tempPath("triangle.eps");
    writeFile(source, kTriangle);
    // An empty path signals that Ghostscript failed, so callers must assert it is non-empty.
    return run(gs("eps2write", eps, source)) ? eps : "";
}

}  // namespace

TEST(PSCommentsPeers, GroffHeaderAndPages) {
    const std::string path = tempPath("groff.ps");
    ASSERT_TRUE(
        run("printf 'Hello\\n.br\\nWorld of prepress.\\n.bp\\nPage two.\\n' | groff -Tps > '" +
            path + "'"));
    const Scan header = scanFile(path, true);
    EXPECT_EQ(header.start, 0);
    EXPECT_EQ(header.lines.front(), "PS-Adobe-3.0");
    EXPECT_TRUE(has(header.lines, "%DocumentNeededResources: font Times-Roman"));
    EXPECT_TRUE(has(header.lines, "%Pages: 2"));
    // A header scan that stopped early must not reach any "%%Page:" comment.
    EXPECT_EQ(countPrefix(header.lines, "%Page: "), 0)
        << "the header scan must stop before the pages";
    const Scan all = scanFile(path, false);
    EXPECT_EQ(countPrefix(all.lines, "%Page: "), 2);
    EXPECT_EQ(all.lines.back(), "%EOF");
}

TEST(PSCommentsPeers, GhostscriptPostScriptPages) {
    const std::string source = tempPath("two.ps"), out = tempPath("two-ps2write.ps");
    writeFile(source,
              "%!PS\n/Times-Roman findfont 30 scalefont setfont 72 700 moveto (One) show showpage\n"
              "72 700 moveto (Two) show showpage\n");
    ASSERT_TRUE(run(gs("ps2write", out, source)));
    const Scan all = scanFile(out, false);
    EXPECT_TRUE(has(all.lines, "%Pages: 2"));
    EXPECT_EQ(countPrefix(all.lines, "%Page: "), 2);
    // Each of the two pages carries its own page bounding box.
    EXPECT_EQ(countPrefix(all.lines, "%PageBoundingBox: 0 0 595 842"), 2);
}

TEST(PSCommentsPeers, BoundingBoxesAgreeWithGhostscriptsBboxDevice) {
    const std::string ownEps = tempPath("own.eps");
    // The command-line tool's eps command turns the JPEG into an EPS with a declared bounding box.
    ASSERT_TRUE(run("'" QUILLON_CLI_PATH "' eps '" + QuillonTest::dataPath("jpeg-testorig.jpg") +
                    "' '" + ownEps + "'"));
    const std::string triangle = triangleEps();
    ASSERT_FALSE(triangle.empty());
    for (const std::string& path : {triangle, ownEps}) {
        const Scan scan = scanFile(path, true);
        ASSERT_EQ(countPrefix(scan.lines, "%BoundingBox:"), 1) << path;
        const auto declared =
            boundingBox("%" + *std::find_if(scan.lines.begin(), scan.lines.end(), [](auto& l) {
                            return l.rfind("%BoundingBox:", 0) == 0;
                        }));
        std::string measuredText;
        ASSERT_TRUE(run(gs("bbox", "", path), &measuredText)) << measuredText;
        const auto measured = boundingBox(measuredText);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(declared[i], measured[i], 1) << path << " coordinate " << i;
    }
}

TEST(PSCommentsPeers, OwnEpsBinaryDataIsSkipped) {
    const std::string ownEps = tempPath("own-binary.eps");
    ASSERT_TRUE(run("'" QUILLON_CLI_PATH "' eps '" + QuillonTest::dataPath("jpeg-testorig.jpg") +
                    "' '" + ownEps + "'"));
    const Scan all = scanFile(ownEps, false);
    // Every line is one the writer put there: none comes out of the JPEG data.
    for (const std::string& line : all.lines)
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) {
            // Only printable ASCII 32..126 passes, so any line taken from the skipped JPEG bytes
            // would fail.
            return c >= 32 && c < 127;
        })) << line;
    EXPECT_TRUE(has(all.lines, "%EndBinary"));
    EXPECT_EQ(all.lines.back(), "%EOF");
}

TEST(PSCommentsPeers, EpstoolDosEpsGivesTheSameCommentsAsItsPostScript) {
    const std::string eps = triangleEps(), dos = tempPath("triangle-dos.eps");
    ASSERT_FALSE(eps.empty());
    ASSERT_TRUE(
        run("epstool --quiet --add-tiff-preview --device tiffg3 '" + eps + "' '" + dos + "'"));
    const std::string bytes = readFile(dos);
    ASSERT_GT(bytes.size(), 30u);
    // The wrapped file must begin with the same four signature bytes that dosEps writes.
    ASSERT_EQ(bytes.compare(0, 4, "\xC5\xD0\xD3\xC6"), 0);
    const Scan plain = scanFile(eps, false), wrapped = scanFile(dos, false);
    EXPECT_EQ(plain.start, 0);
    EXPECT_EQ(wrapped.start, 30);
    // epstool rewrites the bounding box lines of the header; from the end of the
    // header on, both scans see the same lines, and the full scan ends with the
    // PostScript section without reading the TIFF preview.
    EXPECT_TRUE(has(wrapped.lines, "%BoundingBox: 100 120 200 260"));
    const auto body = [](const Lines& lines) {
        // When "%EndComments" is missing, find returns end and both bodies are empty.
        return Lines(std::find(lines.begin(), lines.end(), "%EndComments"), lines.end());
    };
    EXPECT_EQ(body(wrapped.lines), body(plain.lines));
    EXPECT_EQ(wrapped.lines.back(), "%EOF");
}

TEST(PSCommentsPeers, NestedEpsDocumentAndTrailerComments) {
    const std::string eps = triangleEps();
    ASSERT_FALSE(eps.empty());
    const std::string composite = tempPath("composite.ps");
    writeFile(composite,
              "%!PS-Adobe-3.0\n%%DocumentSuppliedResources: (atend)\n%%EndComments\n"
              "save\n/showpage {} def\n%%BeginDocument: triangle.eps\n" +
                  readFile(eps) +
                  "\n%%EndDocument\nrestore showpage\n%%Trailer\n"
                  "%%DocumentSuppliedResources: file triangle.eps\n%%EOF\n");
    std::string output;
    // Rendering the composite with Ghostscript shows that the nesting is valid PostScript before
    // it is scanned.
    ASSERT_TRUE(run(gs("nullpage", "", composite), &output)) << output;
    const Scan scan = scanFile(composite, true);
    EXPECT_TRUE(has(scan.lines, "%BeginDocument: triangle.eps"));
    EXPECT_TRUE(has(scan.lines, "%BoundingBox: 100 120 200 260"));  // the inner header
    EXPECT_EQ(countPrefix(scan.lines, "%EOF"), 1);  // the inner one; the outer ends the scan
    // The outer "%%EOF" ends the scan without being reported, so the trailer's resource line comes
    // last.
    EXPECT_EQ(scan.lines.back(), "%DocumentSuppliedResources: file triangle.eps");
}
