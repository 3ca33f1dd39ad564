/*
 * Maps numeric TIFF PhotometricInterpretation and Compression codes to short display names through
 * fixed tables. Any code not in a table gets "unknown".
 */
#include "TiffCodeNames.h"

#include <map>

namespace Quillon {

namespace {

std::string lookUp(const std::map<unsigned int, const char*>& names, unsigned int code) {
    const auto it = names.find(code);
    return it == names.end() ? "unknown" : it->second;
}

}  // namespace

std::string InterpretationName(int code) {
    static const std::map<unsigned int, const char*> kNames = {
        {0, "WhiteIsZero"}, {1, "BlackIsZero"}, {2, "RGB"},      {3, "Palette"},
        {4, "Mask"},        {5, "CMYK"},        {6, "YCbCr"},    {8, "CIELab"},
        {9, "ICCLab"},      {10, "ITULab"},     {32844, "LogL"}, {32845, "LogLuv"}};
    // Negative codes are answered first, since casting them to unsigned would give large values
    // unrelated to the table.
    return code < 0 ? "unknown" : lookUp(kNames, static_cast<unsigned int>(code));
}

std::string CompressionName(unsigned int code) {
    static const std::map<unsigned int, const char*> kNames = {
        {1, "None"},          {2, "CCITT RLE"},   {3, "CCITT Group 3"},
        {4, "CCITT Group 4"}, {5, "LZW"},         {6, "old JPEG"},
        {7, "JPEG"},          {8, "Deflate"},     {32771, "CCITT RLEW"},
        {32773, "PackBits"},  {32946, "Deflate"}, {34712, "JPEG 2000"}};
    // Both 8 and 32946 name Deflate, so the two print the same.
    return lookUp(kNames, code);
}

}  // namespace Quillon
