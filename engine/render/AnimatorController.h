#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Keyed poses of child transforms picked by integer parameters. `Resources::Load<AnimatorController>(key)`
// reads `<key>.anim.json`:
//   {"parameters": ["State", "SwimState"],
//    "states": [{"when": {"State": 2, "SwimState": 0}, "clip": "walk"}, ...],   first match wins
//    "clips": {"walk": {"length": 0.6, "loop": true,
//              "tracks": {"Body/LeftLeg": {"rotation": [[0, [20, 0, 0]], [0.3, [-20, 0, 0]]],
//                                          "position": [[t, [x, y, z]], ...], "scale": [...]}}}}}
// Paths are relative to the Animator's object; rotations are Euler degrees; keys are sorted by time.
class AnimatorController {
public:
    struct Key {
        float time;
        Vector3 value;
    };
    struct Track {
        std::string path;
        std::vector<Key> position, rotation, scale;
    };
    struct Clip {
        std::string name;
        float length = 1.0f;  // seconds [Limit: > 0]
        bool loop = true;
        std::vector<Track> tracks;
    };
    struct State {
        std::vector<std::pair<int, int>> when;  // (parameter hash, value)
        int clip = -1;                          // index in clips, -1 for the rest pose
    };

    std::string name;
    std::vector<std::string> parameters;
    std::vector<int> parameterHashes;
    std::vector<State> states;
    std::vector<Clip> clips;

    // First state whose conditions all hold for the given parameter values (hash -> value); -1 when none.
    int ResolveState(const std::map<int, int>& values) const;
    int FindClip(const std::string& clipName) const;

    // Problems go to the log naming `file`; what is valid is kept.
    static std::shared_ptr<AnimatorController> FromJsonText(const std::string& text, const std::string& file,
                                                            const std::string& name);
};

}  // namespace engine
