#pragma once
// The preflight report of placed images: one section per image, written as
// PDF or plain text by the library's report writer.

#include <string>
#include <vector>

#include "ImageFacts.h"

namespace Quillon {

// Writes the report; the kind follows the extension (.txt text, else PDF).
// False when the file could not be written. pages receives the page count.
bool WritePreflightReport(const std::vector<ImageFacts>& images, const std::string& title,
                          const std::string& out, int& pages);

}  // namespace Quillon
