#include "fonts/FontRegistry.h"

#include <cstdint>

#include "fonts/DiskFontList.h"
#include "fonts/FontNumber.h"
#include "fonts/GhostFont.h"
#include "platform/veldb/texsca.h"
#include "platform/velsys/Debug.h"
#include "platform/velsys/TextCompare.h"

namespace QuillonCore {

std::vector<QuillonFontInfo> sFonts;
std::vector<int> sSortedFamilyNumbers;
bool gSortFontFamiliesWhenFontsAdded = false;
const char* const gBase14FontList[15] = {
    "Times-Roman", "Times-Italic",      "Times-Bold",     "Times-BoldItalic",
    "Helvetica",   "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique",
    "Courier",     "Courier-Oblique",   "Courier-Bold",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingBats",      nullptr};

namespace {

// Family names (UTF-8) in order of first appearance.
std::vector<std::string> sFontFamilies;
// Cleared by ResetFontList until the next LoadAllFonts, which empties the
// lists once more. A flag of its own rather than the sign of a count of
// additions: with the count, the first font added after a reset would mark
// the registry initialised again and the next LoadAllFonts would keep it.
bool sFontsInitialised = true;

constexpr int kLoadDiskFonts = 0x04;
constexpr int kIgnoredLoadFlag = 0x10;

// No font of the platform has lead bytes.
void clearLeadBytes(int, unsigned char* leadBytes) {
    for (int i = 0; i < 256; ++i) leadBytes[i] = 0;
}

int findFamily(const std::string& familyName) {
    for (auto i = static_cast<std::ptrdiff_t>(sFontFamilies.size()) - 1; i >= 0; --i)
        if (VelSys::utf8CompareNoCase(sFontFamilies[i], familyName) == 0)
            return static_cast<int>(i);
    return -1;
}

// Ghost fonts stand in the registry for fonts known only by name and are
// written out under the name of the font they stand for.
std::string nameOfStoodInFont(const char* registeredName) {
    return filterGhostFonts(registeredName);
}

}  // namespace

int AddFont(int number, const std::string& psName, const std::string& familyName,
            const std::string& styleName, int hostValue) {
    if (!sFontsInitialised) VelSys::debug("<AddFont> fonts not yet initialized\n");
    for (auto it = sFonts.rbegin(); it != sFonts.rend(); ++it)
        if (VelSys::strcomign(it->psName.c_str(), psName.c_str()) == 0) return 0;
    sFonts.push_back({number, -1, hostValue, psName, styleName});
    const int family = findFamily(familyName);
    if (family >= 0) {
        sFonts.back().familyIndex = family;
        return 0;
    }
    sFonts.back().familyIndex = static_cast<int>(sFontFamilies.size());
    sFontFamilies.push_back(familyName);
    if (gSortFontFamiliesWhenFontsAdded) SortFontFamilies();
    return 0;
}

void ResetFontList() {
    sFonts.clear();
    sFontFamilies.clear();
    sFontsInitialised = false;
}

void LoadAllFonts(int flags) {
    VelDB::texsca::SetScriptChangeFunction(clearLeadBytes);
    flags &= ~kIgnoredLoadFlag;
    if (!sFontsInitialised) {
        sFontsInitialised = true;
        sFontFamilies.clear();
        sFonts.clear();
    }
    if (flags == 0) return;
    const bool sortWhenAdded = gSortFontFamiliesWhenFontsAdded;
    gSortFontFamiliesWhenFontsAdded = false;
    if (flags & kLoadDiskFonts) fondskloa();
    gSortFontFamiliesWhenFontsAdded = sortWhenAdded;
    if (sortWhenAdded) SortFontFamilies();
}

int GetFontIndex(int number) {
    for (std::size_t i = 0; i < sFonts.size(); ++i)
        if (sFonts[i].fontNumber == number) return static_cast<int>(i);
    return -1;
}

int GetFontIndexByName(std::string_view name) {
    const std::string wanted(name);
    for (std::size_t i = 0; i < sFonts.size(); ++i)
        if (VelSys::strcomign(sFonts[i].psName.c_str(), wanted.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string GetFontFamilyName(int familyIndex) {
    if (familyIndex < 0 || familyIndex >= GetNumberOfFontFamilies()) return "";
    return sFontFamilies[familyIndex];
}

std::string GetFontFamilyNameFromFont(int number) {
    const int index = GetFontIndex(number);
    return index < 0 ? "" : GetFontFamilyName(sFonts[index].familyIndex);
}

int GetNumberOfFontFamilies() {
    return static_cast<int>(sFontFamilies.size());
}

}  // namespace QuillonCore

using QuillonCore::sFonts;

const char* fonnumtonam(int number) {
    const int index = QuillonCore::GetFontIndex(number);
    return index < 0 ? nullptr : sFonts[index].psName.c_str();
}

std::string FontPSName(int number) {
    const char* name = fonnumtonam(number);
    if (!name) {
        VelSys::debug("<FontPSName> font not found, using Helvetica\n");
        return "Helvetica";
    }
    return QuillonCore::nameOfStoodInFont(name);
}

std::string GetFontStyleName(int number) {
    static const char* const kStyles[4] = {"Regular", "Bold", "Oblique", "Bold Oblique"};
    return kStyles[static_cast<std::uint32_t>(number) >> 30];
}

int famfon(int sortedFamily, int n) {
    const auto& sorted = QuillonCore::sSortedFamilyNumbers;
    if (sorted.empty()) return -1;
    if (sortedFamily < 0 || static_cast<std::size_t>(sortedFamily) >= sorted.size() || n < 0) {
        VelSys::debug("%d %d not found in sFonts\n", sortedFamily, n);
        return -1;
    }
    const int family = sorted[sortedFamily];
    int seen = 0;
    for (const auto& font : sFonts)
        if (font.familyIndex == family && seen++ == n) return font.fontNumber;
    VelSys::debug("%d %d not found in sFonts\n", sortedFamily, n);
    return -1;
}
