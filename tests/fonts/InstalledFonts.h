#pragma once
// Where the Debian font packages the peer tests read put their files, as
// dpkg lists them, and the AFM metrics of a Type 1 font.

#include <map>
#include <string>
#include <vector>

namespace QuillonTest {

// The folder of the package's first file with this extension (".t1",
// ".otf", ".ttf"); "" when the package is not installed.
std::string packageFontFolder(const std::string& package, const std::string& extension);

// The files of a folder with this extension, sorted.
std::vector<std::string> filesWithExtension(const std::string& folder,
                                            const std::string& extension);

struct AfmMetrics {
    std::string fontName;
    bool fontSpecific = false;  // EncodingScheme FontSpecific: a symbol font's own codes
    struct Char {
        int wx;
        std::string name;
    };
    std::map<int, Char> byCode;           // encoded characters only (C >= 0)
    std::map<std::string, int> wxByName;  // every character
};

// Reads "FontName", "EncodingScheme" and the "C code ; WX width ; N name ;"
// lines.
AfmMetrics readAfm(const std::string& path);

}  // namespace QuillonTest
