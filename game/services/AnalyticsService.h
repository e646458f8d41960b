#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Tamblewick {

// Our analytics back end: every report is appended as one JSON line to "analytics.jsonl" in the data
// folder ({"event": id, "params": {...in insertion order}, "time": UTC ISO-8601}) and named in an
// information line of the log. Identifiers given to Start are kept in memory only: never logged, never
// written. Fire and forget: a file that cannot be written costs one error line, play goes on.
class AnalyticsService {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* FileName = "analytics.jsonl";

    static void Start(const std::string& appId, const std::string& channelId);
    // An anonymous player profile keyed by the device id (kept in memory for the session).
    static void SetAnonymousProfile(const std::string& deviceId);
    static bool started();

    // Level tracking.
    static void OnMissionBegan(const std::string& missionId);
    static void OnMissionCompleted(const std::string& missionId);
    static void OnMissionFailed(const std::string& missionId, const std::string& cause);
    // A custom event; parameters keep their order.
    static void OnEvent(const std::string& eventId, const Params& params);

    // Full path of the report file for the running engine.
    static std::string FilePath();

private:
    static void Append(const std::string& eventId, const Params& params);
};

}  // namespace Tamblewick
