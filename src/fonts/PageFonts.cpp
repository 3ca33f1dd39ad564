// Page fonts: registry entries that carry one Unicode page of a base font.

#include <cstdio>

#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "platform/velsys/CodePage.h"
#include "platform/velsys/Debug.h"

namespace QuillonCore {

namespace {

constexpr std::string_view kPageFontPrefix = "KELM";
// The letter that replaces the first hex digit of a low-part page's name is
// 'G' + the digit, so 'G' to 'V'.
constexpr char kLowPartLetter = 'G';
constexpr int kLastPageFontCodePoint = 0xFFFF;

// U+0020 belongs to the high part like the rest of the printable characters.
bool inLowPart(int codePoint) {
    return (codePoint & 0xFF) <= 0x20 && codePoint != 0x20;
}

int upperHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PageFontName(int codePoint, std::string_view baseName) {
    if (codePoint < 0 || codePoint > kLastPageFontCodePoint) return "";
    char page[8];
    std::snprintf(page, sizeof page, "%02X", codePoint >> 8);
    std::string name = std::string(kPageFontPrefix) + page + "_" + std::string(baseName);
    if (inLowPart(codePoint))
        name[kPageFontPrefix.size()] = static_cast<char>(kLowPartLetter + (codePoint >> 12));
    return name;
}

int PageFontNamePage(std::string_view name) {
    if (name.size() <= 6 || !name.starts_with(kPageFontPrefix)) return -1;
    const char first = name[kPageFontPrefix.size()];
    const int second = upperHexDigit(name[kPageFontPrefix.size() + 1]);
    if (second < 0) return -1;
    if (first > 'F' && first < kLowPartLetter + 16)
        return ((first - kLowPartLetter) * 16 + second) << 8;
    const int high = upperHexDigit(first);
    if (high < 0) return -1;
    return ((high * 16 + second) << 8) | 0x40;
}

}  // namespace QuillonCore

void fonaddunicode(int number, int codePoint) {
    using namespace QuillonCore;
    const int index = pageFontIndexOf(number);
    if (index < kFirstPageFontIndex || index > kLastPageFontIndex) {
        VelSys::debug("<fonaddunicode> 0x%x is not a page font number\n", number);
        return;
    }
    if (codePoint < 0 || codePoint > kLastPageFontCodePoint) {
        VelSys::debug("<fonaddunicode> no page font for U+%X\n", codePoint);
        return;
    }
    const char* base = fonnumtonam(baseFontOf(number));
    if (!base) {
        VelSys::debug("<fonaddunicode> base font 0x%x not registered\n", baseFontOf(number));
        return;
    }
    // PageFontName copies the base name before AddFont can move it.
    const std::string name = PageFontName(codePoint, base);
    AddFont(number, name, VelSys::platformCStringToUtf8(name.c_str()), "", 0);
}

int fongetuni(int number) {
    using namespace QuillonCore;
    if (!isPageFont(number)) return -1;
    const char* registered = fonnumtonam(number);
    return registered ? PageFontNamePage(registered) : -1;
}
