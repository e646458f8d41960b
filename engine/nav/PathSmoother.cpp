/*
 * Cuts long segments into equal pieces, then pulls inner points towards their neighbours' average.
 * Both steps go through one scratch buffer, so its memory serves later calls too.
 */
#include "engine/nav/PathSmoother.h"

#include <cmath>

namespace engine {

namespace {
// Guards against a tiny segment length turning one long segment into millions.
constexpr int kMaxPiecesPerSegment = 4096;
}  // namespace

void PathSmoother::Apply(std::vector<Vector3>& path) {
    if (path.size() < 2) return;

    if (maxSegmentLength > 0.0f) {
        scratch_.clear();
        scratch_.push_back(path[0]);
        for (size_t i = 1; i < path.size(); ++i) {
            const Vector3 a = path[i - 1];
            const Vector3 b = path[i];
            const float length = Vector3::Distance(a, b);
            // Rounding up keeps pieces within the limit: length 2.5 with limit 1 gives 3 pieces of
            // about 0.83. Two equal points give 0 pieces, so just b is added.
            int pieces = static_cast<int>(std::ceil(length / maxSegmentLength));
            if (pieces > kMaxPiecesPerSegment) pieces = kMaxPiecesPerSegment;
            for (int k = 1; k < pieces; ++k)
                scratch_.push_back(Vector3::LerpUnclamped(a, b, static_cast<float>(k) / static_cast<float>(pieces)));
            scratch_.push_back(b);
        }
        path.swap(scratch_);
    }

    const size_t n = path.size();
    if (n < 3) return;
    for (int it = 0; it < iterations; ++it) {
        scratch_.assign(path.begin(), path.end());
        // Inner points only. With strength 0.25, a height of 1 between two neighbours at 0 drops
        // to 0.75 in one pass.
        for (size_t i = 1; i + 1 < n; ++i) {
            const Vector3 average = (scratch_[i - 1] + scratch_[i + 1]) * 0.5f;
            path[i] = scratch_[i] + (average - scratch_[i]) * strength;
        }
    }
}

}  // namespace engine
