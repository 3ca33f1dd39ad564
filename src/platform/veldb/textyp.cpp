#include "platform/veldb/textyp.h"

#include <cstring>

namespace VelDB {

void textyp::AddParameterValue(int k, std::int32_t value) {
    unsigned char code[6] = {kParameterCode, static_cast<unsigned char>(k & 0xFF)};
    std::memcpy(code + 2, &value, sizeof value);  // machine byte order, as the engine reads it
    mBytes.insert(mBytes.end(), code, code + sizeof code);
}

bool textyp::SetParameterValue(std::ptrdiff_t offset, std::int32_t value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + 6 > mBytes.size()) return false;
    if (mBytes[static_cast<std::size_t>(offset)] != kParameterCode) return false;
    std::memcpy(mBytes.data() + offset + 2, &value, sizeof value);
    return true;
}

void textyp::AddCharacters(const unsigned char* bytes, std::size_t count) {
    if (bytes) mBytes.insert(mBytes.end(), bytes, bytes + count);
}

}  // namespace VelDB
