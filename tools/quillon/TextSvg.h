#pragma once
// A laid-out text as SVG: every character's outline from the font cache
// placed with the engine's character matrix, the text box, the path or
// shape the text follows, and the rules and leaders the engine drew.

#include <string>

#include "TextLayout.h"

namespace Quillon {

struct TextSvgResult {
    int characters = 0;  // characters drawn (kinds above 32)
};

// False (with error) when the file cannot be written.
bool writeTextSvg(QuillonCore::FontCaching& cache, const VelDB::Text& text,
                  const TextLayout& layout, const std::string& path, TextSvgResult& result,
                  std::string& error);

}  // namespace Quillon
