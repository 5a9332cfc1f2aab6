// The real window given the records and keys of the tools it never had
// (ELLIPSE, DDA; E, G): it passes over them as over any word or key it does
// not know, its canvas and its console byte for byte as they were.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model.h"
#include "state/program_state.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

class BeyondWindow : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string name = testing::TempDir() + "quorl_beyond_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const char* name, const char* text) {
        const fs::path file = dir / name;
        std::ofstream(file) << text;
        return file.string();
    }
};

TEST_F(BeyondWindow, TheWindowPassesOverTheirRecordsAndKeys) {
    const std::string beyond = write("beyond.desc", "COLOR 4\nELLIPSE 100 80 40 20\nL 10 10 90 50\nCOLOR 2\n"
                                                    "DDA 10 100 200 160\nC 160 120 30\nCOLOR 53\nELLIPSE 9 9 -3 0\n");
    const std::string unknown = write("unknown.desc", "COLOR 4\nHOUSE 100 80 40 20\nL 10 10 90 50\nCOLOR 2\n"
                                                      "HOUSE 10 100 200 160\nC 160 120 30\nCOLOR 53\nHOUSE 9 9 -3 0\n");
    QuorlSession quorl({beyond});
    const std::string resized = "Screen resized to 640 480\n", replayed = "Line mode\nCircle mode\n";
    ASSERT_TRUE(quorl.waitForOutput(resized + replayed));
    // E and G select nothing; D, answered once all before it is handled, says so.
    quorl.key('e'), quorl.key('G'), quorl.key('d');
    ASSERT_TRUE(quorl.waitForOutput(resized + replayed + "Pixel delay ON\n"));
    EXPECT_EQ(quorl.output(), USAGE_TEXT + resized + replayed + "Pixel delay ON\n");
    Model model(unknown);
    EXPECT_SAME_IMAGE(quorl, model);
    // The renderer draws them: its picture is not the window's.
    EXPECT_NE(differences(renderedImage(beyond), model.image(), model.width()), "");
}

}  // namespace
