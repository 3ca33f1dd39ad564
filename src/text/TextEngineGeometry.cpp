// Where the engine's items land: positions along a path, the character
// matrix, the character box and cell, and the transformation by the text's
// matrix.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fonts/FontCaching.h"
#include "platform/veldb/DocumentSettings.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/scan.h"
#include "platform/veldb/textyp.h"
#include "platform/velsys/Arithmetic.h"
#include "text/TextEngine.h"
#include "text/TextEngineState.h"

namespace QuillonCore {

namespace {

// Text follows the path only while the flag is set and points exist; textPathStart clears the flag
// when the scan yields no point, so every later call falls back to the plain layout.
bool onPath(const TextEngineState& s) {
    return (s.flags & VelDB::kFlagTextOnPath) != 0 && !s.pathPoints.empty();
}

struct Place {
    double v = 0, h = 0;
};

// The point at a distance along the path, relative to the text origin; the
// ends extrapolate along the first and last segment.
Place pointAt(const TextEngineState& s, double d) {
    const auto& pts = s.pathPoints;
    // Needs at least two points, which textPathStart ensures by adding a second one to a single
    // point; i is the end of the segment used, so a distance at or before the first point uses the
    // first segment and t goes negative to extrapolate.
    std::size_t i = 1;
    // Example: points at distances 0, 100 and 250 with d = 150; lower_bound finds index 2 (250 is
    // not below 150), the segment runs from 100 to 250, and t = 50 / 150.
    if (d > pts.front().distance) {
        const auto it =
            std::lower_bound(pts.begin() + 1, pts.end(), d,
                             [](const TextPathPoint& p, double x) { return p.distance < x; });
        // Past the last distance the last segment is used with t above 1, extrapolating beyond the
        // end.
        i = it == pts.end() ? pts.size() - 1 : static_cast<std::size_t>(it - pts.begin());
    }
    const TextPathPoint& a = pts[i - 1];
    const TextPathPoint& b = pts[i];
    const double length = b.distance - a.distance;
    // A zero-length segment gives its start point rather than dividing by zero.
    const double t = length > 0 ? (d - a.distance) / length : 0;
    return {a.v + (b.v - a.v) * t - s.text->originV, a.h + (b.h - a.h) * t - s.text->originH};
}

double pathDistance(const TextEngineState& s) {
    // For direction 1, h counts back from the start distance: with startDistance 500 and h 120 the
    // distance is 380, otherwise 620.
    return double(s.startDistance) + (s.params[kParDirection] == 1 ? -double(s.h) : double(s.h));
}

// The angle of the chord from the current distance one advance on.
double pathAngle(const TextEngineState& s) {
    const double d = pathDistance(s);
    // At least one unit, so a zero advance still gives a chord with a direction.
    const double step = std::max(1.0, std::abs(double(s.advance)));
    const Place a = pointAt(s, d), b = pointAt(s, d + step);
    double angle = std::atan2(b.v - a.v, b.h - a.h);
    // For direction 1 the chord points against reading order, so the baseline is turned by half a
    // turn.
    if (s.params[kParDirection] == 1) angle += std::numbers::pi;
    return angle;
}

// Rotation of (v, h) offsets by the angle of a baseline running along it.
Place rotate(double angle, double v, double h) {
    const double c = std::cos(angle), sn = std::sin(angle);
    return {c * v + sn * h, -sn * v + c * h};
}

// Baseline shift plus, for letter-position rows 1 and 3, the size scaled by letof(row) over
// kTextPercent100, or half the ascent for row 0; other rows add nothing.
int letterOffset(const TextEngineState& s) {
    const int* p = s.params.data();
    const int row = p[kParLetterPosition];
    std::int64_t offset = p[kParBaselineShift];
    if (row == 1 || row == 3) offset += textScale(p, textSize(p), letof(row), kTextPercent100);
    if (row == 0) offset += s.ascent / 2;
    return clampToInt(offset);
}

// The character matrix for a size, before the text's matrix.
VelDB::mattyp characterMatrix(const TextEngineState& s, int size, bool horizontalScale,
                              double angle) {
    const int* p = s.params.data();
    double x = size, y = size;
    if (horizontalScale) x = textScale(p, size, p[kParHorizontalScale], kTextPercent100);
    if (p[kParLetterPosition] != 2) {
        x = textScale(p, static_cast<std::int64_t>(x), letsh(p[kParLetterPosition]),
                      kTextPercent100);
        y = textScale(p, static_cast<std::int64_t>(y), letsv(p[kParLetterPosition]),
                      kTextPercent100);
    }
    // Entry a scales v and entry d scales h, so the horizontal scale and letsh act on d and letsv
    // on a.
    VelDB::mattyp m{y, 0, 0, x};
    if (p[kParSlant] != 0) {
        // A 16.16 angle; near ±90 degrees the shear has no finite value.
        const double radians = p[kParSlant] / 65536.0 * std::numbers::pi / 180.0;
        // Example: a slant of 15 degrees is 983040, and with y = 1000 the shear is about -268.
        const double shear = -y * std::tan(radians);
        if (std::abs(std::cos(radians)) > 1e-6 && std::isfinite(shear)) m.c = shear;
    }
    if (angle != 0) {
        // Angle 0 leaves the scaled and slanted matrix as it is; otherwise the path rotation is
        // combined with it.
        const double c = std::cos(angle), sn = std::sin(angle);
        m = VelDB::matmul(VelDB::mattyp{c, sn, -sn, c}, m);
    }
    return m;
}

double currentAngle(const TextEngineState& s) {
    return onPath(s) ? pathAngle(s) : 0;
}

// Offsets are taken from the plain position, not the letter position, turned with the path angle
// and mapped through the text's matrix, so the box and cell follow both the path and the matrix.
void corners(const TextEngineState& s, const Place* offsets, int count, int* v, int* h) {
    double pv = 0, ph = 0;
    textRelativePosition(s, false, &pv, &ph);
    const double angle = currentAngle(s);
    for (int i = 0; i < count; ++i) {
        const Place r = rotate(angle, offsets[i].v, offsets[i].h);
        textTransform(s, pv + r.v, ph + r.h, &v[i], &h[i]);
    }
}

}  // namespace

void textPathStart(FontCaching&, TextEngineState& s, int naturalWidth, int alignment) {
    s.pathPoints.clear();
    VelDB::scan scanner;
    // The inverted path is scanned in reverse for direction 1; points are read, and the scan
    // ended, only when scabeg returns 0.
    if (s.inverted && scanner.scabeg(s.inverted, s.params[kParDirection] == 1 ? 1 : 0, -1) == 0) {
        int v = 0, h = 0;
        while (scanner.scanex(&v, &h)) {
            if (!s.pathPoints.empty()) {
                const TextPathPoint& last = s.pathPoints.back();
                const double length = VelSys::dis(int(last.v), int(last.h), v, h);
                // Skipping such points keeps every segment length above zero, which pointAt and
                // pathAngle need.
                if (length <= 0) continue;  // a repeated point has no direction
                s.pathPoints.push_back({double(v), double(h), last.distance + length});
            } else {
                s.pathPoints.push_back({double(v), double(h), 0});
            }
        }
        scanner.scaend();
    }
    if (s.pathPoints.empty()) {
        s.flags &= ~VelDB::kFlagTextOnPath;  // nothing to follow: laid out as plain text
        return;
    }
    if (s.pathPoints.size() == 1) {
        const TextPathPoint& only = s.pathPoints.front();
        // A lone point gets a second one 1000 units along h, so the text runs straight along h
        // from it.
        s.pathPoints.push_back({only.v, only.h + 1000, 1000});
    }
    const double length = s.pathPoints.back().distance;
    double start = 0;
    // Example: a path of length 800 and a natural width of 300 start at 250 when centred (1) and
    // at 500 when aligned to the end (2); a text longer than the path starts at a negative
    // distance, before the first point.
    if (alignment == 1) start = (length - naturalWidth) / 2;
    if (alignment == 2) start = length - naturalWidth;
    s.startDistance = VelSys::iround(start);
}

void textRelativePosition(const TextEngineState& s, bool letter, double* v, double* h) {
    const int* p = s.params.data();
    if (onPath(s)) {
        double d = pathDistance(s);
        // For direction 1 the letter sits one advance further on, since the text runs backward
        // along the path.
        if (letter && p[kParDirection] == 1) d += std::abs(double(s.advance));
        Place at = pointAt(s, d);
        if (letter) {
            // The letter offset is applied across the baseline, turned with the path angle.
            const Place shift = rotate(pathAngle(s), -letterOffset(s), 0);
            at.v += shift.v;
            at.h += shift.h;
        }
        *v = at.v;
        *h = at.h;
        return;
    }
    double pv = s.v, ph = s.h;
    if (textVertical(p)) {
        // Vertical text puts the baseline one ascent below v and takes h from the column.
        pv = double(s.v) + s.ascent;
        ph = s.columnPosition;
    }
    // Only the letter position uses the whole letter offset; the plain position takes the baseline
    // shift alone.
    pv -= letter ? letterOffset(s) : p[kParBaselineShift];
    if (letter && p[kParDirection] == 1) ph += s.advance;
    *v = pv;
    *h = ph;
}

void textTransform(const TextEngineState& s, double v, double h, int* outV, int* outH) {
    // Without a text, the default mattyp and an origin of 0 are used.
    const VelDB::mattyp m = s.text ? s.text->matrix : VelDB::mattyp{};
    const double ov = s.text ? s.text->originV : 0, oh = s.text ? s.text->originH : 0;
    *outV = VelSys::iround(ov + m.a * v + m.b * h);
    *outH = VelSys::iround(oh + m.c * v + m.d * h);
}

}  // namespace QuillonCore

