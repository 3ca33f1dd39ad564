#pragma once
// Replaces text drawn with embedded CFF fonts (bare Type1C, CIDFontType0C,
// OpenType/CFF) and CID-keyed TrueType fonts by the glyph outlines it shows,
// so that a PostScript converter that cannot handle those fonts can still
// convert the page. The replaced text bytes stay in marked content.

#include <vector>

#include "platform/velsys/FileSpec.h"

namespace QuillonCore {

// What one run of the outliner did, page by page (for hosts that show it).
struct CFFOutlineReport {
    // Index of the first page looked at (from 0); -1 when no page was.
    int firstPage = -1;
    // Text runs turned into outlines, one entry per page of the range, the
    // runs of the form XObjects a page paints counted with the page.
    std::vector<int> outlinedRuns;
    // Runs in affected fonts that could not be outlined (an encoding the
    // outliner cannot map) and were kept as text.
    std::vector<int> keptRuns;
};

// Page indexes from 0; a negative first page means 0, a negative last page
// the document's last page, a last page beyond the document is clamped.
// Returns 1 when something was changed and the output written, 0 when nothing
// needed changing (no output written), -1 when the input cannot be opened,
// the output names the input, or the PDF library reported an error (a changed
// document may then have been written: the caller removes it). The run
// holds a VelSys::Progress; cancelled through it, it stops between pages
// with -1 and writes nothing.
int OutlineCFFText(const VelSys::FileSpec& input, const VelSys::FileSpec& output, int firstPage,
                   int lastPage);

// The same, filling report (when not null) with what was done.
int OutlineCFFText(const VelSys::FileSpec& input, const VelSys::FileSpec& output, int firstPage,
                   int lastPage, CFFOutlineReport* report);

}  // namespace QuillonCore
