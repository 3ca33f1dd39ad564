#pragma once
// Reading back what the PDF report documents wrote, with qpdf.

#include <string>

namespace ReportsTest {

// The decoded content stream of a page (0-based); empty when there is none.
std::string PageContent(const std::string& pdfPath, int page);
// Sum of the AFM advance widths of the text's characters (ASCII) in a font
// file of the standard 14, read independently of the library's tables.
double AfmWidth(const std::string& fontName, const std::string& text, double size);

}  // namespace ReportsTest
