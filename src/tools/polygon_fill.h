#pragma once

#include <cstddef>
#include <vector>

// Scan-line polygon fill: the polygon through the vertices, closed from the
// last back to the first, filled in programState.currentColor, scan lines
// bottom to top and each span left to right. Fewer than three vertices fill
// nothing.
struct Vertex {
    int x, y;
};

// The rules of the walk learners most often get wrong, each as the mistake
// it makes: a comparison walks a polygon again with one of them set to name
// what a learner's pixels did. All false is the textbook's walk.
struct ScanLineRules {
    bool upperVertexCounted = false;    // an edge in ymin <= y <= ymax
    bool rightEndFilled = false;        // a span to floor(x_right), an x_right on a pixel filled
    bool horizontalEdgesTaken = false;  // a horizontal edge meets its scan line at both its ends
    bool crossingsRounded = false;      // a span from round(x_left) to round(x_right) - 1
};

void fillPolygon(const std::vector<Vertex>& vertices, const ScanLineRules& rules = {});

// One non-horizontal edge as the edge table keeps it: edge `number` runs
// from vertex `number` to the next (both counted from 1); it takes part in
// the scan lines yMin <= y < yMax, crossing yMin at xAtYMin, and 1/m is
// dx / (yMax - yMin).
struct EdgeEntry {
    std::size_t number;
    long long yMin, yMax, xAtYMin, dx;
};

// The edge table: every non-horizontal edge, by lower y (its bucket), then
// by x there, then by 1/m. Where horizontal edges are taken, each is there
// as its two ends, a crossing each on its own scan line.
std::vector<EdgeEntry> edgeTable(const std::vector<Vertex>& vertices, const ScanLineRules& rules = {});
