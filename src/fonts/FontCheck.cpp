#include "fonts/FontCheck.h"

#include <cstring>
#include <map>
#include <string>

#include "fonts/FontCaching.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontReplacementList.h"
#include "platform/velsys/CodePage.h"
#include "platform/velsys/ustring.h"

namespace QuillonCore {

namespace {

bool sUseContours = false;

// Which job font each registered font stands in for. Kept by number rather
// than by registry position (positions move when families are sorted), with
// the registered name, so that an entry dies with its font when the registry
// is reset and refilled.
struct StandIn {
    std::string registeredName;
    int jobFont;
};
std::map<int, StandIn> sReplacedFontNumbers;

void rememberStandIn(int registeredFont, int jobFont) {
    const char* name = fonnumtonam(registeredFont);
    if (name) sReplacedFontNumbers[registeredFont] = {name, jobFont};
}

// The first registered font, in registry order, that stands in for jobFont;
// -1 when none does.
int standInFor(int jobFont) {
    for (const auto& font : sFonts) {
        const auto it = sReplacedFontNumbers.find(font.fontNumber);
        if (it != sReplacedFontNumbers.end() && it->second.jobFont == jobFont &&
            it->second.registeredName == font.psName)
            return font.fontNumber;
    }
    return -1;
}

constexpr std::size_t kPageFontBaseNameStart = 7;

// The first code point a page-font name ("KELM04_Base", "KELMG4_Base")
// stands for: the start of a low-part page, or the first character above
// 0x20 of a high-part page; -1 for any other name.
int pageFontCodePoint(const char* name) {
    if (std::strlen(name) <= kPageFontBaseNameStart || name[kPageFontBaseNameStart - 1] != '_')
        return -1;
    const int page = PageFontNamePage(name);
    if (page < 0) return -1;
    return (page & 0x40) ? (page & ~0xFF) + 0x21 : page;
}

// One check: what the caller passes beside the font and its name.
struct Check {
    FontCaching& cache;
    bool mayUseContours;
    FontReplacementList* list;

    bool contoursAllowed() const { return sUseContours && mayUseContours; }
};

// What a check gives: the font to use, the marker of a recorded replacement
// and whether the font is missing and shown in the default font (told apart
// also when there is no list to record it in).
struct Result {
    int useFont = -1;
    boost::optional<int> marker;
    bool replaced = false;
};

Result checkFont(const Check& check, int font, const char* name);

Result checkStoredNumberOnly(const Check& check, int font) {
    Result result;
    result.useFont = standInFor(font);
    if (result.useFont != -1 || check.contoursAllowed()) return result;
    result.useFont = fondef2();
    result.replaced = true;
    if (check.list)
        if (const auto recorded = check.list->GetReplacementFontMarker(font))
            result.marker = static_cast<int>(*recorded);
    return result;
}

Result checkPageFont(const Check& check, int font, const char* name, int unicode) {
    const Result base = checkFont(check, baseFontOf(font), name + kPageFontBaseNameStart);
    Result result;
    if (base.replaced) {
        result.useFont = fondef2();
        result.replaced = true;
        if (base.marker && check.list)
            if (const auto page = check.list->AddMissingUnicodePage(*base.marker, unicode, font))
                result.marker = static_cast<int>(*page);
        return result;
    }
    // Nothing to page from: the caller draws from contours.
    if (base.useFont == -1) return result;
    result.useFont = check.cache.fontCacheAddFont(base.useFont, unicode);
    if (result.useFont != -1) rememberStandIn(result.useFont, font);
    return result;
}

Result checkNamedFont(const Check& check, int font, const char* name) {
    Result result;
    result.useFont = FontNameToNumber(name, true, &check.cache);
    if (result.useFont != -1) {
        rememberStandIn(result.useFont, font);
        return result;
    }
    if (check.contoursAllowed()) return result;
    result.useFont = fondef2();
    result.replaced = true;
    if (check.list)
        result.marker = static_cast<int>(check.list->AddMissingFont(
            VelSys::UTF8ToUni16(VelSys::platformCStringToUtf8(name)), font));
    return result;
}

Result checkFont(const Check& check, int font, const char* name) {
    if (!name || !*name) return checkStoredNumberOnly(check, font);
    const int unicode = pageFontCodePoint(name);
    if (unicode >= 0) return checkPageFont(check, font, name, unicode);
    return checkNamedFont(check, font, name);
}

}  // namespace

void FontReplacementInitialize() {
    sReplacedFontNumbers.clear();
}

void SetUseContoursFlag(bool useContours) {
    sUseContours = useContours;
}

void FontCheck(FontCaching& cache, int font, const char* name, bool mayUseContours,
               std::shared_ptr<FontReplacementList> list, int& useFont,
               boost::optional<int>& marker) {
    const Result result = checkFont({cache, mayUseContours, list.get()}, font, name);
    useFont = result.useFont;
    marker = result.marker;
}

int ReplacedFontNumber(int registeredFont) {
    const auto it = sReplacedFontNumbers.find(registeredFont);
    if (it == sReplacedFontNumbers.end()) return -1;
    const char* name = fonnumtonam(registeredFont);
    return name && it->second.registeredName == name ? it->second.jobFont : -1;
}

}  // namespace QuillonCore
