/*
 * Holds a text object's runs of font codes. GetPlacedRuns works out where each run starts,
 * GetBoundingBox and GOTextIterator build on that, and Emit writes all runs in one BT…ET.
 */
#include "platform/pdf/GOText.h"

#include <algorithm>

#include "platform/pdf/GException.h"
#include "platform/pdf/GOResources.h"

GOText::GOText(const GString& text, std::shared_ptr<GOFontResource> font) : mFont(std::move(font)) {
    if (!mFont) throw GException("a text object needs a font");
    // The first run gets the identity, not zero, so it sits at the object's origin.
    mRuns.push_back({mFont->Encode(text.GetUnicode()), GOMatrix{}});
}

void GOText::AddText(const GBuffer& utf8, const GOMatrix& matrix) {
    mRuns.push_back({mFont->EncodeUTF8(utf8.GetBytes()), matrix});
}

std::vector<GOText::PlacedRun> GOText::GetPlacedRuns() const {
    std::vector<PlacedRun> placed;
    GOMatrix pen;  // where the next run would continue
    for (const Run& run : mRuns) {
        GOMatrix at = run.matrix.IsZero() ? pen : run.matrix;
        placed.push_back({run.codes, at});
        // Widths are in thousandths of the font size: 2500 units at size 12 advance 30.
        double advance = mFont->GetWidth(run.codes) / 1000.0 * mFontSize;
        pen = GOMatrix::Translation(advance, 0).Concat(at);
    }
    return placed;
}

GRectBase GOText::GetBoundingBox() const {
    bool any = false;
    GRectBase box;
    for (const PlacedRun& run : GetPlacedRuns()) {
        if (run.codes.empty()) continue;
        // In glyph units: across from 0 to the summed advance, up and down from the lowest to the
        // highest glyph box.
        GRectBase ink{0, 0, mFont->GetWidth(run.codes), 0};
        bool first = true;
        for (unsigned char code : run.codes) {
            GRectBase g = mFont->GetGlyphBox(code);
            ink.y0 = first ? g.y0 : std::min(ink.y0, g.y0);
            ink.y1 = first ? g.y1 : std::max(ink.y1, g.y1);
            first = false;
        }
        // Glyph units are scaled to text space by the font size, then placed by the run's matrix,
        // then by the object's matrix.
        GOMatrix toUser = GOMatrix{mFontSize / 1000.0, 0, 0, mFontSize / 1000.0, 0, 0}
                              .Concat(run.matrix)
                              .Concat(mMatrix);
        GRectBase r = toUser.Transform(ink);
        if (!any) {
            box = r;
            any = true;
        } else {
            box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1),
                   std::max(box.y1, r.y1)};
        }
    }
    return box;
}

void GOText::Emit(GOContentWriter& out, GOResources& resources) const {
    if (mFillColor) mFillColor->Emit(out, false);
    out.Op("BT");
    out.SetState(
        GOContentWriter::State::Font,
        "/" + resources.FontName(*mFont) + " " + GOContentWriter::FormatNumber(mFontSize) + " Tf");
    // Mode 2 fills and strokes the glyphs; mode 0 fills only.
    out.SetState(GOContentWriter::State::RenderMode, mStroked ? "2 Tr" : "0 Tr");
    bool first = true;
    for (const Run& run : mRuns) {
        // Zero-matrix runs get no Tm, because Tj has already moved the text position past the
        // previous run.
        if (first || !run.matrix.IsZero()) out.Matrix(run.matrix.Concat(mMatrix)).Op("Tm");
        out.String(run.codes).Op("Tj");
        first = false;
    }
    out.Op("ET");
}
