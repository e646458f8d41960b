#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Softens the corners of a grid path: first subdivides it so no segment is
// longer than maxSegmentLength, then relaxes the inner points. Endpoints never
// move. Deterministic: each iteration reads only the previous one's points
// (a Gauss-Seidel sweep would drift the path towards its start).
class PathSmoother {
public:
    int iterations = 3;             // relaxation passes [Limit: >= 0]
    float maxSegmentLength = 1.0f;  // [wu] longest segment after subdivision; <= 0 skips it
                                    // [Limit: at most 4096 pieces per segment]
    float strength = 0.25f;         // share of the way to the neighbours' average per pass [Limit: 0..1]

    // Rewrites path in place; paths of fewer than three points after
    // subdivision keep their shape. Scratch memory is kept between calls.
    void Apply(std::vector<Vector3>& path);

private:
    std::vector<Vector3> scratch_;
};

}  // namespace engine
