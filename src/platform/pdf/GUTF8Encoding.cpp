#include "platform/pdf/GUTF8Encoding.h"

#include <cstdint>

#include "platform/pdf/GException.h"

namespace {

// The code point of the sequence at bytes[at] (advancing at), or -1.
long decodeOne(std::string_view bytes, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at++]);
    if (lead < 0x80) return lead;
    int extra;
    long value;
    long least;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (bytes.size() - at < static_cast<std::size_t>(extra)) return -1;
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[at++]);
        if ((next & 0xC0) != 0x80) return -1;
        value = value << 6 | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

}  // namespace

const GUTF8Encoding& GUTF8Encoding::GetInstance() {
    static const GUTF8Encoding instance;
    return instance;
}

std::u16string GUTF8Encoding::ToUnicode(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const long value = decodeOne(bytes, at);
        if (value < 0) throw GException("text is not valid UTF-8");
        if (value >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(value);
        }
    }
    return text;
}

std::string GUTF8Encoding::FromUnicode(std::u16string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        long value = text[i];
        if (value >= 0xD800 && value <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            throw GException("text holds an unpaired UTF-16 surrogate");
        }
        if (value < 0x80) {
            bytes += static_cast<char>(value);
        } else if (value < 0x800) {
            bytes += static_cast<char>(0xC0 | value >> 6);
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            bytes += static_cast<char>(0xE0 | value >> 12);
            bytes += static_cast<char>(0x80 | (value >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | value >> 18);
            bytes += static_cast<char>(0x80 | (value >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (value >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return bytes;
}
