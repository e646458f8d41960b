/*
 * Runs the LevelChecks functions on small made-up levels and compares the problems they list with
 * the ones built in. Tests about walking space, starts and items write a text map, which Build
 * imports, instantiates and scans, leaving grid, fine and widths in the fixture for the checks.
 * Tests about faces and the overview load a hand-written template and need no grid. Levels share
 * the origin, so each is destroyed before the next is built.
 */
#include "tools/level-validate/LevelChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/Pathfinder.h"
#include "support/EngineFixture.h"
#include "tools/level-import/LevelMapImporter.h"

namespace Tamblewick {
namespace {

std::string Joined(const LevelChecks::Problems& p) {
    std::string s;
    for (const auto& line : p) s += line + "\n";
    return s;
}

class LevelChecksTest : public engine::test::EngineFixture {
protected:
    // Imports a map, places it at the origin and scans its grid and the probe grid.
    engine::GameObject* Build(const std::string& map) {
        LevelMapImporter im;
        EXPECT_TRUE(im.Load(map, "fixture.txt")) << im.Error();
        // The level's own behaviour is not needed here, only its pieces.
        LevelMapImporter::Json t = im.Template();
        // Works on a copy, so the importer's own template keeps its components. Only the root's
        // are dropped; the pathfinder sits on a child and stays.
        t.erase("components");
        engine::GameObject* proto = LoadTemplateFromString(LevelMapImporter::Format(t), "fixture.json");
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        engine::GameObject* level = engine::Instantiate(proto);
        StepFrames(2);
        auto* pf = level->GetComponentInChildren<engine::Pathfinder>();
        EXPECT_NE(pf, nullptr);
        // A null return makes the caller's ASSERT_NE end the test before it reads grid or fine,
        // which would still hold nothing or the level before.
        if (!pf || pf->graphs().empty()) return nullptr;
        pf->Scan();
        grid = pf->graphs().front().get();
        // Order matters: the probe grid is made from the scanned grid, and the widths from the
        // probe grid. A new scan needs both made again.
        fine = LevelChecks::FineGrid(*grid);
        widths = LevelChecks::PassageWidths(*fine);
        return level;
    }
    // Reads what the last Build left behind, so it needs one that succeeded.
    LevelChecks::Problems Gaps() const {
        return LevelChecks::NarrowGaps(*fine, widths, LevelChecks::kMinGap, "narrow");
    }

