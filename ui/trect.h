#pragma once
// Screen bounds in cells as (a.x, a.y, b.x, b.y), the way every layout of the program is given.

struct TRect {
    int ax, ay, bx, by;
    int width() const { return bx - ax; }
    int height() const { return by - ay; }
};
