/*
 * Converts between MacRoman bytes and UTF-16 through the tables of Base14Metrics, one byte for
 * each character either way, with one shared instance.
 */
#include "platform/pdf/GMacRomanEncoding.h"

#include "platform/pdf/Base14Metrics.h"

const GMacRomanEncoding& GMacRomanEncoding::GetInstance() {
    static const GMacRomanEncoding instance;
    return instance;
}

std::u16string GMacRomanEncoding::ToUnicode(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    for (unsigned char code : bytes) {
        char16_t unit = kMacRomanUnicode[code];
        // A table entry of zero marks a byte with no Unicode value, shown as '?'.
        text += unit ? unit : u'?';
    }
    return text;
}

std::string GMacRomanEncoding::FromUnicode(std::u16string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // A surrogate pair is one character MacRoman lacks.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            ++i;
        // For a surrogate pair only the high surrogate is looked up, so the pair yields a single
        // byte.
        bytes += static_cast<char>(MacRomanCodeOf(unit));
    }
    return bytes;
}
