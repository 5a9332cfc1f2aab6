#pragma once

// The eight points a circle's pass (x, y) plots, in the order it plots
// them, as offsets from the centre, and as handouts write them.
struct CirclePoint {
    int fromX, fromY;   // which of x and y gives the offset's first and second part (0: x, 1: y)
    int signX, signY;
    const char* name;
};

inline constexpr CirclePoint CIRCLE_POINTS[8] = {
    {1, 0, 1, 1, "(cx + y, cy + x)"},   {1, 0, 1, -1, "(cx + y, cy − x)"},
    {1, 0, -1, 1, "(cx − y, cy + x)"},  {1, 0, -1, -1, "(cx − y, cy − x)"},
    {0, 1, 1, 1, "(cx + x, cy + y)"},   {0, 1, 1, -1, "(cx + x, cy − y)"},
    {0, 1, -1, 1, "(cx − x, cy + y)"},  {0, 1, -1, -1, "(cx − x, cy − y)"},
};

// Point i (from 0) of pass (x, y), as an offset from the centre.
inline long long circlePointX(int i, long long x, long long y) {
    return CIRCLE_POINTS[i].signX * (CIRCLE_POINTS[i].fromX ? y : x);
}
inline long long circlePointY(int i, long long x, long long y) {
    return CIRCLE_POINTS[i].signY * (CIRCLE_POINTS[i].fromY ? y : x);
}
