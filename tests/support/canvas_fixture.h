#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "events/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "state/program_state.h"

struct Plot {
    int x, y;
    Color color;
};

inline bool operator==(const Plot& a, const Plot& b) { return a.x == b.x && a.y == b.y && a.color == b.color; }

struct Point {
    int x, y;
};
inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline bool operator<(Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
inline std::ostream& operator<<(std::ostream& os, Point p) { return os << "(" << p.x << ", " << p.y << ")"; }

// A fresh program on a fresh 640x480 in-memory window, as after start-up and
// the first resize, recording every plot.
class CanvasTest : public ::testing::Test {
protected:
    std::vector<Plot> plots;

    void SetUp() override { startProgram(640, 480); }
    void TearDown() override { memoryFrameBuffer.onPlot = nullptr; }

    void startProgram(int width, int height) {
        programState = ProgramState{};
        memoryFrameBuffer = MemoryFrameBuffer{};
        testing::internal::CaptureStdout();
        reshape(width, height);
        testing::internal::GetCapturedStdout();
        plots.clear();
        memoryFrameBuffer.onPlot = [this](int x, int y, Color c) { plots.push_back({x, y, c}); };
    }

    std::vector<Point> plottedPoints() const {
        std::vector<Point> points;
        for (const Plot& p : plots) points.push_back({p.x, p.y});
        return points;
    }

    // Every grid pixel whose colour is not white, in column-major order.
    std::vector<Point> paintedPixels() const {
        std::vector<Point> points;
        for (int x = 0; x < programState.gridCols; ++x)
            for (int y = 0; y < programState.gridRows; ++y)
                if (getPixel(x, y) != WHITE) points.push_back({x, y});
        return points;
    }
};

// Runs f with standard output captured; returns what it printed.
template <class F>
std::string captureStdout(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}
