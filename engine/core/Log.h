#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// Information and error lines. Every line goes to stderr ("info: " / "error: " prefixes, so runs can be
// checked from outside) and to any attached sinks (tests capture the game's own error texts).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Tests turn the stderr copy off to keep their output readable; sinks still receive every line.
    static void SetEchoToStderr(bool on);
};

// Records every line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    bool HasError() const;
    // True when some line of the level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const { return Contains(LogLevel::Error, fragment); }
    bool ContainsInfo(std::string_view fragment) const { return Contains(LogLevel::Info, fragment); }
    void Clear() { lines_.clear(); }

private:
    int sinkId_ = -1;
    std::vector<Line> lines_;
};

}  // namespace engine
