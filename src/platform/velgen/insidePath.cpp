#include "platform/velgen/insidePath.h"

#include <algorithm>
#include <vector>

#include "platform/veldb/scan.h"

namespace VelGen {

namespace {

struct P {
    double v, h;
};

// Whether (v, h) lies on the segment a-b.
bool onSegment(const P& a, const P& b, double v, double h) {
    const double cross = (b.v - a.v) * (h - a.h) - (b.h - a.h) * (v - a.v);
    if (cross != 0) return false;
    return v >= std::min(a.v, b.v) && v <= std::max(a.v, b.v) && h >= std::min(a.h, b.h) &&
           h <= std::max(a.h, b.h);
}

// Even-odd crossings of the ray from (v, h) towards growing h; -1 when the
// point lies on an edge.
int crossings(const std::vector<P>& contour, double v, double h) {
    int count = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const P& a = contour[i];
        const P& b = contour[(i + 1) % contour.size()];
        if (onSegment(a, b, v, h)) return -1;
        if ((a.v > v) == (b.v > v)) continue;
        const double crossH = a.h + (b.h - a.h) * (v - a.v) / (b.v - a.v);
        if (crossH > h) ++count;
    }
    return count;
}

}  // namespace

bool insidePath(const VelDB::Object* path, int v, int h) {
    VelDB::scan scanner;
    if (!path || scanner.scabeg(path, 0, -1) != 0) return false;
    std::vector<std::vector<P>> contours;
    int p = 0, q = 0;
    bool start = false;
    while (scanner.scanex(&p, &q, &start)) {
        if (start || contours.empty()) contours.emplace_back();
        contours.back().push_back({double(p), double(q)});
    }
    scanner.scaend();
    int total = 0;
    for (const auto& contour : contours) {
        if (contour.empty()) continue;
        const int c = crossings(contour, v, h);
        if (c < 0) return true;
        total += c;
    }
    return total % 2 == 1;
}

}  // namespace VelGen
