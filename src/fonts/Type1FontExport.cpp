#include "fonts/Type1FontExport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fonts/ATMFixedMatrix.h"
#include "fonts/FontCaching.h"
#include "fonts/FontElement.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontsOutliner.h"
#include "fonts/MacRomanTable.h"
#include "platform/diskfonts/GlyphTables.h"
#include "platform/pdf/GUnicodeEncoding.h"
#include "platform/type1/Type1Font.h"
#include "platform/velsys/Debug.h"

namespace QuillonCore {

namespace {

// Maps the cache's outline coordinates (1/10000 em) to 1/4096 em, y up.
constexpr ATMFixedMatrix kExportMatrix{4096, 0, 0, -4096};
// Ascent and descent for a font the cache cannot describe: 0.75 and 0.25 em.
constexpr int kDefaultAscent = 750;
constexpr int kDefaultDescent = 250;
// The prefix of page-font names (fonts/PageFonts.cpp); the base font's name
// follows it from the eighth character on ("KELM04_Helvetica").
constexpr std::string_view kPageFontPrefix = "KELM";
constexpr std::size_t kPageFontBaseName = 7;

std::optional<std::string> sNamePrefix;

// The next unique prefix: the sixth letter counts, carrying into the fifth;
// past ZZ the fourth letter advances (wrapping) and the count restarts at AA,
// so the prefix stays letters only.
const std::string& advancedPrefix() {
    if (!sNamePrefix) ResetType1FontNamePrefix();
    std::string& p = *sNamePrefix;
    if (p[5] < 'Z') {
        ++p[5];
        return p;
    }
    p[5] = 'A';
    if (p[4] < 'Z') {
        ++p[4];
        return p;
    }
    p[4] = 'A';
    p[3] = p[3] < 'Z' ? static_cast<char>(p[3] + 1) : 'A';
    return p;
}

std::string exportName(const std::string& outputName, bool uniqueName) {
    if (!uniqueName) return outputName;
    const std::string& prefix = advancedPrefix();
    const bool pageFont = outputName.size() > kPageFontBaseName &&
                          std::string_view(outputName).starts_with(kPageFontPrefix);
    return prefix + (pageFont ? outputName.substr(kPageFontBaseName) : outputName);
}

// The first three missing glyphs per error counter are worth a line.
void reportMissingGlyph(FontCaching& cache, int code, const std::string& outputName) {
    char text[300];
    std::snprintf(text, sizeof text, "Character 0X%x not found in font %.200s", code,
                  outputName.c_str());
    if (cache.IncreaseErrorNumber() < 4) VelSys::debug("%s\n", text);
}

// The glyph name of a single-byte code by its Unicode value. A font the
// cache has no mapping for (Unicode 0) still has Mac OS Roman codes: naming
// every such glyph after U+0000 would lose what the characters are.
std::string glyphName(FontCaching& cache, int font, int code) {
    unsigned unicode = cache.fontCacheUnicodeGet(font, code, false);
    if (unicode == 0 && FontHasMacRomanEncoding(font))
        unicode = MacRomanToUnicode(static_cast<unsigned char>(code));
    return GUnicodeEncoding::GetInstance().GetGlyphName(unicode);
}

void addGlyph(Fonts::Type1Font& out, FontCaching& cache, int font, int code, bool twoByte) {
    const auto c = static_cast<unsigned char>(code);
    out.addChar(c, twoByte ? std::string() : glyphName(cache, font, code));
    FontsOutliner outliner(*out.editChar(c));
    cache.GenerateOutlinesForCharacter(font, code, kExportMatrix, outliner);
}

// Whole runs of disk-font glyphs load at once while a font is exported.
class LoadAllChars {
  public:
    LoadAllChars() { FontElement::SetLoadAllChars(true); }
    ~LoadAllChars() { FontElement::SetLoadAllChars(false); }
    LoadAllChars(const LoadAllChars&) = delete;
    LoadAllChars& operator=(const LoadAllChars&) = delete;
};

}  // namespace

void ResetType1FontNamePrefix() {
    sNamePrefix = "KELMAA+";
}

Fonts::Type1Font* CreateType1Font(FontCaching& cache, int font, const bool used[256],
                                  bool uniqueName, bool reportMissing) {
    cache.CalculateAscentDescent(font);
    cache.fontCacheDoubleByteTable(font);
    const std::string outputName = FontPSName(font);
    auto out = std::make_unique<Fonts::Type1Font>(exportName(outputName, uniqueName));
    out->setMacRomanEncoding(FontHasMacRomanEncoding(font));

    const LoadAllChars loadAll;
    const bool twoByte = cache.IsTwoByteFont(font);
    for (int code = 32; code <= 255; ++code) {
        const auto c = static_cast<unsigned char>(code);
        if (!used[code]) {
            out->setCharWidth(c, 0);
            continue;
        }
        // The cache's widths are glyph units; the builder's 1/1000 em.
        const int width = CharacterWidth(cache, code, font, true, false);
        addGlyph(*out, cache, font, code, twoByte);
        out->setCharWidth(c, width < 0 ? 0 : DiskFonts::toThousandthsOfEm(width));
        if (width < 0 && code != ' ' && reportMissing) reportMissingGlyph(cache, code, outputName);
    }

    int ascent = 0;
    int descent = 0;
    cache.fontCacheAscentDescentGet(font, &ascent, &descent);
    const bool known = ascent != 0 || descent != 0;
    out->setAscent(known ? DiskFonts::toThousandthsOfEm(ascent) : kDefaultAscent);
    out->setDescent(known ? DiskFonts::toThousandthsOfEm(descent) : kDefaultDescent);
    return out.release();
}

Fonts::Type1Font* CreateType1Font(FontCaching& cache, int font, bool reportMissing) {
    bool used[256];
    std::fill(std::begin(used), std::end(used), true);
    return CreateType1Font(cache, font, used, false, reportMissing);
}

}  // namespace QuillonCore
