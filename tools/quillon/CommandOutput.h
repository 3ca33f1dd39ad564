#pragma once
// The files a command writes, by the library's output rule: an output is
// never one of the inputs; it appears whole or not at all.

#include <string>
#include <vector>

namespace Quillon {

struct Command;

// Refuses an output that is one of the inputs (after links are followed)
// before anything is touched: prints the reason with the usage line and
// returns false; the command then exits with kExitUsage.
bool outputIsNotAnInput(const Command& command, const std::string& output,
                        const std::vector<std::string>& inputs);

// Writes content to path; false with the reason in error when it cannot be
// written whole (nothing new is left behind then).
bool writeWholeFile(const std::string& path, const std::string& content, std::string& error);

}  // namespace Quillon
