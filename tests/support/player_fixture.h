#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "canvas_fixture.h"
#include "descriptor/descriptor_player.h"

// A fresh program that replays descriptor texts written to a scratch file.
class PlayerTest : public CanvasTest {
protected:
    std::string path = testing::TempDir() + "quorl_player_test.desc";

    // Replays text; returns what the replay printed.
    std::string play(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        return captureStdout([this] { playDescriptor(path); });
    }
    void TearDown() override {
        std::remove(path.c_str());
        CanvasTest::TearDown();
    }
};
