/*
 * Applies the output rule through VelSys::OutputFile: the output is checked against the inputs
 * before any work, and content is written to the path OutputFile gives, then committed.
 */
#include "CommandOutput.h"

#include <fstream>

#include "Command.h"
#include "platform/velsys/OutputFile.h"

namespace Quillon {

bool outputIsNotAnInput(const Command& command, const std::string& output,
                        const std::vector<std::string>& inputs) {
    std::string error;
    if (VelSys::OutputFile::IsNotAnInput(output, inputs, &error)) return true;
    usageError(command, error);
    return false;
}

bool writeWholeFile(const std::string& path, const std::string& content, std::string& error) {
    VelSys::OutputFile output;
    if (!output.Begin(path, &error)) return false;
    std::ofstream out(output.GetWritePath(), std::ios::binary | std::ios::trunc);
    out << content;
    // Closed before the check so a failure while flushing also counts.
    out.close();
    // A failed write returns before Commit is called.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return output.Commit(&error);
}

}  // namespace Quillon
