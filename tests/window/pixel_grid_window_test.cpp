// The pixel grid on a real OpenGL window (run under Xvfb), with whichever
// rasteriser the driver picks.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "events/window_events.h"
#include "canvas/pixel_grid.h"
#include "canvas/quantize.h"
#include "commands/keyboard.h"
#include "state/program_state.h"
#include "tools/tools.h"

// Last: X11's macros (None, Bool) would clash with names above.
#include <GL/glx.h>

namespace {

int reshapes = 0, displays = 0, displaysBeforeLastReshape = 0;

void countingReshape(int width, int height) {
    reshape(width, height);
    ++reshapes;
    displaysBeforeLastReshape = displays;
}

void countingDisplay() {
    display();
    ++displays;
}

// Handles window events until the window has the given size, has drawn the
// redisplay that follows the resize (which clears the canvas), and X has
// nothing more for it: no redisplay is left to clear what a test plots next.
void pumpUntilResized(int width, int height) {
    using Clock = std::chrono::steady_clock;
    const auto hung = Clock::now() + std::chrono::minutes(5);
    Display* x = glXGetCurrentDisplay();
    for (;;) {
        glutMainLoopEvent();
        XSync(x, False);  // whatever X has for the window is here now
        const bool resized = programState.windowWidth == width && programState.windowHeight == height;
        if (resized && displays > displaysBeforeLastReshape && XPending(x) == 0) return;
        if (Clock::now() > hung) throw std::runtime_error("the window was not resized");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What the window holds at screen pixel (sx, sy), counted from the bottom left.
Rgb8 screen(int sx, int sy) {
    Rgb8 p;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(sx, sy, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &p);
    return p;
}

const Rgb8 WHITE8{255, 255, 255};

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 1;
        char name[] = "window_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
        glutInitWindowSize(640, 480);
        glutInitWindowPosition(100, 100);
        glutCreateWindow("quorl window tests");
        glutDisplayFunc(countingDisplay);
        glutReshapeFunc(countingReshape);
        glClearColor(1, 1, 1, 1);
        glPointSize(2);
        pumpUntilResized(640, 480);
    }

    void SetUp() override {
        if (programState.pixelSize != 2) keyboard('b', 0, 0);
        resizeTo(640, 480);
        programState.currentColor = BLACK;
        clearCanvas();
    }

    static void resizeTo(int width, int height) {
        if (programState.windowWidth == width && programState.windowHeight == height) return;
        glutReshapeWindow(width, height);
        pumpUntilResized(width, height);
    }
};

TEST_F(WindowTest, StartsWithTheGridOfTheWindow) {
    EXPECT_GE(reshapes, 1);
    EXPECT_EQ(programState.gridCols, 320);
    EXPECT_EQ(programState.gridRows, 240);
    EXPECT_EQ(getPixel(0, 0), WHITE);
}

TEST_F(WindowTest, PaletteColoursReadBackEqualToThemselves) {
    for (Color c : {BLACK, RED, GREEN, BLUE, WHITE}) {
        setPixel(17, 23, c);
        EXPECT_EQ(getPixel(17, 23), c);
        EXPECT_TRUE(pixelHasColor(17, 23, c));
    }
}

TEST_F(WindowTest, BlendedColoursAreStoredAndReadAsQuantised) {
    const Color c(0.3f, 5.0f / 7, 1.0f / 7);
    setPixel(40, 40, c);
    EXPECT_EQ(screen(81, 81), quantize(c));
    EXPECT_EQ(getPixel(40, 40), readBack(quantize(c)));
}

TEST_F(WindowTest, PointCoversExactlyTheBlockAtBothSizes) {
    for (int size : {2, 8}) {
        if (programState.pixelSize != size) keyboard('b', 0, 0);
        setPixel(5, 3, RED);
        const int x0 = 5 * size, y0 = 3 * size;
        for (int sy = y0 - 2; sy < y0 + size + 2; ++sy)
            for (int sx = x0 - 2; sx < x0 + size + 2; ++sx) {
                const bool inside = sx >= x0 && sx < x0 + size && sy >= y0 && sy < y0 + size;
                ASSERT_EQ(screen(sx, sy), inside ? quantize(RED) : WHITE8) << size << ": " << sx << "," << sy;
            }
    }
}

TEST_F(WindowTest, PlottingOutsideTheWindowFailsNothingAndReadsWhite) {
    for (int x : {-1, 320, -2000000000, 2000000000}) {
        setPixel(x, 10, BLACK);
        EXPECT_EQ(getPixel(x, 10), WHITE) << x;
    }
    setPixel(10, 240, BLACK);
    EXPECT_EQ(getPixel(10, 240), WHITE);
    for (int sx = 0; sx < 640; ++sx) ASSERT_EQ(screen(sx, 20), WHITE8) << sx;
    for (int sy = 0; sy < 480; ++sy) ASSERT_EQ(screen(20, sy), WHITE8) << sy;
}

TEST_F(WindowTest, PartialPixelAtTheEdgeIsClipped) {
    resizeTo(641, 481);
    setPixel(320, 240, BLACK);
    EXPECT_EQ(screen(640, 480), quantize(BLACK));
    EXPECT_EQ(screen(639, 480), WHITE8);
    EXPECT_EQ(getPixel(320, 240), WHITE);  // its sample point lies outside the window
}

TEST_F(WindowTest, BigPixelWhoseCentreIsOffTheWindowShowsItsVisiblePart) {
    keyboard('b', 0, 0);
    resizeTo(643, 483);  // column 80 covers 640..647, centred at 644
    setPixel(80, 60, BLACK);
    EXPECT_EQ(screen(640, 480), quantize(BLACK));
    EXPECT_EQ(screen(642, 482), quantize(BLACK));
    EXPECT_EQ(screen(639, 482), WHITE8);
}

TEST_F(WindowTest, GrownWindowIsWhiteAfterAClear) {
    fillRectangle(300, 200, 319, 239);
    keyboard('x', 0, 0);
    resizeTo(700, 500);
    EXPECT_EQ(screen(699, 499), WHITE8);
    EXPECT_EQ(screen(650, 10), WHITE8);
    EXPECT_EQ(screen(10, 490), WHITE8);
    EXPECT_EQ(screen(10, 10), WHITE8);
}

TEST_F(WindowTest, AirbrushDabReadsBackThePredictedGreys) {
    airbrush(100, 100);
    airbrush(100, 100);
    for (int dx = -7; dx <= 7; ++dx)
        for (int dy = -7; dy <= 7; ++dy) {
            const double t = std::sqrt(dx * dx + dy * dy) / 7;
            if (t > 1) continue;
            // Black over white: the first pass stores t, the second t times what the first read back.
            const std::uint8_t once = quantizeChannel(static_cast<float>(t));
            const std::uint8_t twice = quantizeChannel(static_cast<float>(channelValue(once) * t));
            ASSERT_EQ(screen(2 * (100 + dx) + 1, 2 * (100 + dy) + 1), (Rgb8{twice, twice, twice})) << dx << "," << dy;
        }
}

TEST_F(WindowTest, FilledCircleStaysInsideItsOutline) {
    handleClick(0, 0);  // point mode leaves a mark away from the circle
    programState.drawMode = MODE_CIRCLE;
    handleClick(60, 60);
    handleClick(80, 60);
    programState.currentColor = RED;
    floodFill(60, 60);
    for (int x = 30; x < 91; ++x)
        for (int y = 30; y < 91; ++y) {
            const double r = std::hypot(x - 60, y - 60);
            if (r > 20.75) {
                ASSERT_EQ(getPixel(x, y), WHITE) << x << "," << y;
            } else if (r < 19) {
                ASSERT_EQ(getPixel(x, y), RED) << x << "," << y;
            }
        }
    programState.drawMode = MODE_POINT;
}

}  // namespace
