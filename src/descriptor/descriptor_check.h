#pragma once

#include <functional>
#include <string>

#include "descriptor/token_reader.h"
#include "state/program_state.h"

// What the player will do with a descriptor that it does not simply draw.
// Errors end the replay early; warnings are skipped tokens and records that
// are probably not meant (a COLOR that presses some other key, a shape that
// cannot show a single pixel); notes say what only the window does
// otherwise (a record of a tool it does not have), and fail nothing.
enum class Severity { WARNING, ERROR, NOTE };

// How a finding's severity is printed: "warning", "error", "note".
inline const char* severityName(Severity severity) {
    return severity == Severity::ERROR ? "error" : severity == Severity::NOTE ? "note" : "warning";
}

struct Finding {
    long long line, column;
    Severity severity;
    std::string message;  // safe to print: bytes from the file are escaped
};

// The window the replay is judged for: which records can show a pixel.
struct CheckedCanvas {
    int width = DEFAULT_WINDOW_WIDTH, height = DEFAULT_WINDOW_HEIGHT, pixelSize = PIXEL_SIZES[0];
    bool recordedWindowCounts = true;  // a recording's first line may set them
};

// A recording's first line (the window it was drawn in) is no finding,
// unless it names a window beyond the limits, which the renderer refuses.
inline constexpr const char* RECORDED_WINDOW_REFUSED = "nothing is drawn (--size and --pixel-size set a window)";
// Reads to the end of the file, to END or to where the replay would stop,
// without drawing, and hands each finding to report as soon as it is found.
void checkDescriptor(TokenReader& in, const CheckedCanvas& canvas,
                     const std::function<void(const Finding&)>& report);
