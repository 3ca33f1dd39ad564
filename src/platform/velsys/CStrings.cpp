#include "platform/velsys/CStrings.h"

#include <cstring>
#include <string>

#include "platform/velsys/ustring.h"

namespace VelSys {

namespace {

unsigned char foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

template <class Fold>
int compareBytes(const char* a, const char* b, Fold fold) {
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const int cx = fold(*x), cy = fold(*y);
        if (cx != cy || cx == 0) return cx - cy;
    }
}

}  // namespace

int strcom(const char* a, const char* b) {
    return compareBytes(a, b, [](unsigned char c) { return c; });
}

int strcomign(const char* a, const char* b) {
    return compareBytes(a, b, foldAscii);
}

int strcompre(const char* text, const char* prefix) {
    if (!prefix || !*prefix) return 0;
    if (!text) text = "";
    return std::strncmp(text, prefix, std::strlen(prefix));
}

std::unique_ptr<char[]> CreatePlatformCStringFromUTF8String(const char* utf8) {
    if (!utf8) return nullptr;
    const std::string platform = UTF8ToPlatform(utf8);
    auto copy = std::make_unique<char[]>(platform.size() + 1);
    std::memcpy(copy.get(), platform.c_str(), platform.size() + 1);
    return copy;
}

}  // namespace VelSys
