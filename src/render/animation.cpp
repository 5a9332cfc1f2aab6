/*
 * Chooses an animation's format from its file name and settles how long a frame lasts and how many
 * plots it shows. The frame time comes first, because the plot count is worked out from it.
 */
#include "render/animation.h"

#include <algorithm>
#include <cmath>

#include "state/program_state.h"

std::string lowerExtension(const std::string& path) {
    // A dot before the last slash belongs to a folder: "out.d/film" has no extension.
    const size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

bool animationFormatOf(const std::string& path, AnimationFormat& format) {
    const std::string extension = lowerExtension(path);
    if (extension == ".gif") format = AnimationFormat::GIF;
    else if (extension == ".webp") format = AnimationFormat::WEBP;
    else return false;
    return true;
}

Pace settlePace(Pace pace, long long totalPlots, int pixelSize, AnimationFormat format) {
    const int perPlot = pixelDelayMilliseconds(pixelSize);  // the window's delay
    const int shortest = 20;  // viewers slow faster frames down
    if (pace.frameMilliseconds == 0) pace.frameMilliseconds = std::max(perPlot, shortest);
    if (format == AnimationFormat::GIF)  // GIF counts in hundredths of a second
        pace.frameMilliseconds = std::max(shortest, (pace.frameMilliseconds + 5) / 10 * 10);
    if (pace.plotsPerFrame > 0) return pace;
    const double plotsPerMillisecond = 1.0 / perPlot;
    pace.plotsPerFrame = std::max(1LL, std::llround(pace.frameMilliseconds * plotsPerMillisecond));
    const double wished = pace.seconds > 0 ? pace.seconds : 15.0;
    const long long frames = std::max(1LL, static_cast<long long>(wished * 1000 / pace.frameMilliseconds));
    // Rounded up so the plots fit: 10000 plots in 15 seconds of 20 ms frames is 750 frames, so 14
    // each.
    const long long needed = (totalPlots + frames - 1) / frames;
    // A requested duration can slow the drawing or speed it up; the default 15 seconds only speeds
    // it up.
    if (pace.seconds > 0 || needed > pace.plotsPerFrame) pace.plotsPerFrame = std::max(1LL, needed);
    return pace;
}
