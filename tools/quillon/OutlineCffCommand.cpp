// quillon outline-cff IN.pdf OUT.pdf [--first N] [--last N]: text in embedded
// CFF and CID TrueType fonts replaced by its glyph outlines.

#include <algorithm>
#include <iostream>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "interop/OutlineCFFText.h"
#include "interop/VelPDF.h"
#include "platform/pdf/GADoc.h"

namespace Quillon {

namespace {

bool pageNumber(const std::string& text, int* value) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used != text.size() || n < 1) return false;
        *value = n;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The input's page count, or 0 when it cannot be opened (the outliner then
// says so itself).
int pageCount(const std::string& path) {
    try {
        return GADoc(VelPDF::FileSpecToGPathName(VelSys::FileSpec(path))).GetPageCount();
    } catch (const std::exception&) {
        return 0;
    }
}

int runOutlineCff(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("outline-cff");
    std::vector<std::string> paths;
    int first = 0, last = 0;  // page numbers from 1; 0: not given
    ArgumentReader in(args);
    while (in.next()) {
        const std::string& arg = in.current();
        std::string value;
        if (in.is("--first") || in.is("--last")) {
            if (!in.value(value) || !pageNumber(value, arg == "--first" ? &first : &last))
                return usageError(command, arg + " needs a page number from 1");
        } else if (in.isOption() || paths.size() == 2) {
            return usageError(command, in.unexpected());
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) return usageError(command, "give the input and the output PDF");
    if (!outputIsNotAnInput(command, paths[1], {paths[0]})) return kExitUsage;
    if (first > 0 && last > 0 && last < first)
        return usageError(command, "--last " + std::to_string(last) + " is before --first " +
                                       std::to_string(first));
    // The outliner clamps a range to the document; a user who named pages
    // that are not there made a mistake worth telling.
    if (first > 0 || last > 0) {
        const int pages = pageCount(paths[0]);
        const int beyond = std::max(first, last);
        if (pages > 0 && beyond > pages) {
            std::cerr << "quillon outline-cff: " << paths[0] << " has " << pages
                      << (pages == 1 ? " page" : " pages") << ", so "
                      << (beyond == first ? "--first " : "--last ") << beyond
                      << " is past its last page\n";
            return kExitFailure;
        }
    }
    QuillonCore::CFFOutlineReport report;
    const int result = QuillonCore::OutlineCFFText(
        VelSys::FileSpec(paths[0]), VelSys::FileSpec(paths[1]), first - 1, last - 1, &report);
    for (std::size_t i = 0; i < report.outlinedRuns.size(); ++i) {
        std::cout << "page " << report.firstPage + static_cast<int>(i) + 1 << ": "
                  << report.outlinedRuns[i] << " text runs outlined";
        if (report.keptRuns[i] > 0) std::cout << ", " << report.keptRuns[i] << " kept as text";
        std::cout << "\n";
    }
    if (result < 0) {
        std::cerr << "quillon outline-cff: " << paths[0]
                  << ": cannot be outlined (unreadable or damaged), or " << paths[1]
                  << " cannot be written\n";
        return kExitFailure;
    }
    std::cout << (result == 0 ? "nothing to outline; no output written\n"
                              : "written: " + paths[1] + "\n");
    return kExitSuccess;
}

const CommandRegistration kOutlineCff{
    {"outline-cff", "IN.pdf OUT.pdf [--first N] [--last N]",
     "Replace CFF and CID TrueType text of a PDF by outlines",
     "Every text run of the pages (numbered from 1; all by default) shown in an\n"
     "embedded CFF font (Type1C, CIDFontType0C, OpenType) or a CID TrueType font\n"
     "becomes the filled, stroked or clipping paths of its glyphs, inside marked\n"
     "content /QuillonTextOutline (clips: /QuillonTextOutlineClip) that keeps the\n"
     "run's bytes as /StringHex. Form XObjects the pages paint are included. Prints\n"
     "the runs outlined per page. Writes OUT.pdf only when something changed.\n"
     "Exit 1 when the input cannot be read, is damaged, OUT cannot be written, or a\n"
     "page given is past the last page; 2 for bad usage (OUT naming IN included).",
     runOutlineCff}};

}  // namespace

}  // namespace Quillon
