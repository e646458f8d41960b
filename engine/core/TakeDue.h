#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Moves the entries that are due, in order, from queue to out and closes the gaps. Both vectors keep their
// storage, so neither waiting nor due entries cost an allocation (a partition into a fresh vector did, on
// every frame that destroyed something or ran a delayed call).
template <class T, class IsDue>
void TakeDue(std::vector<T>& queue, std::vector<T>& out, IsDue isDue) {
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (isDue(queue[i])) out.push_back(std::move(queue[i]));
        else if (kept != i) queue[kept++] = std::move(queue[i]);
        else ++kept;
    }
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept), queue.end());
}

}  // namespace engine
