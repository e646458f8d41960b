// Wet footprints: spacing, alternating sides, heard prints, fading and the pool.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/FootPrint.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreFixture.h"
#include "game/core/GameObjectPool.h"
#include "game/core/PrefabsManager.h"

namespace Tamblewick::test {
namespace {

// Collects the footprint events from the game bus in the order they were sent, so a test can
// compare the prints that were heard with the particles that were drawn.
struct Heard {
    std::vector<ItemEventStruct> prints;
    void On(const EventArg& a) {
        // Arguments that hold no item event give null and are skipped, as are item events of other
        // types.
        if (const ItemEventStruct* e = a.AsItemEvent(); e && e->EventType == ItemEventType::FootPrint)
            prints.push_back(*e);
    }
};

// A wearer facing +z (right is +x) that the test walks by hand, one physics step at a time.
class FootPrintTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Wear goes through PrefabsManager::Instance(), so the managers must exist before a test
        // calls it.
        MakeManagers();
        EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(&heard, &Heard::On));
        wearer = engine::GameObject::Create("Wearer");
        wearer->transform()->SetPosition(start);
    }
    // Attaches an emitter to whoever `wearer` points to at the time of the call, then starts it
    // with a colour, a duration and whether it belongs to a hider. Gives null if the effect or its
    // FootPrint component is missing.
    FootPrint* Wear(bool isPeople, float time = 5) {
        engine::GameObject* go = PrefabsManager::Instance()->GetEffect(
            EffectType::FootPrint, wearer->transform()->position(), -1, wearer->transform());
        FootPrint* f = go ? go->GetComponent<FootPrint>() : nullptr;
        if (f) f->SetRelease(engine::Color(0.2f, 0.4f, 0.9f, 1), time, isPeople);
        return f;
    }
    // Moves the wearer by `step` along +z per physics step, `steps` times.
    void WalkZ(float step, int steps) {
        // A physics step follows each move, so the emitter sees every position on the way and not
        // just the last.
        for (int i = 0; i < steps; ++i) {
            wearer->transform()->SetPosition(wearer->transform()->position() + engine::Vector3(0, 0, step));
            StepFixed(1);
        }
    }
    static engine::ParticleSystem* Prints(FootPrint* f) { return f->GetComponent<engine::ParticleSystem>(); }

    // Away from the world origin, and x stays fixed during WalkZ, so the sideways offset of a
    // print is its x minus start.x.
    const engine::Vector3 start{10, 0, 10};
    engine::GameObject* wearer = nullptr;
    Heard heard;
};

TEST_F(FootPrintTest, PrintsEveryDeltaAlternatingSidesAndHidersAreHeardEverySecondPrint) {
    FootPrint* f = Wear(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Delta, 0.7f);
    EXPECT_EQ(f->Gap, 0.3f);
    // The tint keeps the colour passed in but has an alpha of 0.5 instead of 1.
    EXPECT_EQ(Prints(f)->material->GetColor("_TintColor"), engine::Color(0.2f, 0.4f, 0.9f, 0.5f));
    WalkZ(0.25f, 28);  // 7 units: a print every 3rd step once the first is down
    engine::ParticleSystem* ps = Prints(f);
    // Prints fall on steps 1, 4, 7 and so on to 28, which makes ten. The bounds leave room for one
    // more or less.
    ASSERT_GE(ps->particleCount(), 9);
    EXPECT_LE(ps->particleCount(), 11);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const float side = ps->particles()[i].position.x - start.x;
        // The offset is Gap to either side: even indices are right prints, odd ones left.
        EXPECT_NEAR(side, i % 2 == 0 ? 0.3f : -0.3f, 1e-4f) << "print " << i << ": first to the right";
    }
    // Whole division matches hearing every second print: ten prints give five events, and an odd
    // last one is silent.
    EXPECT_EQ(static_cast<int>(heard.prints.size()), ps->particleCount() / 2) << "the 2nd, 4th, ... print";
    for (const auto& e : heard.prints) EXPECT_EQ(e.Id, f->RandomId()) << "one emitter, one trail";
}

