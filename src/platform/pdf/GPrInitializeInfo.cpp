#include "platform/pdf/GPrInitializeInfo.h"

#include <filesystem>
#include <system_error>

#include "platform/pdf/GException.h"

void GResourceLocation::SetResourceFolderPath(const GPathName& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder.GetNativePath(), error)) {
        throw GException("resource folder " + folder.GetNativePath() + " does not exist");
    }
    mFolder = folder;
}
