// The tools and the player on the in-memory frame buffer: what they cost
// without the window, and that hostile records cost no more than what they
// can show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "events/window_events.h"
#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

void startProgram() {
    programState = ProgramState{};
    programState.allTools = true;  // as quorl-render plays: the ellipse and the DDA line too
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
    Quiet() { setConsoleSink([](const std::string&) {}); }
    ~Quiet() { setConsoleSink(nullptr); }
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
BENCHMARK_CAPTURE(hostileRecord, full_range_ellipse_around_window, "ELLIPSE 0 0 -2147483648 -2147483648")
    ->Unit(benchmark::kMicrosecond);
// Its top through row 120, then its region switch through the window's middle.
BENCHMARK_CAPTURE(hostileRecord, full_range_ellipse_through_window, "ELLIPSE 160 -2147483528 -2147483648 2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, full_range_ellipse_switching_in_window,
                  "ELLIPSE -1518500089 -1518500129 2147483647 2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, full_range_dda_line, "DDA -2147483648 -2147483648 2147483647 2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hostileRecord, full_range_dda_line_backwards, "DDA 2147483647 1000 -2147483648 -1000")
    ->Unit(benchmark::kMicrosecond);

// The floor for a full fill: the same run-and-stack algorithm on a plain
// array of packed colours, with no frame buffer, quantisation or plot hooks.
void spanFillBaseline(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> grid(static_cast<size_t>(cols) * rows);
    std::vector<std::pair<int, int>> stack;
    for (auto _ : state) {
        std::fill(grid.begin(), grid.end(), 0xffffffu);
        const std::uint32_t seed = 0xffffffu, fill = 0;
        auto at = [&](int x, int y) -> std::uint32_t& { return grid[static_cast<size_t>(y) * cols + x]; };
        stack.assign(1, {0, 0});
        while (!stack.empty()) {
            const auto [px, py] = stack.back();
            stack.pop_back();
            if (at(px, py) != seed) continue;
            at(px, py) = fill;
            int left = px, right = px;
            while (left > 0 && at(left - 1, py) == seed) at(--left, py) = fill;
            while (right < cols - 1 && at(right + 1, py) == seed) at(++right, py) = fill;
            for (int i = left; i <= right; ++i) {
                if (py > 0 && at(i, py - 1) == seed) stack.emplace_back(i, py - 1);
                if (py < rows - 1 && at(i, py + 1) == seed) stack.emplace_back(i, py + 1);
            }
        }
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(spanFillBaseline)->Args({320, 240})->Args({80, 60})->Unit(benchmark::kMicrosecond);

void fullCanvasFloodFill(benchmark::State& state) {
    Quiet quiet;
    startProgram();
    if (state.range(0) == 8) keyboard('b', 0, 0);
    for (auto _ : state) {
        clearCanvas();
        programState.currentColor = BLACK;
        floodFill(0, 0);
    }
    state.counters["pixels"] = programState.gridCols * programState.gridRows;
    // The memory the fill's stack took: seeds held at once.
    state.counters["stack_peak"] = static_cast<double>(floodFillStackPeak);
}
BENCHMARK(fullCanvasFloodFill)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

void example(benchmark::State& state, const char* name) {
    Quiet quiet;
    std::FILE* file = std::fopen((std::string(QUORL_EXAMPLES) + "/" + name).c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    for (auto _ : state) {
        startProgram();  // the renderer's whole job: a fresh program, one replay
        clearCanvas();
        replay(text);
    }
}
BENCHMARK_CAPTURE(example, face, "face.desc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(example, house, "house.desc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(example, landscape, "landscape.desc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(example, test_card, "test_card.desc")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
