#include "platform/type1/Type1Glyph.h"

#include <algorithm>

namespace Fonts {

namespace {

enum Command : std::uint8_t {
    kClosePath = 9,
    kHsbw = 13,
    kEndChar = 14,
    kRLineTo = 5,
    kRRCurveTo = 8,
    kRMoveTo = 21,
};

int clampCoordinate(int v) {
    return std::clamp(v, -Type1Glyph::kCoordinateLimit, Type1Glyph::kCoordinateLimit);
}

// The charstring number encoding (one, two or five bytes).
void putNumber(std::vector<std::uint8_t>& out, int v) {
    if (v >= -107 && v <= 107) {
        out.push_back(static_cast<std::uint8_t>(v + 139));
    } else if (v >= 108 && v <= 1131) {
        const int w = v - 108;
        out.push_back(static_cast<std::uint8_t>(247 + w / 256));
        out.push_back(static_cast<std::uint8_t>(w % 256));
    } else if (v >= -1131 && v <= -108) {
        const int w = -v - 108;
        out.push_back(static_cast<std::uint8_t>(251 + w / 256));
        out.push_back(static_cast<std::uint8_t>(w % 256));
    } else {
        const auto u = static_cast<std::uint32_t>(v);
        out.push_back(255);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(u >> shift));
    }
}

// Walks the segments as the charstring draws them: pending moves resolved,
// open contours closed, a closing line folded into closepath.
class Drawing {
  public:
    virtual ~Drawing() = default;
    virtual void move(Type1Glyph::Point from, Type1Glyph::Point to) = 0;
    virtual void line(Type1Glyph::Point from, Type1Glyph::Point to) = 0;
    virtual void curve(Type1Glyph::Point from, const std::array<Type1Glyph::Point, 3>& p) = 0;
    virtual void close() = 0;
};

void draw(const std::vector<Type1Glyph::Segment>& segments, Drawing& out) {
    using Op = Type1Glyph::Op;
    Type1Glyph::Point current{};
    Type1Glyph::Point start{};
    Type1Glyph::Point pending{};  // a move that has not drawn yet
    bool hasPending = false;
    bool open = false;
    auto begin = [&] {
        if (open) return;
        const Type1Glyph::Point to = hasPending ? pending : current;
        out.move(current, to);
        current = start = to;
        hasPending = false;
        open = true;
    };
    auto close = [&] {
        if (!open) return;
        // Unlike PostScript's, the charstring closepath leaves the current
        // point where it was: the next rmoveto is relative to that.
        out.close();
        open = false;
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& s = segments[i];
        switch (s.op) {
            case Op::Move:
                close();
                pending = s.points[0];
                hasPending = true;
                break;
            case Op::Line: {
                begin();
                const bool closing = i + 1 < segments.size() && segments[i + 1].op == Op::Close;
                // closepath draws that line; the current point stays.
                if (closing && s.points[0] == start) break;
                out.line(current, s.points[0]);
                current = s.points[0];
                break;
            }
            case Op::Curve:
                begin();
                out.curve(current, s.points);
                current = s.points[2];
                break;
            case Op::Close:
                close();
                hasPending = false;
                break;
        }
    }
    close();
}

class Encoder : public Drawing {
  public:
    explicit Encoder(std::vector<std::uint8_t>& out) : mOut(out) {}
    void move(Type1Glyph::Point from, Type1Glyph::Point to) override {
        put(to.x - from.x, to.y - from.y);
        mOut.push_back(kRMoveTo);
    }
    void line(Type1Glyph::Point from, Type1Glyph::Point to) override {
        put(to.x - from.x, to.y - from.y);
        mOut.push_back(kRLineTo);
    }
    void curve(Type1Glyph::Point from, const std::array<Type1Glyph::Point, 3>& p) override {
        put(p[0].x - from.x, p[0].y - from.y);
        put(p[1].x - p[0].x, p[1].y - p[0].y);
        put(p[2].x - p[1].x, p[2].y - p[1].y);
        mOut.push_back(kRRCurveTo);
    }
    void close() override { mOut.push_back(kClosePath); }

  private:
    void put(int dx, int dy) {
        putNumber(mOut, dx);
        putNumber(mOut, dy);
    }
    std::vector<std::uint8_t>& mOut;
};

class Bounds : public Drawing {
  public:
    void move(Type1Glyph::Point, Type1Glyph::Point to) override { add(to); }
    void line(Type1Glyph::Point, Type1Glyph::Point to) override { add(to); }
    // The control points bound the curve.
    void curve(Type1Glyph::Point, const std::array<Type1Glyph::Point, 3>& p) override {
        for (const auto& point : p) add(point);
    }
    void close() override {}

    bool any = false;
    Type1Glyph::Point low{}, high{};

  private:
    void add(Type1Glyph::Point p) {
        if (!any) {
            low = high = p;
            any = true;
            return;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
};

}  // namespace

void Type1Glyph::add(Op op, std::array<Point, 3> points) {
    if (static_cast<int>(mSegments.size()) >= kMaxSegments) {
        ++mRefused;
        return;
    }
    for (auto& p : points) p = {clampCoordinate(p.x), clampCoordinate(p.y)};
    mSegments.push_back({op, points});
}

void Type1Glyph::moveTo(int x, int y) {
    add(Op::Move, {Point{x, y}});
}

void Type1Glyph::lineTo(int x, int y) {
    add(Op::Line, {Point{x, y}});
}

void Type1Glyph::curveTo(int x1, int y1, int x2, int y2, int x3, int y3) {
    add(Op::Curve, {Point{x1, y1}, Point{x2, y2}, Point{x3, y3}});
}

void Type1Glyph::closePath() {
    add(Op::Close, {});
}

std::vector<std::uint8_t> Type1Glyph::charstring(int advance) const {
    std::vector<std::uint8_t> out;
    putNumber(out, 0);
    putNumber(out, clampCoordinate(advance));
    out.push_back(kHsbw);
    Encoder encoder(out);
    draw(mSegments, encoder);
    out.push_back(kEndChar);
    return out;
}

bool Type1Glyph::bounds(Point& low, Point& high) const {
    Bounds box;
    draw(mSegments, box);
    low = box.low;
    high = box.high;
    return box.any;
}

}  // namespace Fonts
