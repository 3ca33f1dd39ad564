#pragma once
// The PDF object library's Unicode encoding.
//
// As an encoding it is UTF-16 as bytes, big-endian (the byte order of PDF
// text strings); text in it usually arrives as 16-bit units, which GString
// takes directly. It also names glyphs by Unicode value, as PDF text and
// Type 1 fonts name them: names come from the Adobe Glyph List, and a value
// the list lacks is named "uniXXXX" (or "uXXXXX" above the Basic Multilingual
// Plane), as the list's naming rules allow.

#include <string>

#include "platform/pdf/GEncoding.h"

class GUnicodeEncoding : public GEncoding {
  public:
    static const GUnicodeEncoding& GetInstance();

    std::u16string ToUnicode(std::string_view bytes) const override;
    std::string FromUnicode(std::u16string_view text) const override;

    // "" for a surrogate code unit or a value above U+10FFFF, which no glyph
    // name can stand for.
    std::string GetGlyphName(unsigned unicode) const;
    // The Unicode value a glyph name stands for: a name of the list, or
    // "uniXXXX"/"uXXXX[XX]"; 0 for any other name.
    unsigned GetUnicode(std::string_view glyphName) const;
};
