// Times the OpenGL pixel grid in a real window (run it under X): one flushed
// plot, a 100-pixel line with the delay on, and a flood fill of the whole
// grid, at both pixel sizes; then what recording adds to a replay and to an
// airbrush stroke.
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <cstdio>
#include <thread>

#include "events/window_events.h"
#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

double seconds(void (*work)()) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void pumpEvents(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void setSize(int size) {
    if (programState.pixelSize != size) keyboard('b', 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("quorl window costs");
    glutDisplayFunc([] {});
    glutReshapeFunc(reshape);
    glClearColor(1, 1, 1, 1);
    glPointSize(2);
    pumpEvents(500);

    const int plots = 2000;
    const double plotTime = seconds([] {
        for (int i = 0; i < plots; ++i) setPixel(i % 320, (i / 320) % 240, i % 2 ? RED : BLUE);
    });
    std::printf("one flushed plot, delay off: %.3f ms\n", plotTime / plots * 1000);

    // At size 8 the window is 80 grid pixels wide: a longer line would
    // leave the window, and pixels nobody can see are not waited for.
    for (int size : {2, 8}) {
        setSize(size);
        static int length;
        length = size == 2 ? 100 : 80;
        programState.delayEnabled = true;
        const double line = seconds([] { drawLine(0, 5, length - 1, 5); });
        programState.delayEnabled = false;
        std::printf("%d-pixel line, delay on, pixel size %d: %.3f s\n", length, size, line);
    }
    for (int size : {2, 8}) {
        setSize(size);
        clearCanvas();
        programState.currentColor = BLACK;
        const double fill = seconds([] { floodFill(0, 0); });
        std::printf("flood fill of the whole %dx%d grid, pixel size %d: %.2f s\n", programState.gridCols,
                    programState.gridRows, size, fill);
    }

    std::fflush(stdout);
    setConsoleSink([](const std::string&) {});  // the replay's mode messages
    const std::string record = "/tmp/quorl_bench_record.desc";
    // Rounds alternate between plain and recorded, and the best of each counts:
    // the flush cost drifts more than recording costs.
    double replay[2] = {1e9, 1e9}, stroke[2] = {1e9, 1e9};
    for (int round = 0; round < 6; ++round) {
        const int recorded = round % 2;
        std::string error;
        if (recorded && !startRecording(record, "", error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        setSize(2);
        clearCanvas();
        replay[recorded] = std::min(replay[recorded], seconds([] { playDescriptor(QUORL_EXAMPLES "/landscape.desc"); }));
        pressKey('a');
        stroke[recorded] = std::min(stroke[recorded], seconds([] {
            for (int i = 0; i < 100; ++i) drag(20 + i, 100 + (i % 40));
        }));
        stopRecording();
    }
    std::remove(record.c_str());
    setConsoleSink(nullptr);
    std::printf("replay of examples/landscape.desc: %.3f s, recorded %.3f s\n", replay[0], replay[1]);
    std::printf("airbrush stroke of 100 drag positions: %.3f s, recorded %.3f s\n", stroke[0], stroke[1]);
    return 0;
}
