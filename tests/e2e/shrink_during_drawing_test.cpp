// The window made smaller while a long fill or an airbrush stroke is still
// plotting: the program lives on, the operation ends, the canvas is redrawn
// at the new size and keys are answered again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "model.h"
#include "x_session.h"

namespace {

struct Shrink {
    const char* name;
    int width, height;  // the size the window is shrunk to
    size_t afterPixels;  // how far the drawing has got by then: window pixels drawn
};

std::string resizedTo(int width, int height) {
    return "Screen resized to " + std::to_string(width) + " " + std::to_string(height) + "\n";
}

// After the shrink: the process is alive, the redisplay shows the model's
// image at the new size, and a key is answered.
void expectRecovered(QuorlSession& quorl, const Shrink& shrink, const std::string& descriptor) {
    ASSERT_TRUE(quorl.waitForOutput(resizedTo(shrink.width, shrink.height))) << quorl.output();
    ASSERT_TRUE(quorl.running());
    Model model(descriptor, shrink.width, shrink.height);
    EXPECT_SAME_IMAGE(quorl, model);
    quorl.key('d');
    EXPECT_TRUE(quorl.waitForOutput("Pixel delay ON\n"));
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
}

// Of the fill's 307,200 window pixels.
const Shrink DURING_FILL[] = {
    {"To100x100", 100, 100, 28000}, {"To2x9", 2, 9, 9600},          {"To1x1", 1, 1, 48000},
    {"To300x50", 300, 50, 19200},   {"To639x100", 639, 100, 38000}, {"To100x100Again", 100, 100, 15200},
};

class ShrinkDuringFill : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinkDuringFill, TheFillEndsAndTheProgramLives) {
    const std::string file = testing::TempDir() + "quorl_shrink_fill.desc";
    std::ofstream(file) << "COLOR 2\nF 0 0\n";  // the whole small grid: half a minute unshrunk
    QuorlSession quorl({file}, "", QuorlSession::Start::DRAWING);
    ASSERT_TRUE(quorl.waitUntilDrawn(GetParam().afterPixels));
    quorl.resize(GetParam().width, GetParam().height);
    expectRecovered(quorl, GetParam(), file);
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkDuringFill, testing::ValuesIn(DURING_FILL),
                         [](const auto& info) { return std::string(info.param.name); });

// Of the stroke's 28,500 or so window pixels.
const Shrink DURING_AIRBRUSH[] = {
    {"To2x9", 2, 9, 1800}, {"To100x100", 100, 100, 3600}, {"To1x1", 1, 1, 600}, {"To50x700", 50, 700, 2400},
};

class ShrinkDuringAirbrush : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinkDuringAirbrush, TheStrokeEndsAndTheProgramLives) {
    QuorlSession quorl;
    quorl.resize(1200, 1000);
    ASSERT_TRUE(quorl.waitForOutput(resizedTo(1200, 1000)));
    quorl.key('2'), quorl.key('a');
    ASSERT_TRUE(quorl.waitForOutput("Airbrush mode\n"));
    std::vector<std::pair<int, int>> stroke;
    for (int i = 0; i < 60; ++i) stroke.push_back({100 + 15 * i, 900 - 12 * i});
    quorl.drag(stroke, 0);  // queued at once: the discs are drawn long after
    ASSERT_TRUE(quorl.waitUntilDrawn(GetParam().afterPixels));
    quorl.resize(GetParam().width, GetParam().height);
    expectRecovered(quorl, GetParam(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkDuringAirbrush, testing::ValuesIn(DURING_AIRBRUSH),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
