#pragma once

#include <optional>
#include <string>

#include "tools/tool_table.h"

// The records of a descriptor: a tool's keyword and its numbers, or COLOR
// and the one number of the key it presses.
struct Record {
    const char* keyword;
    const ToolRow* tool;  // nullptr for COLOR
    int argumentCount;    // a CHAIN takes further pairs from the rest of its line
};

inline constexpr const char* COLOR_KEYWORD = "COLOR";

// The record a keyword begins, among the tools this program draws (or all,
// for a checker that tells what the window passes over); none for any other
// word, which the window's player skips as it skips any word it does not know.
inline std::optional<Record> findRecord(const std::string& token, bool anyProgram = false) {
    if (token == COLOR_KEYWORD) return Record{COLOR_KEYWORD, nullptr, 1};
    for (int i = 0; i < TOOL_COUNT; ++i)
        if (token == TOOL_TABLE[i].keyword && (anyProgram || toolDrawn(TOOL_TABLE[i])))
            return Record{TOOL_TABLE[i].keyword, &TOOL_TABLE[i], recordArguments(TOOL_TABLE[i])};
    return std::nullopt;
}

// The key a COLOR record delivers: 48 + n, modulo 256.
inline unsigned char colorKey(int n) {
    const long long code = (48LL + n) % 256;
    return static_cast<unsigned char>(code < 0 ? code + 256 : code);
}
