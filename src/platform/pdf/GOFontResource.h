#pragma once
// A font of a page's resources: one of the 14 standard fonts, not embedded,
// with its metrics compiled in. Text fonts use PDF's MacRomanEncoding; Symbol
// and ZapfDingbats keep their built-in codes.

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <string_view>

#include "platform/pdf/Base14Metrics.h"
#include "platform/pdf/GOMatrix.h"
#include "platform/pdf/GRectBase.h"

class GOFontResource {
  public:
    explicit GOFontResource(const Base14FontMetrics& metrics) : mMetrics(&metrics) {}

    const char* GetBaseFontName() const { return mMetrics->name; }
    bool IsSymbolic() const { return mMetrics->symbolic; }
    // Glyph space to text space.
    GOMatrix GetFontMatrix() const { return {0.001, 0, 0, 0.001, 0, 0}; }
    // In glyph space units.
    double GetUnderlinePosition() const { return mMetrics->underlinePosition; }
    double GetUnderlineThickness() const { return mMetrics->underlineThickness; }
    double GetAscender() const { return mMetrics->ascender; }
    double GetDescender() const { return mMetrics->descender; }

    // Codes of this font for the text; what it cannot show becomes '?'
    // (symbolic fonts: characters below 256 are taken as codes).
    std::string Encode(std::u16string_view text) const;
    std::string EncodeUTF8(std::string_view utf8) const;
    // Advance width of a code in glyph space; 0 for a code without a glyph.
    double GetWidth(unsigned char code) const { return mMetrics->glyphs[code].width; }
    double GetWidth(std::string_view codes) const;
    // Glyph box in glyph space (all zero without a glyph).
    GRectBase GetGlyphBox(unsigned char code) const;

    // A new (direct) font dictionary.
    QPDFObjectHandle MakeDictionary() const;

  private:
    const Base14FontMetrics* mMetrics;
};
