#pragma once

#include <string>

#include "state/program_state.h"

// The records of a descriptor: keyword, the mode it ensures and that mode's
// key, and how many numbers follow it.
struct Record {
    const char* keyword;
    DrawMode mode;
    unsigned char modeKey;  // 0 for COLOR, which has no mode
    int argumentCount;      // Y takes further pairs from the rest of its line
};

inline constexpr Record RECORDS[] = {
    {"COLOR", MODE_POINT, 0, 1},  {"P", MODE_POINT, 'P', 2},     {"L", MODE_LINE, 'L', 4},
    {"C", MODE_CIRCLE, 'C', 3},   {"R", MODE_RECTANGLE, 'R', 4}, {"F", MODE_FLOODFILL, 'F', 2},
    {"A", MODE_AIRBRUSH, 'A', 2}, {"Y", MODE_POLYLINE, 'Y', 2},
};

inline const Record* findRecord(const std::string& token) {
    for (const Record& record : RECORDS)
        if (token == record.keyword) return &record;
    return nullptr;
}

// The key a COLOR record delivers: 48 + n, modulo 256.
inline unsigned char colorKey(int n) {
    const long long code = (48LL + n) % 256;
    return static_cast<unsigned char>(code < 0 ? code + 256 : code);
}
