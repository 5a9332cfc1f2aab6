#include "descriptor/descriptor_player.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/program_state.h"
#include "descriptor/token_reader.h"
#include "tools/tools.h"

namespace {

struct Record {
    const char* keyword;
    DrawMode mode;
    unsigned char modeKey;
    int argumentCount;
};

// COLOR has no mode; its key comes from its argument.
constexpr Record RECORDS[] = {
    {"COLOR", MODE_POINT, 0, 1},    {"P", MODE_POINT, 'P', 2},     {"L", MODE_LINE, 'L', 4},
    {"C", MODE_CIRCLE, 'C', 3},     {"R", MODE_RECTANGLE, 'R', 4}, {"F", MODE_FLOODFILL, 'F', 2},
    {"A", MODE_AIRBRUSH, 'A', 2},   {"Y", MODE_POLYLINE, 'Y', 2},
};

const Record* findRecord(const std::string& token) {
    for (const Record& record : RECORDS)
        if (token == record.keyword) return &record;
    return nullptr;
}

// Like a user pressing the mode's key, but only when the mode changes: a
// pending anchor survives a record of the mode already current.
void ensureMode(const Record& record) {
    if (programState.drawMode != record.mode) keyboard(record.modeKey, 0, 0);
}

unsigned char colorKey(int n) {
    const long long code = (48LL + n) % 256;
    return static_cast<unsigned char>(code < 0 ? code + 256 : code);
}

// The circle's rim click lies r to the right of the centre, or equally far to
// the left when the right one does not fit in 32 bits; the radius is the same.
int rimX(int cx, int r) {
    const long long right = static_cast<long long>(cx) + r;
    if (right >= INT32_MIN && right <= INT32_MAX) return static_cast<int>(right);
    return static_cast<int>(static_cast<long long>(cx) - r);
}

// Clicks the further pairs of a Y record: those on the rest of its line.
void clickRestOfLine(TokenReader& in) {
    int x, y;
    while (readInt(in, x, true) && readInt(in, y, true)) handleClick(x, y);
    skipLine(in);
}

// Plays one record whose keyword has been read; false when an argument
// cannot be read, which ends the replay.
bool playRecord(TokenReader& in, const Record& record) {
    int a[4];
    for (int i = 0; i < record.argumentCount; ++i)
        if (!readInt(in, a[i])) return false;
    if (record.modeKey == 0) {
        keyboard(colorKey(a[0]), 0, 0);
        return true;
    }
    ensureMode(record);
    handleClick(a[0], a[1]);
    if (record.mode == MODE_CIRCLE) handleClick(rimX(a[0], a[2]), a[1]);
    if (record.argumentCount == 4) handleClick(a[2], a[3]);
    if (record.mode == MODE_POLYLINE) clickRestOfLine(in);
    return true;
}

}  // namespace

void playDescriptorFile(std::FILE* file) {
    programState.replayingDescriptor = true;
    TokenReader in{file};
    std::string token;
    while (!programState.quitRequested && readToken(in, token) && token != "END") {
        const Record* record = findRecord(token);
        if (record && !playRecord(in, *record)) break;
    }
    programState.replayingDescriptor = false;
}

void playDescriptor(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        std::cout << "Failed to open file: " << path << std::endl;
        return;
    }
    playDescriptorFile(file);
    std::fclose(file);
}
