/*
 * Turns each report into a JSON line and appends it to a file in the data folder. The public
 * report methods only choose the event name and parameters; Append builds the line, makes sure the
 * folder exists, writes and logs. Session state belongs to the running engine, so a new engine
 * starts with an unstarted session and no ids.
 */
#include "game/services/AnalyticsService.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace Tamblewick {

namespace {
// One session per running engine.
struct Session : engine::EngineSystem {
    // Only reported by started(); Append does not consult it, so reports are written before Start
    // too.
    bool started = false;
    std::string appId, channelId, deviceId;
};
Session& session() { return engine::Engine::Get().System<Session>(); }

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills the local tm, unlike gmtime, which shares a static buffer between callers.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

void AnalyticsService::Start(const std::string& appId, const std::string& channelId) {
    Session& s = session();
    s.started = true;
    s.appId = appId;
    s.channelId = channelId;
    engine::Log::Info("analytics: started");
}

void AnalyticsService::SetAnonymousProfile(const std::string& deviceId) {
    session().deviceId = deviceId;
    engine::Log::Info("analytics: anonymous profile set");
}

bool AnalyticsService::started() { return session().started; }

std::string AnalyticsService::FilePath() {
    return engine::DataFolderOf(engine::Engine::Get().config()) + "/" + FileName;
}

void AnalyticsService::OnMissionBegan(const std::string& missionId) {
    Append("MissionBegan", {{"mission", missionId}});
}

void AnalyticsService::OnMissionCompleted(const std::string& missionId) {
    Append("MissionCompleted", {{"mission", missionId}});
}

void AnalyticsService::OnMissionFailed(const std::string& missionId, const std::string& cause) {
    Append("MissionFailed", {{"mission", missionId}, {"cause", cause}});
}

void AnalyticsService::OnEvent(const std::string& eventId, const Params& params) { Append(eventId, params); }

void AnalyticsService::Append(const std::string& eventId, const Params& params) {
    // The ordered variant keeps insertion order, where plain nlohmann::json would sort the keys. A
    // repeated key keeps its first position and takes the last value.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) p[key] = value;
    nlohmann::ordered_json line;
    line["event"] = eventId;
    line["params"] = p;
    line["time"] = UtcNow();
    // dump without an indent escapes line breaks inside values, so a report stays on one line. It
    // needs valid UTF-8 and throws otherwise.
    const std::string text = line.dump();

    const std::string path = FilePath();
    std::string error;
    // FilePath always puts a slash before the file name, so the search finds one.
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (!engine::EnsureFolder(folder, &error)) {
        engine::Log::Error("analytics: " + error);
        return;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text << '\n';
    // A failed open leaves the stream in a failed state, so this test covers both opening and
    // writing.
    if (!out) {
        engine::Log::Error("analytics: " + path + " cannot be written");
        return;
    }
    engine::Log::Info("analytics: " + eventId + " " + p.dump());
}

}  // namespace Tamblewick
