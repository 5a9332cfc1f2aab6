// The per-pixel delay of the window and the renderer: the program itself
// waits. The page links web/web_action_log.cpp's instead, which leaves the
// waiting to the page.
#include "canvas/pixel_grid.h"
#include "state/program_state.h"

void waitPixelDelay() {
    if (!programState.delayEnabled || programState.replayingDescriptor) return;
    const double seconds = pixelDelaySeconds(programState.pixelSize);
    const double start = currentTime();
    while (currentTime() < start + seconds) {
        // Busy wait: no events are handled while a shape is being plotted.
    }
}
