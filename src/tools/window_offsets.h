#pragma once

#include <algorithm>

// The offsets |v − centre| that a symmetric shape's points reach as v runs
// over the visible range 0..count-1 (count > 0): a step whose offset lies
// outside can show no pixel.
struct OffsetSpan {
    long long first, last;  // inclusive
};

inline OffsetSpan offsetsReaching(long long centre, long long count) {
    const long long lo = -centre, hi = count - 1 - centre;  // v − centre
    if (lo > 0) return {lo, hi};
    if (hi < 0) return {-hi, -lo};
    return {0, std::max(-lo, hi)};
}
