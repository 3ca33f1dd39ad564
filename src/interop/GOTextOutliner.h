#pragma once
// Rewrites one content stream: every text run shown in a font the selector
// calls affected becomes the filled (stroked, clipping) paths of its glyphs
// inside marked content that keeps the run's bytes; other runs are written
// again as text at the position they had. A small interpreter of the text
// state (Tf Tm Td TD T* TL Tc Tw Tz Ts Tr Tj TJ ' " q Q) follows the
// positions; text objects without an affected run are copied unchanged.
// Filled glyphs are painted as form XObjects, one per glyph of a font, so a
// page of outlined text stays near the size of the text it replaces.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/pdf/GOContentStream.h"
#include "platform/pdf/GOEmbeddedFont.h"

namespace QuillonCore {

class GOTextOutliner {
  public:
    struct Result {
        std::string content;                    // the new stream's bytes
        int outlinedRuns = 0;                   // runs turned into outlines
        int keptRuns = 0;                       // affected runs kept as text
        std::set<std::string> fontsReferenced;  // names a Tf of the output uses
        std::vector<std::string> xobjects;      // names painted with Do
        // Glyph forms the new content paints, by resource name.
        std::map<std::string, QPDFObjectHandle> glyphForms;
    };

    // Glyph forms are made in pdf.
    explicit GOTextOutliner(QPDF& pdf) : mPdf(pdf) {}

    // Rewrites content whose fonts are looked up in resources (a dictionary
    // or null). Errors of the PDF layer go to the installed error reporter.
    Result Rewrite(const GPdf::GOContentStream& content, QPDFObjectHandle resources);

    struct FontEntry {
        bool affected = false;
        std::shared_ptr<GPdf::GOEmbeddedFont> outlines;  // null: cannot outline
        std::shared_ptr<GPdf::GOEmbeddedFont> metrics;
    };
    FontEntry& FontFor(QPDFObjectHandle font);
    // The form painting a glyph's outline filled (in em units), made once;
    // its resource name in first.
    std::pair<std::string, QPDFObjectHandle> GlyphForm(FontEntry& font, std::uint32_t glyph,
                                                       const GPdf::GOGlyphOutline& outline);

  private:
    QPDF& mPdf;
    std::map<std::pair<const FontEntry*, std::uint32_t>, std::pair<std::string, QPDFObjectHandle>>
        mGlyphForms;
    // Fonts are shared between streams and pages: loaded once per object.
    std::map<QPDFObjGen, FontEntry> mFonts;
    std::vector<std::unique_ptr<FontEntry>> mDirectFonts;
};

}  // namespace QuillonCore
