// The real quorl binary under X: real clicks and keys, its window read back
// and compared pixel for pixel with the same input played on the in-memory
// frame buffer.
#include <GL/freeglut_std.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "events/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "model.h"
#include "png_decode.h"
#include "state/program_state.h"
#include "x_session.h"

namespace {

const std::string RESIZED = "Screen resized to 640 480\n";

TEST(EndToEnd, PrintsTheBannerAndTheFirstResize) {
    QuorlSession quorl;
    ASSERT_TRUE(quorl.waitForOutput(RESIZED));
    EXPECT_EQ(quorl.output(), USAGE_TEXT + RESIZED);
    EXPECT_EQ(quorl.width(), 640);
    EXPECT_EQ(quorl.height(), 480);
    Model model;
    EXPECT_SAME_IMAGE(quorl, model);  // a white canvas
}

TEST(EndToEnd, KeysPrintTheirMessagesAndQuitExitsWithOne) {
    QuorlSession quorl;
    ASSERT_TRUE(quorl.waitForOutput(RESIZED));
    for (char k : std::string("lcyrfapdde7zb1b")) quorl.key(k);
    const std::string expected = RESIZED +
                                 "Line mode\nCircle mode\nPolyline mode\nRectangle mode\nFloodfill mode\n"
                                 "Airbrush mode\nPoint mode\nPixel delay ON\nPixel delay OFF\n"
                                 "Pixel size now: 8\nPixel size now: 2\n";
    EXPECT_TRUE(quorl.waitForOutput(expected));
    quorl.key('q');
    EXPECT_EQ(quorl.waitForExit(), 1);
    EXPECT_EQ(quorl.output(), USAGE_TEXT + expected);
}

// The real program and the model, given the same input.
class SideBySide : public testing::Test {
protected:
    QuorlSession quorl;
    Model model;

    void key(char k) { quorl.key(k), model.key(k); }
    void click(int x, int y) { quorl.click(x, y), model.click(x, y); }
    void drag(const std::vector<std::pair<int, int>>& path) { quorl.drag(path), model.drag(path); }
};

TEST_F(SideBySide, PointClicksLandOnTheirGridPixels) {
    const std::pair<int, int> clicks[] = {{0, 479}, {1, 478}, {2, 477}, {639, 0}, {320, 240}, {101, 50}};
    for (auto [x, y] : clicks) click(x, y);
    EXPECT_SAME_IMAGE(quorl, model);
}

TEST_F(SideBySide, EveryToolDrawsWhatTheModelDraws) {
    key('l'), click(20, 20), click(300, 200);
    key('c'), click(200, 300), click(260, 330);
    key('3'), key('r'), click(400, 50), click(470, 120);
    key('4'), key('y'), click(500, 400), click(600, 420), click(560, 300), click(500, 400);
    key('2'), key('f'), click(200, 300);          // inside the circle
    key('1'), key('f'), click(540, 390);          // inside the closed polyline
    key('a'), click(100, 400);
    drag({{300, 420}, {330, 425}, {360, 430}, {390, 440}});
    EXPECT_SAME_IMAGE(quorl, model);
}

TEST_F(SideBySide, BigPixelsAndClearing) {
    key('l'), click(5, 5), click(100, 300);
    key('b');  // clears: only what follows stays
    ASSERT_TRUE(quorl.waitForOutput("Pixel size now: 8\n"));
    key('c'), click(320, 240), click(360, 240);
    key('f'), key('2'), click(320, 240);
    EXPECT_SAME_IMAGE(quorl, model);
    key('x');
    EXPECT_SAME_IMAGE(quorl, model);
}

TEST(EndToEnd, ResizeReportsAndClears) {
    QuorlSession quorl;
    Model model;
    quorl.key('r'), quorl.click(10, 10), quorl.click(40, 40);  // small: a resize clears whatever was drawn
    model.key('r'), model.click(10, 10), model.click(40, 40);
    EXPECT_SAME_IMAGE(quorl, model);
    quorl.resize(700, 500);
    EXPECT_TRUE(quorl.waitForOutput("Screen resized to 700 500\n"));
    EXPECT_EQ(differences(quorl.settledImage(), blank(700, 500), 700), "");
}

std::vector<std::string> exampleFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORL_EXAMPLES))
        if (entry.path().extension() == ".desc") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class ExampleTest : public testing::TestWithParam<std::string> {};

