#pragma once

// Many clicks in point mode at known places, and what a recording of them
// must hold: its header, then one whole "P x y" record a click, in order,
// as far as it goes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

inline std::pair<int, int> stormClick(int i) { return {20 + i % 600, 100 + i % 300}; }

inline std::string stormRecord(int i) {
    const auto [x, y] = stormClick(i);
    return "P " + std::to_string(x / 2) + " " + std::to_string((479 - y) / 2);
}

inline void expectWholeStormRecords(const std::string& text) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "QUORL-RECORD 640x480 2");
    for (int i = 0; std::getline(lines, line); ++i) EXPECT_EQ(line, stormRecord(i));
}
