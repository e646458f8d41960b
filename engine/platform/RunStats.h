#pragma once
#include <string>

namespace engine {

struct RenderStats;

// What `--stats` reports at exit: frames, wall-clock frame rate, scene draw calls (worst and mean), the worst
// triangle count and the peak resident memory. Headless runs count draws without drawing, so a level's
// budget can be checked without a display.
class RunStats {
public:
    void AddFrame(const RenderStats& frame);
    long long frames() const { return frames_; }
    // The exit line, e.g. "stats: frames=600 fps=59.9 draw_calls_max=12 draw_calls_mean=11.8 triangles_max=85812
    // peak_rss_mb=61.2"; `seconds` is the wall-clock time of the loop.
    std::string Line(double seconds, double peakRssMb) const;
    // Peak resident set of this process in MiB (0 where the platform does not say).
    static double PeakRssMb();

private:
    long long frames_ = 0;
    int drawCallsMax_ = 0;
    long long drawCallsSum_ = 0;
    int trianglesMax_ = 0;
};

}  // namespace engine
