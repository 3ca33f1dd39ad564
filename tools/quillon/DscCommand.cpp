// quillon dsc FILE [--json] [--all]: the structuring comments of a PostScript
// or EPS file as the comments parser hands them to its owner.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "ArgumentReader.h"
#include "Command.h"
#include "interop/PSCommentsCollector.h"
#include "platform/velsys/DisplayPath.h"
#include "platform/velsys/MappedFile.h"

namespace Quillon {

namespace {

using nlohmann::json;

// The file's bytes, mapped read-only (an empty file maps to nothing).
struct FileBytes {
    VelSys::MappedFile mapping;
    bool open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        (info.st_size == 0 || mapping.map(fd, info.st_size));
        ::close(fd);
        return ok;
    }
};

// Where the PostScript section ends: the file's end, or for a DOS EPS file
// the end its header gives.
std::size_t sectionEnd(const unsigned char* data, std::size_t size, int start) {
    if (start <= 0 || size < 12) return size;
    const std::size_t length =
        data[8] | data[9] << 8 | data[10] << 16 | std::size_t(data[11]) << 24;
    return length == 0 ? size : std::min(size, std::size_t(start) + length);
}

json scan(const FileBytes& file, bool all) {
    QuillonCore::PSCommentsCollector parser(file.mapping.data(), std::size_t(file.mapping.size()));
    const int start = parser.Parse(!all);
    const std::size_t end = sectionEnd(file.mapping.data(), parser.Size(), start);
    return {{"postscript_offset", start},
            {"comments", parser.Lines()},
            {"stopped_early", start >= 0 && parser.StoppedAt() < end},
            {"stopped_at", parser.StoppedAt()},
            {"size", parser.Size()}};
}

void printText(const json& result) {
    std::cout << "PostScript offset: " << result["postscript_offset"].get<int>() << "\n";
    if (result["postscript_offset"].get<int>() < 0) return;
    std::cout << "Comments (" << result["comments"].size() << ")\n";
    for (const auto& line : result["comments"])
        std::cout << "  " << VelSys::PrintableText(line.get<std::string>()) << "\n";
    if (result["stopped_early"].get<bool>())
        std::cout << "Stopped early at byte " << result["stopped_at"].get<std::size_t>() << " of "
                  << result["size"].get<std::size_t>() << "\n";
    else
        std::cout << "Scanned to the end\n";
}

int runDsc(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("dsc");
    std::string path;
    bool asJson = false, all = false;
    ArgumentReader in(args);
    while (in.next()) {
        if (in.is("--json"))
            asJson = true;
        else if (in.is("--all"))
            all = true;
        else if (in.isOption() || !path.empty())
            return usageError(command, in.unexpected());
        else
            path = in.current();
    }
    if (path.empty()) return usageError(command, "a file is needed");
    FileBytes file;
    if (!file.open(path)) {
        std::cerr << "quillon dsc: cannot read " << path << "\n";
        return kExitFailure;
    }
    const json result = scan(file, all);
    if (asJson)
        std::cout << result.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    else
        printText(result);
    return result["postscript_offset"].get<int>() < 0 ? kExitFailure : kExitSuccess;
}

const CommandRegistration kDsc{
    {"dsc", "FILE [--json] [--all]", "List the structuring comments of a PostScript or EPS file",
     "Scans the file once as the editor does before placing it: finds where the\n"
     "PostScript begins (behind a DOS EPS header too), skips declared binary data\n"
     "and private data, and prints each comment line handed over (without its\n"
     "first \"%\"). The scan stops after the header comments unless the header\n"
     "announced trailer comments; --all scans to the end. Control characters and\n"
     "bytes that are not UTF-8 are shown as \\xNN (--json escapes them its own way).\n",
     runDsc}};

}  // namespace

}  // namespace Quillon
