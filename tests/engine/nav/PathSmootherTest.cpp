#include "engine/nav/PathSmoother.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

void ExpectPoints(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6f) << "point " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-6f) << "point " << i;
    }
}

TEST(PathSmoother, LPathByHand) {
    PathSmoother smoother;
    smoother.iterations = 1;
    smoother.maxSegmentLength = 1.0f;
    smoother.strength = 0.25f;
    std::vector<Vector3> path = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}};
    smoother.Apply(path);
    // Subdivided to (0,0,0) (1,0,0) (2,0,0) (2,0,1) (2,0,2). Only the corner is
    // off its neighbours' average (1.5, 0, 0.5); it moves a quarter of the way.
    // Its neighbours use the corner's old place, so they stay on the line.
    ExpectPoints(path, {{0, 0, 0}, {1, 0, 0}, {1.875f, 0, 0.125f}, {2, 0, 1}, {2, 0, 2}});

    // A second pass pulls the corner's neighbours in too, symmetrically about
    // the corner: (0.9375, 0, 0.0625) and (1.9375, 0, 1.0625) are their targets.
    smoother.Apply(path);
    ExpectPoints(path,
                 {{0, 0, 0}, {0.984375f, 0, 0.015625f}, {1.78125f, 0, 0.21875f}, {1.984375f, 0, 1.015625f}, {2, 0, 2}});
}

TEST(PathSmoother, EndpointsStayAndSegmentsRespectTheLimit) {
    std::mt19937 rng(42);
    for (float maxLength : {0.3f, 1.0f, 2.5f}) {
        std::vector<Vector3> path;
        for (int i = 0; i < 12; ++i)
            path.push_back({static_cast<float>(rng() % 2000) / 100.0f, static_cast<float>(rng() % 300) / 100.0f,
                            static_cast<float>(rng() % 2000) / 100.0f});
        const std::vector<Vector3> original = path;

        PathSmoother subdivideOnly;
        subdivideOnly.iterations = 0;
        subdivideOnly.maxSegmentLength = maxLength;
        std::vector<Vector3> split = path;
        subdivideOnly.Apply(split);
        for (size_t i = 1; i < split.size(); ++i)
            EXPECT_LE(Vector3::Distance(split[i - 1], split[i]), maxLength * 1.0001f);

        PathSmoother smoother;
        smoother.maxSegmentLength = maxLength;
        smoother.Apply(path);
        EXPECT_EQ(path.size(), split.size());
        EXPECT_EQ(path.front(), original.front());
        EXPECT_EQ(path.back(), original.back());

        std::vector<Vector3> again = original;
        PathSmoother other;
        other.maxSegmentLength = maxLength;
        other.Apply(again);
        EXPECT_EQ(again, path);  // bit for bit
    }
}

TEST(PathSmoother, ShortPathsKeepTheirShape) {
    PathSmoother smoother;
    std::vector<Vector3> none;
    smoother.Apply(none);
    EXPECT_TRUE(none.empty());
    std::vector<Vector3> one = {{1, 2, 3}};
    smoother.Apply(one);
    ExpectPoints(one, {{1, 2, 3}});
    // A straight two-point path is subdivided and stays straight.
    std::vector<Vector3> two = {{0, 0, 0}, {0, 0, 2.5f}};
    smoother.Apply(two);
    ExpectPoints(two, {{0, 0, 0}, {0, 0, 2.5f / 3}, {0, 0, 5.0f / 3}, {0, 0, 2.5f}});
}

}  // namespace
}  // namespace engine
