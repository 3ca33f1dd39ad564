#pragma once
// The arguments the font commands share: positional values, --folder DIR
// (repeatable), --json, and for drawing --size PT, -o OUT and
// --text-file PATH (TEXT, the last positional value, read from a file).

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quillon {

struct FontArguments {
    std::vector<std::string> positional;
    std::vector<std::string> folders;
    bool json = false;
    double size = 72;
    std::string output;
    std::optional<std::string> textFile;  // none: TEXT is the last positional value
    std::set<std::string> flags;          // the command's own flags that were given
};

// positionals: how many positional values are required. drawing: --size, -o
// and --text-file are accepted (else --json). flags: options without a value
// of the command's own. False with a problem for the usage line.
bool parseFontArguments(const std::vector<std::string>& args, std::size_t positionals, bool drawing,
                        FontArguments& parsed, std::string& problem,
                        const std::set<std::string>& flags = {});

// The TEXT of a drawing command: the last positional value, or the bytes of
// its --text-file. False with error when that file cannot be read.
bool fontText(const FontArguments& parsed, std::string& text, std::string& error);

// The registered number of the font named psName after setting up the
// folders (none: the standard PostScript fonts folder); -1 with error.
int findFont(const std::vector<std::string>& folders, const std::string& psName,
             std::string& error);

}  // namespace Quillon
