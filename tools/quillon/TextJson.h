#pragma once
// A laid-out text as JSON: one entry per item the engine returned.

#include <string>

#include "TextLayout.h"

namespace Quillon {

// {"unitsPerPoint": U, "items": [{"kind": "character", "code": 72, "char":
// "H", "v": .., "h": .., "advance": .., "matrix": [a, b, c, d], "line": 1},
// ...], "rules": [[v, h, ...]], "leaders": [{"v", "h", "code"}]}; positions
// and advances in document units as the engine gave them. False (with
// error) when the file cannot be written.
bool writeTextJson(QuillonCore::FontCaching& cache, const TextLayout& layout,
                   const std::string& path, std::string& error);

}  // namespace Quillon
