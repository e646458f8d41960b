/*
 * Sends each line to stderr, when echo is on, and then to the registered sinks; one mutex guards
 * the echo flag, the sink list and the id counter. LogCapture is built on the same route: it
 * registers a sink when constructed, stores the lines it receives and unregisters when destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};
LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState state;
    return state;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.echo) {
            // The length is passed explicitly because a string_view need not end in a zero byte.
            std::fprintf(stderr, "%s%.*s\n",
                         level == LogLevel::Info ? "info: " : "error: ", static_cast<int>(text.size()), text.data());
        }
        // Sinks run from a copy after the lock is released; a sink that logs or calls AddSink
        // would otherwise lock the same non-recursive mutex again.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids are not reused, so removing an old id does not drop a newer sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetEchoToStderr(bool on) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = on;
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        // The view may not outlive the call, so the text is copied.
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

bool LogCapture::HasError() const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
