#pragma once

#include <iterator>
#include <utility>

namespace platform {

// A stable sort in place for the short lists sorted every frame (cameras, canvases,
// overlays): std::stable_sort takes a temporary buffer from the heap on each call.
template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
    for (It i = first; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        while (j != first && less(value, *std::prev(j))) {
            *j = std::move(*std::prev(j));
            --j;
        }
        *j = std::move(value);
    }
}

}  // namespace platform
