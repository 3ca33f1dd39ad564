// quillon: the command-line host of the library. It drives the library the
// way the editor does and serves as demo, test driver and benchmark driver.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "ArgumentReader.h"
#include "Command.h"
#include "ConsoleHost.h"

namespace {

constexpr const char* kEndOfOptions =
    "\"--\" ends the options: every argument after it is taken as a file name or\n"
    "text, even one that begins with '-' (quillon glyphs NAME -o OUT.svg -- -1).";

// The command list of `quillon --help`, summaries in one column after the
// longest name.
void printHelp(std::ostream& out) {
    std::size_t width = 0;
    for (const auto& entry : Quillon::CommandRegistry::all())
        width = std::max(width, entry.first.size());
    out << "usage: quillon <command> [options] [--] [arguments]\n"
           "       quillon --help | --version\n"
           "       quillon <command> --help\n\ncommands:\n";
    for (const auto& [name, command] : Quillon::CommandRegistry::all())
        out << "  " << name << std::string(width - name.size() + 2, ' ') << command.summary << "\n";
    out << "\n" << kEndOfOptions << "\n";
}

void printCommandHelp(const Quillon::Command& command) {
    std::cout << "usage: quillon " << command.name << " " << command.usage << "\n\n"
              << command.summary << "\n";
    if (!command.help.empty()) std::cout << "\n" << command.help << "\n";
    std::cout << "\n" << kEndOfOptions << "\n";
}

// --help asks for the command's help unless it comes after "--".
bool asksForHelp(const std::vector<std::string>& args) {
    Quillon::ArgumentReader in(args);
    while (in.next())
        if (in.is("--help") || in.is("-h")) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "quillon: no command given\n";
        printHelp(std::cerr);
        return Quillon::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(std::cout);
        return Quillon::kExitSuccess;
    }
    if (args[0] == "--version") {
        std::cout << "quillon " << QUILLON_VERSION << "\n";
        return Quillon::kExitSuccess;
    }
    const Quillon::Command* command = Quillon::CommandRegistry::find(args[0]);
    if (!command) {
        std::cerr << "quillon: unknown command '" << args[0] << "' (see quillon --help)\n";
        return Quillon::kExitUsage;
    }
    args.erase(args.begin());
    if (asksForHelp(args)) {
        printCommandHelp(*command);
        return Quillon::kExitSuccess;
    }
    Quillon::ConsoleHost host;
    return command->run(args);
}
