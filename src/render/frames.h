#pragma once

#include <string>
#include <vector>

#include "render/animation.h"

// Turns the plots of a replay into frames for one writer: fed every plot as
// it lands on the in-memory window, it hands the writer a frame after every
// plotsPerFrame plots, each frame the rectangle that changed.
struct FrameMaker {
    AnimationFormat format = AnimationFormat::GIF;
    Pace pace;
    GifWriter* gif = nullptr;
    WebpWriter* webp = nullptr;
    long long plots = 0;
    std::vector<Rgb8> shown;    // the canvas as the last frame shows it
    std::vector<Rgb8> pending;  // a frame not yet written: its length depends on what follows
    Rect pendingRect{0, 0, 0, 0};
    bool havePending = false;
    std::string error;  // set once a frame could not be written
};

// The canvas as it is now becomes the next frame.
void takeFrame(FrameMaker& maker);

// One more plot has landed.
void notePlot(FrameMaker& maker);

// Writes the last frame, held; false (with maker.error) if any frame failed.
bool finishFrames(FrameMaker& maker);
