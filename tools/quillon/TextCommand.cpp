// quillon text: a text object laid out by the text engine, as SVG or JSON.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "FontArguments.h"
#include "FontSetup.h"
#include "TextJson.h"
#include "TextLayout.h"
#include "TextSvg.h"
#include "fonts/FontCaching.h"

namespace Quillon {

namespace {

struct TextArguments {
    std::string fontName;
    std::vector<std::string> folders;
    TextRequest request;
    std::string output;
    std::optional<std::string> textFile;  // TEXT read from this file
};

bool parsePoints(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= 0 &&
           value <= 100000;
}

// "a,b,c": at least `least` values, each a number of points.
bool parsePointList(const std::string& text, std::size_t least, std::vector<double>& values) {
    std::istringstream in(text);
    std::string part;
    values.clear();
    while (std::getline(in, part, ',')) {
        double value = 0;
        if (!parsePoints(part, value)) return false;
        values.push_back(value);
    }
    return values.size() >= least;
}

bool parseAlignment(const std::string& text, int& alignment) {
    static const std::map<std::string, int> kAlignments = {{"left", 0},    {"centre", 1},
                                                           {"center", 1},  {"right", 2},
                                                           {"justify", 3}, {"justify-all", 4}};
    const auto hit = kAlignments.find(text);
    if (hit == kAlignments.end()) return false;
    alignment = hit->second;
    return true;
}

// One option with its value; false with a problem for the usage line.
bool takeOption(const std::string& option, const std::string& value, TextArguments& parsed,
                std::string& problem) {
    TextRequest& request = parsed.request;
    std::vector<double> list;
    if (option == "--font") {
        parsed.fontName = value;
    } else if (option == "--folder") {
        parsed.folders.push_back(value);
    } else if (option == "-o") {
        parsed.output = value;
    } else if (option == "--text-file") {
        parsed.textFile = value;
    } else if (option == "--path") {
        request.path = value;
    } else if (option == "--shape") {
        request.shape = value;
    } else if (option == "--size") {
        if (!parsePoints(value, request.size) || request.size == 0)
            problem = "--size wants a positive number of points";
    } else if (option == "--leading") {
        double leading = 0;
        if (!parsePoints(value, leading)) problem = "--leading wants a number of points";
        request.leading = leading;
    } else if (option == "--box") {
        if (!parsePointList(value, 2, list) || list.size() != 2)
            problem = "--box wants W,H in points";
        else
            request.boxWidth = list[0], request.boxHeight = list[1];
    } else if (option == "--tabs") {
        if (!parsePointList(value, 1, request.tabs) || request.tabs.size() > 4)
            problem = "--tabs wants one to four stops in points, as A,B,...";
    } else if (option == "--align") {
        if (!parseAlignment(value, request.alignment))
            problem = "--align wants left, centre (or center), right, justify or justify-all";
    } else {
        problem = "unexpected argument '" + option + "'";
    }
    return problem.empty();
}

bool parseTextArguments(const std::vector<std::string>& args, TextArguments& parsed,
                        std::string& problem) {
    bool haveText = false;
    ArgumentReader in(args);
    while (in.next()) {
        std::string value;
        if (in.isOption()) {
            if (!in.value(value)) {
                problem = in.current() + " wants a value";
                return false;
            }
            if (!takeOption(in.current(), value, parsed, problem)) return false;
        } else if (!haveText) {
            parsed.request.text = in.current();
            haveText = true;
        } else {
            problem = in.unexpected();
            return false;
        }
    }
    if (parsed.fontName.empty())
        problem = "no font given (--font PSNAME)";
    else if (haveText && parsed.textFile)
        problem = "give TEXT or --text-file, not both";
    else if (!haveText && !parsed.textFile)
        problem = "no TEXT given";
    else if (parsed.output.empty())
        problem = "no output file given (-o OUT.svg|OUT.json)";
    return problem.empty();
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int fail(const std::string& error) {
    std::cerr << "quillon text: " << error << "\n";
    return kExitFailure;
}

int runText(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("text");
    TextArguments parsed;
    std::string problem;
    if (!parseTextArguments(args, parsed, problem)) return usageError(command, problem);
    if (!outputIsNotAnInput(command, parsed.output,
                            fontCommandInputs(parsed.folders, parsed.textFile)))
        return kExitUsage;
    const bool json = endsWith(parsed.output, ".json");
    if (!json && !endsWith(parsed.output, ".svg"))
        return usageError(command, "the output file must end in .svg or .json");
    std::string error;
    if (parsed.textFile && !readTextFile(*parsed.textFile, parsed.request.text, error))
        return fail(error);
    parsed.request.font = findFont(parsed.folders, parsed.fontName, error);
    if (parsed.request.font < 0) return fail(error);
    QuillonCore::FontCaching cache;
    BuiltText built;
    if (!buildText(cache, parsed.request, built, error)) return fail(error);
    if (!built.missing.empty())
        std::cerr << "quillon text: the font has no code for \"" << built.missing << "\"\n";
    const TextLayout layout = layOutText(cache, *built.text);
    TextSvgResult drawn;
    const bool written =
        json ? writeTextJson(cache, layout, parsed.output, error)
             : writeTextSvg(cache, *built.text, layout, parsed.output, drawn, error);
    if (!written) return fail(error);
    std::cout << layout.items.size() << " items on " << layout.items.back().line
              << " lines written to " << parsed.output << "\n";
    return kExitSuccess;
}

const CommandRegistration kText{
    {"text",
     "--font PSNAME [--folder DIR...] [--size PT] [--box W,H] "
     "[--align left|centre|center|right|justify|justify-all] [--leading PT] [--tabs A,B,...] "
     "[--path \"SVG path data\"] [--shape \"SVG path data\"] TEXT|--text-file PATH "
     "-o OUT.svg|OUT.json",
     "Lay out a text with the text engine, as SVG or JSON",
     "Builds a text object with the options as parameter codes in its stream (size\n"
     "default 12 pt; box, leading, tabs, path and shape in points, the box's top left\n"
     "corner at 0,0; without --leading the lines are spaced by the font's ascent and\n"
     "descent), runs the text engine and writes either an SVG that draws every\n"
     "character's outline from the font cache with the engine's matrix, with the box,\n"
     "the path or shape, rules and leaders, or JSON with one entry per item the engine\n"
     "returned (kind, code, position, advance, matrix, line; document units).\n"
     "--path sets the text along SVG path data, --shape flows it into a closed shape\n"
     "(commands M, L, C, Z, absolute and relative). In TEXT, \\t is a tab, \\n a\n"
     "paragraph end, \\- a discretionary hyphen and \\[K=V] a parameter code (index K,\n"
     "value V in document units, 1/100 pt, or 16.16 percentages: \\[31=1] starts a rule,\n"
     "\\[36=1] a leader). --text-file PATH reads TEXT from a file (\"-\": standard\n"
     "input), every byte as given (a line break there ends a paragraph). The font is\n"
     "looked up by its PostScript name in the folders (default: the standard\n"
     "PostScript fonts folder).\n"
     "Exit 1 when the font is not found, the text file cannot be read, the path data\n"
     "is malformed or the file cannot be written.",
     runText}};

}  // namespace

}  // namespace Quillon
