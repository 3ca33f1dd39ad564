#pragma once
// PDF files for the CFF outlining tests, made by real producers: Ghostscript's
// pdfwrite (subset Type1C fonts), cairo (CID-keyed CFF from an OpenType font,
// CID TrueType), and pages whose content a test writes itself over the fonts
// Ghostscript embedded. Plus the peers that judge the output: pdffonts,
// pdftotext and pdftoppm.

#include <string>
#include <vector>

namespace CffTest {

// Runs a shell command; its standard output. A command that cannot run or
// fails fails the test.
std::string run(const std::string& command);

// One page per entry of lines, each line shown in Times-Roman, Helvetica-Bold
// and Courier by Ghostscript, fonts embedded as subset Type1C.
std::string ghostscriptPdf(const std::string& name, const std::vector<std::string>& pages);

// One page: Latin and Greek text in Nimbus Sans (OpenType CFF: cairo writes
// a Type1C subset for the Latin letters, a CIDFontType0C one for the rest),
// Greek text in DejaVu Sans (CIDFontType2), and CFF text inside a
// transparency group (a form XObject).
std::string cairoPdf(const std::string& name);

// A copy of a Ghostscript PDF of one page whose content is replaced by
// content, where "/F" names the Times-Roman font of the page and "/H" a
// font without an embedded program. With formContent, "/X" names a form
// XObject of that content with resources of its own (the same two fonts).
std::string withContent(const std::string& ghostscriptPdf, const std::string& name,
                        const std::string& content, const std::string& formContent = "");

// The names of the fonts pdffonts lists for a page (from 1).
std::vector<std::string> fontTypes(const std::string& pdf, int page);
// The text of a page, as pdftotext finds it.
std::string pageText(const std::string& pdf, int page);
// The share of pixels (0..1) that differ clearly between two renderings of
// a page at 72 dpi, in grey. When a page cannot be rendered the test fails
// and the result is 1 (every pixel differs).
double pixelDifference(const std::string& a, const std::string& b, int page);
// Share of ink (dark) pixels of a page at 72 dpi; when the page cannot be
// rendered the test fails and the result is NaN, which passes no comparison.
double inkShare(const std::string& pdf, int page);
// Uncompressed content of the whole file (qpdf --qdf), to look for operators.
std::string qdf(const std::string& pdf);

}  // namespace CffTest
