// quillon fontcheck NAME... [--folder DIR]... [--contours] [--json]: checks
// font names as a job names them against the fonts of the folders, as the
// editor does when it opens a job: the font used, ghost fonts for names a job
// kept as ghosts, and the replacement list of the missing fonts.

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "ArgumentReader.h"
#include "Command.h"
#include "FontSetup.h"
#include "fonts/BaseFontReplacement.h"
#include "fonts/FontCaching.h"
#include "fonts/FontCheck.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontReplacementList.h"
#include "fonts/GhostFont.h"
#include "fonts/UnicodeFontReplacement.h"
#include "platform/velsys/ustring.h"

namespace Quillon {

namespace {

using nlohmann::json;

struct Options {
    std::vector<std::string> names;
    std::vector<std::string> folders;
    bool contours = false;
    bool json = false;
};

bool parse(const std::vector<std::string>& args, Options& options, std::string& problem) {
    ArgumentReader in(args);
    std::string folder;
    while (in.next()) {
        if (in.option("--folder", folder)) {
            options.folders.push_back(folder);
        } else if (in.is("--contours")) {
            options.contours = true;
        } else if (in.is("--json")) {
            options.json = true;
        } else if (in.isOption()) {
            problem = in.unexpected();
            return false;
        } else {
            options.names.push_back(in.current());
        }
    }
    if (options.names.empty()) problem = "missing font names";
    return !options.names.empty();
}

std::string hexNumber(long number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(number));
    return text;
}

std::string nameOf(long number) {
    const char* name = number < 0 ? nullptr : fonnumtonam(static_cast<int>(number));
    return name ? name : "";
}

// The number the job stores for its i-th font: 1, 2, 3...; a page font's
// name gets a page-font index too, as the job would store it.
int jobNumber(std::size_t i, const std::string& name) {
    const int number = static_cast<int>(i) + 1;
    return QuillonCore::PageFontNamePage(name) >= 0 ? number | (1 << QuillonCore::kPageFontShift)
                                                    : number;
}

json checkName(QuillonCore::FontCaching& cache, const Options& options,
               const std::shared_ptr<QuillonCore::FontReplacementList>& list, std::size_t i) {
    const std::string& name = options.names[i];
    const int job = jobNumber(i, name);
    json entry = {{"name", name}, {"job", job}};
    if (isGhostFont(name.c_str())) {
        const auto ghost = QuillonCore::GhostFont::get(ghostFontToFont(name.c_str()), cache);
        entry.update({{"use", ghost.getFontNumber()},
                      {"use_name", nameOf(ghost.getFontNumber())},
                      {"kind", ghost.isValid() ? "ghost" : "none"},
                      {"written_as", FontPSName(ghost.getFontNumber())}});
        return entry;
    }
    int use = -1;
    boost::optional<int> marker;
    QuillonCore::FontCheck(cache, job, name.c_str(), options.contours, list, use, marker);
    const char* kind = marker ? "replacement" : use == -1 ? "contours" : "present";
    entry.update({{"use", use}, {"use_name", nameOf(use)}, {"kind", kind}});
    if (marker) entry["marker"] = *marker;
    return entry;
}

json replacementEntry(long marker, const QuillonCore::FontReplacement& replacement) {
    const long use = replacement.GetReplacementFontNumber();
    json entry = {{"marker", marker},
                  {"job", replacement.GetOriginalFontNumber()},
                  {"use", use},
                  {"use_name", nameOf(use)}};
    if (const auto* base = dynamic_cast<const QuillonCore::BaseFontReplacement*>(&replacement))
        entry["missing"] = VelSys::Uni16ToUTF8(base->GetMissingFontName());
    if (const auto* page = dynamic_cast<const QuillonCore::UnicodeFontReplacement*>(&replacement))
        entry["unicode"] = page->GetUnicodeValue();
    return entry;
}

// Markers are given out as 1, 2, 3... by the list.
json replacementList(const QuillonCore::FontReplacementList& list) {
    json entries = json::array();
    for (long marker = 1;; ++marker) {
        const auto replacement = list.GetReplacement(marker);
        if (!replacement) break;
        entries.push_back(replacementEntry(marker, *replacement));
    }
    return entries;
}

void printText(const json& report) {
    for (const auto& font : report["fonts"]) {
        std::cout << font["name"].get<std::string>() << ": job "
                  << hexNumber(font["job"].get<long>()) << ", " << font["kind"].get<std::string>();
        if (font["use"].get<long>() != -1)
            std::cout << " " << hexNumber(font["use"].get<long>()) << " "
                      << font["use_name"].get<std::string>();
        if (font.contains("marker")) std::cout << ", marker " << font["marker"].get<long>();
        if (font.contains("written_as"))
            std::cout << ", written as " << font["written_as"].get<std::string>();
        std::cout << "\n";
    }
    std::cout << "Replacement list (" << report["replacements"].size() << ")\n";
    for (const auto& entry : report["replacements"]) {
        std::cout << "  marker " << entry["marker"].get<long>() << ": ";
        if (entry.contains("missing")) {
            std::cout << entry["missing"].get<std::string>();
        } else {
            char page[40];
            std::snprintf(page, sizeof page, "page of U+%04lX", entry["unicode"].get<long>());
            std::cout << page;
        }
        std::cout << " (job " << hexNumber(entry["job"].get<long>()) << ") shown in "
                  << entry["use_name"].get<std::string>() << "\n";
    }
}

int runFontCheck(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("fontcheck");
    Options options;
    std::string problem;
    if (!parse(args, options, problem)) return usageError(command, problem);
    if (!setUpFonts(options.folders, problem)) {
        std::cerr << "quillon fontcheck: " << problem << "\n";
        return kExitFailure;
    }
    QuillonCore::FontCaching cache;
    bool familiesSorted = false;
    QuillonCore::SetupDefaultFonts(" ", &cache, familiesSorted);
    QuillonCore::FontReplacementInitialize();
    QuillonCore::SetUseContoursFlag(options.contours);
    auto list = std::make_shared<QuillonCore::FontReplacementList>(cache, fondef2());
    json fonts = json::array();
    for (std::size_t i = 0; i < options.names.size(); ++i)
        fonts.push_back(checkName(cache, options, list, i));
    const json report = {{"fonts", fonts}, {"replacements", replacementList(*list)}};
    if (options.json)
        std::cout << report.dump(2) << "\n";
    else
        printText(report);
    return kExitSuccess;
}

const CommandRegistration kFontCheck{
    {"fontcheck", "NAME... [--folder DIR]... [--contours] [--json]",
     "Check font names as a job names them: font used, ghost font or replacement",
     "Registers the fonts of the folders (default: the folder of the standard\n"
     "PostScript fonts) and checks each NAME as the editor checks the fonts of a\n"
     "job it opens; the job numbers are 1, 2, 3... in argument order (with a\n"
     "page-font index for page-font names such as KELM04_Futura). For each name it\n"
     "prints the font used: present (the font itself), replacement (a missing font,\n"
     "shown in the second default font under a marker), contours (with --contours,\n"
     "a missing font is -1: the text is drawn from its saved outlines) or ghost (a\n"
     "name with the ghost prefix qbxGF_ is made a ghost font again, written out\n"
     "under the font's own name). Then the replacement list: marker, missing font or\n"
     "Unicode page, job number and the font it is shown in.\n"
     "--json prints the same as one JSON object.",
     runFontCheck}};

}  // namespace

}  // namespace Quillon
