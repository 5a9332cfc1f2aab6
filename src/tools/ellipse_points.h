#pragma once

// The four points an ellipse's step (x, y) plots, in the order it plots
// them, as offsets from the centre, and as handouts write them.
struct EllipsePoint {
    int signX, signY;
    const char* name;
};

inline constexpr EllipsePoint ELLIPSE_POINTS[4] = {
    {1, 1, "(cx + x, cy + y)"},
    {-1, 1, "(cx − x, cy + y)"},
    {1, -1, "(cx + x, cy − y)"},
    {-1, -1, "(cx − x, cy − y)"},
};
