// The tools and the player on the in-memory frame buffer: what they cost
// without the window, and that hostile records cost no more than what they
// can show.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "app/program_state.h"
#include "canvas/pixel_grid.h"
#include "descriptor/descriptor_player.h"
#include "tools/tools.h"

namespace {

void startProgram() {
    programState = ProgramState{};
    setPointSize(programState.pixelSize);
    reshape(640, 480);
}

void replay(const std::string& text) {
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    playDescriptorFile(file);
    std::fclose(file);
}

// Keeps the program's messages out of the benchmark's report.
struct Quiet {
    std::streambuf* saved = std::cout.rdbuf(nullptr);
    ~Quiet() {
        std::cout.clear();
        std::cout.rdbuf(saved);
    }
};

void hostileRecord(benchmark::State& state, const char* record) {
    Quiet quiet;
    startProgram();
    for (auto _ : state) {
        clearCanvas();
        replay(record);
    }
}

BENCHMARK_CAPTURE(hostileRecord, baseline_clear_and_one_invisible_point, "P -1 -1")->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(hostileRecord, huge_rectangle, "R 0 0 30000 30000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRecord, full_range_rectangle, "R -2147483648 -2147483648 2147483647 2147483647")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRecord, huge_line, "L 0 0 2000000000 0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, full_range_diagonal, "L -2147483648 -2147483648 2147483647 2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, huge_circle_around_window, "C 0 0 2000000000")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, huge_circle_through_window, "C 2000000000 120 1999999900")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
