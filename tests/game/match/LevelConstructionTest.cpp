/*
 * Builds levels from JSON templates and level records, then inspects the resulting object tree:
 * who became player, seeker or boss, which items stayed active, how the level is turned and which
 * materials it wears. Construction reads the patterns, level type and theme table from the
 * managers, so a test sets these before it calls Build. Random draws are seeded and repeated,
 * either to hold a rule for each seed or to collect the different outcomes. The path graph and the
 * camera target come after Build returns, so checks on them first step frames or seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/nav/Pathfinder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/characters/AIContrller.h"
#include "game/characters/PetController.h"
#include "game/characters/PlayerContrller.h"
#include "game/flow/GameFixture.h"

namespace Tamblewick::test {
namespace {

class LevelConstructionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeGame();
        StepSeconds(0.35f);  // past the first level's camera turn
    }
    // Lists the characters in child order, which the name checks depend on. The level must have a
    // PeopleObjs group, as the result of Find is used without a null check.
    static std::vector<engine::GameObject*> PeopleOf(LevelController* level) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : level->transform()->Find("PeopleObjs")->children()) out.push_back(t->gameObject());
        return out;
    }
    // The tests compare these pointers with those on the renderers, so they count on a key loading
    // the same shared object each time.
    static std::shared_ptr<engine::Material> Mat(const std::string& key) {
        return engine::Resources::Load<engine::Material>("Tamblewick/Materials/" + key);
    }
    // A missing path gives null, but an object that is found must carry a MeshRenderer.
    static std::shared_ptr<engine::Material> MatOf(LevelController* level, const std::string& path) {
        engine::Transform* t = level->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::MeshRenderer>()->material() : nullptr;
    }
};

// --- characters

struct PlayerByNameCase {
    std::vector<std::string> people;  // template children; "Player" marks the player's one
    std::vector<std::string> names;   // names after construction
};

class PlayerByNameTest : public LevelConstructionTest, public ::testing::WithParamInterface<PlayerByNameCase> {};

TEST_P(PlayerByNameTest, TheChildNamedPlayerIsThePlayerWhereverItStands) {
    const PlayerByNameCase c = GetParam();
    // The player is fixed by name here, so the result has to be the same for each seed.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        std::vector<std::string> children;
        for (const std::string& n : c.people) children.push_back(Role(n));
        LevelController* level = Build("Level", LevelJson(People(children)), Cfg(3, 2));
        ASSERT_NE(level, nullptr);

        std::vector<engine::GameObject*> people = PeopleOf(level);
        ASSERT_EQ(people.size(), c.names.size());
        // The position in the template is also the position in the level, since construction keeps
        // the order of the children.
        const size_t playerAt = std::find(c.people.begin(), c.people.end(), "Player") - c.people.begin();
        std::vector<AIContrller*> ais;
        for (size_t i = 0; i < people.size(); ++i) {
            EXPECT_EQ(people[i]->name, c.names[i]) << i;
            auto* player = people[i]->GetComponent<PlayerContrller>();
            EXPECT_EQ(player != nullptr, i == playerAt) << i;
            // Gathered in child order, because aiControllers is compared with this list entry by
            // entry further down.
            if (auto* ai = people[i]->GetComponent<AIContrller>()) ais.push_back(ai);
            RoleController* role = people[i]->GetComponent<RoleController>();
            ASSERT_NE(role, nullptr);
            EXPECT_EQ(role->levelController.get(), level);
        }
        EXPECT_EQ(level->PlayerContrller(), people[playerAt]->GetComponent<PlayerContrller>());
        // The game manager must point at the same player as the level, or the rest of the game
        // would steer another character.
        EXPECT_EQ(gm->PlayerContrller.get(), level->PlayerContrller());
        ASSERT_EQ(level->aiControllers.size(), ais.size());
        for (size_t i = 0; i < ais.size(); ++i) EXPECT_EQ(level->aiControllers[i].get(), ais[i]);
        EXPECT_FALSE(level->bossCtrl);
    }
}

// The number in an AI name is the child's position, not a running count: in A, Seeker, Player, B
// the last child becomes AI3. Seeker and Player keep their names but still use up a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerByNameTest,
    ::testing::Values(PlayerByNameCase{{"Player", "A", "B"}, {"Player", "AI1", "AI2"}},
                      PlayerByNameCase{{"A", "Seeker", "Player", "B"}, {"AI0", "Seeker", "Player", "AI3"}},
                      PlayerByNameCase{{"A", "B", "Seeker", "Player"}, {"AI0", "AI1", "Seeker", "Player"}}));

TEST_F(LevelConstructionTest, WithoutAPlayerChildOneRandomChildBecomesThePlayer) {
    // Collects the positions at which the player turned up, to show that the draw varies between
    // seeds.
    std::set<size_t> chosen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        LevelController* level =
            Build("Level", LevelJson(People({Named("A"), Named("Seeker"), Named("B"), Named("C")})), Cfg(3, 2));
        ASSERT_NE(level, nullptr);
        std::vector<engine::GameObject*> people = PeopleOf(level);
        int players = 0;
        for (size_t i = 0; i < people.size(); ++i) {
            if (people[i]->GetComponent<PlayerContrller>()) {
                ++players;
                chosen.insert(i);
                EXPECT_EQ(people[i]->name, "Player");
                EXPECT_EQ(level->PlayerContrller(), people[i]->GetComponent<PlayerContrller>());
            } else {
                // The child at position 1 keeps the name Seeker unless it is drawn itself, in
                // which case it is renamed to Player like the others.
                EXPECT_EQ(people[i]->name, i == 1 ? "Seeker" : "AI" + std::to_string(i));
                EXPECT_NE(people[i]->GetComponent<AIContrller>(), nullptr);
            }
        }
        EXPECT_EQ(players, 1);
        EXPECT_EQ(level->aiControllers.size(), 3u);
    }
    // Two different positions are enough to rule out a fixed choice, without tying the test to the
    // exact random sequence.
    EXPECT_GE(chosen.size(), 2u) << "the player's child is drawn at random";
}

// Being the first child besides the player outweighs the name. Child 1 loses the name Seeker and
// becomes Boss, while the later child of that name keeps it.
TEST_F(LevelConstructionTest, OnABossLevelTheFirstOtherChildIsTheBossEvenWhenNamedSeeker) {
    gm->LevelType = LevelType::Boss;
    LevelController* level =
        Build("Boss", LevelJson(People({Named("Player"), Named("Seeker"), Named("A"), Named("Seeker")})), Cfg(5, 4));
    ASSERT_NE(level, nullptr);
    std::vector<engine::GameObject*> people = PeopleOf(level);
    EXPECT_EQ(people[1]->name, "Boss");
    EXPECT_EQ(people[2]->name, "AI2");
    EXPECT_EQ(people[3]->name, "Seeker");
    ASSERT_TRUE(level->bossCtrl);
    EXPECT_EQ(level->bossCtrl.get(), people[1]->GetComponent<AIContrller>());
    EXPECT_EQ(level->bossCtrl->RolePlayType(), RolePlayType::Boos);
    // The boss is held apart in bossCtrl, so of the three AI characters just two are in this list.
    // Code that walks aiControllers does not reach the boss.
    ASSERT_EQ(level->aiControllers.size(), 2u);
    for (auto& ai : level->aiControllers) EXPECT_NE(ai.get(), level->bossCtrl.get());

    // The boss is the one seeker: the designated "Seeker" further on hides.
    level->InitAllRoleType(false, 1);
    ASSERT_EQ(level->seekers.size(), 1u);
    EXPECT_EQ(level->seekers[0].get(), level->bossCtrl.get());
    for (auto& ai : level->aiControllers) EXPECT_EQ(ai->RolePlayType(), RolePlayType::People);
    // The player and the two remaining AI characters hide, and one of those two is still named
    // Seeker.
    EXPECT_EQ(level->peopleCtlers.size(), 3u);
}

// --- kept counts

class KeptCountTest : public LevelConstructionTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Each group has four children and the record asks for the count. Asking for 9 keeps all 4, and
// asking for 0 leaves none active.
TEST_P(KeptCountTest, EachGroupKeepsItsCountAtMostAll) {
    const auto [count, expected] = GetParam();
    std::vector<std::string> gold, bricks, doors, water;
    for (int i = 0; i < 4; ++i) {
        gold.push_back(R"({"template": "Tamblewick/Prefabs/Item/Gold", "position": [)" + std::to_string(i * 2) +
                       ", 0, 5]}");
        bricks.push_back(R"({"template": "Tamblewick/Prefabs/Item/GoldBrick"})");
        doors.push_back(Named("Door" + std::to_string(i)));
        water.push_back(Named("Water" + std::to_string(i)));
    }
    LevelCfg cfg = Cfg(3, 2);
    // All four counts get the same number, so one expected value serves each of the groups.
    cfg.GoldNum = cfg.GoldBrickNum = cfg.DoorNum = cfg.WaterNum = count;
    LevelController* level = Build(
        "Level",
        LevelJson(People({Named("Player")}) + "," + Group("GoldObjs", gold) + "," + Group("GoldBrickObjs", bricks) +
                  "," + Group("DoorObjs", doors) + "," + Group("WaterSpotObjs", water)),
        cfg);
    ASSERT_NE(level, nullptr);
    // Children that are not kept remain in the tree but inactive, so the active ones are counted
    // instead of all children.
    for (const char* group : {"GoldObjs", "GoldBrickObjs", "DoorObjs", "WaterSpotObjs"})
        EXPECT_EQ(ActiveIn(level, group), expected) << group;
}

INSTANTIATE_TEST_SUITE_P(Counts, KeptCountTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 3}, std::pair{4, 4},
                                           std::pair{9, 4}));

// --- keys and special items

struct ItemCase {
    const char* name;
    bool debug;
    // Strings of digits looked up by the level order, where a 1 allows the item and a 0 forbids
    // it. In 0101, order 5 lands on a 1 and order 6 on a 0, so the lookup wraps round past the
    // end.
    std::string keyOrder, specialOrder;
    // A negative order marks an award level, where the item groups are left as the template has
    // them.
    int order;
    // Items the player has already found. They drop out of the choice even when the digit would
    // allow them.
    std::vector<ItemType> found;
    // Kept in KeyObjs, TeleportObjs, AccObjs, InvisibleObjs, ThroughObjs; -1 = exactly one of the last four.
    std::vector<int> kept;
};

class ItemGroupTest : public LevelConstructionTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemGroupTest, KeysAndSpecialItemsFollowThePatternsAndTheFoundItems) {
    const ItemCase c = GetParam();
    gm->IsDebug = c.debug;
    dm->KeyLevelOrder = c.keyOrder;
    dm->SpecialItemOrder = c.specialOrder;
    // The getter hands out the stored list itself, so clearing and filling it here changes what
    // construction will read.
    dm->GetLevelItemInfo().clear();
    for (ItemType t : c.found) dm->GetLevelItemInfo().push_back(static_cast<int>(t));

    // Twelve is more than the ten that debug mode keeps, so the limit shows, and an untouched
    // group can be told from a trimmed one.
    const int n = 12;
    auto items = [&](const std::string& group, const std::string& item) {
        std::vector<std::string> children;
        for (int i = 0; i < n; ++i)
            children.push_back(R"({"template": "Tamblewick/Prefabs/Item/)" + item + R"(", "position": [)" +
                               std::to_string(i - 6) + ", 0, 7]}");
        return Group(group, children);
    };
    // The teleport group holds plain named objects, as only the number kept matters here.
    std::vector<std::string> pairs;
    for (int i = 0; i < n; ++i) pairs.push_back(Named("Pair" + std::to_string(i)));
    LevelController* level =
        Build("Level",
              LevelJson(People({Named("Player")}) + "," + items("KeyObjs", "Key") + "," + Group("TeleportObjs", pairs) +
                        "," + items("AccObjs", "Accelerate") + "," + items("InvisibleObjs", "Invisible") + "," +
                        items("ThroughObjs", "Through")),
              Cfg(3, c.order));
    ASSERT_NE(level, nullptr);

    const std::vector<std::string> groups{"KeyObjs", "TeleportObjs", "AccObjs", "InvisibleObjs", "ThroughObjs"};
    std::vector<int> kept;
    for (const auto& g : groups) kept.push_back(ActiveIn(level, g));
    // This has to be checked first, because such a case lists two values and would never equal the
    // five counted ones. The special item is random, so just the sum over the last four groups is
    // fixed.
    if (c.kept[1] == -1) {
        EXPECT_EQ(kept[0], c.kept[0]) << "KeyObjs";
        EXPECT_EQ(kept[1] + kept[2] + kept[3] + kept[4], 1) << "one special item";
    } else {
        EXPECT_EQ(kept, c.kept);
    }
    // Kept power-ups are set up: the speed-up item carries its effect.
    if (c.order < 0) return;
    engine::GameObject* proto = engine::Resources::LoadPrefab("Tamblewick/Prefabs/Item/Accelerate");
    for (engine::Transform* acc : level->transform()->Find("AccObjs")->children()) {
        // Only kept items are set up, so dropped ones are passed over. A kept one must have more
        // children than the bare prefab, the extra being its effect.
        if (acc->gameObject()->activeSelf()) {
            EXPECT_GT(acc->childCount(), proto->transform()->childCount());
        }
    }
}

// Debug mode overrides both the zero digits and the found items. With all three power-ups found,
// the teleport is the sole candidate left, which makes that outcome certain instead of random.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemGroupTest,
    ::testing::Values(
        ItemCase{"DebugKeepsTen", true, "0", "0", 2, {}, {10, 10, 10, 10, 10}},
        ItemCase{
            "DebugEvenWithFoundItems", true, "1", "1", 2, {ItemType::Key, ItemType::Accelerate}, {10, 10, 10, 10, 10}},
        ItemCase{"NothingOnZeroDigits", false, "0", "0", 2, {}, {0, 0, 0, 0, 0}},
        ItemCase{"KeyWhenTheDigitIsOne", false, "0101", "0", 5, {}, {1, 0, 0, 0, 0}},
        ItemCase{"NoKeyOnAZeroDigit", false, "0101", "0", 6, {}, {0, 0, 0, 0, 0}},
        ItemCase{"NoSecondKeyAtTheSameIndex", false, "1", "0", 2, {ItemType::Key}, {0, 0, 0, 0, 0}},
        ItemCase{"TeleportWhenThePowerUpsAreFound",
                 false,
                 "0",
                 "1",
                 2,
                 {ItemType::Accelerate, ItemType::Invisible, ItemType::Through},
                 {0, 1, 0, 0, 0}},
        ItemCase{"OneSpecialItem", false, "1", "01", 3, {}, {1, -1}},
        ItemCase{"AwardLevelLeavesTheGroupsAlone", false, "1", "1", -1, {}, {12, 12, 12, 12, 12}}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// The digit always allows a special item and nothing marks a kind as found, so all four kinds
// compete in each build.
TEST_F(LevelConstructionTest, SpecialItemKindIsDrawnAmongTheCandidates) {
    dm->KeyLevelOrder = "0";
    dm->SpecialItemOrder = "1";
    std::set<std::string> kinds;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        engine::Random::InitState(seed);
        LevelController* level = Build(
            "Level",
            LevelJson(People({Named("Player")}) + "," + PlainGroup("TeleportObjs", 2) + "," + PlainGroup("AccObjs", 2) +
                      "," + PlainGroup("InvisibleObjs", 2) + "," + PlainGroup("ThroughObjs", 2)),
            Cfg(3, 2));
        ASSERT_NE(level, nullptr);
        int total = 0;
        for (const char* g : {"TeleportObjs", "AccObjs", "InvisibleObjs", "ThroughObjs"}) {
            total += ActiveIn(level, g);
            // The total is 1, so at most one group passes this test for a seed, and its name is
            // the kind that was drawn.
            if (ActiveIn(level, g) == 1) kinds.insert(g);
        }
        EXPECT_EQ(total, 1) << seed;
    }
    // Each of the four kinds has to appear at least once within the sixteen seeds.
    EXPECT_EQ(kinds.size(), 4u);
}

// --- rotation and the graph

TEST_F(LevelConstructionTest, FirstPassIsNeverTurnedAndTheGraphIsFittedAFrameLater) {
    // The pet is handed over before Build, so it is already known when the graph becomes ready a
    // frame later.
    PetController* pet = engine::GameObject::Create("Pet")->AddComponent<PetController>();
    gm->PetController = pet;
    LevelCfg cfg = Cfg(3, 2);
    cfg.angle = 90;  // the placement's turn is replaced
    LevelController* level = Build("Level", LevelJson(People({Named("A"), Named("Player")})), cfg);
    ASSERT_NE(level, nullptr);
    EXPECT_LT(engine::Quaternion::Angle(level->transform()->rotation(), engine::Quaternion::identity()), 0.01f);
    // The graph does not exist yet right after construction, so code that needs paths has to wait
    // a frame.
    EXPECT_EQ(level->pathfinder(), nullptr);
    StepFrames(1);
    ASSERT_NE(level->pathfinder(), nullptr);
    // One scan is enough, since the graph is fitted after the level has its final position and
    // turn.
    EXPECT_EQ(level->pathfinder()->scanCount(), 1);
    // With the graph ready the pet follows the player's character.
    ASSERT_NE(level->PlayerContrller(), nullptr);
    EXPECT_EQ(pet->PlayerTrans(), level->PlayerContrller()->transform());
}

TEST_F(LevelConstructionTest, ReplaysTurnByMultiplesOf45WithScanPointsAndGraph) {
    // The level number puts the game beyond its first pass, which is what permits the random turn.
    dm->SetLevel(30);  // past the 24 records
    ASSERT_FALSE(gm->IsFirstPassLevel());
    std::set<int> yaws;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        LevelCfg cfg = Cfg(3, 30);
        // The record asks for all five spots, so a result of 3 or fewer shows that the replay's
        // own range replaced it.
        cfg.WaterNum = 5;
        LevelController* level =
            Build("Level", LevelJson(People({Named("Player")}) + "," + PlainGroup("WaterSpotObjs", 5)), cfg);
        ASSERT_NE(level, nullptr);
        engine::Transform* root = level->transform();
        const float yaw = root->eulerAngles().y;
        // The modulo folds a yaw that rounds to 360 back to 0, so one and the same turn is not
        // counted as two.
        const int rounded = static_cast<int>(std::lround(yaw)) % 360;
        EXPECT_NEAR(yaw, static_cast<float>(std::lround(yaw)), 0.01f);
        EXPECT_EQ(rounded % 45, 0) << yaw;
        // A rotation rebuilt from the yaw alone must match, which proves that the level is not
        // tilted.
        EXPECT_LT(engine::Quaternion::Angle(root->rotation(), engine::Quaternion::Euler(0, yaw, 0)), 0.01f);
        yaws.insert(rounded);

        // Scan points are read after the turn.
        ASSERT_EQ(level->scanPoints().size(), 2u);
        // The local points come from the level template. They are converted with the turned root,
        // so points read before the turn would end up elsewhere for any yaw but 0.
        const engine::Vector3 expected[] = {root->TransformPoint({5, 1, 0}), root->TransformPoint({0, 1, -6})};
        for (int i = 0; i < 2; ++i)
            EXPECT_LT(engine::Vector3::Distance(level->scanPoints()[i], expected[i]), 1e-3f) << i;

        // Replays keep 1 to 3 water spots whatever the record says.
        EXPECT_GE(ActiveIn(level, "WaterSpotObjs"), 1);
        EXPECT_LE(ActiveIn(level, "WaterSpotObjs"), 3);

        StepFrames(1);
        engine::Pathfinder* pf = level->pathfinder();
        ASSERT_NE(pf, nullptr);
        EXPECT_EQ(pf->scanCount(), 1);
        ASSERT_EQ(pf->graphs().size(), 1u);
        const engine::GridGraph& graph = *pf->graphs()[0];
        // The grid must share the level's centre and turn. If it stayed unturned, its cells would
        // run at an angle to the walls.
        EXPECT_LT(engine::Vector3::Distance(graph.center, root->position()), 1e-3f);
        EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::Euler(graph.rotation), root->rotation()), 0.01f);
        EXPECT_NEAR(graph.rotation.x, 0, 1e-3f);
        EXPECT_NEAR(graph.rotation.z, 0, 1e-3f);
        // The scan saw the level's floor.
        EXPECT_NE(pf->GetNearest(root->position() + engine::Vector3(0, 1, 0), true), engine::Vector3::zero());
    }
    // Multiples of 45 allow eight turns, and three different ones among eight seeds are enough to
    // show the draw.
    EXPECT_GE(yaws.size(), 3u) << "the turn is drawn at random";
}

// The level number alone would allow a turn, as in the test before, so the boss type must be what
// prevents it. Several seeds are tried because a random turn could also come out as 0.
TEST_F(LevelConstructionTest, ReplaysOfBossLevelsAreNotTurned) {
    dm->SetLevel(30);
    gm->LevelType = LevelType::Boss;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        engine::Random::InitState(seed);
        LevelController* level = Build("Level", LevelJson(People({Named("Player"), Named("B")})), Cfg(5, 29));
        ASSERT_NE(level, nullptr);
        EXPECT_LT(engine::Quaternion::Angle(level->transform()->rotation(), engine::Quaternion::identity()), 0.01f)
            << seed;
    }
}

// --- theme

struct ThemeCase {
    // An order of 0 leaves the walls, floors, doors and slopes as the template has them, while the
    // foundation, background and fog still follow the theme.
    int order;
    // Names for wall, floor and door in that order, separated by commas. An empty or unknown name
    // draws a random material for that part alone, but a list of only two names makes all three
    // random.
    std::string wallM;
    // Expected keys under Tamblewick/Materials/; "" = any material of that family; "template" = unchanged.
    std::string wall, floor, door;
};

class ThemeTest : public LevelConstructionTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemeTest, WallsFloorsAndKeptDoorsWearTheTheme) {
    const ThemeCase c = GetParam();
    LevelBGCfg theme;
    theme.Id = 1;
    theme.LevelType = 0;
    theme.WallM = c.wallM;
    theme.LevelM = "bg_snow";
    theme.FogColor = "112233";
    // The table is keyed by level type, and a normal level looks under 0.
    gm->SetLevelBGCfgs({{0, {theme}}});

    auto door = [](int i) {
        return R"({"name": "Door)" + std::to_string(i) + R"(", "layer": 10, "components": [{"type": "MeshRenderer",
                   "mesh": "cube", "materials": ["Tamblewick/Materials/build/door/door_white"]}]})";
    };
    LevelCfg cfg = Cfg(3, c.order);
    // One of the two doors is kept, so a themed door and an untouched one can be compared in the
    // same level.
    cfg.DoorNum = 1;
    cfg.Foundation = "Square001";
    LevelController* level =
        Build("Level", LevelJson(People({Named("Player")}) + "," + Group("DoorObjs", {door(0), door(1)})), cfg);
    ASSERT_NE(level, nullptr);
    PrefabsManager* pm = PrefabsManager::Instance();

    // Compares by pointer, so a copy with equal values would not pass. For a random pick it only
    // asks that the material belongs to the family held by the PrefabsManager.
    auto check = [&](const std::shared_ptr<engine::Material>& got, const std::string& expected,
                     const std::string& templateKey, const std::vector<std::shared_ptr<engine::Material>>& family,
                     const char* what) {
        ASSERT_NE(got, nullptr) << what;
        if (expected == "template") EXPECT_EQ(got, Mat(templateKey)) << what;
        else if (expected.empty()) EXPECT_NE(std::find(family.begin(), family.end(), got), family.end()) << what;
        else EXPECT_EQ(got, Mat(expected)) << what;
    };
    check(MatOf(level, "WallObjs/Wall"), c.wall, "build/wall/wall_hedge", pm->wallMaterials, "wall");
    check(MatOf(level, "FloorObjs/Floor"), c.floor, "build/floor/floor_grass", pm->floorMaterials, "floor");
    std::shared_ptr<engine::Material> keptDoor, droppedDoor;
    // The conditional picks which of the two variables receives the material, since it isn't known
    // beforehand which door stays active.
    for (engine::Transform* d : level->transform()->Find("DoorObjs")->children())
        (d->gameObject()->activeSelf() ? keptDoor : droppedDoor) =
            d->gameObject()->GetComponent<engine::MeshRenderer>()->material();
    check(keptDoor, c.door, "build/door/door_white", pm->doorMaterials, "kept door");
    // An inactive door keeps its template material even on a level that is themed.
    EXPECT_EQ(droppedDoor, Mat("build/door/door_white"));

    // Slopes get their own copy drawn at 1900, second material too; the shared materials stay as loaded.
    engine::MeshRenderer* slope =
        level->transform()->Find("WallObjs/Slope")->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(slope->materials.size(), 2u);
    if (c.order > 0) {
        std::shared_ptr<engine::Material> wall = MatOf(level, "WallObjs/Wall");
        // The slope has the look of the wall but its own object. Setting the queue on the shared
        // material would move each wall that uses it to 1900 as well.
        EXPECT_NE(slope->materials[0], wall);
        EXPECT_EQ(slope->materials[0]->renderQueue, 1900);
        EXPECT_EQ(slope->materials[0]->color, wall->color);
        EXPECT_EQ(slope->materials[1]->renderQueue, 1900);
        EXPECT_NE(wall->renderQueue, 1900);
        EXPECT_NE(Mat("build/wall/wall_ice")->renderQueue, 1900);
    } else {
        // Without a theme no copies are made, so the slope still uses the shared materials.
        EXPECT_EQ(slope->materials[0], Mat("build/wall/wall_hedge"));
        EXPECT_EQ(slope->materials[1], Mat("build/wall/wall_ice"));
    }

    // Every level: foundation under the root, background material, fog colour.
    engine::Transform* foundation = nullptr;
    // The search looks for part of the name, so it also finds an instance whose name carries
    // something extra.
    for (engine::Transform* t : level->transform()->children())
        if (t->name.find("Square001") != std::string::npos) foundation = t;
    ASSERT_NE(foundation, nullptr);
    EXPECT_LT(foundation->localPosition().magnitude(), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(foundation->localRotation(), engine::Quaternion::identity()), 0.01f);
    const auto bgMat = Mat("LevelBG/bg_snow");
    for (engine::MeshRenderer* r : foundation->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_EQ(r->material(), bgMat);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(bg->renderers().empty());
    for (auto& r : bg->renderers()) EXPECT_EQ(r->material(), bgMat);
    // The colour text holds two hexadecimal digits for each channel. For 112233 red is 17/255,
    // about 0.067, green 34/255, about 0.133, and blue 51/255, or 0.2.
    EXPECT_NEAR(engine::RenderSettings::fogColor.get().r, 0x11 / 255.0f, 1e-3f);
    EXPECT_NEAR(engine::RenderSettings::fogColor.get().g, 0x22 / 255.0f, 1e-3f);
    EXPECT_NEAR(engine::RenderSettings::fogColor.get().b, 0x33 / 255.0f, 1e-3f);
    EXPECT_TRUE(engine::RenderSettings::fog);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeTest,
    ::testing::Values(ThemeCase{3, "wall_brick,floor_wood,door_oak", "build/wall/wall_brick", "build/floor/floor_wood",
                                "build/door/door_oak"},
                      ThemeCase{0, "wall_brick,floor_wood,door_oak", "template", "template", "template"},
                      ThemeCase{3, "wall_brick,,door_oak", "build/wall/wall_brick", "", "build/door/door_oak"},
                      ThemeCase{3, "no_such_wall,floor_wood,door_oak", "", "build/floor/floor_wood",
                                "build/door/door_oak"},
                      ThemeCase{3, "wall_brick,floor_wood", "", "", ""}));

// --- failures

TEST_F(LevelConstructionTest, SuccessfulBuildPointsTheCameraAtTheLevel) {
    LevelController* level = Build("Level", LevelJson(People({Named("Player")})), Cfg(3, 2));
    ASSERT_NE(level, nullptr);
    // The target is set after a delay, so right after Build it is still empty.
    EXPECT_EQ(cam->TargetTrans(), nullptr);
    StepSeconds(0.4f);
    EXPECT_EQ(cam->TargetTrans(), level->transform());
    EXPECT_FALSE(log().ContainsError("关卡初始化失败"));
}

struct BrokenLevelCase {
    const char* name;
    std::string people;  // "" = no PeopleObjs group
    LevelType type;
    // Normal levels need key 0, and a boss level fails when that is the only key. The first two
    // cases supply both keys, so there just the missing people cause the failure.
    std::vector<int> themeGroups;  // theme table keys
    // Tells how far construction got: the characters are made before the theme is looked up, so a
    // missing theme still leaves a player behind.
    bool charactersMade;
};

class BrokenLevelTest : public LevelConstructionTest, public ::testing::WithParamInterface<BrokenLevelCase> {};

TEST_P(BrokenLevelTest, ConstructionFailsWithTheErrorAndTheGameGoesOn) {
    const BrokenLevelCase c = GetParam();
    std::map<int, std::vector<LevelBGCfg>> themes;
    for (int key : c.themeGroups) {
        LevelBGCfg t;
        t.LevelType = key;
        t.WallM = "wall_brick,floor_wood,door_oak";
        t.LevelM = "bg_snow";
        t.FogColor = "112233";
        themes[key].push_back(t);
    }
    gm->SetLevelBGCfgs(themes);
    gm->LevelType = c.type;
    LevelController* level = Build("Level", LevelJson(c.people), Cfg(5, 4));
    // A failed construction still yields the level object. The failure shows in the log and in the
    // parts that are missing.
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log().ContainsError("关卡初始化失败"));
    EXPECT_EQ(level->PlayerContrller() != nullptr, c.charactersMade);
    StepSeconds(0.4f);
    // The same wait is long enough for a good level to become the target, so an empty target means
    // that the failed one was never handed to the camera.
    EXPECT_EQ(cam->TargetTrans(), nullptr);
    // Running on for 30 frames shows that a half-built level does not disturb the updates and
    // stays the current one.
    StepFrames(30);
    EXPECT_EQ(gm->CurLevelCtrl(), level);
}

// The boss case adds an unnamed second child to serve as the boss, so its characters are complete
// and the missing theme is the only fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelTest,
    ::testing::Values(BrokenLevelCase{"NoPeopleObjs", "", LevelType::Normal, {0, -1}, false},
                      BrokenLevelCase{
                          "EmptyPeopleObjs", R"({"name": "PeopleObjs"})", LevelType::Normal, {0, -1}, false},
                      BrokenLevelCase{"NoNormalTheme",
                                      R"({"name": "PeopleObjs", "children": [{"name": "Player"}]})",
                                      LevelType::Normal,
                                      {-1},
                                      true},
                      BrokenLevelCase{"NoBossTheme",
                                      R"({"name": "PeopleObjs", "children": [{"name": "Player"}, {}]})",
                                      LevelType::Boss,
                                      {0},
                                      true}),
    [](const ::testing::TestParamInfo<BrokenLevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tamblewick::test
