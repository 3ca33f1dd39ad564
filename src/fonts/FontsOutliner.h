#pragma once
// The outline receiver of the Type 1 export: writes the points the font
// cache feeds through the export matrix into one Type 1 glyph, turning
// 1/4096 of the size into 1/1000 (x = q / 4.096, y = -p / 4.096, each
// truncated toward zero).

#include "fonts/FontOutlineInterface.h"

namespace Fonts {
class Type1Glyph;
}

namespace QuillonCore {

class FontsOutliner : public FontOutlineInterface {
  public:
    explicit FontsOutliner(Fonts::Type1Glyph& glyph) : mGlyph(glyph) {}

    void BeginContour() override { mStartsContour = true; }
    void LineTo(int p, int q) override;
    // A contour that starts with a curve starts at the curve's end point.
    void CurveTo(int p1, int q1, int p2, int q2, int p3, int q3) override;
    // An empty contour is not closed.
    void EndContour() override;

  private:
    Fonts::Type1Glyph& mGlyph;
    bool mStartsContour = true;
};

}  // namespace QuillonCore