using namespace QuillonCore;

void texcalvh(int* v, int* h) {
    const TextEngineState& s = textEngineState();
    double pv = 0, ph = 0;
    textRelativePosition(s, false, &pv, &ph);
    textTransform(s, pv, ph, v, h);
}

void texcalrelvh(int* v, int* h) {
    const TextEngineState& s = textEngineState();
    double pv = 0, ph = 0;
    textRelativePosition(s, false, &pv, &ph);
    *v = VelSys::iround(pv);
    *h = VelSys::iround(ph);
}

void texcalletvh(int* v, int* h) {
    const TextEngineState& s = textEngineState();
    double pv = 0, ph = 0;
    textRelativePosition(s, true, &pv, &ph);
    textTransform(s, pv, ph, v, h);
}

void TextInitMatrix() {
    TextEngineState& s = textEngineState();
    const VelDB::mattyp m = characterMatrix(s, textSize(s.params.data()), true, currentAngle(s));
    // The text's matrix is applied after the character matrix; texcalmatrix and texcalbox read the
    // result from s.matrix.
    s.matrix = s.text ? VelDB::matmul(s.text->matrix, m) : m;
}

void TextGetTransformation(int& ascent, int& descent, int& advance) {
    const TextEngineState& s = textEngineState();
    ascent = s.maxAscent;
    descent = s.maxDescent;
    advance = s.advance;
}

