// The game's shared state belongs to the running engine: whatever one engine left, the next starts clean.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/AnimParam.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreFixture.h"
#include "game/core/EventUtil.h"
#include "game/core/GameObjectPool.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LocalAdSdk.h"

namespace Tamblewick::test {
namespace {

// A plain receiver, not a component. It stays alive across the restart and is never removed, so
// its entry can only go when the bus itself starts afresh.
struct Listener {
    void On(const EventArg&) {}
};

class FreshEngineTest : public CoreFixture {};

TEST_F(FreshEngineTest, NothingOfTheGameOutlivesItsEngine) {
    Listener listener;
    AudioManager::AllowPlay = true;
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(&listener, &Listener::On));
    GameObjectPool::Release(engine::GameObject::Create("FootPrint(Clone)"));
    LocalAdSdk::HideBanner();
    AnalyticsService::Start("app", "channel");
    AnimParam::Init();
    // These confirm that the state was really set. Without them the checks after the restart could
    // pass on values that had never changed.
    ASSERT_TRUE(EventUtil::HasListener(GameEventType::StartGame));
    ASSERT_EQ(GameObjectPool::pool.get().size(), 1u);
    ASSERT_NE(static_cast<int>(AnimParam::State), 0);

    // From here on the same statics are read under the next engine.
    NextStartUp();

    EXPECT_FALSE(AudioManager::AllowPlay);
    EXPECT_FALSE(EventUtil::HasListener(GameEventType::StartGame));
    EXPECT_TRUE(GameObjectPool::pool.get().empty());
    EXPECT_TRUE(LocalAdSdk::calls().empty());
    EXPECT_FALSE(AnalyticsService::started());
    // State is zero again, so Init has to run anew for each engine.
    EXPECT_EQ(static_cast<int>(AnimParam::State), 0);
}

}  // namespace
}  // namespace Tamblewick::test
