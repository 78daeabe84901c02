// Sorted lookup without moving entries: a list keeps its own order and sorts a
// permutation of its indices. The server list and the process and console-window
// snapshots all use this one scheme, so its gap sequence and its strict comparison
// (an entry passes another only when it compares strictly less) live here once.
#pragma once

#include <cstdint>

namespace stvx {

// n shr 1, then g shr 1 - g shr 5 - g shr 6; the last pass always has gap 1.
inline uint32_t NextSortGap(uint32_t gap) {
    return (gap >> 1) - (gap >> 5) - (gap >> 6);
}

// slot(i) -> int32_t& is slot i of the permutation; less(a, b) compares the entries at
// list indices a and b.
template <typename Slot, typename Less> void ShellSortSlots(int32_t n, Slot slot, Less less) {
    for (int32_t i = 0; i < n; ++i)
        slot(i) = i;
    for (uint32_t gap = static_cast<uint32_t>(n) >> 1; gap > 0; gap = NextSortGap(gap)) {
        const int32_t g = static_cast<int32_t>(gap);
        for (int32_t i = g; i < n; ++i) {
            const int32_t v = slot(i);
            int32_t j = i - g;
            while (j >= 0 && less(v, slot(j))) {
                slot(j + g) = slot(j);
                j -= g;
            }
            slot(j + g) = v;
        }
    }
}

// Binary search over a sorted permutation; compare(k) orders the key against the entry
// at list index k. Returns the first match met, or -1.
template <typename Slot, typename Compare>
int32_t BinarySearchSlots(int32_t n, Slot slot, Compare compare) {
    int32_t lo = 0, hi = n - 1;
    while (hi >= lo) {
        const int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) >> 1);
        const int32_t k = slot(mid);
        const int32_t c = compare(k);
        if (c == 0) return k;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

} // namespace stvx
