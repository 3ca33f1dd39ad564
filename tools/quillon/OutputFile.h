#pragma once
// Writing a whole output file at once, with the failure said.

#include <string>

namespace Quillon {

// Writes content to path (replacing it); false with "cannot write PATH" in
// error when the file cannot be written or closed.
bool writeWholeFile(const std::string& path, const std::string& content, std::string& error);

}  // namespace Quillon
