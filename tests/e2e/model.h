#pragma once

// The program as the window runs it, on the in-memory frame buffer, and how
// to compare its image with the real window's.
#include <GL/freeglut_std.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <string>
#include <utility>
#include <vector>

#include "events/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "commands/keyboard.h"
#include "png_decode.h"
#include "state/program_state.h"
#include "x_session.h"

struct Model {
    // everyTool: as quorl-render and the page play, the records the window
    // skips drawn too.
    explicit Model(const std::string& descriptor = "", int width = 640, int height = 480, bool everyTool = false) {
        programState = ProgramState{};
        programState.allTools = everyTool;
        memoryFrameBuffer = MemoryFrameBuffer{};
        programState.descriptorGiven = !descriptor.empty();
        programState.descriptorPath = descriptor;
        quietly([&] {
            reshape(width, height);
            display();
        });
    }
    template <class F>
    static void quietly(F f) {
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
    }
    void click(int x, int y) {
        quietly([&] {
            mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        });
    }
    void drag(const std::vector<std::pair<int, int>>& path) {
        quietly([&] {
            mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, path[0].first, path[0].second);
            for (size_t i = 1; i < path.size(); ++i) motion(path[i].first, path[i].second);
            mouse(GLUT_LEFT_BUTTON, GLUT_UP, path.back().first, path.back().second);
        });
    }
    void key(char k) {
        quietly([&] { keyboard(static_cast<unsigned char>(k), 0, 0); });
    }
    const std::vector<Rgb8>& image() const { return memoryFrameBuffer.pixels; }
    int width() const { return memoryFrameBuffer.width; }
};

// Where two images differ, as a short report.
inline std::string differences(const std::vector<Rgb8>& window, const std::vector<Rgb8>& model, int width) {
    if (window.size() != model.size())
        return "sizes differ: " + std::to_string(window.size()) + " vs " + std::to_string(model.size());
    std::string report;
    size_t count = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        if (window[i] == model[i]) continue;
        if (++count <= 5)
            report += " (" + std::to_string(i % width) + "," + std::to_string(i / width) + "): window " +
                      std::to_string(window[i].r) + "/" + std::to_string(window[i].g) + "/" +
                      std::to_string(window[i].b) + " model " + std::to_string(model[i].r) + "/" +
                      std::to_string(model[i].g) + "/" + std::to_string(model[i].b);
    }
    return count ? std::to_string(count) + " pixels differ:" + report : "";
}

#define EXPECT_SAME_IMAGE(session, model) \
    EXPECT_EQ(differences((session).settledImage(), (model).image(), (model).width()), "")

inline std::vector<Rgb8> blank(int width, int height) {
    return std::vector<Rgb8>(static_cast<size_t>(width) * height, Rgb8{255, 255, 255});
}

// What quorl-render makes of a descriptor.
inline std::vector<Rgb8> renderedImage(const std::string& descriptor, const std::string& options = "") {
    const std::string png = testing::TempDir() + "quorl_e2e_render.png";
    const std::string command =
        std::string("'") + QUORL_RENDER + "' '" + descriptor + "' " + options + " -o '" + png + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(png.c_str());
    int width = 0, height = 0;
    return decodePng(bytes, width, height);
}

// How the window differs from quorl-render's picture of a file, once the
// program has finished what it was given (and so written the file); empty
// when they agree.
inline std::string windowAgainstFile(QuorlSession& quorl, const std::string& file, int width = 640) {
    const std::vector<Rgb8> window = quorl.settledImage();
    const std::vector<Rgb8> rendered = renderedImage(file);
    if (rendered.empty()) return "no picture of " + file;
    return differences(window, rendered, width);
}
