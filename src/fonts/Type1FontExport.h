#pragma once
// The Type 1 export: the glyphs of one font, as the font cache knows them,
// turned into a Type 1 font program the host can embed (Fonts::Type1Font).
// Widths, outlines, ascent and descent reach the builder in 1/1000 em.
//
// A font can be exported under a unique subset-style name "KELMxy+Name":
// each such export advances the process-wide prefix (AB, AC, ... AZ, BA, ...
// ZZ; after ZZ the fourth letter advances, A to Z and round again, and the
// count starts again at AA), so several exports of one font do not collide.

#include <array>

namespace Fonts {
class Type1Font;
}

namespace QuillonCore {

class FontCaching;

// The codes 32 to 255 whose used flag is set get their glyph name, width and
// outline; the others width 0 and no glyph. reportMissing: a missing glyph
// other than the space counts on the cache's error number, and the first
// three are reported as diagnostics. The caller owns the result.
Fonts::Type1Font* CreateType1Font(FontCaching& cache, int font, const bool used[256],
                                  bool uniqueName, bool reportMissing);
// Every code, without unique name.
Fonts::Type1Font* CreateType1Font(FontCaching& cache, int font, bool reportMissing);
// (Re)starts the unique names: the next one is KELMAB+.
void ResetType1FontNamePrefix();

}  // namespace QuillonCore
