#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "canvas/quantize.h"

// How a replay becomes an animation: frame k shows the canvas after the
// first k·plotsPerFrame plots (the last frame after all of them), each frame
// shown frameMilliseconds, the last one held holdMilliseconds more.
struct Pace {
    long long plotsPerFrame = 0;  // 0: chosen from the replay's length
    int frameMilliseconds = 0;    // 0: the window's own delay
    double seconds = 0;           // a wished total length; 0: about 15 s at most
    int holdMilliseconds = 2000;
    bool loop = true;
};

enum class AnimationFormat { GIF, WEBP };

// A file name's extension in lower case with its dot (".png"); empty when
// it has none.
std::string lowerExtension(const std::string& path);

// The format a file name asks for; false when it names neither.
bool animationFormatOf(const std::string& path, AnimationFormat& format);

// Settles the pace for a replay of totalPlots plots at the given pixel size.
Pace settlePace(Pace wished, long long totalPlots, int pixelSize, AnimationFormat format);

// A rectangle of screen pixels, top-left origin as image files count.
struct Rect {
    int left, top, width, height;
};

// One frame: the whole image (bottom row first, as the frame buffer holds
// it), the part that changed since the last frame, and how long it shows.
struct Frame {
    const std::vector<Rgb8>& pixels;
    int width, height;
    Rect changed;
    int milliseconds;
};

// Writers, one per format: begin, then every frame in order, then end. On
// failure, error says why.
struct GifWriter;
GifWriter* beginGif(std::FILE* out, int width, int height, bool loop, std::string& error);
bool addGifFrame(GifWriter* gif, const Frame& frame, std::string& error);
bool endGif(GifWriter* gif, std::string& error);

struct WebpWriter;
WebpWriter* beginWebp(std::FILE* out, int width, int height, bool loop, std::string& error);
bool addWebpFrame(WebpWriter* webp, const Frame& frame, std::string& error);
bool endWebp(WebpWriter* webp, std::string& error);
