/*
 * Steps through a text object's codes run by run.
 */
#include "platform/pdf/GOTextIterator.h"

#include "platform/pdf/GException.h"

GOTextIterator::GOTextIterator(const GOText& text) : mText(text), mRuns(text.GetPlacedRuns()) {}

bool GOTextIterator::Next() {
    // The first call only settles on a glyph; later calls first advance past the current one.
    if (mStarted && mRun < mRuns.size()) {
        mPen += mText.GetFont()->GetWidth(GetCode()) / 1000.0 * mText.GetFontSize();
        ++mIndex;
    }
    mStarted = true;
    // Skips finished and empty runs; each new run starts its pen at 0.
    while (mRun < mRuns.size() && mIndex >= mRuns[mRun].codes.size()) {
        ++mRun;
        mIndex = 0;
        mPen = 0;
    }
    return mRun < mRuns.size();
}

unsigned char GOTextIterator::GetCode() const {
    if (!mStarted || mRun >= mRuns.size())
        throw GException("the text iterator has no current glyph");
    return static_cast<unsigned char>(mRuns[mRun].codes[mIndex]);
}

GOMatrix GOTextIterator::GetGlyphRenderMatrix() const {
    GetCode();  // throws without a current glyph
    double size = mText.GetFontSize();
    // E.g. size 12 with pen 30 gives [12 0 0 12 30 0] before the run's matrix.
    return GOMatrix{size, 0, 0, size, mPen, 0}.Concat(mRuns[mRun].matrix);
}
