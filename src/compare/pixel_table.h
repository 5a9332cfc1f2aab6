#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Grid pixels as keys, each kept once, with a value: a table of open
// addressing, half empty at most. A million pixels cost a few passes over
// memory and no allocation each, and no key costs more than the few probes
// such a table takes, however often the same pixel is asked for (a table of
// equal keys, as a multimap keeps them, costs time in their number).

struct Pixel {
    int x = 0, y = 0;
};

using PixelKey = std::uint64_t;
inline PixelKey pixelKey(int x, int y) {
    return (static_cast<PixelKey>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}
inline PixelKey pixelKey(const Pixel& p) { return pixelKey(p.x, p.y); }

template <typename Value>
struct PixelTable {
    // Slot i holds keys[i] and values[i] where used[i].
    std::vector<PixelKey> keys;
    std::vector<Value> values;
    std::vector<unsigned char> used;
    std::size_t count = 0;

    // The value of key, made (Value{}) where there was none.
    Value& at(PixelKey key) {
        if (2 * (count + 1) > used.size()) grow();
        std::size_t i = slotOf(key);
        if (!used[i]) {
            used[i] = 1, keys[i] = key, values[i] = Value{};
            ++count;
        }
        return values[i];
    }
    // The value of key; nullptr where there is none.
    const Value* find(PixelKey key) const {
        if (used.empty()) return nullptr;
        const std::size_t i = slotOf(key);
        return used[i] ? &values[i] : nullptr;
    }

private:
    // Where key is, or the empty slot where it would go.
    std::size_t slotOf(PixelKey key) const {
        const std::size_t mask = used.size() - 1;
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
        while (used[i] && keys[i] != key) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        PixelTable bigger;
        const std::size_t size = used.empty() ? 64 : used.size() * 2;
        bigger.keys.resize(size), bigger.values.resize(size), bigger.used.assign(size, 0);
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i]) {
                const std::size_t j = bigger.slotOf(keys[i]);
                bigger.used[j] = 1, bigger.keys[j] = keys[i], bigger.values[j] = values[i];
            }
        bigger.count = count;
        *this = std::move(bigger);
    }
};
