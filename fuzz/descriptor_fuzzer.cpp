// Replays arbitrary bytes as a descriptor on the in-memory frame buffer, and
// checks them as quorl-render --check would. The first three bytes choose
// the window: width and height from 1 to 256 screen pixels, and the pixel
// size, so that partial pixels, tiny grids and empty ones are all reached.
#include <cstdint>
#include <cstdio>

#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "events/window_events.h"
#include "state/program_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);  // mode messages are not of interest
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int width = 1 + data[0], height = 1 + data[1], pixelSize = data[2] & 1 ? 8 : 2;
    const bool allTools = data[2] & 2;  // as quorl-render and the page play, or as the window
    data += 3, size -= 3;
    programState = ProgramState{};
    programState.allTools = allTools;
    setPointSize(programState.pixelSize);
    reshape(width, height);
    if (pixelSize != programState.pixelSize) keyboard('b', 0, 0);
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file) return 0;  // fmemopen refuses an empty buffer
    playDescriptorFile(file);
    std::rewind(file);
    TokenReader in(file);
    checkDescriptor(in, CheckedCanvas{width, height, pixelSize}, [](const Finding&) {});
    std::fclose(file);
    return 0;
}
