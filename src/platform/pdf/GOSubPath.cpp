/*
 * Builds one contour and writes it as re when it is an axis-aligned rectangle, and otherwise as m,
 * l, c and h.
 */
#include "platform/pdf/GOSubPath.h"

void GOSubPath::SetMoveTo(GOPoint p) {
    // Starting over drops the segments and the closed flag.
    mStart = p;
    mSegments.clear();
    mClosed = false;
}

void GOSubPath::AppendLineTo(GOPoint p) {
    mSegments.push_back({false, {}, {}, p});
}

void GOSubPath::AppendBezier(GOPoint p1, GOPoint p2, GOPoint p3) {
    mSegments.push_back({true, p1, p2, p3});
}

bool GOSubPath::IsRectangle() const {
    if (!mClosed || mSegments.size() != 4) return false;
    for (const Segment& s : mSegments) {
        if (s.curve) return false;
    }
    // E.g. start (0,0), then (10,0), (10,5), (0,5), (0,0) passes; the same box drawn y first does
    // not.
    const GOPoint& a = mSegments[0].p3;
    const GOPoint& b = mSegments[1].p3;
    const GOPoint& c = mSegments[2].p3;
    const GOPoint& d = mSegments[3].p3;
    // Along x first, then y, back along x and y to the start.
    return a.y == mStart.y && b.x == a.x && c.y == b.y && c.x == mStart.x && d.x == mStart.x &&
           d.y == mStart.y;
}

void GOSubPath::Emit(GOContentWriter& out) const {
    if (IsRectangle()) {
        // Width and height come from the first two corners and may be negative: the example gives
        // 0 0 10 5 re.
        out.Numbers(
               {mStart.x, mStart.y, mSegments[0].p3.x - mStart.x, mSegments[1].p3.y - mStart.y})
            .Op("re");
        return;
    }
    out.Numbers({mStart.x, mStart.y}).Op("m");
    for (const Segment& s : mSegments) {
        if (s.curve) {
            out.Numbers({s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y}).Op("c");
        } else {
            out.Numbers({s.p3.x, s.p3.y}).Op("l");
        }
    }
    if (mClosed) out.Op("h");
}
