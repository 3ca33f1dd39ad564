#include "fonts/GhostFont.h"

#include <cstring>
#include <map>

#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "platform/velsys/CodePage.h"
#include "platform/velsys/Debug.h"

namespace QuillonCore {

namespace {

int sNextGhostNumber = kFirstGhostFontNumber;

// The clone names of the standard PostScript fonts, mapped back to the names
// documents are written with. Exact, case-sensitive keys.
std::map<std::string, std::string>& nameMapping() {
    static std::map<std::string, std::string> mapping = {
        {"AvantGardeGothicItcL-Book", "AvantGarde-Book"},
        {"AvantGardeGothicItcL-BookOblique", "AvantGarde-BookOblique"},
        {"AvantGardeGothicItcL-Demi", "AvantGarde-Demi"},
        {"AvantGardeGothicItcL-DemiOblique", "AvantGarde-DemiOblique"},
        {"BookmanItcL-DemiBold", "Bookman-Demi"},
        {"BookmanItcL-DemiBoldItalic", "Bookman-DemiItalic"},
        {"BookmanItcL-Light", "Bookman-Light"},
        {"BookmanItcL-LightItalic", "Bookman-LightItalic"},
        {"NimbusMonoL-Regular", "Courier"},
        {"NimbusMonoL-Bold", "Courier-Bold"},
        {"NimbusMonoL-BoldOblique", "Courier-BoldOblique"},
        {"NimbusMonoL-RegularOblique", "Courier-Oblique"},
        {"NimbusSansL-Regular", "Helvetica"},
        {"NimbusSansL-Bold", "Helvetica-Bold"},
        {"NimbusSansL-BoldItalic", "Helvetica-BoldOblique"},
        {"NimbusSansL-RegularCondensed", "Helvetica-Narrow"},
        {"NimbusSansL-BoldCondensed", "Helvetica-Narrow-Bold"},
        {"NimbusSansL-BoldCondensedItalic", "Helvetica-Narrow-BoldOblique"},
        {"NimbusSansL-RegularCondensedItalic", "Helvetica-Narrow-Oblique"},
        {"NimbusSansL-RegularItalic", "Helvetica-Oblique"},
        {"CenturySchoolbookL-Roman", "NewCenturySchlbk-Roman"},
        {"CenturySchoolbookL-Bold", "NewCenturySchlbk-Bold"},
        {"CenturySchoolbookL-BoldItalic", "NewCenturySchlbk-BoldItalic"},
        {"CenturySchoolbookL-RomanItalic", "NewCenturySchlbk-Italic"},
        {"PaltusAntiquaNo3L-Bold", "Palatino-Bold"},
        {"PaltusAntiquaNo3L-BoldItalic", "Palatino-BoldItalic"},
        {"PaltusAntiquaNo3L-RomanItalic", "Palatino-Italic"},
        {"PaltusAntiquaNo3L-Roman", "Palatino-Roman"},
        {"StandardSymbolsL", "Symbol"},
        {"NimbusRomanNo9L-Medium", "Times-Bold"},
        {"NimbusRomanNo9L-MediumItalic", "Times-BoldItalic"},
        {"NimbusRomanNo9L-RegularItalic", "Times-Italic"},
        {"NimbusRomanNo9L-Regular", "Times-Roman"},
        {"ZapfChanceryItcL-MediumItalic", "ZapfChancery-MediumItalic"},
        {"ZapfDingbatsItcL", "ZapfDingbats"},
    };
    return mapping;
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "ABCDEF+" in front of the name of a font subset.
bool hasSubsetTag(const std::string& s) {
    return s.size() > 7 && s[6] == '+';
}

// The font's own name from a name found in document data.
std::string strippedName(const char* name) {
    std::string s(name);
    if (hasSubsetTag(s)) {
        s.erase(0, 7);
        if (s.size() > 3 && s[s.size() - 2] == '*') s.erase(s.size() - 2);
    }
    s = GhostFont::mappedName(s);
    std::size_t firstLetter = 0;
    while (firstLetter < s.size() && !isAsciiLetter(s[firstLetter])) ++firstLetter;
    if (firstLetter > 0 && firstLetter < s.size())
        s.erase(0, firstLetter);
    else if (hasSubsetTag(s))
        s.erase(0, 7);
    return s;
}

// The next ghost number the registry does not know yet, or -1 when the range
// is used up: a number beyond it would reach the page-font bits and read as a
// page font of another font.
int freeGhostNumber() {
    while (sNextGhostNumber >= kFirstGhostFontNumber && sNextGhostNumber <= kLastGhostFontNumber &&
           fonnumtonam(sNextGhostNumber) != nullptr)
        ++sNextGhostNumber;
    if (sNextGhostNumber < kFirstGhostFontNumber || sNextGhostNumber > kLastGhostFontNumber)
        return -1;
    return sNextGhostNumber;
}

// Registers registryName unless it is registered; false when a new entry
// was needed and no ghost number is left.
bool registerGhostName(const std::string& registryName) {
    if (GetFontIndexByName(registryName) >= 0) return true;
    const int number = freeGhostNumber();
    if (number < 0) {
        VelSys::debug("<buildGhostFont> no ghost font number left for %s\n", registryName.c_str());
        return false;
    }
    const std::size_t before = sFonts.size();
    AddFont(number, registryName, VelSys::platformCStringToUtf8(registryName.c_str()), "", 0);
    // Advance on every addition, whatever the lookup below makes of it, so
    // that no number is given out twice.
    if (sFonts.size() != before) ++sNextGhostNumber;
    return true;
}

}  // namespace

GhostFont::GhostFont(const char* name, int number) {
    if (!isGhostFont(name)) {
        VelSys::debug("<GhostFont::GhostFont> not a ghost font name\n");
        return;
    }
    if (number <= 0 || (number & kNoOutlineFontBit) == 0) {
        VelSys::debug("<GhostFont::GhostFont> ghost font has no font number\n");
        return;
    }
    mFontNumber = number;
    mName = name;
}

GhostFont GhostFont::get(const char* name, FontCaching& cache) {
    const std::string stripped = name ? strippedName(name) : std::string();
    if (stripped.empty()) {
        VelSys::debug("<buildGhostFont> could not build the ghost font!\n");
        return {};
    }
    const std::string registryName = kGhostFontPrefix + stripped;
    if (!registerGhostName(registryName)) return {};
    const int number = FontNameToNumber(registryName.c_str(), true, &cache);
    if (number > 0 && (number & kNoOutlineFontBit) != 0)
        return GhostFont(registryName.c_str(), number);
    VelSys::debug("<buildGhostFont> could not build the ghost font!\n");
    return {};
}

void GhostFont::addNameMapping(const char* from, const char* to) {
    if (!from || !to) return;
    auto& mapping = nameMapping();
    const auto through = mapping.find(to);
    const std::string target = through != mapping.end() ? through->second : std::string(to);
    mapping[from] = target;
}

std::string GhostFont::mappedName(const std::string& name) {
    const auto& mapping = nameMapping();
    const auto it = mapping.find(name);
    return it != mapping.end() ? it->second : name;
}

int GhostFont::nextGhostNumber() {
    return sNextGhostNumber;
}

void GhostFont::setNextGhostNumber(int number) {
    sNextGhostNumber = number;
}

const char* GhostFont::getFontName() const {
    if (mName.size() < static_cast<std::size_t>(kGhostFontPrefixLength)) return nullptr;
    return mName.c_str() + kGhostFontPrefixLength;
}

}  // namespace QuillonCore

bool isGhostFont(const char* name) {
    return name && std::strncmp(name, QuillonCore::kGhostFontPrefix,
                                QuillonCore::kGhostFontPrefixLength) == 0;
}

const char* ghostFontToFont(const char* name) {
    if (!name || std::strlen(name) < static_cast<std::size_t>(QuillonCore::kGhostFontPrefixLength))
        return "";
    return name + QuillonCore::kGhostFontPrefixLength;
}

const char* filterGhostFonts(const char* name) {
    return isGhostFont(name) ? ghostFontToFont(name) : name;
}
