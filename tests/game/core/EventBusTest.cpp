/*
 * Checks the listener lists of EventSender and the game-wide EventUtil bus. The first tests drive
 * a local sender with plain Recorder objects that append tagged strings to one shared vector, so
 * the order and number of calls are compared as a single list. The later ones use components that
 * subscribe themselves: control runs from AddComponent or SetActive into the bus, and from
 * SendMessage back into the component. Both halves hold to the same rule, that a send works on the
 * list as it stood when the send began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/core/CoreFixture.h"
#include "game/core/EventSender.h"
#include "game/core/EventUtil.h"

namespace Tamblewick::test {
namespace {

using Sender = EventSender<int, int>;
using IntHandler = Handler<int>;

// Records "<tag><arg>" for every call.
struct Recorder {
    // Without a callback `f` is an empty std::function. Calling an empty one throws, which is why
    // On tests it first.
    Recorder(std::vector<std::string>* o, std::string t, std::function<void()> f = nullptr)
        : out(o), tag(std::move(t)), onCall(std::move(f)) {}
    // Not owned. Recorders of one test share the vector, so it has to outlive them and shows their
    // calls interleaved.
    std::vector<std::string>* out;
    std::string tag;
    std::function<void()> onCall;
    // Records before running the callback, so if the callback sends again, the outer entry stands
    // ahead of the nested ones.
    void On(const int& arg) {
        out->push_back(tag + std::to_string(arg));
        if (onCall) onCall();
    }
    // Same signature as On, so two handlers on one receiver can differ by the member alone.
    void Other(const int& arg) { out->push_back(tag + "other" + std::to_string(arg)); }
};

// Adding an equal handler again is not merged with the first: a, b, a gives three calls for one
// send.
TEST(EventSenderTest, CallsInAdditionOrderAndOncePerAddition) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Sender s;
    s.AddListener(1, IntHandler::Bind(&a, &Recorder::On));
    s.AddListener(1, IntHandler::Bind(&b, &Recorder::On));
    s.AddListener(1, IntHandler::Bind(&a, &Recorder::On));
    s.SendMessage(1, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7"}));

    // One removal takes every registration of the pair, and only of that pair.
    calls.clear();
    // The handler passed here is newly bound and matches by equality, so a caller need not keep
    // the object it added.
    s.RemoveListener(1, IntHandler::Bind(&a, &Recorder::On));
    s.SendMessage(1, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"b8"}));
}

// Unsubscribing with a freshly bound handler rests on this equality. If the receiver were left out
// of it, removing one object's handler would take another's with it.
TEST(EventSenderTest, HandlerIdentityIsReceiverPlusMember) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    EXPECT_TRUE(IntHandler::Bind(&a, &Recorder::On) == IntHandler::Bind(&a, &Recorder::On));
    EXPECT_FALSE(IntHandler::Bind(&a, &Recorder::On) == IntHandler::Bind(&b, &Recorder::On));
    EXPECT_FALSE(IntHandler::Bind(&a, &Recorder::On) == IntHandler::Bind(&a, &Recorder::Other));
}

TEST(EventSenderTest, HasListenerFollowsTheListAndUnknownRemovalsChangeNothing) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Sender s;
    s.SendMessage(3, 1);  // no handlers: nothing happens
    s.RemoveListener(3, IntHandler::Bind(&a, &Recorder::On));
    EXPECT_FALSE(s.HasListener(3));

    s.AddListener(3, IntHandler::Bind(&a, &Recorder::On));
    s.RemoveListener(3, IntHandler::Bind(&b, &Recorder::On));  // never added
    s.RemoveListener(4, IntHandler::Bind(&a, &Recorder::On));  // key never used
    EXPECT_TRUE(s.HasListener(3));
    EXPECT_FALSE(s.HasListener(4));
    // Once the last handler is gone, the key has to read like one that was never used.
    s.RemoveListener(3, IntHandler::Bind(&a, &Recorder::On));
    EXPECT_FALSE(s.HasListener(3));
    s.SendMessage(3, 2);
    EXPECT_TRUE(calls.empty());
}

// `first` edits the list from inside the send. `later` still hears 1 although it was just removed,
// and `added` hears nothing until 2 is sent.
TEST(EventSenderTest, ChangesDuringASendApplyToLaterSendsOnly) {
    std::vector<std::string> calls;
    Sender s;
    Recorder first{&calls, "first"}, later{&calls, "later"}, added{&calls, "added"};
    first.onCall = [&] {
        s.RemoveListener(1, IntHandler::Bind(&later, &Recorder::On));
        s.AddListener(1, IntHandler::Bind(&added, &Recorder::On));
    };
    s.AddListener(1, IntHandler::Bind(&first, &Recorder::On));
    s.AddListener(1, IntHandler::Bind(&later, &Recorder::On));
    s.SendMessage(1, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "later1"}));
    calls.clear();
    // Cleared so the second send shows only what the first one changed, without `first` adding
    // `added` once more.
    first.onCall = nullptr;
    s.SendMessage(1, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

TEST(EventSenderTest, NestedSendsFinishBeforeTheOuterGoesOn) {
    std::vector<std::string> calls;
    Sender s;
    Recorder outerA{&calls, "A"}, outerB{&calls, "B"}, inner{&calls, "in"};
    // The inner send runs synchronously inside the handler. A queued one would give A1, B1, in9
    // instead.
    outerA.onCall = [&] { s.SendMessage(2, 9); };
    s.AddListener(1, IntHandler::Bind(&outerA, &Recorder::On));
    s.AddListener(1, IntHandler::Bind(&outerB, &Recorder::On));
    s.AddListener(2, IntHandler::Bind(&inner, &Recorder::On));
    s.SendMessage(1, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "in9", "B1"}));
}

// Two keys are filled, since a Clear that emptied a single list would otherwise pass as well.
TEST(EventSenderTest, ClearForgetsEverything) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    Sender s;
    s.AddListener(1, IntHandler::Bind(&a, &Recorder::On));
    s.AddListener(2, IntHandler::Bind(&a, &Recorder::On));
    s.Clear();
    EXPECT_FALSE(s.HasListener(1));
    EXPECT_FALSE(s.HasListener(2));
}

// A subscriber in the house style: registers a virtual handler when enabled, removes it when disabled.
class Subscriber : public engine::Component {
public:
    // Make sets this only after AddComponent has returned, and OnPrepare uses it without a null
    // check, so no Prepare may be sent in between.
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onPrepare;
    void OnEnable() override {
        EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &Subscriber::OnPrepare));
    }
    // Builds the pair again from `this` and the base member. It has to equal the one bound in
    // OnEnable, or the handler would stay listed after disabling.
    void OnDisable() override {
        EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &Subscriber::OnPrepare));
    }
    // A send without a value records the bare name and one with a value adds "!", so "s" and "s!"
    // tell the two apart.
    virtual void OnPrepare(const EventArg& arg) {
        calls->push_back(name + (arg.IsAbsent() ? "" : "!"));
        if (onPrepare) onPrepare();
    }
};
// Replaces the handler but not the subscription, which still names &Subscriber::OnPrepare. A call
// through a pointer to a virtual member goes to the override.
class LoudSubscriber : public Subscriber {
public:
    void OnPrepare(const EventArg&) override { calls->push_back(name + ":derived"); }
};

class GameEventBusTest : public CoreFixture {
protected:
    // The component is subscribed by the time this returns, so the order of Make calls is the
    // order of delivery. `calls` is kept by address and must outlive the sends.
    template <class T>
    T* Make(const std::string& objectName, std::vector<std::string>& calls) {
        engine::GameObject* go = engine::GameObject::Create(objectName);
        T* s = go->AddComponent<T>();
        s->calls = &calls;
        return s;
    }
};

TEST_F(GameEventBusTest, DisablingALaterSubscriberMidSendStopsOnlyTheNextSend) {
    std::vector<std::string> calls;
    Subscriber* first = Make<Subscriber>("first", calls);
    Subscriber* second = Make<Subscriber>("second", calls);
    // Disabling runs OnDisable of `second` while the send is under way. Its handler leaves the
    // list, yet this send still reaches it.
    first->onPrepare = [&] { second->gameObject()->SetActive(false); };
    EventUtil::SendMessage(GameEventType::Prepare);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    EventUtil::SendMessage(GameEventType::Prepare);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Re-enabling subscribes again, at the end of the list.
    first->onPrepare = nullptr;
    second->gameObject()->SetActive(true);
    calls.clear();
    EventUtil::SendMessage(GameEventType::Prepare);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(GameEventBusTest, VirtualHandlersReachTheMostDerivedOverrideAndUnsubscribeByTheSamePair) {
    std::vector<std::string> calls;
    Make<LoudSubscriber>("loud", calls);
    EventUtil::SendMessage(GameEventType::Prepare, EventArg(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"loud:derived"}));
    // The inherited OnDisable binds the base member with the same receiver, which is enough to
    // remove the entry that ran the override.
    engine::GameObject::Find("loud")->SetActive(false);
    EXPECT_FALSE(EventUtil::HasListener(GameEventType::Prepare));
}

TEST_F(GameEventBusTest, SendWithoutArgumentDeliversAnAbsentOne) {
    std::vector<std::string> calls;
    Make<Subscriber>("s", calls);
    EventUtil::SendMessage(GameEventType::Prepare);
    EventUtil::SendMessage(GameEventType::Prepare, EventArg(7));
    EXPECT_EQ(calls, (std::vector<std::string>{"s", "s!"}));
    EventUtil::SendMessage(GameEventType::StartGame);  // nobody listens: nothing happens
    EXPECT_FALSE(log().HasError());
}

// An accessor asked for the wrong kind returns null instead of converting: AsItemEvent on the
// number 42 gives null. Callers have to test the pointer before using it.
TEST_F(GameEventBusTest, ArgumentsCarryTheirKind) {
    engine::GameObject* character = engine::GameObject::Create("Character");
    const EventArg absent, number(42), object(character->transform()),
        trace(ItemEventStruct(17, ItemEventType::Door, {1, 2, 3}));
    EXPECT_TRUE(absent.IsAbsent());
    ASSERT_NE(number.AsInt(), nullptr);
    EXPECT_EQ(*number.AsInt(), 42);
    EXPECT_EQ(number.AsItemEvent(), nullptr);
    EXPECT_EQ(object.AsObject<engine::Transform>(), character->transform());
    ASSERT_NE(trace.AsItemEvent(), nullptr);
    EXPECT_EQ(trace.AsItemEvent()->Id, 17);
    EXPECT_EQ(trace.AsItemEvent()->EventType, ItemEventType::Door);
    // The end time is not among the constructor arguments used above, so it has to start at zero.
    EXPECT_EQ(trace.AsItemEvent()->EndTime, 0.0f);
    // A destroyed character reads as none.
    engine::DestroyImmediate(character);
    // The argument outlives the transform it refers to. A bare stored pointer would still be
    // non-null here.
    EXPECT_EQ(object.AsObject<engine::Transform>(), nullptr);
}

// Never unsubscribes: its handler must be skipped once it is gone, not called through a dead pointer.
class CarelessSubscriber : public engine::Component {
public:
    // Points at a counter in the test, so the count can still be read after the component is
    // destroyed.
    int* heard = nullptr;
    void Awake() override {
        EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &CarelessSubscriber::OnEnd));
    }
    // Takes no parameter, unlike OnPrepare: Bind accepts both forms for the same event type.
    void OnEnd() { ++*heard; }
};

TEST_F(GameEventBusTest, ADestroyedReceiverIsSkipped) {
    int heard = 0;
    engine::GameObject* go = engine::GameObject::Create("careless");
    go->AddComponent<CarelessSubscriber>()->heard = &heard;  // Awake ran before `heard` was set: set it now
    EventUtil::SendMessage(GameEventType::EndGame);
    EXPECT_EQ(heard, 1);
    engine::DestroyImmediate(go);
    EventUtil::SendMessage(GameEventType::EndGame);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Tamblewick::test
