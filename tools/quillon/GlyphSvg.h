#pragma once
// Draws a line of text from the font cache's outlines as SVG: one <path> per
// character, from the cached document-model paths, placed by the cached
// widths.

#include <string>

namespace QuillonCore {
class FontCaching;
}

namespace Quillon {

struct GlyphSvgResult {
    int characters = 0;   // characters drawn (with or without outline)
    std::string missing;  // characters the font has no code for, as UTF-8
};

// The code points of UTF-8 text.
std::u32string decodeUtf8(const std::string& utf8);

// text is UTF-8; size in points (one em). False (with error) when the file
// cannot be written.
bool writeGlyphSvg(QuillonCore::FontCaching& cache, int font, const std::string& text, double size,
                   const std::string& path, GlyphSvgResult& result, std::string& error);

}  // namespace Quillon
