// The polygon and boundary fills on the in-memory frame buffer: a polygon
// costs what the canvas shows of it, however large or many its edges, and a
// boundary fill what it paints.
#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

#include "app/window_events.h"
#include "canvas/pixel_grid.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/boundary_fill.h"
#include "tools/polygon_fill.h"

namespace {

void startCanvas() {
    setConsoleSink([](const std::string&) {});
    programState = ProgramState{};
    setPointSize(programState.pixelSize);
    reshape(640, 480);
    setConsoleSink(nullptr);
}

void polygon(benchmark::State& state, std::vector<Vertex> (*make)(int), int count) {
    startCanvas();
    const std::vector<Vertex> vertices = make(count);
    for (auto _ : state) {
        clearCanvas();
        fillPolygon(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}

std::vector<Vertex> fullRangeTriangle(int) { return {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}}; }

// Teeth from far below the canvas to far above it, left of the canvas but
// for the last vertex: every edge spans every scan line, none shows.
std::vector<Vertex> combLeftOfTheCanvas(int teeth) {
    std::vector<Vertex> v;
    for (int i = 0; i < teeth; ++i) {
        v.push_back({-2000000000 + i, -2000000000});
        v.push_back({-2000000000 + i, 2000000000});
    }
    v.push_back({160, 120});
    return v;
}

// Shallow edges from far left to far right: each crosses the canvas in a
// scan line or two.
std::vector<Vertex> shallowZigzag(int edges) {
    std::vector<Vertex> v;
    for (int i = 0; i < edges; ++i) v.push_back({i % 2 ? 2000000000 : -2000000000, (i * 7) % 240});
    return v;
}

// Teeth on the canvas from its bottom to its top, side by side: every edge
// crosses every scan line, and the list stays sorted.
std::vector<Vertex> combOnTheCanvas(int teeth) {
    std::vector<Vertex> v;
    for (int i = 0; i < teeth; ++i) {
        v.push_back({static_cast<int>(320LL * i / teeth), 0});
        v.push_back({static_cast<int>(320LL * i / teeth), 239});
    }
    return v;
}

// Teeth on the canvas in a scrambled order: the edges cross each other
// between every two scan lines, the worst case for the list's sort.
std::vector<Vertex> scrambledOnTheCanvas(int teeth) {
    std::vector<Vertex> v;
    for (int i = 0; i < 2 * teeth; ++i) v.push_back({static_cast<int>((i * 7919LL) % 320), i % 2 ? 239 : 0});
    return v;
}

BENCHMARK_CAPTURE(polygon, full_range_triangle, fullRangeTriangle, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polygon, million_vertices_left_of_the_canvas, combLeftOfTheCanvas, 500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polygon, million_shallow_edges_through_the_canvas, shallowZigzag, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polygon, ten_thousand_teeth_on_the_canvas, combOnTheCanvas, 5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polygon, hundred_thousand_teeth_on_the_canvas, combOnTheCanvas, 50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polygon, ten_thousand_crossing_teeth_on_the_canvas, scrambledOnTheCanvas, 5000)
    ->Unit(benchmark::kMillisecond);

void blankCanvasBoundaryFill(benchmark::State& state) {
    startCanvas();
    programState.currentColor = BLACK;
    for (auto _ : state) {
        clearCanvas();
        state.range(0) == 4 ? boundaryFill4(0, 0, RED) : boundaryFill8(0, 0, RED);
    }
    state.counters["stack_peak"] = static_cast<double>(boundaryFillStackPeak);
    state.counters["pixels"] = programState.gridCols * programState.gridRows;
}
BENCHMARK(blankCanvasBoundaryFill)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
