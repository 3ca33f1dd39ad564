#pragma once
// The PDF object library's Unicode encoding: glyph names by Unicode value,
// as PDF text and Type 1 fonts name glyphs. Names come from the Adobe Glyph
// List; a value the list lacks is named "uniXXXX" (or "uXXXXX" above the
// Basic Multilingual Plane), as the list's naming rules allow.

#include <string>

class GUnicodeEncoding {
  public:
    static const GUnicodeEncoding& GetInstance();

    // "" for a surrogate code unit or a value above U+10FFFF, which no glyph
    // name can stand for.
    std::string GetGlyphName(unsigned unicode) const;

  private:
    GUnicodeEncoding() = default;
};