void texcalmatrix(double* a, double* b, double* c, double* d) {
    // Recomputed on each call, so the matrix follows the path angle at the current position.
    TextInitMatrix();
    const VelDB::mattyp& m = textEngineState().matrix;
    *a = m.a;
    *b = m.b;
    *c = m.c;
    *d = m.d;
}

void texcalmatppi(int* a, int* b, int* c, int* d) {
    double ma, mb, mc, md;
    texcalmatrix(&ma, &mb, &mc, &md);
    *a = VelSys::iround(ma);
    *b = VelSys::iround(mb);
    *c = VelSys::iround(mc);
    *d = VelSys::iround(md);
}

void texcalmatscr(ATMFixedMatrix& m) {
    int a, b, c, d;
    texcalmatppi(&a, &b, &c, &d);
    // The negations go through 64 bits and are clamped, so an entry of INT_MIN becomes INT_MAX
    // rather than overflowing.
    m = {d, b, clampToInt(-std::int64_t{c}), clampToInt(-std::int64_t{a})};
}

void texcalbasematppi(int* a, int* b, int* c, int* d) {
    const TextEngineState& s = textEngineState();
    // The size is the device resolution and no horizontal scale is applied; the output then swaps
    // entries a and d.
    VelDB::mattyp m = characterMatrix(s, VelDB::getppi(), false, currentAngle(s));
    if (s.text) m = VelDB::matmul(s.text->matrix, m);
    *a = VelSys::iround(m.d);
    *b = VelSys::iround(m.b);
    *c = VelSys::iround(m.c);
    *d = VelSys::iround(m.a);
}

void texcalbox(VelSys::ql_rectangle<int>& box) {
    TextInitMatrix();
    const TextEngineState& s = textEngineState();
    const double a = s.ascent, e = s.descent, w = s.advance;
    // Example: ascent 700, descent 200 and advance 500 on a straight line under an identity matrix
    // give v from -700 to 200 and h from 0 to 500 about the position.
    const Place offsets[4] = {{-a, 0}, {-a, w}, {e, 0}, {e, w}};
    int v[4], h[4];
    corners(s, offsets, 4, v, h);
    box = {*std::min_element(v, v + 4), *std::min_element(h, h + 4), *std::max_element(v, v + 4),
           *std::max_element(h, h + 4)};
}

VelDB::Path* texpatbox() {
    TextInitMatrix();
    TextEngineState& s = textEngineState();
    // Taking the larger of ascent plus and minus the descent keeps the cell from shrinking when
    // the descent has either sign: 700 and 200 or 700 and -200 both give 900.
    const double c = std::max(double(s.ascent) + s.descent, double(s.ascent) - s.descent);
    const double w = s.advance;
    const Place offsets[4] = {{-c, 0}, {-c, w}, {0, w}, {0, 0}};
    int v[4], h[4];
    corners(s, offsets, 4, v, h);
    VelDB::Path* path = VelDB::patbeg();
    for (int i = 0; i < 4; ++i) VelDB::patlin(path, v[i], h[i]);
    VelDB::patendclo(path);
    const int height =
        clampToInt(std::int64_t{*std::max_element(v, v + 4)} - *std::min_element(v, v + 4));
    // Updated only here, so texcalMaxCellHeight covers just the cells built by texpatbox so far,
    // measured on their transformed v extent.
    s.maxCellHeight = std::max(s.maxCellHeight, height);
    return path;
}

int texcalMaxCellHeight() {
    return textEngineState().maxCellHeight;
}
