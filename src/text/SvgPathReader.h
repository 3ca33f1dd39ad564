#pragma once
// Reads SVG path data (the "d" attribute) into a document-model path, for
// text laid out on a path or flowed into a shape.
//
// Commands M, L, C and Z, absolute and relative (m, l, c, z); pairs after a
// moveto are linetos, and a command letter may be left out when it repeats.
// Numbers follow the SVG grammar (sign, fraction, exponent; separated by
// white space or commas, or by nothing where the next sign or point shows
// where a number starts). Other commands (H, V, S, Q, T, A) are refused by
// name rather than skipped, so a drawing is never silently misread.
//
// SVG's (x, y), with y growing downwards, becomes the model's (v, h) =
// (y, x) times the given scale, rounded to the nearest unit and clamped to
// the int32 range. Every subpath becomes one contour of the one path (Z
// closes it; the text engine and the filler read a shape's contours from
// one path), and a subpath of a single moveto stays a one-point contour,
// which text on a path extends by itself.

#include <string>
#include <string_view>

#include "platform/veldb/Path.h"

namespace QuillonCore {

class SvgPathReader {
  public:
    // The path read from data, in document units per SVG unit `scale`
    // (finite and above 0). Null with a message in error when the data is
    // empty, malformed or uses another command; error names the offset.
    static VelDB::ObjectPtr<VelDB::Path> Read(std::string_view data, double scale,
                                              std::string& error);
};

}  // namespace QuillonCore
