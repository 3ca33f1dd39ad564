#pragma once
// A visitor that reports each font used by the text objects of a list once,
// by PostScript name (a ghost font under the name it stands for).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/veldb/ObjectVisitor.h"
#include "platform/veldb/Sequence.h"

namespace QuillonCore {

class TextFontVisitor : public VelDB::ObjectVisitor {
  public:
    // Every text of the job, disk fonts included, page fonts by their own
    // names.
    TextFontVisitor();
    TextFontVisitor(int visitFlags, int second, int mask, int fourth, bool includeDiskFonts,
                    bool useBaseFont);
    TextFontVisitor(const TextFontVisitor&) = default;
    TextFontVisitor& operator=(const TextFontVisitor&) = default;

    // Walks the list and calls report once per font its texts use; names
    // reported by an earlier call are reported again.
    void ProcessUsedFonts(VelDB::List* list, std::function<void(const char*)> report);
    // The name of the font at a registry position, "" when the position is
    // outside the registry or already reported; marks it reported. Valid
    // until the registry changes.
    const char* GetFontNameOnce(int index);

    bool VisitObject(VelDB::Object*) override { return true; }
    // Reports the fonts of the text's font codes; never goes into the text.
    bool VisitText(VelDB::Object* text) override;

  private:
    // The registry position to report for font number f, -1 to skip it.
    int positionToReport(int font) const;
    // "" or the font's name without the ghost prefix.
    const char* nameAt(int index) const;

    bool mIncludeDiskFonts = true;
    bool mUseBaseFont = false;
    std::function<void(const char*)> mReport;
    // One entry per registry position: -1 not reported yet, 1 reported.
    std::vector<std::int32_t> mReported;
};

}  // namespace QuillonCore
