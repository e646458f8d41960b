#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Component;

struct EngineConfig {
    std::string assetDir = "assets";
    std::string dataDir;  // empty: the user's data folder
    bool headless = true;
    unsigned long long seed = 12345;
    float fixedDeltaTime = 0.02f;
    float maxFrameTime = 1.0f / 3.0f;
    // What the application calls itself: the engine names no application of its own.
    std::string appName = "Engine";         // window title
    std::string dataFolderName = "engine";  // folder under the user's data folder (DefaultDataFolder)
    std::string fontPath;                   // default text face; empty: the system's WQY Micro Hei
};

// One running engine: owns every scene object, the frame loop, time, the scheduler and the systems.
// Exactly one exists at a time; the static facades (Time, Resources, PlayerPrefs, ...) talk to it.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();
    const EngineConfig& config() const { return config_; }

    // One frame of `frameSeconds` (capped at maxFrameTime): fixed steps, Update, routines, LateUpdate,
    // rendering, end-of-frame destruction.
    void Tick(float frameSeconds);
    // Helpers for tests and headless runs.
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    // Systems are created on first request and live as long as the engine.
    template <class T>
    T& System() {
        const size_t slot = SystemSlot<T>();
        if (slot < systems_.size() && systems_[slot]) return *static_cast<T*>(systems_[slot]);
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        AddSystem(slot, std::move(sys));
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < systems_.size() ? static_cast<T*>(systems_[slot]) : nullptr;
    }

    // Object creation and destruction.
    GameObject* CreateObject(const std::string& name, std::unique_ptr<Transform> transform = nullptr, int scene = -2);
    // Copies an object tree (a live object or a template prototype). Components are copied through their
    // registered fields; references inside the tree are remapped to the copies.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // The copy without life-cycle calls, in the given scene id (loaders build templates with it).
    GameObject* CloneTree(const GameObject* original, Transform* parent, int scene);
    void Destroy(GameObject* go, float delay = 0.0f);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);
    // Destroys every live object of a scene id (scene changes).
    void DestroyScene(int sceneId);

    // Every object of the live scenes (not prototypes); for start-up look-ups, never per frame.
    template <class Fn>
    void ForEachObject(Fn&& fn) const {
        for (const auto& o : objects_)
            if (o && !o->isPrototype() && !o->destroying_) fn(o.get());
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o || o->isPrototype() || o->destroying_) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int id) { activeScene_ = id; }
    int NewSceneId() { return nextSceneId_++; }

    // Scheduler.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void Invoke(Component* owner, std::function<void()> fn, float delay, bool realtime = false);
    void CancelInvokes(Component* owner);
    void StopRoutines(Component* owner);

    // Time (see Time facade).
    float deltaTime() const { return inFixedStep_ ? config_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    long long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // Number of components currently receiving frame calls (diagnostics and benchmarks).
    size_t liveComponentCount() const;
    size_t objectCount() const;

    // Lifecycle plumbing used by GameObject / Component.
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void ComponentAdded(Component* c);
    void ComponentEnabledChanged(Component* c);

private:
    // A number per system type, given once on its first lookup: facades reach their systems many times a
    // frame, and an index costs less than hashing the type's name.
    static size_t NewSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }
    void AddSystem(size_t slot, std::unique_ptr<EngineSystem> system);
    // Calls fn on every system in order; systems created meanwhile join afterwards.
    template <class Fn>
    void EachSystem(Fn&& fn);
    void RunPendingStarts();
    void RegisterLive(Component* c);
    void UnregisterLive(Component* c);
    void CompactLive();
    // Calls one frame hook on every live component that has started; components enabled meanwhile wait.
    template <void (Component::*Hook)(), unsigned char Bit>
    void CallLive();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

    EngineConfig config_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<int> freeSlots_;

    std::vector<Component*> live_;  // enabled components of active objects, in enable order
    bool liveHasHoles_ = false;
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;

    Scheduler scheduler_;

    struct DestroyRequest {
        Ref<GameObject> target;
        double due;
    };
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<DestroyRequest> dueDestroys_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<EngineSystem*> systems_;  // by SystemSlot
    std::vector<std::unique_ptr<EngineSystem>> systemOrder_;
    std::vector<std::unique_ptr<EngineSystem>> pendingSystems_;  // created during a hook loop
    int systemsIterating_ = 0;

    double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    int fixedStepsLastFrame_ = 0;
    int activeScene_ = 1;
    int nextSceneId_ = 2;
};

// Unity-style free functions over the current engine.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* go, float delay = 0.0f);
void Destroy(Component* c);
void DestroyImmediate(GameObject* go);
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
