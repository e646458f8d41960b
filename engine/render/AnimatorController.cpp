/*
 * Turns JSON text into a controller and answers which state fits a set of parameter values.
 * FromJsonText reads parameters, then clips, then states, because a state's conditions are checked
 * against the parameter list and its clip name is resolved to an index in the clips already read.
 * Names become hashes through Animator::StringToHash, the same function Animator uses for its
 * values, so the two sides meet on equal ids. A loader registered at start-up connects this to
 * Resources.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/Resources.h"
#include "engine/content/TextFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace engine {

// An unset parameter counts as 0, so {State: 2} alone satisfies "State is 2 and SwimState is 0". A
// state without conditions matches whatever the values are, so it works as a fallback when listed
// last and hides the states listed after it.
int AnimatorController::ResolveState(const std::map<int, int>& values) const {
    for (size_t i = 0; i < states.size(); ++i) {
        bool all = true;
        for (const auto& [hash, want] : states[i].when) {
            auto it = values.find(hash);
            if ((it == values.end() ? 0 : it->second) != want) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindClip(const std::string& clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

namespace {
// On false, out may already hold the keys before the bad one; the caller then drops the whole
// track.
bool ReadKeys(const nlohmann::json& j, std::vector<AnimatorController::Key>& out) {
    if (!j.is_array()) return false;
    for (const auto& k : j) {
        float v[3];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !NumberFits<float>(k[0].get<double>()) ||
            !ReadFloats(k[1], v, 3))
            return false;
        out.push_back({k[0].get<float>(), {v[0], v[1], v[2]}});
    }
    // The samplers in Animator need ascending times. A stable sort keeps keys of equal time in
    // file order, which makes a jump: the pose blends towards the first of them and continues from
    // the last.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text, const std::string& file,
                                                                     const std::string& name) {
    nlohmann::json j;
    // Null is returned just for text that does not parse or is not an object; later problems cost
    // the faulty entry or fall back to a default.
    if (!ParseJsonText(text, file, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error(file + ": not a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (j.contains("parameters") && j["parameters"].is_array())
        for (const auto& p : j["parameters"])
            if (p.is_string()) {
                c->parameters.push_back(p.get<std::string>());
                // Kept parallel to parameters: index i in both lists is the same parameter.
                c->parameterHashes.push_back(Animator::StringToHash(c->parameters.back()));
            }
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) Log::Error(file + ": \"clips\" must be an object of name: clip");
        else
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
                const auto& cj = it.value();
                Clip clip;
                clip.name = it.key();
                if (!cj.is_object()) {
                    Log::Error(file + ": clip \"" + clip.name + "\" must be an object");
                    continue;
                }
                // A missing length silently means 1. One that is present but not a usable number
                // becomes 0 here, so that the check below reports it and then uses 1.
                clip.length =
                    cj.contains("length") && cj["length"].is_number() && NumberFits<float>(cj["length"].get<double>())
                        ? cj["length"].get<float>()
                        : (cj.contains("length") ? 0.0f : 1.0f);
                if (!(clip.length > 0)) {
                    Log::Error(file + ": clip \"" + clip.name + "\": \"length\" must be above 0; using 1");
                    clip.length = 1.0f;
                }
                // Clips loop unless "loop" is an explicit false; a value of another type counts as
                // true.
                clip.loop = !(cj.contains("loop") && cj["loop"].is_boolean()) || cj["loop"].get<bool>();
                if (cj.contains("tracks") && cj["tracks"].is_object())
                    for (auto t = cj["tracks"].begin(); t != cj["tracks"].end(); ++t) {
                        Track track;
                        track.path = t.key();
                        bool ok = t.value().is_object();
                        if (ok && t.value().contains("position")) ok = ReadKeys(t.value()["position"], track.position);
                        if (ok && t.value().contains("rotation")) ok = ReadKeys(t.value()["rotation"], track.rotation);
                        if (ok && t.value().contains("scale")) ok = ReadKeys(t.value()["scale"], track.scale);
                        if (!ok) {
                            Log::Error(file + ": clip \"" + clip.name + "\", track \"" + track.path +
                                       "\": keys must be [[time, [x, y, z]], ...]");
                            // Drops this track alone; the clip keeps its other tracks.
                            continue;
                        }
                        clip.tracks.push_back(std::move(track));
                    }
                c->clips.push_back(std::move(clip));
            }
    }
    if (j.contains("states") && j["states"].is_array())
        for (const auto& sj : j["states"]) {
            State st;
            if (!sj.is_object()) continue;
            if (sj.contains("when") && sj["when"].is_object())
                for (auto w = sj["when"].begin(); w != sj["when"].end(); ++w) {
                    if (!w.value().is_number_integer() || !NumberFits<int>(w.value().get<double>())) {
                        Log::Error(file + ": state condition \"" + w.key() + "\" must be an integer");
                        continue;
                    }
                    // Logged, yet the condition is still added: matching goes by the hash of the
                    // name, so it works for a parameter that is not listed.
                    if (std::find(c->parameters.begin(), c->parameters.end(), w.key()) == c->parameters.end())
                        Log::Error(file + ": state condition on \"" + w.key() + "\", which is not a listed parameter");
                    st.when.push_back({Animator::StringToHash(w.key()), w.value().get<int>()});
                }
            std::string clipName = sj.contains("clip") && sj["clip"].is_string() ? sj["clip"].get<std::string>() : "";
            if (!clipName.empty()) {
                st.clip = c->FindClip(clipName);
                // An unknown clip leaves -1, so the state can still be chosen and then shows the
                // rest pose.
                if (st.clip < 0) Log::Error(file + ": state plays \"" + clipName + "\", which is not among the clips");
            }
            c->states.push_back(std::move(st));
        }
    return c;
}

namespace {
// The constant exists to run the registration while the program's globals are initialised; its
// value carries no information.
const bool kControllerLoader = [] {
    Resources::RegisterLoader<AnimatorController>({".anim.json"}, [](const std::string& path, const std::string& key) {
        std::string text, error;
        if (!ReadTextFile(path, text, &error)) {
            Log::Error(error);
            return std::shared_ptr<AnimatorController>();
        }
        // The name is the last part of the key: "characters/hero" gives "hero", and a key without
        // a slash is used whole.
        auto slash = key.find_last_of('/');
        return AnimatorController::FromJsonText(text, path, key.substr(slash == std::string::npos ? 0 : slash + 1));
    });
    return true;
}();
}  // namespace

}  // namespace engine
