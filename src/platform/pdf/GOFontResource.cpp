/*
 * Turns text into one-byte codes for a standard font described by Base14 metrics, and measures it.
 * UTF-8 input is first decoded to UTF-16. Symbolic fonts then use each unit as its own code, other
 * fonts go through MacRoman, and codes the metrics lack become '?'. MakeDictionary writes a Type1
 * dictionary that matches, naming MacRomanEncoding only for non-symbolic fonts.
 */
#include "platform/pdf/GOFontResource.h"

#include "platform/pdf/GMacRomanEncoding.h"

namespace {

// UTF-8 to UTF-16; a malformed sequence gives one U+FFFD per byte.
std::u16string DecodeUTF8(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = utf8[i];
        // The lead byte gives the continuation count. For é (C3 A9), C3 gives 1 extra byte and the
        // value (3 << 6) | 0x29 = 0xE9; a stray continuation byte or F8 and above gives -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        char32_t value = extra == 0   ? lead
                         : extra == 1 ? (lead & 0x1F)
                         : extra == 2 ? (lead & 0x0F)
                                      : (lead & 0x07);
        // A sequence cut short by the end of the input is also malformed. Only the lead byte is
        // skipped, so the bytes after it are decoded again.
        bool ok = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char next = utf8[i + k];
            ok = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        if (!ok) {
            text += u'\uFFFD';
            ++i;
            continue;
        }
        // Values beyond the BMP become a surrogate pair. U+1F600 minus 0x10000 is 0xF600, which
        // gives D83D and DE00.
        if (value >= 0x10000) {
            value -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (value >> 10));
            text += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            text += static_cast<char16_t>(value);
        }
        i += extra + 1;
    }
    return text;
}

}  // namespace

std::string GOFontResource::Encode(std::u16string_view text) const {
    std::string codes;
    if (mMetrics->symbolic) {
        // Units above 255 have no one-byte code in a symbolic font and become '?'.
        for (char16_t unit : text) codes += unit < 256 ? static_cast<char>(unit) : '?';
    } else {
        codes = GMacRomanEncoding::GetInstance().FromUnicode(text);
    }
    // Codes without a glyph would be drawn with a viewer's own idea of them.
    for (char& code : codes) {
        if (!mMetrics->glyphs[static_cast<unsigned char>(code)].present) code = '?';
    }
    return codes;
}

std::string GOFontResource::EncodeUTF8(std::string_view utf8) const {
    return Encode(DecodeUTF8(utf8));
}

double GOFontResource::GetWidth(std::string_view codes) const {
    double width = 0;
    // The string's width is the sum of the per-code widths.
    for (unsigned char code : codes) width += GetWidth(code);
    return width;
}

GRectBase GOFontResource::GetGlyphBox(unsigned char code) const {
    const Base14GlyphMetrics& g = mMetrics->glyphs[code];
    return {double(g.llx), double(g.lly), double(g.urx), double(g.ury)};
}

QPDFObjectHandle GOFontResource::MakeDictionary() const {
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(std::string("/") + mMetrics->name));
    if (!mMetrics->symbolic)
        font.replaceKey("/Encoding", QPDFObjectHandle::newName("/MacRomanEncoding"));
    return font;
}
