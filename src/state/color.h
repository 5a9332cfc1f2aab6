#pragma once

// One colour as three floats in 0..1. Equality is exact: the flood fill
// compares read-back colours bit for bit, so no tolerance is ever used.
struct Color {
    float r, g, b;
    constexpr Color() : r(1.0f), g(1.0f), b(1.0f) {}
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
};

constexpr bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
constexpr bool operator!=(Color a, Color b) { return !(a == b); }

inline constexpr Color WHITE{1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f};
inline constexpr Color RED{1.0f, 0.0f, 0.0f};
inline constexpr Color GREEN{0.0f, 1.0f, 0.0f};
inline constexpr Color BLUE{0.0f, 0.0f, 1.0f};

// The colours by the names the page gives their buttons.
struct NamedColor {
    Color color;
    const char* name;
};
inline constexpr NamedColor NAMED_COLORS[] = {{WHITE, "white"}, {BLACK, "black"}, {RED, "red"}, {GREEN, "green"}, {BLUE, "blue"}};
