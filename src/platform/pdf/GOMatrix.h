#pragma once
// An affine matrix [a b c d e f] as PDF writes it: x' = a x + c y + e,
// y' = b x + d y + f.

#include "platform/pdf/GRectBase.h"

struct GOPoint {
    double x = 0;
    double y = 0;
};

struct GOMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static GOMatrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    bool IsZero() const { return a == 0 && b == 0 && c == 0 && d == 0 && e == 0 && f == 0; }
    GOPoint Transform(GOPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This matrix applied first, then `then`.
    GOMatrix Concat(const GOMatrix& then) const {
        return {a * then.a + b * then.c,          a * then.b + b * then.d,
                c * then.a + d * then.c,          c * then.b + d * then.d,
                e * then.a + f * then.c + then.e, e * then.b + f * then.d + then.f};
    }
    // The box around the four transformed corners.
    GRectBase Transform(const GRectBase& r) const {
        GOPoint corners[4] = {Transform(GOPoint{r.x0, r.y0}), Transform(GOPoint{r.x1, r.y0}),
                              Transform(GOPoint{r.x0, r.y1}), Transform(GOPoint{r.x1, r.y1})};
        GRectBase box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const GOPoint& p : corners) {
            box.x0 = p.x < box.x0 ? p.x : box.x0;
            box.y0 = p.y < box.y0 ? p.y : box.y0;
            box.x1 = p.x > box.x1 ? p.x : box.x1;
            box.y1 = p.y > box.y1 ? p.y : box.y1;
        }
        return box;
    }
};
