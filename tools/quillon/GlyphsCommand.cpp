// quillon glyphs PSNAME TEXT|--text-file PATH [--folder DIR...] [--size PT] -o OUT.svg:
// the characters' outlines from the font cache as an SVG.

#include <iostream>

#include "Command.h"
#include "CommandOutput.h"
#include "FontArguments.h"
#include "FontSetup.h"
#include "GlyphSvg.h"
#include "fonts/FontCaching.h"

namespace Quillon {

namespace {

int runGlyphs(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("glyphs");
    FontArguments parsed;
    std::string problem;
    if (!parseFontArguments(args, 2, true, parsed, problem)) return usageError(command, problem);
    if (parsed.output.empty()) return usageError(command, "no output file given (-o OUT.svg)");
    if (!outputIsNotAnInput(command, parsed.output,
                            fontCommandInputs(parsed.folders, parsed.textFile)))
        return kExitUsage;
    std::string text, error;
    if (!fontText(parsed, text, error)) {
        std::cerr << "quillon glyphs: " << error << "\n";
        return kExitFailure;
    }
    const int font = findFont(parsed.folders, parsed.positional[0], error);
    if (font < 0) {
        std::cerr << "quillon glyphs: " << error << "\n";
        return kExitFailure;
    }
    QuillonCore::FontCaching cache;
    GlyphSvgResult result;
    if (!writeGlyphSvg(cache, font, text, parsed.size, parsed.output, result, error)) {
        std::cerr << "quillon glyphs: " << error << "\n";
        return kExitFailure;
    }
    if (!result.missing.empty())
        std::cerr << "quillon glyphs: the font has no code for \"" << result.missing << "\"\n";
    std::cout << result.characters << " characters of " << parsed.positional[0] << " written to "
              << parsed.output << "\n";
    return kExitSuccess;
}

const CommandRegistration kGlyphs{
    {"glyphs", "PSNAME TEXT|--text-file PATH [--folder DIR...] [--size PT] -o OUT.svg",
     "Draw text with the font cache's outlines as SVG",
     "Looks the font up by its PostScript name in the given font folders (default: the\n"
     "standard PostScript fonts folder) and writes the outlines the font cache holds for\n"
     "the characters of TEXT (UTF-8), placed by their cached widths, as one <path> per\n"
     "character. --size is the em in points (default 72). Characters the font has no\n"
     "code for are left out and named on stderr.\n"
     "--text-file PATH reads TEXT from a file (\"-\": standard input), every byte as given.\n"
     "Exit 1 when the font is not found, the text file cannot be read or the file\n"
     "cannot be written.",
     runGlyphs}};

}  // namespace

}  // namespace Quillon
