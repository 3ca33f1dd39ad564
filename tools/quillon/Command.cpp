/*
 * Keeps the registered commands in a map created on first use, so CommandRegistration objects in
 * other files can add to it during static initialisation whatever order the files initialise in.
 * add replaces any earlier command of the same name, and find returns a pointer into the map, or
 * null. readFileAndJson takes one positional path and --json in either order.
 */
#include "Command.h"

#include <iostream>

#include "ArgumentReader.h"

namespace Quillon {

namespace {
std::map<std::string, Command>& table() {
    static std::map<std::string, Command> commands;
    return commands;
}
}  // namespace

void CommandRegistry::add(Command command) {
    // The name is copied first because command is moved into the map on the next line.
    std::string name = command.name;
    table()[name] = std::move(command);
}

const Command* CommandRegistry::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

const std::map<std::string, Command>& CommandRegistry::all() {
    return table();
}

int usageError(const Command& command, const std::string& text) {
    std::cerr << "quillon " << command.name << ": " << text << "\n"
              << "usage: quillon " << command.name << " " << command.usage << "\n";
    return kExitUsage;
}

FileAndJson readFileAndJson(const std::vector<std::string>& args) {
    FileAndJson read;
    ArgumentReader in(args);
    while (in.next()) {
        if (in.is("--json"))
            read.json = true;
        else if (read.path.empty() && !in.isOption())
            read.path = in.current();
        else
            read.problem = in.unexpected();
        // Stops at the first problem so the message names the first bad argument.
        if (!read.problem.empty()) return read;
    }
    if (read.path.empty()) read.problem = "no file given";
    return read;
}

}  // namespace Quillon
