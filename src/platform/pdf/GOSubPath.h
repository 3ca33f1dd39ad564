#pragma once
// One contour of a path: a move, then lines and cubic Béziers, maybe closed.

#include <vector>

#include "platform/pdf/GOContentWriter.h"
#include "platform/pdf/GOMatrix.h"

class GOSubPath {
  public:
    void SetMoveTo(GOPoint p);
    void AppendLineTo(GOPoint p);
    void AppendBezier(GOPoint p1, GOPoint p2, GOPoint p3);
    void Close() { mClosed = true; }
    bool IsClosed() const { return mClosed; }
    std::size_t GetSegmentCount() const { return mSegments.size(); }
    // A closed, axis-aligned rectangle drawn x first is written as "re".
    bool IsRectangle() const;
    void Emit(GOContentWriter& out) const;

  private:
    struct Segment {
        bool curve;
        GOPoint p1, p2, p3;  // a line uses p3 only
    };
    GOPoint mStart;
    std::vector<Segment> mSegments;
    bool mClosed = false;
};