TEST_F(FootPrintTest, SeekersAreNeverHeardStandingStillPrintsOnceAndFastWalkersOncePerStep) {
    FootPrint* seeker = Wear(false);
    // Each step covers more than four times Delta, yet the gaps are not filled in with extra
    // prints.
    WalkZ(3.0f, 6);
    EXPECT_EQ(Prints(seeker)->particleCount(), 6) << "one print per step however fast";
    EXPECT_TRUE(heard.prints.empty());

    wearer->transform()->SetPosition(start + engine::Vector3(30, 0, 0));
    StepFixed(1);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->transform()->SetPosition(start + engine::Vector3(0, 0, 40));
    // From here on Wear puts the emitter on the second object, and the first one stays where it
    // was moved.
    wearer = other;
    FootPrint* still = Wear(true);
    StepFixed(30);
    EXPECT_EQ(Prints(still)->particleCount(), 1) << "only the first print, away from the last one";
    // This emitter belongs to a hider, but its single print is the first, and only every second
    // one is heard.
    EXPECT_TRUE(heard.prints.empty());
}

TEST_F(FootPrintTest, WetStepSoundStartsWithThePrintsAndStopsAtTheFirstStepWithoutOne) {
    AudioManager::AllowPlay = true;
    FootPrint* f = Wear(true);
    engine::AudioSource* sound = f->GetComponent<engine::AudioSource>();
    // The sound starts with Wear, before any print is down.
    EXPECT_TRUE(sound->isPlaying());
    WalkZ(0.25f, 1);  // the first print
    EXPECT_TRUE(sound->isPlaying());
    // Only 0.25 from the first print, short of the 0.7 needed, so this step leaves none and the
    // sound stops.
    WalkZ(0.25f, 1);  // too close for the next one
    EXPECT_FALSE(sound->isPlaying());
    // These steps do leave new prints, the next one 0.75 after the first, and still the sound
    // stays off.
    WalkZ(0.25f, 6);
    EXPECT_FALSE(sound->isPlaying()) << "not started again";
}

TEST_F(FootPrintTest, EndingFadesThePrintsThenReturnsTheEmitterToThePoolForReuse) {
    FootPrint* f = Wear(true);
    // Prints fall on steps 1, 4 and 7: right, left, right.
    WalkZ(0.25f, 9);  // three prints: the next one goes to the left
    const int prints = Prints(f)->particleCount();
    ASSERT_EQ(prints, 3);
    // A release time of zero ends the printing at once, while the prints already down remain and
    // fade.
    f->SetRelease(0);
    EXPECT_FALSE(f->IsPrinting());
    // Five units would be enough for several prints if the emitter were still active.
    WalkZ(0.25f, 20);
    EXPECT_EQ(Prints(f)->particleCount(), prints) << "no prints while fading";
    engine::GameObject* go = f->gameObject();
    // Long enough for the fade to finish, after which the emitter is switched off, detached from
    // the wearer and put in the pool.
    StepSeconds(3.0f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), nullptr);
    // The pool is keyed by the clone's object name. Indexing a key that is not there gives an
    // empty entry, so a failed return shows as size 0.
    ASSERT_EQ(GameObjectPool::pool.get()["FootPrint(Clone)"].size(), 1u);

    FootPrint* again = Wear(true);
    EXPECT_EQ(again, f) << "reused";
    // Dir is not reset on reuse, so the sequence goes on from the three prints before: the next is
    // a left one.
    EXPECT_EQ(again->Dir, -1.0f) << "the side carries over";
    WalkZ(0.25f, 1);
    // The newest particle is the last, so this is the print made by the single step above.
    const auto& p = Prints(again)->particles()[Prints(again)->particleCount() - 1];
    EXPECT_NEAR(p.position.x - start.x, -0.3f, 1e-4f);
}

}  // namespace
}  // namespace Tamblewick::test
