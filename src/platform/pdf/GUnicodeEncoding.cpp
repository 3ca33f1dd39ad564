#include "platform/pdf/GUnicodeEncoding.h"

#include "platform/pdf/GException.h"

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
