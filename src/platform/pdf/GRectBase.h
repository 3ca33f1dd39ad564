#pragma once
// A rectangle in PDF user space (points): low x, low y, high x, high y.

struct GRectBase {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    double GetWidth() const { return x1 - x0; }
    double GetHeight() const { return y1 - y0; }
    friend bool operator==(const GRectBase&, const GRectBase&) = default;
};
