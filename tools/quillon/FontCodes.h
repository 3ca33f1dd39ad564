#pragma once
// What the drawing commands share about characters: a font's codes by
// Unicode value, UTF-8 in and out, and XML escaping.

#include <map>
#include <string>

namespace QuillonCore {
class FontCaching;
}

namespace Quillon {

// The lowest code (0 to 255) of each Unicode value the font's mapping gives.
std::map<unsigned, int> codesByUnicode(QuillonCore::FontCaching& cache, int font);

std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(char32_t c);

// Text as XML character data or attribute value.
std::string escapeXml(const std::string& text);

}  // namespace Quillon
