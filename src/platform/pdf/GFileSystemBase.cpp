/*
 * Keeps special folders in one process-wide map filled by AddSpecialPath. A lookup prefers that
 * map; otherwise only the temporary folder gets a value, from the standard library.
 */
#include "platform/pdf/GFileSystemBase.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace {

std::map<int, GPathName>& specialPaths() {
    static std::map<int, GPathName> paths;
    return paths;
}

}  // namespace

void GFileSystemBase::AddSpecialPath(int kind, const GPathName& folder) {
    // A second call for the same kind replaces the earlier folder.
    specialPaths()[kind] = folder;
}

GPathName GFileSystemBase::GetSpecialPath(int kind) {
    if (auto found = specialPaths().find(kind); found != specialPaths().end()) return found->second;
    GPathName path;
    std::error_code error;
    if (kind == kTemporaryFolder) {
        const std::filesystem::path system = std::filesystem::temp_directory_path(error);
        if (!error) path.SetNativePath(system.string());
    }
    return path;
}

bool GFileSystemBase::TryFileExists(const GPathName& path) {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; it reads as false.
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.GetNativePath(), error);
}
