#pragma once
// Runs the PDF peers (qpdf, poppler's tools) on files the tests wrote, and
// reads the pictures pdftoppm makes.

#include <string>
#include <vector>

namespace ReportsTest {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and error
};

// Runs a command line (arguments quoted by the caller).
ToolRun RunTool(const std::string& command);
std::string Quote(const std::string& text);

// A binary PPM (P6) picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};
// Renders one page (1-based) at the resolution given; empty picture on failure.
Picture RenderPage(const std::string& pdf, int page, int dpi);

}  // namespace ReportsTest
