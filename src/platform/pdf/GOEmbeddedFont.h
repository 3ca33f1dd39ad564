#pragma once
// An embedded font program of a PDF font dictionary, loaded with FreeType
// from memory: the character codes of a string, their widths and their glyph
// outlines. Covers simple fonts with a FontFile3 program (Type1C, OpenType)
// and Type0 fonts whose descendant is CIDFontType0 (FontFile3) or
// CIDFontType2 (FontFile2, with its CIDToGIDMap).

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/GOGlyphOutline.h"

namespace GPdf {

class GOCodeMap;

struct GOCharacter {
    std::uint32_t code = 0;
    int byteCount = 1;
    std::uint32_t glyph = 0;  // 0: no glyph (nothing drawn)
    double width = 0;         // horizontal displacement at font size 1
};

class GOEmbeddedFont {
  public:
    // Null (with the reason in whyNot) when the dictionary's program cannot
    // be loaded or its codes cannot be mapped (a vertical or unknown CMap).
    // Never throws for malformed data.
    static std::shared_ptr<GOEmbeddedFont> Load(QPDFObjectHandle font, std::string* whyNot);
    // Codes and widths only, for any font dictionary (every glyph is 0, an
    // unknown CMap is read as two-byte identity); null only for what is not
    // a font dictionary.
    static std::shared_ptr<GOEmbeddedFont> Metrics(QPDFObjectHandle font);
    ~GOEmbeddedFont();
    GOEmbeddedFont(const GOEmbeddedFont&) = delete;
    GOEmbeddedFont& operator=(const GOEmbeddedFont&) = delete;

    // The characters a string shows, in order (codes split as GOCodeMap
    // says for composite fonts).
    std::vector<GOCharacter> Characters(const std::string& bytes) const;
    // The outline of a glyph (cached); null when the glyph has none or
    // cannot be loaded.
    const GOGlyphOutline* Outline(std::uint32_t glyph);

  private:
    GOEmbeddedFont() = default;
    bool loadProgram(QPDFObjectHandle descriptor, std::string* whyNot);
    bool setUpSimple(QPDFObjectHandle font);
    void setUpSimpleWidths(QPDFObjectHandle font);
    // The widths of one of the 14 standard fonts, for the codes its metrics
    // know.
    void setUpStandardWidths(QPDFObjectHandle font);
    void setUpCompositeWidths(QPDFObjectHandle descendant);
    bool setUpComposite(QPDFObjectHandle font, QPDFObjectHandle descendant, std::string* whyNot);
    // The glyph of a code under a base encoding ("" for none) and the name
    // the font's Differences give it ("" for none).
    std::uint32_t simpleGlyph(std::uint32_t code, const std::string& base,
                              const std::string& name) const;
    double cidWidth(std::uint32_t cid) const;
    std::uint32_t glyphOfCid(std::uint32_t cid) const;

    struct WidthRange {
        std::uint32_t first, last;
        double width;
    };

    std::string mProgram;  // FreeType reads the face from these bytes
    void* mLibrary = nullptr;
    void* mFace = nullptr;
    bool mComposite = false;
    // Simple fonts: glyph and width of each byte code.
    std::uint32_t mSimpleGlyphs[256] = {};
    double mSimpleWidths[256] = {};
    // Composite fonts.
    std::shared_ptr<GOCodeMap> mCodes;
    std::vector<WidthRange> mWidths;  // sorted by first
    double mDefaultWidth = 1.0;
    std::vector<std::uint16_t> mCidToGid;  // empty: identity
    bool mCidToGidIdentity = true;
    std::map<std::uint32_t, std::unique_ptr<GOGlyphOutline>> mOutlines;
};

}  // namespace GPdf
