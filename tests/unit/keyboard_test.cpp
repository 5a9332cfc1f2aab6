/*
 * Presses keys by calling keyboard() directly and checks both what it prints and what it leaves in
 * programState, the frame buffer and the canvas. Mode keys run from a table, one test for each
 * row; the other keys have tests of their own. The canvas tests count on the fixture's starting
 * state: point mode, black, pixel size 2, delay off and a 320 x 240 grid. Quitting ends the
 * process, so it is tested without the fixture, as a death test.
 */
#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "tools/tools.h"

namespace {

struct ModeKeyCase {
    unsigned char key;
    DrawMode mode;
    const char* message;
};

const ModeKeyCase MODE_KEYS[] = {
    {'a', MODE_AIRBRUSH, "Airbrush mode\n"},   {'A', MODE_AIRBRUSH, "Airbrush mode\n"},
    {'c', MODE_CIRCLE, "Circle mode\n"},       {'C', MODE_CIRCLE, "Circle mode\n"},
    {'f', MODE_FLOODFILL, "Floodfill mode\n"}, {'F', MODE_FLOODFILL, "Floodfill mode\n"},
    {'l', MODE_LINE, "Line mode\n"},           {'L', MODE_LINE, "Line mode\n"},
    {'p', MODE_POINT, "Point mode\n"},         {'P', MODE_POINT, "Point mode\n"},
    {'r', MODE_RECTANGLE, "Rectangle mode\n"}, {'R', MODE_RECTANGLE, "Rectangle mode\n"},
    {'y', MODE_POLYLINE, "Polyline mode\n"},   {'Y', MODE_POLYLINE, "Polyline mode\n"},
};

class ModeKeyTest : public CanvasTest, public testing::WithParamInterface<ModeKeyCase> {};

TEST_P(ModeKeyTest, SelectsModePrintsAndDropsAnchor) {
    const ModeKeyCase& c = GetParam();
    for (DrawMode before : {MODE_LINE, c.mode}) {  // also when the mode is already current
        programState.drawMode = before;
        // Set again on each pass, because the key press of the pass before has cleared it.
        programState.anchorPending = true;
        EXPECT_EQ(captureStdout([&] { keyboard(c.key, 0, 0); }), c.message);
        EXPECT_EQ(programState.drawMode, c.mode);
        EXPECT_FALSE(programState.anchorPending);
    }
}

// Names come out as a_0, A_1, c_2 and so on; gtest takes only letters, digits and underscores
// here.
INSTANTIATE_TEST_SUITE_P(Keys, ModeKeyTest, testing::ValuesIn(MODE_KEYS),
                         [](const auto& info) { return std::string(1, char(info.param.key)) + "_" +
                                                       std::to_string(info.index); });

TEST_F(CanvasTest, DigitsPickPaletteColoursSilentlyKeepingTheAnchor) {
    // Indexed by digit. 5 to 9 all give WHITE, and since 5 is pressed right after 4 chose BLUE,
    // that press has to set the colour rather than leave it.
    const Color expected[10] = {WHITE, BLACK, RED, GREEN, BLUE, WHITE, WHITE, WHITE, WHITE, WHITE};
    programState.drawMode = MODE_LINE;
    programState.anchorPending = true;
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_EQ(captureStdout([&] { keyboard(static_cast<unsigned char>('0' + digit), 0, 0); }), "");
        EXPECT_EQ(programState.currentColor, expected[digit]) << digit;
    }
    EXPECT_TRUE(programState.anchorPending);
    EXPECT_EQ(programState.drawMode, MODE_LINE);
}

TEST_F(CanvasTest, UnusedKeysDoNothing) {
    setPixel(3, 3, RED);
    programState.anchorPending = true;
    for (int key = 0; key < 256; ++key) {
        // q and Q must stay in this list, or the loop would end the test process. Key 0 is still
        // pressed, since find does not see the string's terminator.
        if (std::string("0123456789aAbBcCdDfFlLpPqQrRxXyY").find(char(key)) != std::string::npos) continue;
        EXPECT_EQ(captureStdout([&] { keyboard(static_cast<unsigned char>(key), 0, 0); }), "") << key;
    }
    // Nothing is reset between keys, so these checks cover the whole loop at once.
    EXPECT_EQ(programState.drawMode, MODE_POINT);
    EXPECT_EQ(programState.currentColor, BLACK);
    EXPECT_TRUE(programState.anchorPending);
    EXPECT_FALSE(programState.delayEnabled);
    EXPECT_EQ(programState.pixelSize, 2);
    EXPECT_EQ(getPixel(3, 3), RED);
}

TEST_F(CanvasTest, PixelSizeKeyTogglesClearsAndReports) {
    setPixel(3, 3, RED);
    programState.anchorPending = true;
    EXPECT_EQ(captureStdout([] { keyboard('b', 0, 0); }), "Pixel size now: 8\n");
    EXPECT_EQ(programState.pixelSize, 8);
    EXPECT_EQ(memoryFrameBuffer.pointSize, 8);
    // The window is 640 x 480: 640 / 8 = 80 columns and 480 / 8 = 60 rows.
    EXPECT_EQ(programState.gridCols, 80);
    EXPECT_EQ(programState.gridRows, 60);
    EXPECT_FALSE(programState.anchorPending);
    EXPECT_TRUE(paintedPixels().empty());
    // Grid pixel (1, 1) covers screen pixels 8 to 15 both ways, so 16 belongs to its neighbour.
    setPixel(1, 1, RED);  // now an 8 x 8 block
    EXPECT_EQ(screenPixel(8, 8), quantize(RED));
    EXPECT_EQ(screenPixel(15, 15), quantize(RED));
    EXPECT_EQ(screenPixel(16, 15), quantize(WHITE));
    EXPECT_EQ(captureStdout([] { keyboard('B', 0, 0); }), "Pixel size now: 2\n");
    EXPECT_EQ(programState.gridCols, 320);
    EXPECT_EQ(programState.gridRows, 240);
    EXPECT_EQ(memoryFrameBuffer.pointSize, 2);
}

TEST_F(CanvasTest, DelayKeyToggles) {
    EXPECT_EQ(captureStdout([] { keyboard('d', 0, 0); }), "Pixel delay ON\n");
    EXPECT_TRUE(programState.delayEnabled);
    EXPECT_EQ(captureStdout([] { keyboard('D', 0, 0); }), "Pixel delay OFF\n");
    EXPECT_FALSE(programState.delayEnabled);
}

TEST_F(CanvasTest, ClearKeyBlanksCanvasSilently) {
    fillRectangle(0, 0, 50, 50);
    programState.anchorPending = true;
    EXPECT_EQ(captureStdout([] { keyboard('x', 0, 0); }), "");
    EXPECT_TRUE(paintedPixels().empty());
    EXPECT_FALSE(programState.anchorPending);
}

TEST(KeyboardDeathTest, QuitExitsWithStatusOne) {
    // EXPECT_EXIT runs the call in a child process, so the test program itself goes on; the empty
    // pattern accepts whatever is written to stderr.
    EXPECT_EXIT(keyboard('q', 0, 0), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(keyboard('Q', 0, 0), testing::ExitedWithCode(1), "");
}

}  // namespace
