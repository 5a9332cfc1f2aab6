// Replays arbitrary bytes as a descriptor on the in-memory frame buffer, and
// checks them as quorl-render --check would.
#include <cstdint>
#include <cstdio>

#include "app/window_events.h"
#include "canvas/pixel_grid.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "state/program_state.h"

// Q ends only the replay here, never the fuzzer.
void quitProgram() { programState.quitRequested = true; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);  // mode messages are not of interest
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    programState = ProgramState{};
    setPointSize(programState.pixelSize);
    reshape(66, 50);  // small, with a strip of partial pixels at both sizes
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file) return 0;  // fmemopen refuses an empty buffer
    playDescriptorFile(file);
    std::rewind(file);
    TokenReader in(file);
    checkDescriptor(in, CheckedCanvas{}, [](const Finding&) {});
    std::fclose(file);
    return 0;
}
