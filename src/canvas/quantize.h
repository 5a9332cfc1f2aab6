#pragma once

#include <cstdint>

#include "state/color.h"

// How an 8-bit-per-channel RGB window stores colours and reads them back.
struct Rgb8 {
    std::uint8_t r, g, b;
};
constexpr bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The stored level of a channel value, and the value a level reads back as.
std::uint8_t quantizeChannel(float value);
float channelValue(std::uint8_t level);
Rgb8 quantize(Color color);
Color readBack(Rgb8 stored);
