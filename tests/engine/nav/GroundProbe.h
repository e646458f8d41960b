#pragma once
// A scan probe over a made-up world: ground height from a function of the probe ray's origin (no value: a
// hole there), nothing ever blocks. The scan tests describe their ground in one line with it.
#include <functional>
#include <optional>
#include <utility>

#include "engine/nav/GridGraph.h"

namespace engine::test {

class GroundProbe : public GridScanProbe {
public:
    using Height = std::function<std::optional<float>(const Vector3& from)>;
    explicit GroundProbe(Height height) : height_(std::move(height)) {}

    bool Ground(const Vector3& from, float, uint32_t, Vector3& hit) override {
        const std::optional<float> y = height_(from);
        if (!y) return false;
        hit = {from.x, *y, from.z};
        return true;
    }
    bool Blocked(const Vector3&, float, float, bool, uint32_t) override { return false; }

private:
    Height height_;
};

}  // namespace engine::test
