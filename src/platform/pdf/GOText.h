#pragma once
// A text object: runs of codes in one font, the first placed by the object's
// matrix, each later run either by its own matrix or, with an all-zero
// matrix, right after the run before it. Written as one BT…ET when the page
// is finished, so runs may be added after other objects were drawn.

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/GBuffer.h"
#include "platform/pdf/GOColorValue.h"
#include "platform/pdf/GOFontResource.h"
#include "platform/pdf/GOMatrix.h"
#include "platform/pdf/GOObject.h"
#include "platform/pdf/GRectBase.h"
#include "platform/pdf/GString.h"

class GOText : public GOObject {
  public:
    // Throws GException without a font.
    GOText(const GString& text, std::shared_ptr<GOFontResource> font);

    void SetMatrix(const GOMatrix& matrix) { mMatrix = matrix; }
    const GOMatrix& GetMatrix() const { return mMatrix; }
    void SetFontSize(double size) { mFontSize = size; }
    double GetFontSize() const { return mFontSize; }
    void SetFillColor(const GOColorValue& color) {
        mFillColor = std::make_shared<GOColorValue>(color);
    }
    void SetStroked(bool stroked) { mStroked = stroked; }
    const std::shared_ptr<GOFontResource>& GetFont() const { return mFont; }

    // Appends a run of UTF-8 text (converted to the font's codes). A zero
    // matrix continues after the previous run; any other matrix places the
    // run in the object's text space.
    void AddText(const GBuffer& utf8, const GOMatrix& matrix);

    // Placement of each run: its codes and its matrix in the object's text
    // space (before GetMatrix()).
    struct PlacedRun {
        std::string codes;
        GOMatrix matrix;
    };
    std::vector<PlacedRun> GetPlacedRuns() const;

    // In user space: advance widths across, glyph boxes up and down; all zero for no glyphs.
    GRectBase GetBoundingBox() const;

    void Emit(GOContentWriter& out, GOResources& resources) const override;

  private:
    struct Run {
        std::string codes;
        GOMatrix matrix;  // zero: after the previous run
    };
    std::shared_ptr<GOFontResource> mFont;
    std::vector<Run> mRuns;
    GOMatrix mMatrix;
    double mFontSize = 12;
    std::shared_ptr<GOColorValue> mFillColor;
    bool mStroked = false;
};
