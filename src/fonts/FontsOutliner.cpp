#include "fonts/FontsOutliner.h"

#include <cstdint>

#include "platform/type1/Type1Glyph.h"

namespace QuillonCore {

namespace {

// v / 4.096 truncated toward zero; 64 bits, so no input overflows (and the
// result, below 2^31 / 4, can be negated).
int thousandths(int v) {
    return static_cast<int>(std::int64_t{v} * 1000 / 4096);
}

}  // namespace

void FontsOutliner::LineTo(int p, int q) {
    if (mStartsContour) {
        mGlyph.moveTo(thousandths(q), -thousandths(p));
        mStartsContour = false;
        return;
    }
    mGlyph.lineTo(thousandths(q), -thousandths(p));
}

void FontsOutliner::CurveTo(int p1, int q1, int p2, int q2, int p3, int q3) {
    if (mStartsContour) {
        mGlyph.moveTo(thousandths(q3), -thousandths(p3));
        mStartsContour = false;
        return;
    }
    mGlyph.curveTo(thousandths(q1), -thousandths(p1), thousandths(q2), -thousandths(p2),
                   thousandths(q3), -thousandths(p3));
}

void FontsOutliner::EndContour() {
    if (!mStartsContour) mGlyph.closePath();
    mStartsContour = true;
}

}  // namespace QuillonCore
