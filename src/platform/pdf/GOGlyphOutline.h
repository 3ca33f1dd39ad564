#pragma once
// A glyph outline in glyph space normalised to the em (1.0 = one text-space
// unit at font size 1): move, line, cubic curve and close segments.

#include <vector>

namespace GPdf {

struct GOOutlineSegment {
    enum class Kind { Move, Line, Curve, Close } kind = Kind::Move;
    // Move and Line use the first point; Curve all three (two controls, end).
    double x[3] = {0, 0, 0};
    double y[3] = {0, 0, 0};
};

struct GOGlyphOutline {
    std::vector<GOOutlineSegment> segments;
    bool empty() const { return segments.empty(); }
};

}  // namespace GPdf
