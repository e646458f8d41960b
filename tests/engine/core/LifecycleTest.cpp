// Life-cycle calls of components: order, activation of trees, destruction during and at the end of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Every call lands here as "<object name>:<call>"; a test may act inside any call through the hook.
Calls g_calls;
// Empty means no action. The tests' lambdas capture locals by reference, so the hook has to be
// cleared before those locals go out of scope.
std::function<void(Component&, const std::string& call)> g_hook;

// Reports every life-cycle call through Note, so a test can compare whole sequences, including
// calls that should not have come.
class LifeProbe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The entry is written before the hook runs, so whatever the hook sets off is journaled after
    // the call that caused it.
    void Note(const std::string& call) {
        g_calls.push_back(gameObject()->name + ":" + call);
        if (g_hook) g_hook(*this, call);
    }
};

}  // namespace

// No fields to fill, but the registration lets the JSON template below name the type.
ENGINE_COMPONENT(LifeProbe) {}

namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame keeps the journals short

class LifecycleTest : public test::EngineFixture {
protected:
    // The journal is emptied after the base set-up, so each test starts from nothing.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
        g_hook = nullptr;
    }
    // The hook goes first: by now the test's locals are gone, and a call made during the base
    // tear-down must not reach a lambda that refers to them. The journal is cleared last to drop
    // such calls as well.
    void TearDown() override {
        g_hook = nullptr;
        EngineFixture::TearDown();
        g_calls.clear();
    }
    // The calls since the last Take().
    Calls Take() {
        Calls out;
        // The swap hands over the entries and leaves the journal empty in one step.
        out.swap(g_calls);
        return out;
    }
    // The calls of one object since the last Take(), without the object name; the journal is kept.
    static Calls Of(const Calls& calls, const std::string& object) {
        Calls out;
        // The colon is part of the prefix, so asking for "C" doesn't pick up "Cc:Update".
        for (const auto& c : calls)
            if (c.rfind(object + ":", 0) == 0) out.push_back(c.substr(object.size() + 1));
        return out;
    }
    // The parent is set before the probe is added, because AddComponent runs Awake and OnEnable at
    // once and they should see the object in its final place.
    static GameObject* Spawn(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<LifeProbe>();
        return go;
    }
};

TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartWaitsForTheFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<LifeProbe>();
    // No frame has run yet, so Start is still due.
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));

    StepFrames(1, kStep);
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    StepFrames(1, kStep);
    // Start ran in the first frame and doesn't come again.
    EXPECT_EQ(Take(), (Calls{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInsideACallStartsAfterThatCallAndBeforeItsFirstStep) {
    // Created inside another component's FixedUpdate and Update: Start never runs inside the creating call.
    for (const std::string where : {"FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(where);
        GameObject* spawner = Spawn("spawner");
        // Gets the spawner's own Start out of the way before the hook is set.
        StepFrames(1, kStep);
        Take();
        bool spawned = false;
        g_hook = [&](Component& c, const std::string& call) {
            // The spawner gets the chosen call in both frames below, so without the flag it would
            // make a second child. The child's own calls also pass through here and are ignored.
            if (spawned || c.gameObject() != spawner || call != where) return;
            spawned = true;
            Spawn("child");
            EXPECT_EQ(Of(g_calls, "child"), (Calls{"Awake", "OnEnable"}))
                << "creation and enable run in the creating call";
        };
        // The second frame gives a child made in LateUpdate, the last call of a frame, time to
        // start.
        StepFrames(2, kStep);
        g_hook = nullptr;
        Calls child = Of(Take(), "child");
        ASSERT_GE(child.size(), 3u);
        EXPECT_EQ(child[0], "Awake");
        EXPECT_EQ(child[1], "OnEnable");
        EXPECT_EQ(child[2], "Start") << "Start comes before the child's first frame call";
        EXPECT_EQ(std::count(child.begin(), child.end(), "Start"), 1);
        // The next round uses the same names, so both objects and the calls their destruction
        // makes are cleared away.
        DestroyImmediate(spawner);
        if (GameObject* c = GameObject::Find("child")) DestroyImmediate(c);
        Take();
    }
}

TEST_F(LifecycleTest, InstantiateWakesTheWholeActiveCopyBeforeReturning) {
    GameObject* proto = LoadTemplateFromString(R"({
        "name": "Crate", "components": [{"type": "LifeProbe"}],
        "children": [
            {"name": "Lid", "components": [{"type": "LifeProbe"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "LifeProbe"}],
             "children": [{"name": "Inside", "components": [{"type": "LifeProbe"}]}]}
        ]})");
    ASSERT_NE(proto, nullptr);
    StepFrames(2, kStep);
    EXPECT_EQ(Take(), Calls{}) << "a template prototype is never live";

    GameObject* copy = Instantiate(proto);
    // Parents come before children, and each object gets Awake and OnEnable before the next one
    // wakes. Hidden and Inside are missing because Hidden is inactive.
    EXPECT_EQ(Take(), (Calls{"Crate(Clone):Awake", "Crate(Clone):OnEnable", "Lid:Awake", "Lid:OnEnable"}));

    StepFrames(1, kStep);
    Calls frame = Take();
    EXPECT_EQ(Of(frame, "Lid"), (Calls{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    EXPECT_EQ(Of(frame, "Hidden"), Calls{}) << "inactive objects get no calls";
    EXPECT_EQ(Of(frame, "Inside"), Calls{});

    copy->transform()->Find("Hidden")->gameObject()->SetActive(true);
    // Inside was active itself and slept only because of its parent, so waking Hidden wakes both.
    EXPECT_EQ(Take(), (Calls{"Hidden:Awake", "Hidden:OnEnable", "Inside:Awake", "Inside:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingSelfOrAnAncestorDisablesAndReactivatingEnablesAgain) {
    struct Case {
        const char* toggled;
        bool leafInactiveItself;
        Calls onDeactivate, onReactivate;
    };
    // Only Leaf has a probe, so toggling Parent or Grand shows up solely through what Leaf hears.
    const Case cases[] = {
        {"Leaf", false, {"Leaf:OnDisable"}, {"Leaf:OnEnable"}},
        {"Parent", false, {"Leaf:OnDisable"}, {"Leaf:OnEnable"}},
        {"Grand", false, {"Leaf:OnDisable"}, {"Leaf:OnEnable"}},
        {"Grand", true, {}, {}},  // an inactive leaf hears nothing from its ancestors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toggled) + (c.leafInactiveItself ? ", leaf inactive" : ""));
        GameObject* grand = GameObject::Create("Grand");
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetParent(grand->transform(), false);
        GameObject* leaf = Spawn("Leaf", parent);
        if (c.leafInactiveItself) leaf->SetActive(false);
        // Uses up the leaf's Start when it is active, so the frame after reactivation can show
        // that it doesn't repeat.
        StepFrames(1, kStep);
        Take();
        GameObject* toggled = std::string(c.toggled) == "Leaf"     ? leaf
                              : std::string(c.toggled) == "Parent" ? parent
                                                                   : grand;

        toggled->SetActive(false);
        EXPECT_EQ(Take(), c.onDeactivate);
        StepFrames(3, kStep);
        EXPECT_EQ(Take(), Calls{}) << "no frame calls while inactive in the hierarchy";

        toggled->SetActive(true);
        EXPECT_EQ(Take(), c.onReactivate);
        StepFrames(1, kStep);
        Calls expectFrame =
            c.leafInactiveItself ? Calls{} : Calls{"Leaf:FixedUpdate", "Leaf:Update", "Leaf:LateUpdate"};
        EXPECT_EQ(Take(), expectFrame) << "no second Awake or Start";
        // Takes Parent and Leaf with it, so the next case can use the names again.
        DestroyImmediate(grand);
        Take();
    }
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("a");
    LifeProbe* p = go->AddComponent<LifeProbe>();
    p->SetEnabled(false);
    // The probe was enabled as soon as it was added, so switching it off adds OnDisable after the
    // first two calls.
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    StepFrames(2, kStep);
    EXPECT_EQ(Take(), Calls{});

    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a:OnEnable"}));
    StepFrames(1, kStep);
    // Start was held back through the disabled frames and still comes before the first step.
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationInsideACallIsImmediateButDestructionWaitsForTheEndOfTheFrame) {
    GameObject* a = Spawn("A");
    GameObject* b = Spawn("B");
    GameObject* c = Spawn("C");
    GameObject* cc = Spawn("Cc", c);
    // The raw pointers dangle once C is destroyed; these references can still be tested after
    // that.
    Ref<GameObject> cRef = c, ccRef = cc;
    Ref<LifeProbe> ccProbe = cc->GetComponent<LifeProbe>();
    StepFrames(1, kStep);
    Take();

    bool usableLater = false;
    g_hook = [&](Component& comp, const std::string& call) {
        // A was spawned first and updates before B, so B has had its FixedUpdate but not its
        // Update when it is switched off.
        if (comp.gameObject() == a && call == "Update") {
            b->SetActive(false);
            Destroy(c);
            // Destroy(c) came after SetActive yet added no entry, so this also shows that the
            // destruction is put off.
            EXPECT_EQ(g_calls.back(), "B:OnDisable") << "the disable ran inside SetActive";
        }
        if (comp.gameObject() == cc && call == "LateUpdate") {
            // Later in the same frame the doomed object and its child still work.
            usableLater = cRef && ccRef && ccProbe && cRef->transform()->Find("Cc") == cc->transform();
        }
    };
    StepFrames(1, kStep);
    g_hook = nullptr;
    Calls frame = Take();
    EXPECT_TRUE(usableLater);
    EXPECT_EQ(Of(frame, "B"), (Calls{"FixedUpdate", "OnDisable"})) << "B was deactivated before its Update";
    EXPECT_EQ(Of(frame, "C"), (Calls{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of(frame, "Cc"), (Calls{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    // The destruction is the last thing of the frame.
    EXPECT_TRUE(frame.back().ends_with(":OnDestroy"));

    EXPECT_FALSE(cRef);
    EXPECT_FALSE(ccRef);
    EXPECT_FALSE(ccProbe);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    StepFrames(1, kStep);
    EXPECT_EQ(Of(Take(), "A"), (Calls{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsScaledTime) {
    struct Case {
        float delay;
        int framesAlive;  // at 0.125 s per frame
    };
    // 0.125 is exact in binary, so the frame times add up without rounding. For a delay of 0.5,
    // three frames give 0.375 and the object lives; the fourth reaches 0.5 and it goes. A delay of
    // 0.1 is already over after the first frame.
    for (const Case& c : {Case{0.0f, 0}, Case{0.1f, 0}, Case{0.5f, 3}, Case{1.0f, 7}}) {
        SCOPED_TRACE(c.delay);
        Ref<GameObject> go = Spawn("doomed");
        Destroy(go, c.delay);
        StepFrames(c.framesAlive, 0.125f);
        EXPECT_TRUE(go) << "alive before its delay ran out";
        StepFrames(1, 0.125f);
        EXPECT_FALSE(go);
    }
    // Frozen time holds a delayed destruction back.
    Ref<GameObject> go = Spawn("frozen");
    Destroy(go, 0.1f);
    Time::SetTimeScale(0);
    // Ten frames of 0.125 s would be far past the delay of 0.1, but at scale 0 no scaled time
    // passes. One frame at scale 1 is then enough.
    StepFrames(10, 0.125f);
    EXPECT_TRUE(go);
    Time::SetTimeScale(1);
    StepFrames(1, 0.125f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyImmediateEndsTheTreeInsideTheCall) {
    GameObject* root = Spawn("Root");
    GameObject* mid = Spawn("Mid", root);
    Spawn("Tip", mid);
    GameObject* never = Spawn("Never", mid);
    never->SetActive(false);  // woke up once, so it hears OnDestroy but no OnDisable
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->transform()->SetParent(mid->transform(), false);
    asleep->AddComponent<LifeProbe>();  // never active: no Awake, so no OnDestroy either
    Take();

    Ref<GameObject> midRef = mid;
    DestroyImmediate(mid);
    // Two passes over the tree, parents first in both: every OnDisable that is due, then every
    // OnDestroy.
    EXPECT_EQ(Take(), (Calls{"Mid:OnDisable", "Tip:OnDisable", "Mid:OnDestroy", "Tip:OnDestroy", "Never:OnDestroy"}));
    EXPECT_FALSE(midRef);
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Only Root is left; the silent Asleep went with Mid too.
    EXPECT_EQ(engine().objectCount(), 1u);
    StepFrames(1, kStep);
    // Root still had its Start to come, as no frame had run before.
    EXPECT_EQ(Take(), (Calls{"Root:Start", "Root:FixedUpdate", "Root:Update", "Root:LateUpdate"}));
}

TEST_F(LifecycleTest, WeakReferencesReadNoneOnceTheTargetIsGoneEvenWhenItsSlotIsReused) {
    GameObject* a = Spawn("a");
    Ref<GameObject> obj = a;
    Ref<Transform> tr = a->transform();
    Ref<LifeProbe> probe = a->GetComponent<LifeProbe>();
    // A reference to the base type, made from the derived one, has to go empty with it.
    Ref<Component> asBase = probe;
    DestroyImmediate(a);
    GameObject* b = Spawn("b");  // likely takes a's storage slot
    // Checked after b exists, so a reference that looked only at the storage slot would wrongly
    // find b here.
    for (bool empty : {!obj, !tr, !probe, !asBase, obj == nullptr, probe.get() == nullptr}) EXPECT_TRUE(empty);
    EXPECT_TRUE(Ref<GameObject>(b));

    // A removed component reads as none after the frame; its object lives on.
    LifeProbe* second = b->AddComponent<LifeProbe>();
    // A second probe on the same object, so the count at the end shows that only the destroyed one
    // was removed.
    Ref<LifeProbe> secondRef = second;
    Destroy(second);
    EXPECT_TRUE(secondRef) << "component removal waits for the end of the frame";
    StepFrames(1, kStep);
    EXPECT_FALSE(secondRef);
    std::vector<LifeProbe*> left;
    b->GetComponents(left);
    EXPECT_EQ(left.size(), 1u);
}

}  // namespace
}  // namespace engine
