/*
 * Folds each frame's draw call and triangle counts into running maxima and one sum, so memory use
 * does not grow with the length of the run, and formats the totals as a single line.
 */
#include "engine/platform/RunStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Renderer.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace engine {

void RunStats::AddFrame(const RenderStats& frame) {
    ++frames_;
    drawCallsMax_ = std::max(drawCallsMax_, frame.drawCalls);
    drawCallsSum_ += frame.drawCalls;
    trianglesMax_ = std::max(trianglesMax_, frame.triangles);
}

std::string RunStats::Line(double seconds, double peakRssMb) const {
    const double fps = seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0;
    // Frames with 10, 12 and 14 draws give a maximum of 14 and a mean of 36 / 3 = 12.0; with no
    // frames the mean is 0 instead of a division by zero.
    const double mean = frames_ > 0 ? static_cast<double>(drawCallsSum_) / static_cast<double>(frames_) : 0.0;
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "stats: frames=%lld fps=%.1f draw_calls_max=%d draw_calls_mean=%.1f triangles_max=%d peak_rss_mb=%.1f", frames_,
        fps, drawCallsMax_, mean, trianglesMax_, peakRssMb);
    return buf;
}

double RunStats::PeakRssMb() {
#if defined(__unix__) || defined(__APPLE__)
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
#if defined(__APPLE__)
    return static_cast<double>(u.ru_maxrss) / (1024.0 * 1024.0);  // bytes there
#else
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // KiB on Linux
#endif
#else
    return 0;
#endif
}

}  // namespace engine
