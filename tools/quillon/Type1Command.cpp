// quillon type1 PSNAME TEXT|--text-file PATH -o OUT.pfa|OUT.pfb [--folder DIR...] [--unique]:
// the characters of TEXT exported from the font cache as a Type 1 font.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>

#include "Command.h"
#include "CommandOutput.h"
#include "FontArguments.h"
#include "FontCodes.h"
#include "FontSetup.h"
#include "GlyphSvg.h"
#include "fonts/FontCaching.h"
#include "fonts/Type1FontExport.h"
#include "platform/type1/Type1Font.h"

namespace Quillon {

namespace {

// Lowercases its own copy of text before comparing, so "OUT.PFB" matches ".pfb"; the suffix must
// already be lowercase for a match.
bool endsWith(std::string text, const std::string& suffix) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The lowest code the font's mapping gives the character, or -1.
int codeOf(QuillonCore::FontCaching& cache, int font, char32_t c) {
    // Scans codes 0 to 255 in ascending order and returns the first whose mapped character equals
    // c, so with two codes for one character the lower wins; a NUL character never matches and
    // gives -1.
    for (int code = 0; code < 256; ++code)
        if (c != 0 && cache.fontCacheUnicodeGet(font, code, true) == c) return code;
    return -1;
}

int runType1(const std::vector<std::string>& args) {
    // Dereferenced without a check, which relies on kType1 below having registered the name
    // "type1".
    const Command& command = *CommandRegistry::find("type1");
    FontArguments parsed;
    std::string problem;
    if (!parseFontArguments(args, 2, true, parsed, problem, {"--unique"}))
        return usageError(command, problem);
    // The count of --unique among the flags is read as a yes/no.
    const bool unique = parsed.flags.count("--unique") > 0;
    if (!outputIsNotAnInput(command, parsed.output,
                            fontCommandInputs(parsed.folders, parsed.textFile)))
        return kExitUsage;
    // PFB is picked only by a ".pfb" suffix; any other output must end in ".pfa" or the command
    // stops with a usage error.
    const bool pfb = endsWith(parsed.output, ".pfb");
    if (!pfb && !endsWith(parsed.output, ".pfa"))
        return usageError(command, "the output file must end in .pfa or .pfb (-o OUT.pfa)");
    std::string text, error;
    // findFont runs only when fontText succeeded, so font stays -1 and error holds whichever
    // step's message failed.
    const int font =
        fontText(parsed, text, error) ? findFont(parsed.folders, parsed.positional[0], error) : -1;
    if (font < 0) {
        std::cerr << "quillon type1: " << error << "\n";
        return kExitFailure;
    }
    QuillonCore::FontCaching cache;
    // Indexed by font code, which codeOf keeps within 0 to 255; a repeated character only sets the
    // same flag again.
    bool used[256] = {};
    std::string missing;
    for (char32_t c : decodeUtf8(text)) {
        const int code = codeOf(cache, font, c);
        if (code >= 0) {
            used[code] = true;
            continue;
        }
        // Sixteen bytes hold " U+" plus up to eight hex digits, so character 0xE9 becomes "
        // U+00E9"; each unmapped occurrence is appended, repeats included.
        char name[16];
        std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(c));
        missing += name;
    }
    const std::unique_ptr<Fonts::Type1Font> exported(
        QuillonCore::CreateType1Font(cache, font, used, unique, true));
    // Unmapped characters are only reported after the export is built and do not change the exit
    // code.
    if (!missing.empty()) std::cerr << "quillon type1: the font has no code for" << missing << "\n";
    // Only a failed write turns into exit status 1 here.
    if (!exported->write(parsed.output,
                         pfb ? Fonts::Type1Font::Format::PFB : Fonts::Type1Font::Format::PFA)) {
        std::cerr << "quillon type1: cannot write " << parsed.output << "\n";
        return kExitFailure;
    }
    std::cout << exported->glyphCount() << " glyphs of " << parsed.positional[0] << " written to "
              << parsed.output << " as " << exported->name() << "\n";
    return kExitSuccess;
}

// Registered by a static object so the registry can find "type1" before main looks commands up.
const CommandRegistration kType1{
    {"type1", "PSNAME TEXT|--text-file PATH -o OUT.pfa|OUT.pfb [--folder DIR...] [--unique]",
     "Export the characters of a text as a Type 1 font",
     "Looks the font up by its PostScript name in the given font folders (default: the\n"
     "standard PostScript fonts folder) and exports the glyphs the font cache holds for\n"
     "the characters of TEXT (UTF-8) as a Type 1 font program: PFA (hex eexec) or PFB\n"
     "(binary segments), chosen by the output's extension. --unique names the font\n"
     "with a subset-style prefix (KELMAB+Name). Characters the font has no code for are\n"
     "left out and named on stderr.\n"
     "--text-file PATH reads TEXT from a file (\"-\": standard input), every byte as given.\n"
     "Exit 1 when the font is not found, the text file cannot be read or the file\n"
     "cannot be written.",
     runType1}};

}  // namespace

}  // namespace Quillon
