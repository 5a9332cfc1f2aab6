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
void fillPolygon(const std::vector<Vertex>& vertices);

// One non-horizontal edge as the edge table keeps it: edge `number` runs
// from vertex `number` to the next (both counted from 1); it takes part in
// the scan lines yMin <= y < yMax, crossing yMin at xAtYMin, and 1/m is
// dx / (yMax - yMin).
struct EdgeEntry {
    std::size_t number;
    long long yMin, yMax, xAtYMin, dx;
};

// The edge table: every non-horizontal edge, by lower y (its bucket), then
// by x there, then by 1/m.
std::vector<EdgeEntry> edgeTable(const std::vector<Vertex>& vertices);
