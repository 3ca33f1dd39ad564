// quillon job dump FILE [--json]: the sections of a job container, decoded.

#include <iostream>

#include "ArgumentReader.h"
#include "Command.h"
#include "JobDump.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/errtyp.h"
#include "platform/velsys/fil.h"

namespace Quillon {

namespace {

int runJob(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("job");
    if (args.empty() || args[0] != "dump") return usageError(command, "expected 'dump'");
    std::string path;
    bool asJson = false;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    ArgumentReader in(rest);
    while (in.next()) {
        if (in.is("--json"))
            asJson = true;
        else if (path.empty() && !in.isOption())
            path = in.current();
        else
            return usageError(command, in.unexpected());
    }
    if (path.empty()) return usageError(command, "missing FILE");
    VelSys::fil file;
    VelSys::errtyp error{};
    if (VelSys::openFile(&file, &error, VelSys::FileSpec(path)) != 0) {
        std::cerr << "quillon job: cannot open " << path << "\n";
        return kExitFailure;
    }
    bool damaged = false;
    const nlohmann::ordered_json dump = DumpJobContainer(&file, damaged);
    if (asJson)
        std::cout << JobDumpAsJson(dump) << "\n";
    else
        PrintJobDump(dump, std::cout);
    if (damaged) std::cerr << "quillon job: " << path << " is damaged (see the errors)\n";
    return damaged ? kExitFailure : kExitSuccess;
}

const CommandRegistration kJob{
    {"job", "dump FILE [--json]", "List and decode the sections of a job container",
     "Lists the sections of a job container written by `quillon demo` (legacy preferences,\n"
     "named properties, edit log; others by tag and length) and decodes the kinds it knows.\n"
     "Damage is reported with the section's tag and offset, and the listing goes on with the\n"
     "next section; the exit status is then 1.",
     runJob}};

}  // namespace

}  // namespace Quillon
