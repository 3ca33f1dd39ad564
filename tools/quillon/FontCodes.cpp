#include "FontCodes.h"

#include "fonts/FontCaching.h"
#include "platform/velsys/ustring.h"

namespace Quillon {

std::map<unsigned, int> codesByUnicode(QuillonCore::FontCaching& cache, int font) {
    std::map<unsigned, int> codes;
    for (int code = 255; code >= 0; --code) {
        const unsigned unicode = cache.fontCacheUnicodeGet(font, code, true);
        if (unicode != 0) codes[unicode] = code;
    }
    return codes;
}

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    const std::u16string units = VelSys::UTF8ToUni16(utf8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

std::string encodeUtf8(char32_t c) {
    std::u16string units;
    if (c > 0xFFFF) {
        units = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                 static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
        units = std::u16string(1, static_cast<char16_t>(c));
    }
    return VelSys::Uni16ToUTF8(units);
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace Quillon
