#pragma once
// SVG path data ("d") of the contours of a document-model object (a path,
// or a group or compound of paths), each point taken through a mapping to
// SVG user units.

#include <functional>
#include <string>

#include "platform/veldb/Path.h"

namespace Quillon {

struct SvgPoint {
    double x = 0;
    double y = 0;
};

using SvgPointMapping = std::function<SvgPoint(const VelDB::Point&)>;

// "" for an object without points. Closed contours end with Z.
std::string svgPathData(const VelDB::Object* object, const SvgPointMapping& map);

}  // namespace Quillon
