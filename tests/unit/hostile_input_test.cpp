// Descriptors anyone could hand the program: huge numbers, garbage, odd files.
#include <sys/stat.h>
#include <sys/sysmacros.h>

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

// Only a regular file can be read again at every redisplay: anything else is
// a file that cannot be opened, and opening it never blocks.
TEST_F(HostileInputTest, OnlyRegularFilesAreReplayed) {
    const std::string folder = testing::TempDir() + "quorl_hostile_dir";
    mkdir(folder.c_str(), 0700);
    const std::string fifo = folder + "/fifo", zero = folder + "/zero", directory = folder + "/folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking open would never return
    mkdir(directory.c_str(), 0700);
    std::vector<std::string> paths = {fifo, directory};
    if (mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) paths.push_back(zero);  // needs root
    for (const std::string& p : paths) {
        EXPECT_EQ(captureStdout([&] { playDescriptor(p); }), "Failed to open file: " + p + "\n") << p;
        EXPECT_TRUE(plots.empty());
    }
    std::remove(fifo.c_str());
    std::remove(zero.c_str());
    rmdir(directory.c_str());
    rmdir(folder.c_str());
}

// A file that grows while it is replayed is read up to the size it had when
// the replay opened it.
TEST_F(HostileInputTest, FileGrowingDuringTheReplayIsReadToItsSizeAtOpening) {
    std::ofstream(path) << "P 1 1\n";
    memoryFrameBuffer.onPlot = [this](int x, int y, Color c) {
        plots.push_back({x, y, c});
        std::ofstream(path, std::ios::app) << "P 1 1\n";
    };
    captureStdout([&] { playDescriptor(path); });
    EXPECT_EQ(plots.size(), 1u);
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
