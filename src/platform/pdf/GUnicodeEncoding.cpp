#include "platform/pdf/GUnicodeEncoding.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/pdf/GException.h"
#include "platform/type1/AdobeGlyphList.h"

const GUnicodeEncoding& GUnicodeEncoding::GetInstance() {
    static const GUnicodeEncoding instance;
    return instance;
}

std::u16string GUnicodeEncoding::ToUnicode(std::string_view bytes) const {
    if (bytes.size() % 2 != 0) throw GException("UTF-16 text has an odd number of bytes");
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
    }
    return text;
}

std::string GUnicodeEncoding::FromUnicode(std::u16string_view text) const {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

std::string GUnicodeEncoding::GetGlyphName(unsigned unicode) const {
    if (const char* name = Type1::AdobeGlyphName(unicode)) return name;
    if ((unicode >= 0xD800 && unicode <= 0xDFFF) || unicode > 0x10FFFF) return "";
    char name[16];
    std::snprintf(name, sizeof name, unicode <= 0xFFFF ? "uni%04X" : "u%05X", unicode);
    return name;
}

namespace {

// The list's names of the Basic Multilingual Plane, by name.
const std::unordered_map<std::string, unsigned>& listedUnicodes() {
    static const std::unordered_map<std::string, unsigned> byName = [] {
        std::unordered_map<std::string, unsigned> map;
        for (unsigned unicode = 1; unicode <= 0xFFFF; ++unicode)
            if (const char* name = Type1::AdobeGlyphName(unicode)) map.emplace(name, unicode);
        return map;
    }();
    return byName;
}

// The value of "uniXXXX" (four digits) or "uXXXX" to "uXXXXXX"; 0 otherwise.
unsigned hexName(std::string_view name) {
    std::string_view digits;
    if (name.size() == 7 && name.substr(0, 3) == "uni")
        digits = name.substr(3);
    else if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u')
        digits = name.substr(1);
    unsigned value = 0;
    for (char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return 0;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF ? 0 : value;
}

}  // namespace

unsigned GUnicodeEncoding::GetUnicode(std::string_view glyphName) const {
    const auto& listed = listedUnicodes();
    const auto found = listed.find(std::string(glyphName));
    return found != listed.end() ? found->second : hexName(glyphName);
}
