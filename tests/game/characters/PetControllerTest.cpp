/*
 * Checks how a pet shows the model chosen in the player's profile, follows the player and picks
 * its animation. Most tests use a pet without a path agent: it stays at the origin while the
 * player is moved by hand, so the player's x is the distance the pet reacts to. Make must run
 * first in those tests, since it creates the managers, the profile, the pet and the player they
 * use. The last test puts a pet with a path agent into a real arena and lets it run after the
 * player.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathAgent.h"
#include "engine/render/Animator.h"
#include "game/characters/CharacterFixture.h"
#include "game/characters/PetController.h"
#include "game/core/CoreFixture.h"

namespace Tamblewick::test {
namespace {

// A pet without a path agent (it stays where it is put) and a player moved by hand.
class PetControllerTest : public CoreFixture {
protected:
    DataManager* dm = nullptr;
    PetController* pet = nullptr;
    engine::Transform* player = nullptr;

    // Sets up the profile before the pet exists, so the pet finds its id when it starts; 0 means
    // no pet. InitPlayerData comes before the id is written, so that the test's value is the one
    // that stays.
    void Make(int petId) {
        dm = MakeManagers();
        dm->PetCfgData = engine::Resources::Load<PetCfgData>("Tamblewick/Data/PetCfgData");
        dm->InitPlayerData();
        dm->PlayerData.PetId = petId;
        pet = engine::GameObject::Create("Pet")->AddComponent<PetController>();
        player = engine::GameObject::Create("Player")->transform();
        StepFrames(1);
        pet->transform()->SetPosition({0, 0, 0});
        pet->SetPlayer(player);
        // SetPlayer has just moved the pet next to the player, so it is put back at the origin to
        // make the distances in the tests exact.
        pet->transform()->SetPosition({0, 0, 0});
    }
    // The frame lets the pet react to the new distance before the test looks at it.
    void PlayerAt(float x) {
        player->SetPosition({x, 0, 0});
        StepFrames(1);
    }
    // Reads what the model's animator was really sent, as opposed to the state the pet remembers.
    // It needs a model, so it is not used in the test without one.
    int AnimValue() const { return pet->CurAnimator()->GetInteger(PetController::PetAnimStateParam()); }
};

TEST_F(PetControllerTest, ShowsTheProfilePetBehindThePlayer) {
    Make(1);
    ASSERT_EQ(pet->transform()->childCount(), 1);
    ASSERT_NE(pet->CurAnimator(), nullptr);
    EXPECT_EQ(pet->CurPetState(), PetState::Idle);
    EXPECT_EQ(AnimValue(), static_cast<int>(PetAnimState::Idle));
    player->SetPosition({10, 0, 0});
    // Setting the player again places the pet at once, with no frame needed: an offset of (0.5, 0,
    // -1) gives (10.5, 0, -1).
    pet->SetPlayer(player);
    const engine::Vector3 p = pet->transform()->position();
    EXPECT_NEAR(p.x, 10.5f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
    // From the pet to the player is (-0.5, 0, 1), which has length 1.118 and normalizes to
    // (-0.4472, 0, 0.8944).
    const engine::Vector3 f = pet->transform()->forward();  // faces the player
    EXPECT_NEAR(f.x, -0.4472f, 1e-3f);
    EXPECT_NEAR(f.z, 0.8944f, 1e-3f);
}

TEST_F(PetControllerTest, FollowingUsesHysteresis) {
    Make(1);
    struct Case {
        float x;
        PetState state;
    };
    // The order matters, as each row starts from the state the last one left. At 1.8 an idle pet
    // stays idle but a running one keeps running. It stops by 1.5, and 1.9 is not yet enough to
    // set it off again.
    const Case cases[] = {{1.8f, PetState::Idle},
                          {2.5f, PetState::Run},
                          {1.8f, PetState::Run},
                          {1.5f, PetState::Idle},
                          {1.9f, PetState::Idle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PlayerAt(c.x);
        EXPECT_EQ(pet->CurPetState(), c.state);
        EXPECT_EQ(AnimValue(), static_cast<int>(c.state == PetState::Run ? PetAnimState::Run : PetAnimState::Idle));
    }
}

TEST_F(PetControllerTest, DancesAfterTwoSecondsOfIdlingUntilItRuns) {
    Make(1);
    PlayerAt(1);
    StepSeconds(1.9f);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Idle);
    // Brings the idle time to just over two seconds, from just under it.
    StepSeconds(0.15f);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Dance);
    EXPECT_EQ(AnimValue(), 3);
    // The log line carries the same animation value, 3, that the animator holds.
    EXPECT_TRUE(log().ContainsInfo("设置宠物动画值为：3"));
    // The dance has no time limit of its own; only running ends it.
    StepSeconds(3);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Dance);
    PlayerAt(2.2f);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Run);
    // After a run the pet goes back to Idle and not straight to the dance.
    PlayerAt(1);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Idle);
}

TEST_F(PetControllerTest, WithoutAPetTheEmptyObjectStillFollows) {
    Make(0);
    EXPECT_EQ(pet->transform()->childCount(), 0);
    // With no model there is no animator, so the pet must follow without one. Its movement state
    // changes as usual while the animation state stays None.
    EXPECT_EQ(pet->CurAnimator(), nullptr);
    EXPECT_EQ(pet->CurPetState(), PetState::Idle);
    PlayerAt(3);
    EXPECT_EQ(pet->CurPetState(), PetState::Run);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::None);
}

TEST_F(PetControllerTest, ChangingThePetSwapsTheModelWithoutResendingIdle) {
    Make(1);
    PlayerAt(1);
    // Kept only to compare addresses after the swap; it is not dereferenced again.
    engine::GameObject* first = pet->transform()->GetChild(0)->gameObject();
    dm->ChangePet(2);
    StepFrames(1);
    // A single child shows that the old model was removed and not just joined by the new one.
    ASSERT_EQ(pet->transform()->childCount(), 1);
    EXPECT_NE(pet->transform()->GetChild(0)->gameObject(), first);
    EXPECT_EQ(pet->CurPetAnimState(), PetAnimState::Idle);
    EXPECT_EQ(AnimValue(), 0);  // the remembered Idle is not sent to the new model
}

// Uses the arena fixture because a pet with a path agent needs a graph to run on.
class PetInPlayTest : public CharacterFixture {};

TEST_F(PetInPlayTest, ThePetRunsAfterThePlayerOverTheGraph) {
    engine::GameObject* go = engine::GameObject::Create("Pet");
    go->AddComponent<engine::PathAgent>()->speed = 9;
    auto* pet = go->AddComponent<PetController>();
    // The pet and its id are registered before the arena is built, and the assert below expects
    // the pet to have its player by then.
    gm->PetController = pet;
    dm->PlayerData.PetId = 1;
    BuildArena({{"Player", {-6, 0, -6}}, {"Seeker", {6, 0, 6}}});
    ASSERT_EQ(pet->PlayerTrans(), player->transform());
    // The place beside the player is about 1.12 away, the length of the (0.5, 0, -1) offset.
    EXPECT_LT(engine::Vector3::Distance(pet->transform()->position(), player->transform()->position()), 1.5f);
    EXPECT_EQ(pet->CurPetState(), PetState::Idle);
    // Moves the player 8 units along z in one go, well beyond the distance that starts a run.
    player->transform()->SetPosition(At({-6, 0, 2}));
    StepFrames(2);
    EXPECT_EQ(pet->CurPetState(), PetState::Run);
    // At speed 9 the pet could cover 27 units in this time, ample for the 8 it needs even with a
    // detour.
    StepSeconds(3);
    EXPECT_LE(engine::Vector3::Distance(pet->transform()->position(), player->transform()->position()), 1.6f);
    EXPECT_EQ(pet->CurPetState(), PetState::Idle);
}

}  // namespace
}  // namespace Tamblewick::test
