#pragma once
// Walks the glyphs of a text object. Before the first Next() there is no
// current glyph.

#include <vector>

#include "platform/pdf/GOMatrix.h"
#include "platform/pdf/GOText.h"

class GOTextIterator {
  public:
    explicit GOTextIterator(const GOText& text);

    // Moves to the next glyph; false when there is none.
    bool Next();
    unsigned char GetCode() const;
    // Text space of the glyph (font size, position along its run) to the
    // object's text space; apply the font matrix first and the object's
    // matrix after it.
    GOMatrix GetGlyphRenderMatrix() const;

  private:
    const GOText& mText;
    std::vector<GOText::PlacedRun> mRuns;
    std::size_t mRun = 0;
    std::size_t mIndex = 0;
    bool mStarted = false;
    double mPen = 0;  // advance before the current glyph, in text space
};
