#include "RowCheck.h"

#include <vector>

#include "platform/velsys/DisplayPath.h"

namespace Quillon {

bool ReadEveryRow(QuillonCore::pixreatyp& reader, int rows, std::size_t rowBytes) {
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < rows; ++y) {
        try {
            if (reader.pixrealin(row.data(), static_cast<int>(row.size())) != 1) return false;
        } catch (int) {
            // An LZW code that names no string (already told).
            return false;
        }
    }
    return !reader.pixfailed();
}

std::string DamagedInputMessage(const std::string& path) {
    return VelSys::DisplayPath(path) + " is damaged (" + kAcceptDamaged + " keeps the output)";
}

}  // namespace Quillon
