#include "descriptor/descriptor_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "descriptor/records.h"
#include "descriptor/token_reader.h"
#include "record/recorder.h"
#include "state/console.h"
#include "state/program_state.h"

namespace {

// Like a user pressing the mode's key, but only when the mode changes: a
// pending anchor survives a record of the mode already current.
void ensureMode(const ToolRow& tool) {
    if (programState.drawMode != tool.mode) pressKey(static_cast<unsigned char>(std::toupper(tool.key)));
}

// The circle's rim click lies r to the right of the centre, or equally far to
// the left when the right one does not fit in 32 bits; the radius is the same.
// An ellipse's corner lies so from its centre along each axis.
int rimX(int cx, int r) {
    const long long right = static_cast<long long>(cx) + r;
    if (right >= INT32_MIN && right <= INT32_MAX) return static_cast<int>(right);
    return static_cast<int>(static_cast<long long>(cx) - r);
}

// Clicks the further pairs of a Y record: those on the rest of its line.
void clickRestOfLine(TokenReader& in) {
    int x, y;
    while (readInt(in, x, true) == IntRead::OK && readInt(in, y, true) == IntRead::OK) click(x, y);
    skipLine(in);
}

// Plays one record whose keyword has been read; false when an argument
// cannot be read, which ends the replay.
bool playRecord(TokenReader& in, const Record& record) {
    int a[4];
    for (int i = 0; i < record.argumentCount; ++i)
        if (readInt(in, a[i]) != IntRead::OK) return false;
    if (!record.tool) {
        pressKey(colorKey(a[0]));
        return true;
    }
    ensureMode(*record.tool);
    click(a[0], a[1]);
    switch (record.tool->input) {
        case ToolInput::CLICK: break;
        case ToolInput::TWO_CLICKS: click(a[2], a[3]); break;
        case ToolInput::CENTRE_RIM: click(rimX(a[0], a[2]), a[1]); break;
        case ToolInput::CENTRE_CORNER: click(rimX(a[0], a[2]), rimX(a[1], a[3])); break;
        case ToolInput::CHAIN: clickRestOfLine(in); break;
    }
    return true;
}

}  // namespace

bool playDescriptorFile(std::FILE* file, long long limit) {
    TokenReader in(file, limit);
    return playDescriptorFrom(in);
}

static RecordPosition playing;

RecordPosition playingRecord() { return playing; }

bool playDescriptorFrom(TokenReader& in) {
    programState.replayingDescriptor = true;
    playing = RecordPosition{};
    std::string token;
    while (!programState.quitRequested && readToken(in, token) && token != "END") {
        const std::optional<Record> record = findRecord(token);
        if (record) playing = RecordPosition{in.startLine, in.startColumn};
        if (record && !playRecord(in, *record)) break;
    }
    programState.replayingDescriptor = false;
    return !moreThanLimit(in);
}

// Only a regular file can be replayed again at every redisplay. Opening
// without blocking keeps a FIFO with no writer from holding the program.
static std::FILE* openRegularFile(const std::string& path, long long& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) file = fdopen(fd, "r");
    if (!file) {
        close(fd);
        return nullptr;
    }
    size = info.st_size;
    return file;
}

void playDescriptor(const std::string& path) {
    long long size = 0;
    std::FILE* file = openRegularFile(path, size);
    if (!file) {
        consoleWrite("Failed to open file: " + path + "\n", true);
        return;
    }
    playDescriptorFile(file, size);  // a file that grows meanwhile cannot make the replay endless
    std::fclose(file);
}
