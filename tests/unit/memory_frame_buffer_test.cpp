/*
 * Pins down how colours survive storage in the memory frame buffer and which screen pixels a grid
 * pixel touches. The first tests call the channel conversions directly, with no canvas. The
 * fixture tests then plot through setPixel and check the result through getPixel, pixelHasColor or
 * the raw screenPixel, so rounding, comparison and clipping must agree.
 */
#include <cmath>

#include "canvas_fixture.h"

namespace {

TEST(QuantisationTest, StoresRoundHalfToEvenOfTheFloatProduct) {
    EXPECT_EQ(quantizeChannel(0.0f), 0);
    EXPECT_EQ(quantizeChannel(1.0f), 255);
    EXPECT_EQ(quantizeChannel(0.5f), 128);           // 127.5 rounds to even
    EXPECT_EQ(quantizeChannel(0.5f / 255), 0);       // 0.5 rounds to even
    EXPECT_EQ(quantizeChannel(1.5f / 255), 2);       // 1.5 rounds to even
    EXPECT_EQ(quantizeChannel(5.0f / 7), 182);
    EXPECT_EQ(quantizeChannel(-0.25f), 0);
    EXPECT_EQ(quantizeChannel(7.0f), 255);
}

TEST(QuantisationTest, ReadsBackTheLevelTimesTheFloatReciprocal) {
    EXPECT_EQ(channelValue(0), 0.0f);
    EXPECT_EQ(channelValue(255), 1.0f);
    EXPECT_EQ(channelValue(3), 3 * (1.0f / 255));
    EXPECT_NE(channelValue(3), 3.0f / 255);  // the two differ, and equality is exact
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(quantizeChannel(channelValue(std::uint8_t(level))), level);
}

TEST_F(CanvasTest, PaletteColoursReadBackEqualToThemselves) {
    for (Color c : {WHITE, BLACK, RED, GREEN, BLUE}) {
        setPixel(10, 10, c);
        EXPECT_EQ(getPixel(10, 10), c);
        EXPECT_TRUE(pixelHasColor(10, 10, c));
    }
}

TEST_F(CanvasTest, BlendedColourReadsBackQuantised) {
    setPixel(10, 10, Color(0.3f, 0.6f, 0.9f));  // 76.5 rounds to even
    const Color c = getPixel(10, 10);
    // Green lands on 153, while blue's 229.5 goes up to the even 230, just as red's 76.5 goes down
    // to 76.
    EXPECT_EQ(c, Color(76 * (1.0f / 255), 153 * (1.0f / 255), 230 * (1.0f / 255)));
    EXPECT_FALSE(pixelHasColor(10, 10, Color(0.3f, 0.6f, 0.9f)));
}

TEST_F(CanvasTest, ColourTestAgreesWithReadingBack) {
    // pixelHasColor compares stored levels; it must answer as getPixel(...) == colour does.
    for (int level = 0; level < 256; level += 3) {
        const float exact = channelValue(std::uint8_t(level));
        setPixel(7, 7, Color(exact, 0.5f, 1.0f));
        const Color read = getPixel(7, 7);
        // The probes include near misses: 0.5 is stored as level 128 and reads back slightly
        // larger, and nextafter moves red by a single float step.
        for (Color probe : {read, Color(exact, 0.5f, 1.0f), Color(level / 255.0f, read.g, 1.0f),
                            Color(std::nextafter(exact, 2.0f), read.g, read.b), WHITE, BLACK}) {
            EXPECT_EQ(pixelHasColor(7, 7, probe), getPixel(7, 7) == probe) << level;
            EXPECT_EQ(pixelHasColor(-5, 7, probe), probe == WHITE);  // off the window: white
        }
    }
}

TEST_F(CanvasTest, GridPixelCoversItsBlockExactly) {
    setPixel(3, 2, BLACK);
    for (int sy = 2; sy < 8; ++sy)
        for (int sx = 4; sx < 10; ++sx) {
            // Each grid pixel is a 2x2 screen block, so (3, 2) owns columns 6-7 and rows 4-5; the
            // loop also checks the neighbouring blocks stay white.
            const bool inside = sx >= 6 && sx < 8 && sy >= 4 && sy < 6;
            EXPECT_EQ(screenPixel(sx, sy), inside ? quantize(BLACK) : quantize(WHITE)) << sx << "," << sy;
        }
}

TEST_F(CanvasTest, PlottingOutsideTheWindowFailsNothingAndReadsWhite) {
    // The first four points lie one step beyond each edge of the 320x240 grid; the last would
    // overflow an int if simply doubled to screen coordinates.
    for (Point p : {Point{-1, 0}, Point{0, -1}, Point{320, 0}, Point{0, 240}, Point{INT32_MIN, INT32_MAX}}) {
        setPixel(p.x, p.y, BLACK);
        EXPECT_EQ(getPixel(p.x, p.y), WHITE) << p;
    }
    EXPECT_TRUE(plots.empty());
    EXPECT_TRUE(paintedPixels().empty());
}

TEST_F(CanvasTest, PartialPixelInTheStripIsClippedAtTheWindowEdge) {
    startProgram(641, 480);  // column 320 has one screen column inside the window
    setPixel(320, 0, BLACK);
    EXPECT_EQ(screenPixel(640, 0), quantize(BLACK));
    EXPECT_EQ(getPixel(320, 0), WHITE);  // its sample point lies outside
}

}  // namespace
