#include "SvgPathData.h"

#include <sstream>
#include <vector>

#include "platform/veldb/Sequence.h"
#include "platform/veldb/scan.h"

namespace Quillon {

namespace {

// Whether each contour of the object is closed, in the scanner's order.
std::vector<bool> closedContours(const VelDB::Object* object) {
    std::vector<bool> closed;
    if (const auto* path = dynamic_cast<const VelDB::Path*>(object)) {
        for (const VelDB::Contour& c : path->contours()) closed.push_back(c.closed);
    } else if (const auto* sequence = dynamic_cast<const VelDB::Sequence*>(object)) {
        for (const VelDB::Object* member : sequence->members()) {
            const std::vector<bool> inner = closedContours(member);
            closed.insert(closed.end(), inner.begin(), inner.end());
        }
    }
    return closed;
}

}  // namespace

std::string svgPathData(const VelDB::Object* object, const SvgPointMapping& map) {
    std::ostringstream d;
    d.precision(2);
    d << std::fixed;
    auto point = [&](const VelDB::Point& p) {
        const SvgPoint s = map(p);
        d << s.x << ' ' << s.y;
    };
    const std::vector<bool> closed = closedContours(object);
    VelDB::scan scanner;
    if (scanner.scabeg(object, 0, -1) != 0) return "";
    VelDB::Point c1, c2, end;
    bool curve = false, start = false;
    std::size_t contour = 0;
    bool open = false;
    auto finish = [&] {
        if (open && contour < closed.size() && closed[contour]) d << " Z";
        if (open) ++contour;
    };
    while (scanner.scanex(&c1, &c2, &end, &curve, &start)) {
        if (start) {
            finish();
            d << (open ? " M" : "M");
            open = true;
        } else if (curve) {
            d << " C";
            point(c1);
            d << ' ';
            point(c2);
            d << ' ';
        } else {
            d << " L";
        }
        point(end);
    }
    scanner.scaend();
    finish();
    return d.str();
}

}  // namespace Quillon