    // Owned by the level's pathfinder: it dangles once the level is destroyed, while fine and
    // widths live on in the fixture.
    engine::GridGraph* grid = nullptr;
    std::unique_ptr<engine::GridGraph> fine;
    std::vector<float> widths;
};

// A room split by an inner wall; `slit` is the gap row between the wall's end and the outer wall.
std::string RoomWithSlit(int slit) {
    // Wall and gap together fill the 18 cells between the outer walls, so `slit` must lie in 0 to
    // 18; a larger one would wrap to a huge length. A slit of 2 gives 16 wall cells, ending at x =
    // 7. The two hiders stand on opposite sides of the wall, each with the free cell around it
    // that the importer demands.
    std::string wall(static_cast<size_t>(18 - slit), '#');
    std::string gap(static_cast<size_t>(slit), '.');
    return "name: Slit\n"
           "OOOOOOOOOOOOOOOOOOOO\n"
           "O..................O\n"
           "O..h...............O\n"
           "O..................O\n"
           "O" +
           wall + gap +
           "O\n"
           "O..................O\n"
           "O.........h........O\n"
           "O..................O\n"
           "OOOOOOOOOOOOOOOOOOOO\n";
}

TEST_F(LevelChecksTest, SlitsNarrowerThanThreeAreTrapsTheGridCannotReach) {
    struct Case {
        int slit;
        bool trap;
    } cases[] = {{2, true}, {3, false}, {5, false}};
    // Both checks must agree on each width: the probe grid finds the slit too narrow, and the
    // level's own grid leaves ground there unreached. At 3 and above both stay silent.
    for (const Case& c : cases) {
        SCOPED_TRACE("slit " + std::to_string(c.slit));
        engine::GameObject* level = Build(RoomWithSlit(c.slit));
        ASSERT_NE(level, nullptr);
        const auto gaps = Gaps();
        const auto unreached = LevelChecks::UnreachedGround(*grid, *fine);
        EXPECT_EQ(!gaps.empty(), c.trap) << Joined(gaps);
        EXPECT_EQ(!unreached.empty(), c.trap) << Joined(unreached);
        if (c.trap) {
            // The line names the slit: 2 wide, between the wall's end (x = 7) and the outer wall (x = 9).
            ASSERT_EQ(gaps.size(), 1u) << Joined(gaps);
            // The measured width is slightly more than the 2 cells drawn, so the text holds 2.10
            // and not 2.00.
            EXPECT_NE(gaps[0].find("2.10 wu wide"), std::string::npos) << gaps[0];
            EXPECT_NE(gaps[0].find("from (7."), std::string::npos) << gaps[0];
        }
        engine::DestroyImmediate(level);
    }
}

TEST_F(LevelChecksTest, BossRoutesNeedFiveUnits) {
    // A lane of `lane` cells between two inner walls, as on a crate yard, with room on either side.
    auto yard = [](int lane) {
        // The inner walls cover columns 6 to 13 of 20, which leaves 5 free columns at each end. A
        // lane of 4 is reported although that wider way round exists, and a lane of 5 shows that
        // the ends themselves are wide enough.
        std::string rows = "name: Yard\nOOOOOOOOOOOOOOOOOOOO\n";
        for (int r = 0; r < 5; ++r) rows += "O..................O\n";
        rows += "O..h...............O\n";
        rows += "O.....########.....O\n";
        for (int r = 0; r < lane; ++r) rows += "O..................O\n";
        rows += "O.....########.....O\n";
        rows += "O................h.O\n";
        for (int r = 0; r < 5; ++r) rows += "O..................O\n";
        return rows + "OOOOOOOOOOOOOOOOOOOO\n";
    };
    for (int lane : {4, 5}) {
        SCOPED_TRACE("lane " + std::to_string(lane));
        engine::GameObject* level = Build(yard(lane));
        ASSERT_NE(level, nullptr);
        // Both lanes pass the general gap check, so a report for the lane of 4 comes from the boss
        // limit alone.
        EXPECT_TRUE(Gaps().empty()) << Joined(Gaps());
        const auto routes = LevelChecks::NarrowRoutes(*grid, *fine, widths, LevelChecks::kBossRoute, "boss");
        EXPECT_EQ(routes.empty(), lane >= 5) << Joined(routes);
        engine::DestroyImmediate(level);
    }
}

// Must equal the material spelled out for the Floor in the scene below; the case of equal
// materials depends on it.
constexpr const char* kWood = "Tamblewick/Materials/build/floor/floor_wood";
constexpr const char* kMeadow = "Tamblewick/Materials/LevelBG/bg_meadow";

TEST_F(LevelChecksTest, FacesInOnePlaneOfDifferentColoursFlicker) {
    // A floor slab with its top at 0 and a disc of another colour whose top is at `top`.
    auto scene = [](double top, const std::string& discMaterial) {
        // The cylinder mesh reaches a whole unit up from its centre, the cube only half. With a y
        // scale of 0.1 the disc's centre therefore lies 0.1 under its top: a top of -0.06 puts it
        // at -0.16. The floor, 0.2 thick and centred at -0.1, ends at 0. At 30 across, the disc
        // reaches past the floor's corners.
        return std::string(R"({"name": "Level", "children": [
            {"name": "Floor", "position": [0, -0.1, 0], "scale": [20, 0.2, 20],
             "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/build/floor/floor_wood"]}]},
            {"name": "Rim", "position": [0, )") +
               std::to_string(top - 0.1) + R"(, 0], "scale": [30, 0.1, 30],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": [")" +
               discMaterial + R"("]}]}]})";
    };
    struct Case {
        const char* what;
        double top;
        const char* material;
        bool flickers;
    } cases[] = {
        {"rim top at floor height", 0.0, kMeadow, true},
        {"rim top just below the floor", -0.06, kMeadow, false},
        {"same material at the same height", 0.0, kWood, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* proto = LoadTemplateFromString(scene(c.top, c.material));
        ASSERT_NE(proto, nullptr);
        engine::GameObject* level = engine::Instantiate(proto);
        const auto problems = LevelChecks::CoplanarFaces(level->transform());
        EXPECT_EQ(!problems.empty(), c.flickers) << Joined(problems);
        if (c.flickers) {
            // The normal shows that the tops were matched, not the sides.
            EXPECT_NE(problems[0].find("facing (0, 1, 0)"), std::string::npos) << problems[0];
        }
        engine::DestroyImmediate(level);
    }
}

