#include "canvas/quantize.h"

#include <cmath>

// Mesa stores round-half-to-even of the float product v * 255.
std::uint8_t quantizeChannel(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
}

// Reading back multiplies by the float reciprocal, which is not always
// bit-equal to level / 255.
float channelValue(std::uint8_t level) { return static_cast<float>(level) * (1.0f / 255); }

Rgb8 quantize(Color c) { return {quantizeChannel(c.r), quantizeChannel(c.g), quantizeChannel(c.b)}; }

Color readBack(Rgb8 s) { return Color(channelValue(s.r), channelValue(s.g), channelValue(s.b)); }
