#include "render/replay_input.h"

#include <cerrno>
#include <cstring>

#include "canvas/memory_frame_buffer.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/token_reader.h"
#include "record/record_header.h"
#include "render/input_file.h"
#include "render/messages.h"
#include "replay/replay.h"
#include "state/console.h"

namespace {

void toStandardError(const std::string& text) { std::fputs(text.c_str(), stderr); }
void toNothing(const std::string&) {}

// The program at start-up, in a window of the given size, or of the one a
// recording was drawn in; false, said, when that window is beyond the limits.
bool startIn(const Options& o, TokenReader& in, const std::string& name) {
    int width = o.width, height = o.height, pixelSize = o.pixelSize;
    if (!o.windowGiven) {
        const RecordHeader header = readRecordHeader(peekLine(in, 64));
        if (!header.problem.empty()) {
            failWith(name + ":1:" + std::to_string(header.column) + ": error: " + header.problem + ": " +
                     RECORDED_WINDOW_REFUSED);
            return false;
        }
        if (header.present) width = header.width, height = header.height, pixelSize = header.pixelSize;
    }
    setConsoleSink(toNothing);  // the window's own messages
    startProgram(width, height, pixelSize, o.convention);
    setConsoleSink(o.verbose ? toStandardError : toNothing);  // standard output is for the image or the trace
    return true;
}

}  // namespace

int replay(std::FILE* file, const std::string& name, const Options& o,
           const std::function<void(int, int, Color)>& onPlot, const std::function<void()>& started) {
    TokenReader in(file, MAX_INPUT_BYTES);
    errno = 0;
    if (!startIn(o, in, name)) return 2;
    if (started) started();
    memoryFrameBuffer.onPlot = onPlot;
    const bool whole = replayOntoClearedCanvas(in);
    memoryFrameBuffer.onPlot = nullptr;
    const int readError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    if (readError) return failWith(name + ": " + std::strerror(readError));
    if (!whole) return failWith(name + ": larger than " + std::string(MAX_INPUT_TEXT) + ": not read past it");
    return 0;
}