TEST_F(LevelChecksTest, FacesHiddenInsideAnotherSolidDoNotCount) {
    // Two floor slabs side by side share a vertical plane where they touch (inside the floor), and a
    // foundation slab's side lies inside the wider base below it.
    engine::GameObject* proto = LoadTemplateFromString(R"({"name": "Level", "children": [
        {"name": "A", "position": [-5, -0.1, 0], "scale": [10, 0.2, 10],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/build/floor/floor_wood"]}]},
        {"name": "B", "position": [5, -0.1, 0], "scale": [10, 0.2, 10],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/build/floor/floor_grass"]}]},
        {"name": "Top", "position": [0, -0.3, 0], "scale": [20, 0.2, 10],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/LevelBG/bg_meadow"]}]},
        {"name": "Base", "position": [0, -0.6, 0], "scale": [24, 1.0, 14],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["Tamblewick/Materials/LevelBG/bg_sand"]}]}]})");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* level = engine::Instantiate(proto);
    EXPECT_TRUE(LevelChecks::CoplanarFaces(level->transform()).empty())
        << Joined(LevelChecks::CoplanarFaces(level->transform()));
    engine::DestroyImmediate(level);
}

TEST_F(LevelChecksTest, TheOverviewMustShowTheWholeLevel) {
    // The game's overview preset; a floor of `size` under "FloorObjs". Far beyond the far plane the
    // overview cannot back off enough and the level is cut off.
    const CameraViewInfo preset{{0, 95, -62}, {57, 0, 0}};
    // The group carries the name the importer gives to floors. The slab has no material, as only
    // its extent matters here.
    auto floor = [](int size) {
        return "{\"name\": \"Level\", \"children\": [{\"name\": \"FloorObjs\", \"children\": [{\"name\": \"Floor\", "
               "\"position\": [0, -0.1, 0], \"scale\": [" +
               std::to_string(size) + ", 0.2, " + std::to_string(size) +
               "], \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"cube\"}]}]}]}";
    };
    struct Case {
        int size;
        size_t problems;  // one per screen and turn that cuts the level off
    } cases[] = {{60, 0}, {900, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.size));
        engine::GameObject* proto = LoadTemplateFromString(floor(c.size));
        ASSERT_NE(proto, nullptr);
        engine::GameObject* level = engine::Instantiate(proto);
        const auto problems = LevelChecks::OverviewShowsLevel(level->transform(), preset, 50, 0.5f, 700);
        // Compares the exact count, so a check that stopped at the first cut-off view would fail
        // at 900 with 1 instead of 4.
        EXPECT_EQ(problems.size(), c.problems) << Joined(problems);
        engine::DestroyImmediate(level);
    }
}

TEST_F(LevelChecksTest, NamedStartsAndTheAwardLevelsItems) {
    // The map has a key but no "award: yes" header: with it the importer would refuse the 'k' and
    // Build would fail. AwardItems is simply run on an ordinary level.
    const std::string room =
        "name: Room\n"
        "OOOOOOOOOOO\n"
        "O.........O\n"
        "O.P.S.h.g.O\n"
        "O.......k.O\n"
        "OOOOOOOOOOO\n";
    engine::GameObject* level = Build(room);
    ASSERT_NE(level, nullptr);
    const auto small = LevelChecks::NamedStarts(level->transform(), 500);
    // The order counts as well, since the next lines expect the player first and the seeker
    // second. The unnamed hider is not reported.
    ASSERT_EQ(small.size(), 2u) << Joined(small);
    EXPECT_NE(small[0].find("\"Player\""), std::string::npos);
    EXPECT_NE(small[1].find("\"Seeker\" on a small level"), std::string::npos);
    // On a large level only the named player is a fault.
    EXPECT_EQ(LevelChecks::NamedStarts(level->transform(), 2000).size(), 1u);
    const auto award = LevelChecks::AwardItems(level->transform());
    // The gold is accepted; only the key is a problem.
    ASSERT_EQ(award.size(), 1u) << Joined(award);
    EXPECT_NE(award[0].find("\"KeyObjs\""), std::string::npos);
    engine::DestroyImmediate(level);

    // The same room with plain hiders in place of 'P' and 'S' and without the key, so both checks
    // must find nothing even at the small size.
    level = Build(
        "name: Room\n"
        "OOOOOOOOOOO\n"
        "O.........O\n"
        "O.h.h.h.g.O\n"
        "O.........O\n"
        "OOOOOOOOOOO\n");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(LevelChecks::NamedStarts(level->transform(), 500).empty());
    EXPECT_TRUE(LevelChecks::AwardItems(level->transform()).empty());
    engine::DestroyImmediate(level);
}

}  // namespace
}  // namespace Tamblewick
