#include "platform/pdf/GOSubPath.h"

void GOSubPath::SetMoveTo(GOPoint p) {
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

void GOSubPath::Emit(GOContentWriter& out) const {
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