// The renderer draws the records the window skips (ELLIPSE, DDA) too: its
// picture is the window's wherever the example has none.
TEST_P(ExampleTest, WindowRendererAndModelAgree) {
    QuorlSession quorl({GetParam()});
    const std::vector<Rgb8> asTheWindow = Model(GetParam()).image();
    const std::vector<Rgb8> withEveryTool = Model(GetParam(), 640, 480, true).image();
    const std::vector<Rgb8> window = quorl.settledImage();
    EXPECT_EQ(differences(window, asTheWindow, 640), "");
    EXPECT_EQ(differences(renderedImage(GetParam()), withEveryTool, 640), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(exampleFiles()), [](const auto& info) {
    return std::filesystem::path(info.param).stem().string();
});

// Small descriptors that exercise each tool's edge cases in the window.
const char* const WINDOW_TEXTS[] = {
    "COLOR 2\nR -5 -5 4 4\nCOLOR 3\nR 315 235 400 400\nCOLOR 4\nL -10 100 400 130\n",
    "C 160 120 30\nC 0 0 50\nC 319 239 3\nF 160 120\nF 1 1\n",
    "COLOR 4\nA 0 0\nA 319 239\nA 160 120\nA 163 120\nCOLOR 2\nA 160 122\nCOLOR 0\nA 170 120\n",
    "Y 10 10 60 20 35 70 10 10\nCOLOR 3\nF 35 30\nCOLOR 1\nF 35 30\n",
};

class WindowTextTest : public testing::TestWithParam<const char*> {};

TEST_P(WindowTextTest, WindowRendererAndModelAgree) {
    const std::string file = testing::TempDir() + "quorl_window_text.desc";
    std::ofstream(file) << GetParam();
    QuorlSession quorl({file});
    Model model(file);
    const std::vector<Rgb8> window = quorl.settledImage();
    EXPECT_EQ(differences(window, model.image(), 640), "");
    EXPECT_EQ(differences(window, renderedImage(file), 640), "");
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowTextTest, testing::ValuesIn(WINDOW_TEXTS));

TEST(EndToEnd, ResizeBringsTheDescriptorImageBack) {
    const std::string file = std::string(QUORL_EXAMPLES) + "/face.desc";
    QuorlSession quorl({file});
    Model model(file);
    // Let the replay finish first: a resize that arrives while the window is
    // being drawn makes every later plot of that callback many times slower.
    EXPECT_SAME_IMAGE(quorl, model);
    quorl.key('l');
    quorl.click(10, 10);
    quorl.click(600, 10);  // drawn by hand: gone after the next redisplay
    quorl.resize(640, 481);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 640 481\n"));
    quorl.waitUntilIdle();  // the replay at the new size done
    quorl.resize(640, 480);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 640 480\n"));
    EXPECT_SAME_IMAGE(quorl, model);
}

TEST(EndToEnd, MissingFileIsReportedOnEveryRedisplay) {
    const std::string missing = "/nonexistent/quorl/picture.desc";
    QuorlSession quorl({missing});
    const std::string message = "Failed to open file: " + missing + "\n";
    ASSERT_TRUE(quorl.waitForOutput(message));
    quorl.resize(500, 400);
    ASSERT_TRUE(quorl.waitForOutput("Screen resized to 500 400\n" + message));
    EXPECT_EQ(differences(quorl.settledImage(), blank(500, 400), 500), "");
}

TEST(EndToEnd, HugeRecordsDrawTheirVisiblePartAndTheProgramStaysResponsive) {
    const std::string file = testing::TempDir() + "quorl_hostile_e2e.desc";
    std::ofstream(file) << "L 0 0 2000000000 0\n"
                           "C 0 0 2000000000\n"
                           "C 2000000000 120 1999999900\n"
                           "L -2147483648 -2147483648 2147483647 2147483647\n"
                           "COLOR 2\nR 280 200 30000 30000\n";
    QuorlSession quorl({file});
    quorl.key('d');
    EXPECT_TRUE(quorl.waitForOutput("Pixel delay ON\n"));
    Model model(file);
    EXPECT_SAME_IMAGE(quorl, model);
    std::remove(file.c_str());
}

}  // namespace

namespace {

// The driver picks one of two rasterisers per start, one rounding colours and
// one truncating them: the airbrush greys must come out the same every time.
TEST(EndToEnd, AirbrushGreysAreTheSameOnEveryStart) {
    const std::string file = testing::TempDir() + "quorl_greys.desc";
    std::ofstream(file) << "A 40 40\nA 43 41\nCOLOR 2\nA 42 44\nCOLOR 4\nA 38 42\nCOLOR 3\nA 40 40\n";
    const std::vector<Rgb8> rendered = renderedImage(file);
    ASSERT_FALSE(rendered.empty());
    for (int start = 0; start < 6; ++start) {
        QuorlSession quorl({file});
        EXPECT_EQ(differences(quorl.settledImage(), rendered, 640), "") << "start " << start;
    }
    std::remove(file.c_str());
}

}  // namespace
