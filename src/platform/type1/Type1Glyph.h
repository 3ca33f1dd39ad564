#pragma once
// One glyph of a Type 1 font being built: its outline as contours of lines
// and cubic curves in integer glyph-space coordinates (1/1000 em, y up).
//
// Inputs are bounded so that the written charstring stays valid for every
// interpreter: coordinates are clamped to +/-kCoordinateLimit (so a
// difference between two points stays within the charstring's small-integer
// range), and a glyph takes at most kMaxSegments segments (so its charstring
// fits a PostScript string); further segments are refused and counted.

#include <array>
#include <cstdint>
#include <vector>

namespace Fonts {

class Type1Glyph {
  public:
    static constexpr int kCoordinateLimit = 16000;
    static constexpr int kMaxSegments = 2000;

    enum class Op : std::uint8_t { Move, Line, Curve, Close };
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    // Move and Line use points[0]; Curve the two control points and the end.
    struct Segment {
        Op op;
        std::array<Point, 3> points{};
    };

    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void curveTo(int x1, int y1, int x2, int y2, int x3, int y3);
    void closePath();

    const std::vector<Segment>& segments() const { return mSegments; }
    // Segments refused because the glyph was full.
    int refusedSegments() const { return mRefused; }

    // The plain charstring (without the lenIV bytes): hsbw with left side
    // bearing 0 and this advance, the contours, endchar. A move that draws
    // nothing is dropped, a contour left open is closed before the next
    // one, and a last line back to the contour's start is left to closepath.
    std::vector<std::uint8_t> charstring(int advance) const;

    // The box of the points the charstring draws; false when it draws none.
    bool bounds(Point& low, Point& high) const;

  private:
    void add(Op op, std::array<Point, 3> points);

    std::vector<Segment> mSegments;
    int mRefused = 0;
};

}  // namespace Fonts
