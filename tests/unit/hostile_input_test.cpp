// Descriptors anyone could hand the program: huge numbers, garbage, odd files.
#include <sys/stat.h>

#include <random>

#include "player_fixture.h"
#include "tools/tools.h"

namespace {

using HostileInputTest = PlayerTest;

TEST_F(HostileInputTest, HugeRectangleFillsTheVisibleGrid) {
    play("R 0 0 30000 30000");
    EXPECT_EQ(plots.size(), 320u * 240u);
    EXPECT_EQ(plottedPoints().back(), (Point{319, 239}));
}

TEST_F(HostileInputTest, HugeLineDrawsItsVisibleRow) {
    play("L 0 0 2000000000 0");
    ASSERT_EQ(plots.size(), 320u);
    for (size_t i = 0; i < plots.size(); ++i) EXPECT_EQ(plots[i].x, int(i));
}

TEST_F(HostileInputTest, HugeCircleAroundTheWindowShowsNothing) {
    play("C 0 0 2000000000");
    EXPECT_TRUE(plots.empty());
}

TEST_F(HostileInputTest, CircleWhoseRimClickOverflowsKeepsItsRadius) {
    // The rim click cx + r does not fit 32 bits: the same circle results.
    play("C 2147483000 100 2147483000");
    const long long cx = 2147483000, r = 2147483000;
    ASSERT_FALSE(plots.empty());
    for (Point p : plottedPoints()) {
        const double dx = p.x - double(cx), dy = p.y - 100.0;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), double(r), 1.0) << p;
    }
}

TEST_F(HostileInputTest, ExtremeCoordinatesEverywhere) {
    const char* const extremes =
        "L -2147483648 -2147483648 2147483647 2147483647\n"
        "L 2147483647 -2147483648 -2147483648 2147483647\n"
        "C -2147483648 -2147483648 2147483647\n"
        "C 2147483647 2147483647 -2147483648\n"
        "R -2147483648 -2147483648 2147483647 2147483647\n"
        "A 2147483647 -2147483648\n"
        "F -2147483648 2147483647\n"
        "Y 2147483647 0 -2147483648 0 0 2147483647\n";
    play(extremes);
    // The two diagonals cross the window on the main and the anti-diagonal.
    EXPECT_EQ(getPixel(0, 0), BLACK);
    EXPECT_EQ(getPixel(319, 239), BLACK);
}

TEST_F(HostileInputTest, BinaryGarbageIsSkippedWithoutHarm) {
    std::mt19937 random(99);
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage.push_back(char(random()));
    garbage += " P 7 7";  // tokens after it still play, unless a record ended the replay
    play(garbage);
    EXPECT_FALSE(programState.replayingDescriptor);
}

TEST_F(HostileInputTest, MillionCharacterLinesAndTokens) {
    std::string longLine = "Y 0 0";
    for (int i = 0; i < 100000; ++i) longLine += " 1 1";
    longLine += "\n" + std::string(1000000, 'X') + " P 9 9\n";
    EXPECT_EQ(play(longLine), "Polyline mode\nPoint mode\n");
    EXPECT_EQ(plottedPoints().back(), (Point{9, 9}));
}

TEST_F(HostileInputTest, MillionTokens) {
    std::string tokens;
    for (int i = 0; i < 1000000; ++i) tokens += "zz ";
    tokens += "P 4 4";
    play(tokens);
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{4, 4}}));
}

TEST_F(HostileInputTest, DirectoryReplaysNothing) {
    const std::string directory = testing::TempDir() + "quorl_hostile_dir";
    mkdir(directory.c_str(), 0700);
    EXPECT_EQ(captureStdout([&] { playDescriptor(directory); }), "");
    EXPECT_TRUE(plots.empty());
    rmdir(directory.c_str());
}

TEST_F(HostileInputTest, FileThatVanishesOrChangesBetweenRedisplays) {
    programState.descriptorGiven = true;
    programState.descriptorPath = path;
    std::ofstream(path) << "P 1 1";
    captureStdout(display);
    EXPECT_EQ(getPixel(1, 1), BLACK);
    std::ofstream(path) << "P 2 2";
    captureStdout(display);
    EXPECT_EQ(getPixel(1, 1), WHITE);
    EXPECT_EQ(getPixel(2, 2), BLACK);
    std::remove(path.c_str());
    EXPECT_EQ(captureStdout(display), "Failed to open file: " + path + "\n");
    EXPECT_TRUE(paintedPixels().empty());
}

}  // namespace
