#include "platform/pdf/GUnicodeEncoding.h"

#include <cstdio>

#include "platform/type1/AdobeGlyphList.h"

const GUnicodeEncoding& GUnicodeEncoding::GetInstance() {
    static const GUnicodeEncoding instance;
    return instance;
}

std::string GUnicodeEncoding::GetGlyphName(unsigned unicode) const {
    if (const char* name = Type1::AdobeGlyphName(unicode)) return name;
    if ((unicode >= 0xD800 && unicode <= 0xDFFF) || unicode > 0x10FFFF) return "";
    char name[16];
    std::snprintf(name, sizeof name, unicode <= 0xFFFF ? "uni%04X" : "u%05X", unicode);
    return name;
}
