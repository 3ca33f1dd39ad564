// The engine's arithmetic and per-character measures: scalings, advances,
// ascent and descent, two-byte lead bytes.

#include <climits>
#include <cstring>

#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/diskfonts/GlyphTables.h"
#include "platform/velsys/Arithmetic.h"
#include "text/TextEngineState.h"

namespace QuillonCore {

int clampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Operands come from the stream: they are clamped to int32 first, so the
// product always fits 64 bits.
int textScale(const int* params, std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t a32 = clampToInt(a), b32 = clampToInt(b), c32 = clampToInt(c);
    if (c32 == 0) return 0;
    if (params[kParArithmetic] == 1) return clampToInt(a32 * b32 / c32);
    return VelSys::muldiv(static_cast<int>(a32), static_cast<int>(b32), static_cast<int>(c32));
}

namespace {

// The character whose width a special kind takes.
int widthCharacter(int kind) {
    switch (kind) {
        case kTextDiscretionaryHyphen:
            return '-';
        case kTextNonBreakingSpace:
            return ' ';
        case kTextFigureSpace:
            return '0';
        case kTextPunctuationSpace:
            return '.';
        case kTextCommaSpace:
            return ',';
        default:
            return kind;
    }
}

}  // namespace

int textAdvance(FontCaching& cache, const int* p, int kind, int* tracking) {
    int s = textSize(p);
    if (p[kParHorizontalScale] != kTextPercent100)
        s = textScale(p, s, p[kParHorizontalScale], kTextPercent100);
    if (p[kParLetterPosition] != 2)
        s = textScale(p, s, letsh(p[kParLetterPosition]), kTextPercent100);

    int advance = 0;
    switch (kind) {
        case kTextHiddenHyphen:
        case kTextFlexibleSpace:
        case kTextTab:
        case kTextParagraphEnd:
        case kTextEnd:
        case kTextLineEnd:
            break;
        case kTextEmSpace:
            advance = s;
            break;
        case kTextThinSpace:
            advance = s / 9;
            break;
        default: {
            const int width =
                CharacterWidth(cache, widthCharacter(kind), p[kParFont], false, false);
            // Cache widths are in the glyph scale, not in 1/1000 em.
            advance = textScale(p, width, s, DiskFonts::kGlyphUnitsPerEm);
            if ((kind == kTextSpace || kind == kTextNonBreakingSpace) &&
                p[kParWordSpacing] != kTextPercent100)
                advance = textScale(p, advance, p[kParWordSpacing], kTextPercent100);
        }
    }
    int extra = 0;
    const int direction = p[kParDirection];
    if (p[kParTracking] != 0 && (direction == 0 || direction == 1) && kind != kTextParagraphEnd &&
        kind != kTextEnd && kind != kTextLineEnd)
        extra = textScale(p, s, p[kParTracking], kTextPercent100);
    if (tracking) *tracking = extra;
    return clampToInt(std::int64_t{advance} + extra);
}

void textMetrics(FontCaching& cache, const int* p, int* ascent, int* descent) {
    const int font = p[kParFont];
    ChangeFont(cache, font);
    int a = 0, e = 0;
    cache.fontCacheAscentDescentGet(font, &a, &e);
    const int s = textSize(p);
    *ascent = textScale(p, a ? a : 3072, s, 4096);
    *descent = textScale(p, e ? -std::int64_t{e} : 1024, s, 4096);
}

bool textReadItem(FontCaching& cache, int font, const unsigned char* at, const unsigned char* end,
                  TextItem& item) {
    if (!at || at >= end || *at == kTextEnd) return false;
    item = {};
    if (*at == 0) {
        if (end - at < 6) return false;  // a code cut short ends the text
        item.code = true;
        item.parameter = at[1];
        std::memcpy(&item.value, at + 2, sizeof item.value);
        item.length = 6;
        return true;
    }
    item.kind = *at;
    item.length = 1;
    if (item.kind >= 33 && textTwoByteLead(cache, font, *at)) {
        if (end - at < 2 || at[1] == kTextEnd) return false;
        item.kind = at[0] * 256 + at[1];
        item.length = 2;
    }
    return true;
}

bool textTwoByteLead(FontCaching& cache, int font, unsigned char byte) {
    if (font < 0) return false;
    // The lead bytes of the font made current last (ChangeFont) answer
    // without a cache search; the metrics make every font current on use.
    if (GetCachedFontIndex() == font) return chabytes(byte) == 2;
    return cache.IsFirstPartOfTwoBytes(font, byte);
}

}  // namespace QuillonCore
