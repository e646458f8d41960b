/*
 * Runs the frame loop and owns the objects: it creates, clones, activates and destroys their
 * trees. A new object gets a slot in objects_; activation wakes its components, puts the enabled
 * ones in live_ and queues their Start. Tick then calls systems and component hooks in a fixed
 * order, and queued destruction happens near the end of the frame. Hooks may create, disable or
 * destroy things at any point, so the shared lists are walked by index, swapped out first, or left
 * with null holes that are closed later.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TakeDue.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Set by the constructor and cleared at the end of the destructor; the free functions at the
// bottom reach the engine through it.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    assert(!g_current && "only one Engine may exist at a time");
    g_current = this;
    Random::InitState(config_.seed);
}

Engine::~Engine() {
    // Tear down scene objects first (their OnDestroy may still reach systems), then systems, then prototypes.
    // By index: OnDestroy may create objects, which can grow the list under us.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->isPrototype() && !o->transform()->parent() && !o->destroying_)
            DestroyNow(o);
    scheduler_.Clear();
    // Reverse of the running order: the system with the highest order() goes first. systems_ holds
    // only raw pointers to the same objects and is emptied afterwards.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) it->reset();
    systems_.clear();
    // Takes the prototypes, and also objects that an OnDestroy above created in a freed slot the
    // first loop had already passed.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->transform()->parent() && !o->destroying_) DestroyNow(o);
    objects_.clear();
    // Cleared last, so hooks and system destructors run above can still call Engine::Get().
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }
Engine& Engine::Get() {
    assert(g_current && "no Engine running: create an engine::Engine first");
    return *g_current;
}

size_t Engine::NewSystemSlot() {
    // One counter for the whole process, not reset with a new Engine, so a slot number keeps its
    // meaning from one Engine to the next.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::AddSystem(size_t slot, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    if (slot >= systems_.size()) systems_.resize(slot + 1, nullptr);
    // The slot is filled even if the system has to wait for its place in the order, so it can be
    // looked up at once.
    systems_[slot] = raw;
    // Created from inside a system hook (a click that plays the first sound): joins the order after the
    // running loop, which must not see its vector change under it.
    if (systemsIterating_ > 0) {
        pendingSystems_.push_back(std::move(system));
        return;
    }
    // upper_bound puts a system after those of equal order: with orders 0, 10, 10, 20 a new 10
    // lands just before the 20, so ties run in the order they were added.
    auto pos = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw->order(),
                                [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->order(); });
    systemOrder_.insert(pos, std::move(system));
}

template <class Fn>
void Engine::EachSystem(Fn&& fn) {
    // A counter and not a flag, because a system hook may lead to another EachSystem call; only
    // the outermost one may change systemOrder_.
    ++systemsIterating_;
    for (auto& s : systemOrder_) fn(*s);
    --systemsIterating_;
    if (systemsIterating_ == 0 && !pendingSystems_.empty()) {
        // Waiting systems join from the next pass on, which can be in the same frame: one added
        // during BeginFrame misses that call but gets AfterUpdate.
        auto pending = std::move(pendingSystems_);
        pendingSystems_.clear();
        for (auto& p : pending) {
            EngineSystem* raw = p.get();
            auto pos =
                std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw->order(),
                                 [](int order, const std::unique_ptr<EngineSystem>& x) { return order < x->order(); });
            systemOrder_.insert(pos, std::move(p));
        }
    }
}

// ---- objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, std::unique_ptr<Transform> transform, int scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    // -2 stands for the active scene; other values are stored as given.
    raw->scene_ = scene == -2 ? activeScene_ : scene;
    if (!transform) transform = std::make_unique<Transform>();
    transform->gameObject_ = raw;
    transform->name = name;
    raw->transform_ = transform.get();
    // The transform is always component 0. CloneTree relies on this when it starts its component
    // loops at 1.
    raw->components_.push_back(std::move(transform));
    // Freed slots are reused before the list grows. storageIndex_ must equal the object's position
    // in objects_, since DestroyNow frees by it.
    if (!freeSlots_.empty()) {
        raw->storageIndex_ = freeSlots_.back();
        freeSlots_.pop_back();
        objects_[raw->storageIndex_] = std::move(go);
    } else {
        raw->storageIndex_ = static_cast<int>(objects_.size());
        objects_.push_back(std::move(go));
    }
    return raw;
}

// Each free slot is an empty entry in objects_: 10 entries with 3 free make 7 objects, prototypes
// included.
size_t Engine::objectCount() const { return objects_.size() - freeSlots_.size(); }

namespace {
// Parents come before their children. CloneTree needs the root first, and DestroyNow walks the
// list backwards to free children first.
void CollectTree(const GameObject* go, std::vector<const GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}
}  // namespace

// The copy's components carry its name too, as the loaders keep them.
static void NameClone(GameObject* root, const std::string& name) {
    root->name = name;
    for (const auto& c : root->components()) c->name = name;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    GameObject* root = CloneTree(original, parent, parent ? parent->gameObject()->sceneId() : activeScene_);
    NameClone(root, original->name + "(Clone)");
    // Life cycle: Awake/OnEnable of every component in the copy before we return.
    if (root->activeInHierarchy()) ActivateTree(root);
    return root;
}

// Returns a complete copy on which no Awake has run; the caller names it, may place it, and then
// activates it. Two passes are needed because a field may refer to an object or component later in
// the tree, which must exist before the reference can be remapped.
GameObject* Engine::CloneTree(const GameObject* original, Transform* parent, int scene) {
    std::vector<const GameObject*> sources;
    CollectTree(original, sources);
    CloneMap map;
    map.map.reserve(sources.size() * 3);  // object, transform and about one component each
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    // 1. the objects and their (default-constructed) components, inactive to the engine until step 3
    for (const GameObject* src : sources) {
        std::unique_ptr<Transform> t;
        const Transform& srcTransform = *src->transform();
        const ComponentType* tt = ComponentRegistry::Instance().Find(typeid(srcTransform));
        // Without a registered factory t stays null and CreateObject makes a plain Transform.
        if (tt && tt->create) t.reset(static_cast<Transform*>(tt->create().release()));
        // Built as a prototype: ComponentAdded and ComponentEnabledChanged return early for those,
        // so nothing wakes half copied. The real scene is set once all fields are in place.
        GameObject* dst = CreateObject(src->name, std::move(t), GameObject::kPrototypeScene);
        dst->activeSelf_ = src->activeSelf_;
        dst->layer_ = src->layer_;
        dst->tag = src->tag;
        map.map[src] = dst;
        map.map[src->transform()] = dst->transform();
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* sc = src->components_[i].get();
            if (sc->destroyed_) continue;
            const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*sc));
            if (!type || !type->create) {
                Log::Error("Instantiate: component of \"" + src->name + "\" cannot be copied (type not registered)");
                continue;
            }
            std::unique_ptr<Component> dc = type->create();
            dc->gameObject_ = dst;
            dc->name = dst->name;
            dc->enabled_ = sc->enabled_;
            // Lets CloneMap::Remap turn references to this component into references to its copy.
            // Pointers not in the map, such as those to objects outside the tree, are kept as they
            // are.
            map.map[sc] = dc.get();
            dst->components_.push_back(std::move(dc));
        }
        copies.push_back(dst);
    }
    // 2. hierarchy, transforms and fields (references remapped into the copy)
    for (size_t i = 0; i < sources.size(); ++i) {
        const GameObject* src = sources[i];
        GameObject* dst = copies[i];
        Transform* st = src->transform();
        Transform* dt = dst->transform();
        if (i > 0) {
            // at() finds the parent, because every source except the root was collected through
            // its own parent. The root is attached to the new parent at the end.
            Transform* p = static_cast<Transform*>(map.map.at(st->parent()));
            dt->parent_ = p;
            p->children_.push_back(dt);
        }
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        if (const ComponentType* tt = ComponentRegistry::Instance().Find(typeid(*st))) tt->CopyFields(*st, *dt, map);
        for (size_t c = 1; c < src->components_.size(); ++c) {
            const Component* sc = src->components_[c].get();
            auto it = map.map.find(sc);
            // Components skipped in step 1 have no entry. Those with one had a registered type, so
            // type below is not null.
            if (it == map.map.end()) continue;
            const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*sc));
            type->CopyFields(*sc, *static_cast<Component*>(it->second), map);
        }
    }
    GameObject* root = copies.front();
    for (GameObject* c : copies) c->scene_ = scene;
    if (parent) {
        root->transform()->parent_ = parent;
        parent->children_.push_back(root->transform());
    }
    root->transform()->MarkDirty();
    return root;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    GameObject* root = CloneTree(original, parent, parent ? parent->gameObject()->sceneId() : activeScene_);
    NameClone(root, original->name + "(Clone)");
    // Placed before activation so Awake/OnEnable see the final pose.
    root->transform()->SetPositionAndRotation(position, rotation);
    if (root->activeInHierarchy()) ActivateTree(root);
    return root;
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go || go->destroying_) return;
    if (delay <= 0) {
        // Drops repeated requests for the end of the frame. Delayed requests do not set the flag,
        // so an object waiting on a long delay can still be destroyed sooner.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    // A due time of -1 means the next time the queue is processed. A delay counts in game time: at
    // time_ 10 a delay of 2 is due at 12, later in real time if timeScale_ is below 1.
    destroyQueue_.push_back({Ref<GameObject>(go), delay <= 0 ? -1.0 : time_ + delay});
}

void Engine::Destroy(Component* c) {
    if (!c) return;
    // Code throughout the engine uses an object's transform without a null check, so it has to
    // live as long as the object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a transform cannot be removed; destroy its object instead");
        return;
    }
    componentDestroyQueue_.push_back(Ref<Component>(c));
}

// Runs the hooks and frees the whole tree before returning, so the caller must not use the pointer
// afterwards.
void Engine::DestroyImmediate(GameObject* go) {
    if (!go || go->destroying_) return;
    DestroyNow(go);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves, even when go is a child: DestroyScene picks roots by scene id and
    // destroys everything below them.
    Transform* root = go->transform()->root();
    std::vector<const GameObject*> tree;
    CollectTree(root->gameObject(), tree);
    for (const GameObject* o : tree) const_cast<GameObject*>(o)->scene_ = GameObject::kPersistentScene;
}

void Engine::DestroyScene(int sceneId) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && o->scene_ == sceneId && !o->transform()->parent() && !o->destroying_) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
}

void Engine::DestroyNow(GameObject* go) {
    go->destroying_ = true;
    std::vector<const GameObject*> tree;
    CollectTree(go, tree);
    // The whole tree is marked before any hook runs, so a Destroy or DestroyImmediate from
    // OnDisable or OnDestroy on one of these objects returns at once and does not free it twice.
    for (const GameObject* o : tree) const_cast<GameObject*>(o)->destroying_ = true;
    // Disable (if live), then OnDestroy for every component that woke up.
    if (go->activeInHierarchy()) DeactivateTree(go);
    for (const GameObject* o : tree) {
        for (auto& c : o->components_) {
            // A component that never had Awake gets no OnDestroy. The flag is set before the call,
            // so the hook already sees the component as destroyed.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            c->lifeToken()->alive = false;
        }
        o->lifeToken()->alive = false;
    }
    // Detached only after the hooks, so OnDestroy still sees the parent, and before the memory
    // goes, so the parent's child list keeps no pointer to it.
    if (Transform* p = go->transform()->parent_) p->RemoveChild(go->transform());
    go->transform()->parent_ = nullptr;
    // Free children before parents so no dangling parent pointers are walked.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = const_cast<GameObject*>(*it);
        // Read now, because the index is stored in the object that is about to be freed.
        int slot = o->storageIndex_;
        // A component still in live_ must give up its slot before it is freed, or CallLive would
        // call through a dangling pointer.
        for (auto& c : o->components_)
            if (c->updateSlot_ >= 0) UnregisterLive(c.get());
        freeSlots_.push_back(slot);
        objects_[slot].reset();
    }
}

// ---- life cycle --------------------------------------------------------------------------------

void Engine::ActivateTree(GameObject* go) {
    // Pre-order over objects that are themselves active; Awake then OnEnable per component.
    if (!go->activeSelf_ || go->destroying_) return;
    // By index with the size read each round, since Awake or OnEnable may add components. One
    // added meanwhile is woken by ComponentAdded, and the flags below keep it from being woken
    // twice.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!go->activeInHierarchy()) return;  // Awake deactivated it
        }
        // Awake may have switched enabled_ off and on, which already enabled the component; the
        // live_ check prevents a second OnEnable.
        if (c->enabled_ && !c->live_) EnableComponent(c);
        if (!go->activeInHierarchy()) return;
    }
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* t : kids) {
        if (!t->alive()) continue;
        ActivateTree(t->gameObject());
    }
}

// Routines stop for every component here, live or not, whereas disabling a single component leaves
// its routines running. awoken_ stays set, so a later activation calls OnEnable but not Awake
// again.
void Engine::DeactivateTree(GameObject* go) {
    for (auto& c : go->components_) {
        if (c->live_) DisableComponent(c.get());
        StopRoutines(c.get());
    }
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* t : kids)
        if (t->alive() && t->gameObject()->activeSelf_) DeactivateTree(t->gameObject());
}

void Engine::EnableComponent(Component* c) {
    c->live_ = true;
    if (c == c->gameObject_->transform_) {
        // Transforms have no Start or frame calls: keeping them out of the frame lists halves the per-frame
        // loop for instantiated trees (every object has one).
        c->started_ = true;
        c->OnEnable();
        return;
    }
    // Registered before OnEnable runs, so a component that disables itself in there has a slot to
    // give back.
    RegisterLive(c);
    // Start is queued once: a component toggled before its first frame is already in the queue,
    // and one that has started gets only OnEnable.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    c->live_ = false;
    UnregisterLive(c);
    c->OnDisable();
}

void Engine::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject_;
    // In an inactive object the new component waits; ActivateTree wakes it when the object becomes
    // active.
    if (go->isPrototype() || !go->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    // Everything is checked again, because Awake may have disabled, enabled or destroyed the
    // component or deactivated its object.
    if (c->enabled_ && !c->live_ && go->activeInHierarchy() && !c->destroyed_) EnableComponent(c);
}

void Engine::ComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->isPrototype() || !go->activeInHierarchy() || c->destroyed_) return;
    if (c->enabled_ && !c->live_) {
        // Happens when one component's Awake enables a sibling that ActivateTree has not reached
        // yet. The loop there then finds it awake and live and moves on.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        EnableComponent(c);
    } else if (!c->enabled_ && c->live_) {
        DisableComponent(c);
    }
}

void Engine::RegisterLive(Component* c) {
    // Appending means hooks run in the order components were enabled; disabling and enabling again
    // moves a component to the end.
    c->updateSlot_ = static_cast<int>(live_.size());
    live_.push_back(c);
}

void Engine::UnregisterLive(Component* c) {
    if (c->updateSlot_ < 0) return;
    // Leaves a hole instead of erasing: CallLive may be walking the list, and the updateSlot_ of
    // later components must stay right.
    live_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    liveHasHoles_ = true;
}

void Engine::CompactLive() {
    // Waits while any CallLive is running, since moving entries would make it skip or repeat
    // components.
    if (!liveHasHoles_ || iterating_ > 0) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        // Closes the gaps in place and keeps the order: [A, null, B, null, C] becomes [A, B, C]
        // with slots 0, 1, 2.
        live_[r]->updateSlot_ = static_cast<int>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveHasHoles_ = false;
}

size_t Engine::liveComponentCount() const {
    // Counted one by one, because holes may be present between two compactions. Transforms are not
    // in the list.
    size_t n = 0;
    for (Component* c : live_)
        if (c) ++n;
    return n;
}

void Engine::RunPendingStarts() {
    // Starts may enable more components; loop until none is waiting.
    while (!pendingStart_.empty()) {
        // Swapped with a kept buffer: Starts queued meanwhile go to the other one, and nothing is allocated.
        startBatch_.swap(pendingStart_);
        for (auto& r : startBatch_) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even if Start does not run now; otherwise EnableComponent would see it as
            // still queued and never queue it again.
            c->startQueued_ = false;
            if (c->started_) continue;
            if (!c->live_) {
                // Disabled before its first frame: Start waits for the next enable.
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        // Emptied but with its capacity kept, so the next swap hands pendingStart_ an empty buffer
        // ready for use.
        startBatch_.clear();
    }
}

// ---- frame loop --------------------------------------------------------------------------------

template <void (Component::*Hook)(), unsigned char Bit>
void Engine::CallLive() {
    ++iterating_;
    // The count at entry: components enabled by a hook join next frame.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        // The entry is read afresh each round, since an earlier hook may have nulled it. A
        // component without Bit in hooks_ is not called, even if it overrides the hook.
        if (c && c->started_ && (c->hooks_ & Bit)) (c->*Hook)();
    }
    --iterating_;
    CompactLive();
}

void Engine::Tick(float frameSeconds) {
    if (!(frameSeconds >= 0)) frameSeconds = 0;  // also rejects NaN
    // Limits how many fixed steps a stall can cause: with a cap of 0.1 s, a step of 0.02 s and a
    // time scale of 1, a 3 s hang leads to about 5 steps, not 150.
    float unscaled = std::min(frameSeconds, config_.maxFrameTime);
    ++frameCount_;
    unscaledDeltaTime_ = unscaled;
    unscaledTime_ += unscaled;
    // With timeScale_ at 0, game time and fixed steps stand still while Update, rendering and
    // unscaled time go on.
    deltaTime_ = unscaled * timeScale_;
    time_ += deltaTime_;

    EachSystem([](EngineSystem& s) { s.BeginFrame(); });

    fixedAccumulator_ += deltaTime_;
    fixedStepsLastFrame_ = 0;
    const double step = config_.fixedDeltaTime;
    // The remainder carries over: 0.05 s with a step of 0.02 s runs two steps and leaves 0.01 s.
    // The small tolerance keeps rounding in the sum from putting a due step off to the next frame.
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        ++fixedStepsLastFrame_;
        // Run before each step, so a component enabled during one step gets its Start before its
        // FixedUpdate in the next.
        RunPendingStarts();
        inFixedStep_ = true;
        CallLive<&Component::FixedUpdate, Component::kHookFixedUpdate>();
        EachSystem([this](EngineSystem& s) { s.FixedStep(config_.fixedDeltaTime); });
        EachSystem([](EngineSystem& s) { s.AfterFixedStep(); });
        inFixedStep_ = false;
    }
    // The tolerance can let the last step take slightly more than was there.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    RunPendingStarts();
    CallLive<&Component::Update, Component::kHookUpdate>();
    scheduler_.Run({time_, unscaledTime_, frameCount_});
    EachSystem([](EngineSystem& s) { s.AfterUpdate(); });
    // Components enabled during Update or by a routine start here, so their first LateUpdate comes
    // this frame, before their first Update.
    RunPendingStarts();
    CallLive<&Component::LateUpdate, Component::kHookLateUpdate>();
    EachSystem([](EngineSystem& s) { s.Render(); });
    // After Render, so an object destroyed during Update is still there for this frame's drawing
    // but gone by EndFrame.
    ProcessDestroyQueue();
    EachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Engine::StepSeconds(float seconds, float frameSeconds) {
    // Rounds to the nearest whole frame: a quotient of 49.99999 gives 50 frames, where plain
    // truncation would give 49. frameSeconds must be above zero.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    StepFrames(frames, frameSeconds);
}

void Engine::ProcessDestroyQueue() {
    if (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> q;
        // Swapped out first, so components that hooks queue meanwhile wait for the next frame.
        // Objects they queue are still handled below in this call.
        q.swap(componentDestroyQueue_);
        for (auto& r : q) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            GameObject* go = c->gameObject_;
            if (c->live_) DisableComponent(c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->lifeToken()->alive = false;
            auto& comps = go->components_;
            // Searched for only now, since the hooks above may have changed the list. Erasing the
            // entry frees the component.
            for (auto it = comps.begin(); it != comps.end(); ++it)
                if (it->get() == c) {
                    comps.erase(it);
                    break;
                }
        }
    }
    if (destroyQueue_.empty()) return;
    // Requests whose target is already gone count as due, so they do not sit out their delay. The
    // due ones are split off before any hook runs; a Destroy from those hooks waits for the next
    // frame.
    TakeDue(destroyQueue_, dueDestroys_,
            [this](const DestroyRequest& r) { return !r.target || r.due < 0 || r.due <= time_; });
    // The target is checked again, as an earlier entry may have destroyed it along with its
    // parent.
    for (auto& r : dueDestroys_)
        if (GameObject* go = r.target.get(); go && !go->destroying_) DestroyNow(go);
    dueDestroys_.clear();
}

// ---- scheduler ---------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    return scheduler_.StartRoutine(owner, std::move(routine));
}

void Engine::Invoke(Component* owner, std::function<void()> fn, float delay, bool realtime) {
    // The due time and the realtime flag must refer to the same clock. At a time scale of 0.5 a
    // delay of 2 takes 4 real seconds, or 2 with realtime set; a negative delay counts as zero.
    scheduler_.Invoke(owner, std::move(fn), (realtime ? unscaledTime_ : time_) + std::max(0.0f, delay), realtime);
}

void Engine::CancelInvokes(Component* owner) { scheduler_.CancelInvokes(owner); }
void Engine::StopRoutines(Component* owner) { scheduler_.StopRoutines(owner); }

// ---- free functions ----------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // These shortcuts work on the current engine, so one must exist when they are called.
    return Engine::Get().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Get().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* go, float delay) { Engine::Get().Destroy(go, delay); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DestroyImmediate(GameObject* go) { Engine::Get().DestroyImmediate(go); }
void DontDestroyOnLoad(GameObject* go) { Engine::Get().DontDestroyOnLoad(go); }

}  // namespace engine
