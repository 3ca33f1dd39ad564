#include "text/SvgPathReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using QuillonCore::SvgPathReader;
using VelDB::Contour;
using VelDB::Point;
using VelDB::Segment;

namespace {

Segment Line(int v, int h) {
    return {{v, h}, {v, h}, {v, h}, false};
}
Segment Curve(Point c1, Point c2, Point end) {
    return {c1, c2, end, true};
}

struct Expected {
    Point start;
    std::vector<Segment> segments;
    bool closed;
};

struct Case {
    const char* data;
    double scale;
    std::vector<Expected> contours;
};

// Points are (v, h) = (y, x) * scale.
const Case kCases[] = {
    {"M10 20 L30 40", 1, {{{20, 10}, {Line(40, 30)}, false}}},
    // Relative forms, implicit linetos after a moveto, commas and packed signs.
    {"m10,20 10,0l-5-5", 1, {{{20, 10}, {Line(20, 20), Line(15, 15)}, false}}},
    // Relative curve: all three points from the segment's start.
    {"M0 0c1 2 3 4 5 6", 10, {{{0, 0}, {Curve({20, 10}, {40, 30}, {60, 50})}, false}}},
    // A repeated curve keeps its letter left out.
    {"M0 0C1 1 2 2 3 3 4 4 5 5 6 6",
     1,
     {{{0, 0}, {Curve({1, 1}, {2, 2}, {3, 3}), Curve({4, 4}, {5, 5}, {6, 6})}, false}}},
    // Z closes; a command after it starts a new contour at the closed start.
    {"M0 0 L10 0 L10 10 Z l5 5",
     1,
     {{{0, 0}, {Line(0, 10), Line(10, 10)}, true}, {{0, 0}, {Line(5, 5)}, false}}},
    // Fractions and exponents round to the nearest unit.
    {"M.5 1.5e1L2.4 -0.6E+1", 2, {{{30, 1}, {Line(-12, 5)}, false}}},
    // A lone moveto is a one-point contour.
    {"M 3 4", 1, {{{4, 3}, {}, false}}},
    // Huge values clamp to the int32 range instead of wrapping.
    {"M1e30 -1e30", 1, {{{-2147483647 - 1, 2147483647}, {}, false}}},
};

TEST(SvgPathReader, ReadsCommandsIntoContours) {
    for (const Case& c : kCases) {
        std::string error;
        auto path = SvgPathReader::Read(c.data, c.scale, error);
        ASSERT_TRUE(path) << c.data << ": " << error;
        const std::vector<Contour>& got = path->contours();
        ASSERT_EQ(got.size(), c.contours.size()) << c.data;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, c.contours[i].start) << c.data << " contour " << i;
            EXPECT_EQ(got[i].segments, c.contours[i].segments) << c.data << " contour " << i;
            EXPECT_EQ(got[i].closed, c.contours[i].closed) << c.data << " contour " << i;
            EXPECT_TRUE(got[i].ended) << c.data;
        }
    }
}

TEST(SvgPathReader, RefusesMalformedDataWithItsOffset) {
    const struct {
        const char* data;
        const char* message;
    } kBad[] = {
        {"", "empty path data"},
        {"  \n", "empty path data"},
        {"10 20", "must start with a moveto (M or m) at offset 0"},
        {"L10 20", "must start with a moveto, not 'L'"},
        {"M10", "a number expected at offset 3"},
        {"M10 20 L", "a number expected"},
        {"M0 0 H10", "unsupported path command 'H' (M, L, C and Z are read) at offset 5"},
        {"M0 0 Q1 1 2 2", "unsupported path command 'Q'"},
        {"M0 0 C1 1 2 2", "a number expected"},
        {"M0 0 Z 5 5", "a number after closepath"},
        {"M0 0 Z,5 5", "a number after closepath"},
        // Anything else after a command ends the reading (once looped for ever
        // after a closepath).
        {"M0 0 L9 9Z\x04", "unexpected character at offset 10"},
        {"M0 0 L1 1 #", "unexpected character at offset 10"},
        {"M1e999 0", "number out of range"},
        {"M- 0", "a number expected"},
        {"M0 0,,1 1", "a number expected"},
    };
    for (const auto& bad : kBad) {
        std::string error;
        EXPECT_FALSE(SvgPathReader::Read(bad.data, 1, error)) << bad.data;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.data << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(SvgPathReader::Read("M0 0", 0, error));
    EXPECT_FALSE(SvgPathReader::Read("M0 0", std::nan(""), error));
}

}  // namespace
