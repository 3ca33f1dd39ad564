#include "FontSetup.h"

#include <filesystem>

#include "fonts/DiskFontList.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "platform/diskfonts/DefaultFontFolder.h"

namespace Quillon {

namespace {

// Bit of LoadAllFonts: list every disk-font folder and register its fonts.
constexpr int kLoadDiskFonts = 0x04;

// A folder tree larger than this is not a font folder; the check stops.
constexpr std::size_t kMaxFolderFiles = 100000;

}  // namespace

bool setUpFonts(const std::vector<std::string>& folders, std::string& error) {
    QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            error = "no such folder: " + folder;
            return false;
        }
        QuillonCore::gFontList.AddFont(
            std::filesystem::absolute(folder).lexically_normal().string(), nullptr, nullptr);
    }
    if (folders.empty()) QuillonCore::gFontList.setPsDefaults(true);
    QuillonCore::LoadAllFonts(kLoadDiskFonts);
    if (QuillonCore::gFontList.GetFontCount() == 0) {
        error = folders.empty() ? "no fonts in the standard PostScript fonts folder (is "
                                  "fonts-urw-base35 installed?)"
                                : "no fonts in the given folders";
        return false;
    }
    return true;
}

std::vector<std::string> fontFolderFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> roots = folders;
    if (roots.empty()) roots.push_back(DiskFonts::psDefaultFontFolder());
    std::vector<std::string> files;
    for (const std::string& root : roots) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator() &&
             files.size() < kMaxFolderFiles;
             it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    return files;
}

std::vector<std::string> fontCommandInputs(const std::vector<std::string>& folders,
                                           const std::optional<std::string>& textFile) {
    std::vector<std::string> inputs = fontFolderFiles(folders);
    if (textFile) inputs.push_back(*textFile);
    return inputs;
}

}  // namespace Quillon
