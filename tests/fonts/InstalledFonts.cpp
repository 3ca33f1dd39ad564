#include "fonts/InstalledFonts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace QuillonTest {

namespace fs = std::filesystem;

std::string packageFontFolder(const std::string& package, const std::string& extension) {
    std::ifstream list("/var/lib/dpkg/info/" + package + ".list");
    std::string line;
    while (std::getline(list, line)) {
        const fs::path path(line);
        if (path.extension() == extension && fs::is_regular_file(path))
            return path.parent_path().string();
    }
    return "";
}

std::vector<std::string> filesWithExtension(const std::string& folder,
                                            const std::string& extension) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

AfmMetrics readAfm(const std::string& path) {
    AfmMetrics afm;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "FontName") {
            words >> afm.fontName;
        } else if (key == "EncodingScheme") {
            std::string scheme;
            words >> scheme;
            afm.fontSpecific = scheme == "FontSpecific";
        } else if (key == "C") {
            int code = -1;
            words >> code;
            AfmMetrics::Char c{0, ""};
            // "; WX 278 ; N space ; B ..." in any order.
            std::string item;
            while (words >> item) {
                if (item == "WX") words >> c.wx;
                if (item == "N") words >> c.name;
            }
            if (code >= 0) afm.byCode[code] = c;
            afm.wxByName[c.name] = c.wx;
        }
    }
    return afm;
}

}  // namespace QuillonTest
