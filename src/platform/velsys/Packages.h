#pragma once
// The packages of resources installed with the application (CMaps, fonts,
// colour profiles...). A package is a folder; its resources of one kind sit
// in a subfolder named after the kind. The host adds the package folders.

#include <string>
#include <vector>

#include "platform/velsys/FileSpec.h"

namespace VelSys {

class Packages {
  public:
    static Packages& GetInstance();

    void AddPackageFolder(const FileSpec& folder);
    void RemoveAllPackageFolders() { mFolders.clear(); }
    // The resource folders of this kind, one per package that has one (with
    // existingOnly), or one per package in any case.
    std::vector<FileSpec> GetResourceSpec(const std::string& kind, bool existingOnly) const;

  private:
    std::vector<FileSpec> mFolders;
};

}  // namespace VelSys
