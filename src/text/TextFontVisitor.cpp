/*
 * Walks the objects of a list and, for each text, reads its stream codes and reports the name of
 * every font it sets, once per font, through the callback given to ProcessUsedFonts. mReported
 * holds one entry per registry font in sFonts, -1 until that index has been reported and 1 after.
 * ProcessUsedFonts resets it, so each walk starts afresh, and GetFontNameOnce shares the same
 * marks, returning a name only the first time an index is asked for. Disk fonts are skipped unless
 * included, and with mUseBaseFont a font counts under its base font's index.
 */
#include "text/TextFontVisitor.h"

#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/GhostFont.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/texsca.h"

namespace QuillonCore {

namespace {
constexpr int kAllObjects = 0x20000;
}  // namespace

TextFontVisitor::TextFontVisitor() : TextFontVisitor(kAllObjects, 0, kAllObjects, 0, true, false) {}

TextFontVisitor::TextFontVisitor(int visitFlags, int second, int mask, int fourth,
                                 bool includeDiskFonts, bool useBaseFont)
    : VelDB::ObjectVisitor(static_cast<unsigned>(visitFlags), static_cast<unsigned>(second),
                           static_cast<unsigned>(mask), static_cast<unsigned>(fourth)),
      mIncludeDiskFonts(includeDiskFonts),
      mUseBaseFont(useBaseFont) {}

void TextFontVisitor::ProcessUsedFonts(VelDB::List* list, std::function<void(const char*)> report) {
    mReport = std::move(report);
    mReported.assign(sFonts.size(), -1);
    VelDB::AcceptVisitor(*this, list);
}

int TextFontVisitor::positionToReport(int font) const {
    if ((font & kDiskFontBit) && !mIncludeDiskFonts) return -1;
    const int index = GetFontIndex(mUseBaseFont ? baseFontOf(font) : font);
    if (index < 0 || static_cast<std::size_t>(index) >= mReported.size()) return -1;
    // An index already reported, or outside the table, gives -1 so the caller skips it.
    return mReported[static_cast<std::size_t>(index)] == 1 ? -1 : index;
}

const char* TextFontVisitor::nameAt(int index) const {
    return filterGhostFonts(sFonts[static_cast<std::size_t>(index)].psName.c_str());
}

bool TextFontVisitor::VisitText(VelDB::Object* object) {
    const auto* text = dynamic_cast<const VelDB::Text*>(object);
    if (!text) return false;
    VelDB::texsca scanner(*text->getTextStream());
    for (int kind = scanner.getnexcod(); kind != VelDB::texsca::kEnd; kind = scanner.getnexcod()) {
        if (kind != VelDB::texsca::kFont) continue;
        const int index = positionToReport(scanner.value());
        if (index < 0) continue;
        mReported[static_cast<std::size_t>(index)] = 1;
        const char* name = nameAt(index);
        // An empty name, as filterGhostFonts may return, is marked but never reported.
        if (*name && mReport) mReport(name);
    }
    return false;
}

const char* TextFontVisitor::GetFontNameOnce(int index) {
    // The table follows the registry when it grew since the last walk.
    if (mReported.size() < sFonts.size()) mReported.resize(sFonts.size(), -1);
    if (index < 0 || static_cast<std::size_t>(index) >= mReported.size() ||
        mReported[static_cast<std::size_t>(index)] == 1)
        return "";
    mReported[static_cast<std::size_t>(index)] = 1;
    return nameAt(index);
}

}  // namespace QuillonCore
