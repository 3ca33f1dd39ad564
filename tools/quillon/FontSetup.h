#pragma once
// The font set-up the font commands share, as the editor does it at start:
// the FreeType disk-font host installed, the font folders added and listed,
// and their fonts registered.

#include <optional>
#include <string>
#include <vector>

namespace Quillon {

// folders empty: the standard PostScript fonts folder ("PS default fonts").
// False (with error) when a folder does not exist or no font was found.
bool setUpFonts(const std::vector<std::string>& folders, std::string& error);

// The files of those folders (and their subfolders): the inputs an output
// must not replace.
std::vector<std::string> fontFolderFiles(const std::vector<std::string>& folders);

// What a drawing command reads: the files of its font folders and the file
// its text comes from, if any.
std::vector<std::string> fontCommandInputs(const std::vector<std::string>& folders,
                                           const std::optional<std::string>& textFile);

}  // namespace Quillon
