#pragma once
// The general library's point-in-path test.

namespace VelDB {
class Object;
}

namespace VelGen {

// Whether the point (v, h) lies inside the closed contours of a path or of a
// container of paths, by the even-odd rule over the scanner's point form
// (curves flattened; every contour taken as closed). A point on an edge
// counts as inside. False for null or an object without points.
bool insidePath(const VelDB::Object* path, int v, int h);

}  // namespace VelGen
