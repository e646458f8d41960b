/*
 * Loads the SDK settings from a JSON file whose path is fixed at build time and hands them out by
 * reference. The first accessor called triggers the load and the rest share its result, so editing
 * the file takes effect only after a restart. A setting that cannot be read stays an empty string,
 * and the game carries on.
 */
#include "game/services/ConstApp.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/TextFile.h"
#include "engine/core/Log.h"

#ifndef TAMBLEWICK_SETTINGS_FILE
#error "CMake passes the build-time settings file as TAMBLEWICK_SETTINGS_FILE"
#endif

namespace Tamblewick {

namespace {
struct Settings {
    std::string Td_appId, Td_channelId, appId, appKey, rewardVideo, interstitial, banner;
};

const Settings& settings() {
    // A function-local static is initialised once, even if several threads arrive together, and
    // lives until the program ends, so the references returned by the accessors stay valid.
    static const Settings s = [] {
        Settings r;
        const std::string file = TAMBLEWICK_SETTINGS_FILE;
        std::string text;
        nlohmann::json j;
        // A missing file or malformed text has its own line (with the place) before this one.
        if (engine::ReadTextFile(file, text)) engine::ParseJsonText(text, file, j);
        // j starts as null, so a file that could not be read ends up here, as does valid JSON of
        // another kind, such as an array.
        if (!j.is_object()) {
            engine::Log::Error(file +
                               ": SDK settings missing or not a JSON object; ads and analytics start unconfigured");
            return r;
        }
        // Values are never echoed, not even in error lines.
        auto read = [&](const char* key, std::string& out) {
            auto it = j.find(key);
            if (it == j.end()) return;
            if (it->is_string()) out = it->get<std::string>();
            else engine::Log::Error(file + ": \"" + key + "\" must be a string");
        };
        read("Td_appId", r.Td_appId);
        read("Td_channelId", r.Td_channelId);
        read("AdSdk_Android_appId", r.appId);
        read("AdSdk_Android_appKey", r.appKey);
        read("AdSdk_Android_mPlacementId_rewardvideo_all", r.rewardVideo);
        read("AdSdk_Android_mPlacementId_interstitial_all", r.interstitial);
        read("AdSdk_Android_mPlacementId_banner_all", r.banner);
        return r;
    }();
    return s;
}
}  // namespace

const std::string& ConstApp::Td_appId() { return settings().Td_appId; }
const std::string& ConstApp::Td_channelId() { return settings().Td_channelId; }
const std::string& ConstApp::AdSdk_Android_appId() { return settings().appId; }
const std::string& ConstApp::AdSdk_Android_appKey() { return settings().appKey; }
const std::string& ConstApp::AdSdk_Android_mPlacementId_rewardvideo_all() { return settings().rewardVideo; }
const std::string& ConstApp::AdSdk_Android_mPlacementId_interstitial_all() { return settings().interstitial; }
const std::string& ConstApp::AdSdk_Android_mPlacementId_banner_all() { return settings().banner; }

}  // namespace Tamblewick
