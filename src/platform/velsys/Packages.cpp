#include "platform/velsys/Packages.h"

namespace VelSys {

Packages& Packages::GetInstance() {
    static Packages instance;
    return instance;
}

void Packages::AddPackageFolder(const FileSpec& folder) {
    if (folder.IsValid()) mFolders.push_back(folder);
}

std::vector<FileSpec> Packages::GetResourceSpec(const std::string& kind, bool existingOnly) const {
    std::vector<FileSpec> found;
    for (const FileSpec& package : mFolders) {
        FileSpec resources = package.ToFile(kind);
        if (!existingOnly || resources.IsFolder()) found.push_back(resources);
    }
    return found;
}

}  // namespace VelSys
