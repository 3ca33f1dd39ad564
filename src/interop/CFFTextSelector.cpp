#include "interop/CFFTextSelector.h"

#include <exception>
#include <string>

namespace QuillonCore {

namespace {

bool hasProgram(QPDFObjectHandle font, const char* key) {
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary() && !descriptor.getKey(key).isNull();
}

bool isName(QPDFObjectHandle object, const char* name) {
    return object.isName() && object.getName() == name;
}

}  // namespace

bool CFFTextSelector::IsAffected(QPDFObjectHandle font) {
    try {
        if (!font.isDictionary()) return false;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (isName(subtype, "/Type1") || isName(subtype, "/MMType1") ||
            isName(subtype, "/TrueType"))
            return hasProgram(font, "/FontFile3");
        if (!isName(subtype, "/Type0")) return false;
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray()) return false;
        QPDFObjectHandle cidFont = descendants.getArrayItem(0);
        if (!cidFont.isDictionary()) return false;
        QPDFObjectHandle cidSubtype = cidFont.getKey("/Subtype");
        if (isName(cidSubtype, "/CIDFontType0")) return hasProgram(cidFont, "/FontFile3");
        if (isName(cidSubtype, "/CIDFontType2")) return hasProgram(cidFont, "/FontFile2");
    } catch (std::exception const&) {
    }
    return false;
}

}  // namespace QuillonCore
