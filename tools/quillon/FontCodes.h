#pragma once
// Characters of a command's UTF-8 text and the codes a font has for them.

#include <map>
#include <string>

namespace QuillonCore {
class FontCaching;
}

namespace Quillon {

// The lowest code of each Unicode value the font's mapping gives.
std::map<unsigned, int> codesByUnicode(QuillonCore::FontCaching& cache, int font);

// UTF-8 to code points (surrogate pairs joined).
std::u32string decodeUtf8(const std::string& utf8);
// One code point as UTF-8.
std::string encodeUtf8(char32_t c);

}  // namespace Quillon
