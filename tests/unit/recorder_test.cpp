// A recording replays to the canvas it was made on, whatever the order of
// keys, clicks and drags.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"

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
    ASSERT_TRUE(startRecording(path, error)) << error;
    captureStdout([&] {
        canvasCleared();
        std::istringstream in(GetParam().inputs);
        std::string input;
        while (in >> input) {
            int x = 0, y = 0;
            if (input[0] != 'k') std::sscanf(input.c_str() + 1, "%d,%d", &x, &y);
            if (input[0] == 'k') pressKey(static_cast<unsigned char>(input[1]));
            if (input[0] == 'c') click(x, y);
            if (input[0] == 'd') drag(x, y);
        }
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

}  // namespace
