// Lookups over the generated standard-font tables.

#include <array>

#include "platform/pdf/Base14Metrics.h"

const Base14FontMetrics* FindBase14Font(std::string_view name) {
    for (const Base14FontMetrics& font : kBase14Fonts) {
        if (name == font.name) return &font;
    }
    return nullptr;
}

unsigned char MacRomanCodeOf(char32_t unicode) {
    if (unicode >= 0x20 && unicode < 0x7F) return static_cast<unsigned char>(unicode);
    for (int code = 0x80; code < 256; ++code) {
        if (kMacRomanUnicode[code] == unicode) return static_cast<unsigned char>(code);
    }
    return '?';
}
