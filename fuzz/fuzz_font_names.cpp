// Font names as documents and jobs carry them (one per line, a leading byte
// choosing what each line is checked as) through ghost fonts and the font
// check: numbers stay in their ranges, no number names two fonts, and every
// font given back is registered.

#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "fonts/FontCaching.h"
#include "fonts/FontCheck.h"
#include "fonts/FontRegistry.h"
#include "fonts/FontReplacementList.h"
#include "fonts/GhostFont.h"

using namespace QuillonCore;

namespace {

std::vector<std::string> linesOf(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines(1);
    for (std::uint8_t b : bytes) {
        if (b == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(b));
    }
    return lines;
}

void checkRegistry() {
    std::set<int> numbers;
    for (const auto& font : sFonts)
        QuillonFuzz::check(numbers.insert(font.fontNumber).second, "one number, one font");
}

void checkGhost(const GhostFont& ghost) {
    if (!ghost.isValid()) return;
    const int n = ghost.getFontNumber();
    QuillonFuzz::check(n >= kFirstGhostFontNumber && n <= kLastGhostFontNumber, "ghost range");
    QuillonFuzz::check(isGhostFont(ghost.getRegisteredName().c_str()), "ghost prefix");
    QuillonFuzz::check(fonnumtonam(n) != nullptr, "ghost registered");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetFontList();
    LoadAllFonts(0);
    AddFont(1, "Helvetica", "Helvetica", "", 0);
    AddFont(2, "Times-Roman", "Times", "", 0);
    FontCaching cache;
    bool sorted = false;
    SetupDefaultFonts("Helvetica", &cache, sorted);
    FontReplacementInitialize();
    QuillonFuzz::Choices choices({data, size});
    const std::uint8_t mode = choices.next();
    GhostFont::setNextGhostNumber((mode & 1) ? kLastGhostFontNumber - 2 : kFirstGhostFontNumber);
    SetUseContoursFlag(mode & 2);
    auto list = (mode & 4) ? nullptr : std::make_shared<FontReplacementList>(cache, fondef2());

    int job = 0;
    for (const std::string& line : linesOf(choices.remaining())) {
        const char kind = line.empty() ? 'g' : line[0];
        const std::string name = line.empty() ? line : line.substr(1);
        if (kind == 'g') {
            checkGhost(GhostFont::get(name.c_str(), cache));
        } else {
            int use = 0;
            boost::optional<int> marker;
            FontCheck(cache, ++job | ((kind & 3) << 16), name.c_str(), kind & 4, list, use, marker);
            QuillonFuzz::check(use == -1 || fonnumtonam(use) != nullptr, "used font registered");
            QuillonFuzz::check(!marker || (list && list->GetReplacementFontNumber(*marker)),
                               "marker recorded");
        }
        checkRegistry();
    }
    return 0;
}
