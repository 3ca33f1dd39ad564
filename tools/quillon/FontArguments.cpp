#include "FontArguments.h"

#include <cmath>
#include <cstdlib>

#include "ArgumentReader.h"
#include "FontSetup.h"
#include "fonts/FontRegistry.h"

namespace Quillon {

namespace {

bool parseSize(const std::string& text, double& size) {
    char* end = nullptr;
    size = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(size) && size > 0 && size <= 10000;
}

}  // namespace

bool parseFontArguments(const std::vector<std::string>& args, std::size_t positionals, bool drawing,
                        FontArguments& parsed, std::string& problem,
                        const std::set<std::string>& flags) {
    ArgumentReader in(args);
    std::string value;
    while (in.next()) {
        if (in.option("--folder", value)) {
            parsed.folders.push_back(value);
        } else if (drawing && in.option("--size", value)) {
            if (!parseSize(value, parsed.size)) {
                problem = "--size wants a positive number of points";
                return false;
            }
        } else if (drawing && in.option("-o", value)) {
            parsed.output = value;
        } else if (drawing && in.option("--text-file", value)) {
            parsed.textFile = value;
        } else if (!drawing && in.is("--json")) {
            parsed.json = true;
        } else if (in.isOption() && flags.count(in.current())) {
            parsed.flags.insert(in.current());
        } else if (!in.isOption() && parsed.positional.size() < positionals) {
            parsed.positional.push_back(in.current());
        } else {
            problem = in.unexpected();
            return false;
        }
    }
    const bool textFromFile = parsed.textFile.has_value();
    if (textFromFile && parsed.positional.size() == positionals) {
        problem = "give TEXT or --text-file, not both";
        return false;
    }
    if (parsed.positional.size() + (textFromFile ? 1 : 0) < positionals) {
        problem = "missing arguments";
        return false;
    }
    return true;
}

bool fontText(const FontArguments& parsed, std::string& text, std::string& error) {
    if (!parsed.textFile) {
        text = parsed.positional.back();
        return true;
    }
    return readTextFile(*parsed.textFile, text, error);
}

int findFont(const std::vector<std::string>& folders, const std::string& psName,
             std::string& error) {
    if (!setUpFonts(folders, error)) return -1;
    const int font = FontNameToNumber(psName.c_str(), false, nullptr);
    if (font < 0) error = "no font named " + psName + " in the font folders";
    return font;
}

}  // namespace Quillon
