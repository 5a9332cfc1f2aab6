// The window made smaller while a long fill or an airbrush stroke is still
// plotting: the program lives on, the operation ends, the canvas is redrawn
// at the new size and keys are answered again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "model.h"
#include "x_session.h"

namespace {

struct Shrink {
    const char* name;
    int width, height;   // the size the window is shrunk to
    int afterMilliseconds;  // how long the drawing has run by then
};

std::string resizedTo(int width, int height) {
    return "Screen resized to " + std::to_string(width) + " " + std::to_string(height) + "\n";
}

// After the shrink: the process is alive, the redisplay shows the model's
// image at the new size, and a key is answered.
void expectRecovered(QuorlSession& quorl, const Shrink& shrink, const std::string& descriptor) {
    ASSERT_TRUE(quorl.waitForOutput(resizedTo(shrink.width, shrink.height), 60)) << quorl.output();
    ASSERT_TRUE(quorl.running());
    Model model(descriptor, shrink.width, shrink.height);
    EXPECT_SAME_IMAGE(quorl, model);
    quorl.key('d');
    EXPECT_TRUE(quorl.waitForOutput("Pixel delay ON\n", 20));
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
}

const Shrink DURING_FILL[] = {
    {"To100x100", 100, 100, 1500}, {"To2x9", 2, 9, 500},      {"To1x1", 1, 1, 2500},
    {"To300x50", 300, 50, 1000},   {"To639x100", 639, 100, 2000}, {"To100x100Again", 100, 100, 800},
};

class ShrinkDuringFill : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinkDuringFill, TheFillEndsAndTheProgramLives) {
    const std::string file = testing::TempDir() + "quorl_shrink_fill.desc";
    std::ofstream(file) << "F 0 0\n";  // the whole small grid: half a minute unshrunk
    QuorlSession quorl({file});
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().afterMilliseconds));
    quorl.resize(GetParam().width, GetParam().height);
    expectRecovered(quorl, GetParam(), file);
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkDuringFill, testing::ValuesIn(DURING_FILL),
                         [](const auto& info) { return std::string(info.param.name); });

const Shrink DURING_AIRBRUSH[] = {
    {"To2x9", 2, 9, 300}, {"To100x100", 100, 100, 600}, {"To1x1", 1, 1, 100}, {"To50x700", 50, 700, 400},
};

class ShrinkDuringAirbrush : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinkDuringAirbrush, TheStrokeEndsAndTheProgramLives) {
    QuorlSession quorl;
    quorl.resize(1200, 1000);
    ASSERT_TRUE(quorl.waitForOutput(resizedTo(1200, 1000)));
    quorl.key('a');
    ASSERT_TRUE(quorl.waitForOutput("Airbrush mode\n"));
    std::vector<std::pair<int, int>> stroke;
    for (int i = 0; i < 60; ++i) stroke.push_back({100 + 15 * i, 900 - 12 * i});
    quorl.drag(stroke, 0);  // queued at once: the discs are drawn long after
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().afterMilliseconds));
    quorl.resize(GetParam().width, GetParam().height);
    expectRecovered(quorl, GetParam(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkDuringAirbrush, testing::ValuesIn(DURING_AIRBRUSH),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
