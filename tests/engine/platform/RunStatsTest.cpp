// The exit line of --stats: worst and mean draws over the frames, the worst triangle count, the frame rate
// from the wall-clock time.
#include <gtest/gtest.h>

#include "engine/platform/RunStats.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(RunStatsTest, LineGivesWorstAndMeanOverTheFrames) {
    RunStats s;
    for (auto [draws, triangles] : {std::pair{12, 900}, {20, 400}, {7, 1500}, {1, 10}}) {
        RenderStats f;
        f.drawCalls = draws;
        f.triangles = triangles;
        s.AddFrame(f);
    }
    EXPECT_EQ(s.Line(2.0, 61.24),
              "stats: frames=4 fps=2.0 draw_calls_max=20 draw_calls_mean=10.0 triangles_max=1500 peak_rss_mb=61.2");
}

TEST(RunStatsTest, NoFramesOrNoTimeGiveZeroesNotNaN) {
    EXPECT_EQ(RunStats().Line(0.0, 0.0),
              "stats: frames=0 fps=0.0 draw_calls_max=0 draw_calls_mean=0.0 triangles_max=0 peak_rss_mb=0.0");
}

TEST(RunStatsTest, PeakMemoryOfThisProcessIsReported) { EXPECT_GT(RunStats::PeakRssMb(), 1.0); }

}  // namespace
}  // namespace engine
