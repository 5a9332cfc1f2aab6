// A recording replays to the canvas it was made on, whatever the order of
// keys, clicks and drags.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "state/program_state.h"

namespace {

struct Session {
    const char* name;
    const char* inputs;  // k<key>, c<x>,<y> click, d<x>,<y> drag, all in grid coordinates
};

const Session SESSIONS[] = {
    {"EveryTool", "k2 kl c1,1 k3 c40,20 kc c60,60 c70,65 kr c5,50 c30,70 kf c60,60 ka c100,100 d104,101 kp c0,0"},
    {"PolylineOverColours", "ky c10,10 k2 c50,10 k3 c50,50 k4 c10,10"},
    {"SameModeKeyStartsANewChain", "ky c10,10 c50,10 ky c60,60 c90,60 c90,90"},
    {"AnotherModeAndBackStartsANewChain", "ky c10,10 c50,10 kl ky c60,60 c90,60"},
    {"ColourKeysKeepTheChain", "ky c10,10 c50,10 k2 k4 c50,50"},
    {"FirstCornerDropped", "kr c5,5 kl kr c20,20 c30,40 kl c1,1 kc c9,9 c12,12"},
    {"ClearAndBigPixels", "kl c1,1 c40,40 kx kr c2,2 c9,9 kb kc c20,20 c25,25 kf c20,20"},
    {"ColourKeyPressingAMode", "k2 ky c10,10 c50,10 ka c30,30 d31,30 d33,31 ky c70,70 c80,80"},
};

// Plays inputs written as in Session.
void playInputs(const char* inputs) {
    std::istringstream in(inputs);
    std::string input;
    while (in >> input) {
        int x = 0, y = 0;
        if (input[0] != 'k') std::sscanf(input.c_str() + 1, "%d,%d", &x, &y);
        if (input[0] == 'k') pressKey(static_cast<unsigned char>(input[1]));
        if (input[0] == 'c') click(x, y);
        if (input[0] == 'd') drag(x, y);
    }
}

std::string slurped(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecorderTest : public CanvasTest, public testing::WithParamInterface<Session> {
protected:
    std::string path = testing::TempDir() + "quorl_recorder_test.desc";
    void TearDown() override {
        std::remove(path.c_str());
        CanvasTest::TearDown();
    }
};

TEST_P(RecorderTest, TheRecordingReplaysToTheSameCanvas) {
    std::string error;
    ASSERT_TRUE(startRecording(path, "", error)) << error;
    captureStdout([&] {
        canvasCleared();
        canvasRedrawn();
        playInputs(GetParam().inputs);
    });
    const std::vector<Rgb8> drawn = memoryFrameBuffer.pixels;
    const int pixelSize = programState.pixelSize;
    stopRecording();

    startProgram(640, 480);
    captureStdout([&] {
        if (pixelSize == 8) keyboard('b', 0, 0);
        playDescriptor(path);
    });
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(memoryFrameBuffer.pixels == drawn) << text.str();
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecorderTest, testing::ValuesIn(SESSIONS),
                         [](const auto& info) { return std::string(info.param.name); });

// A redisplay the user did not ask for: with a recording, the descriptor
// and then what was drawn by hand come back, in the window and in the file;
// without one, the descriptor alone, as ever.
class RedisplayTest : public CanvasTest {
protected:
    std::string path = testing::TempDir() + "quorl_redisplay_test.desc";
    std::string descriptor = testing::TempDir() + "quorl_redisplay_test_descriptor.desc";
    void SetUp() override {
        CanvasTest::SetUp();
        std::ofstream(descriptor) << "COLOR 4\nR 3 3 30 20\nY 50 50 60 50\n";
        programState.descriptorGiven = true;
        programState.descriptorPath = descriptor;
    }
    void TearDown() override {
        stopRecording();
        std::remove(path.c_str());
        std::remove(descriptor.c_str());
        CanvasTest::TearDown();
    }
    // Drawing by hand: the chain the descriptor left open goes on, in
    // another colour, then a fill.
    static void drawByHand() {
        click(60, 60);
        pressKey('2');
        click(50, 60);
        pressKey('f');
        click(55, 55);
    }
};

TEST_F(RedisplayTest, WithARecordingWhatWasDrawnByHandComesBack) {
    std::string error;
    ASSERT_TRUE(startRecording(path, descriptor, error)) << error;
    captureStdout([] {
        display();
        drawByHand();
    });
    const std::vector<Rgb8> drawn = memoryFrameBuffer.pixels;
    const std::string kept = slurped(path);
    const std::string said = captureStdout([] { display(); });
    EXPECT_TRUE(memoryFrameBuffer.pixels == drawn);
    EXPECT_EQ(slurped(path), kept);
    EXPECT_EQ(said, "Rectangle mode\nPolyline mode\nFloodfill mode\n");  // played, keys and all
    // A resize, and the redisplay after it, keep it too.
    captureStdout([] {
        reshape(700, 500);
        display();
    });
    EXPECT_EQ(slurped(path), "QUORL-RECORD 700x500 2" + kept.substr(kept.find('\n')));
    // X clears for good: the next redisplay brings back the descriptor alone.
    captureStdout([] {
        pressKey('x');
        display();
    });
    EXPECT_EQ(slurped(path), "QUORL-RECORD 700x500 2\nCOLOR 4\nR 3 3 30 20\nY 50 50 60 50\n");
}

// Redisplays with a recording change nothing of the drawing: each record
// drawn by hand keeps its colour whatever the descriptor leaves and whatever
// the user chose since, the file stays as it was, and the tool and colour
// are the user's again afterwards.
struct Redrawn {
    const char* name;
    const char* descriptor;  // "" for none
    const char* inputs;      // as in Session
};

const Redrawn REDRAWN[] = {
    {"ColourChosenAfterTheFirstPoint", "", "kp c10,10 k2 c20,20"},
    {"DescriptorEndingInAnotherColour", "COLOR 4\nR 3 3 30 20\nCOLOR 2\n", "k1 kp c50,50 k3 c60,60"},
    {"DescriptorEndingInAColourTheHandDoesNotUse", "COLOR 4\nR 3 3 30 20\nCOLOR 2\n", "k4 kp c50,50 k2"},
    {"DescriptorLeavingAColourUnused", "P 1 1\nCOLOR 3\n", "kl c40,40 c70,50 k4 kc"},
    {"ChainFromTheDescriptorGoesOn", "COLOR 4\nY 50 50 60 50\n", "c60,60 k2 c50,60 k3 kr"},
    {"AirbrushAndFill", "R 10 10 40 40\n", "k4 ka c100,100 d104,101 k2 kf c20,20 k1"},
};

class RedisplayKeepsTest : public RedisplayTest, public testing::WithParamInterface<Redrawn> {};

TEST_P(RedisplayKeepsTest, TheWindowTheFileAndTheUsersChoiceStay) {
    const Redrawn& r = GetParam();
    std::ofstream(descriptor) << r.descriptor;
    programState.descriptorGiven = *r.descriptor != '\0';
    std::string error;
    ASSERT_TRUE(startRecording(path, descriptor, error)) << error;
    captureStdout([&] {
        display();
        playInputs(r.inputs);
    });
    const std::vector<Rgb8> drawn = memoryFrameBuffer.pixels;
    const std::string kept = slurped(path);
    const DrawMode mode = programState.drawMode;
    const Color color = programState.currentColor;
    for (int i = 0; i < 3; ++i) {
        captureStdout([] { display(); });
        EXPECT_TRUE(memoryFrameBuffer.pixels == drawn) << "redisplay " << i << "\n" << slurped(path);
        EXPECT_EQ(slurped(path), kept) << "redisplay " << i;
        EXPECT_EQ(programState.drawMode, mode);
        EXPECT_TRUE(programState.currentColor == color);
    }
    // After a resize the window is what the file redraws.
    captureStdout([] {
        reshape(700, 500);
        display();
    });
    const std::vector<Rgb8> resized = memoryFrameBuffer.pixels;
    EXPECT_EQ(slurped(path), "QUORL-RECORD 700x500 2" + kept.substr(kept.find('\n')));
    stopRecording();
    startProgram(700, 500);
    captureStdout([&] { playDescriptor(path); });
    EXPECT_TRUE(memoryFrameBuffer.pixels == resized) << slurped(path);
}

INSTANTIATE_TEST_SUITE_P(Redisplays, RedisplayKeepsTest, testing::ValuesIn(REDRAWN),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedisplayTest, WithoutARecordingTheDescriptorAloneComesBack) {
    captureStdout([] { display(); });
    const std::vector<Rgb8> descriptorOnly = memoryFrameBuffer.pixels;
    captureStdout([] {
        drawByHand();
        display();
    });
    EXPECT_TRUE(memoryFrameBuffer.pixels == descriptorOnly);
}

}  // namespace
