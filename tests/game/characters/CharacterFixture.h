#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/AIContrller.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/EventUtil.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/flow/GameFixture.h"
#include "game/match/ItemObj.h"

namespace Tamblewick::test {

// What crossed the game event bus during a test.
struct BusLog {
    std::vector<ItemEventStruct> items;
    int caught = 0, rescued = 0, endGame = 0;
    void OnItem(const EventArg& a) {
        if (const ItemEventStruct* e = a.AsItemEvent()) items.push_back(*e);
    }
    void OnCaught(const EventArg&) { ++caught; }
    void OnRescued(const EventArg&) { ++rescued; }
    void OnEnd(const EventArg&) { ++endGame; }
    int Count(ItemEventType t) const {
        return static_cast<int>(
            std::count_if(items.begin(), items.end(), [t](const auto& e) { return e.EventType == t; }));
    }
};

// A built game with a 20 × 20 arena (floor, one inner wall at x = 4, a slope) holding the characters and
// items a test asks for, an event log, and helpers for the match phases and the input.
class CharacterFixture : public GameFixture {
protected:
    using Placed = std::pair<std::string, engine::Vector3>;

    LevelController* level = nullptr;
    PlayerContrller* player = nullptr;
    engine::Vector3 origin;  // the arena's root
    BusLog bus;

    void SetUp() override {
        GameFixture::SetUp();
        MakeGame();
        EventUtil::AddListener(GameEventType::ItemEvent, EventHandler::Bind(&bus, &BusLog::OnItem));
        EventUtil::AddListener(GameEventType::CaughtEvent, EventHandler::Bind(&bus, &BusLog::OnCaught));
        EventUtil::AddListener(GameEventType::RescuedEvent, EventHandler::Bind(&bus, &BusLog::OnRescued));
        EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(&bus, &BusLog::OnEnd));
    }
    void TearDown() override {
        engine::Input::ResetAll();
        GameFixture::TearDown();
    }

    static std::string RoleAt(const std::string& name, const engine::Vector3& p) {
        return R"({"template": "Tamblewick/Prefabs/Role/Role", "name": ")" + name + R"(", "position": )" + Vec(p) + "}";
    }
    static std::string ItemAt(const std::string& item, const engine::Vector3& p) {
        return R"({"template": "Tamblewick/Prefabs/Item/)" + item + R"(", "position": )" + Vec(p) + "}";
    }

    // Characters in template order ("Player" is the player; "Seeker" is a designated seeker); `extra` adds
    // groups (JSON objects, comma-separated). Steps two frames: the graph is fitted and every Start ran.
    void BuildArena(const std::vector<Placed>& people, const std::string& extra = "") {
        std::vector<std::string> c;
        for (const auto& [name, pos] : people) c.push_back(RoleAt(name, pos));
        // The previous arena goes at once: a rebuild in place would share a frame with its characters.
        if (level) engine::DestroyImmediate(level->gameObject());
        LevelCfg cfg = Cfg(3, 2);
        // A name per build: the resource cache keeps a template once loaded.
        level =
            Build("Arena" + std::to_string(++builds_), LevelJson(People(c) + (extra.empty() ? "" : "," + extra)), cfg);
        ASSERT_NE(level, nullptr);
        player = level->PlayerContrller();
        ASSERT_NE(player, nullptr);
        origin = level->transform()->position();
        StepFrames(2);
    }
    engine::Vector3 At(const engine::Vector3& local) const { return origin + local; }
    // Seekers handed out from now on carry no vision cone (tests of other behaviour, where a catch would end
    // the match under them).
    static void NoVision() {
        if (PrefabsManager* pm = PrefabsManager::Instance()) pm->scanPfb = nullptr;
    }
    AIContrller* Ai(int i) const { return level->aiControllers[i].get(); }

    // Sides handed out and the Prepare phase entered, without the delayed start of the game manager.
    void Prepare(bool playerSeeks = false, int seekers = 1) {
        level->InitAllRoleType(playerSeeks, seekers);
        EventUtil::SendMessage(GameEventType::Prepare);
    }
    void Play(bool playerSeeks = false, int seekers = 1) {
        Prepare(playerSeeks, seekers);
        EventUtil::SendMessage(GameEventType::StartGame);
    }
    void End() { EventUtil::SendMessage(GameEventType::EndGame); }

    // The keyboard axes as exact values (through the gamepad stick, whose dead zone is undone here).
    static void Axes(float h, float v) {
        const engine::Vector2 out{h, v};
        const float m = out.magnitude();
        if (m == 0) {
            engine::Input::SimulateGamepadStick({0, 0});
            return;
        }
        const float dead = 0.15f;
        engine::Input::SimulateGamepadStick(out * ((dead + m * (1 - dead)) / m));
    }

    // An on-screen stick (ring radius 150 px) given to the player; Deflect drags it by a fraction of the radius.
    engine::Joystick* MakeStick() {
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject* canvas = engine::GameObject::CreateWithTransform("StickCanvas", "RectTransform");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* area = engine::GameObject::CreateWithTransform("Stick", "RectTransform");
        area->transform()->SetParent(canvas->transform(), false);
        auto* art = static_cast<engine::RectTransform*>(area->transform());
        art->anchorMin = {0, 0};
        art->anchorMax = {1, 0.5f};
        art->sizeDelta = {0, 0};
        engine::GameObject* ring = engine::GameObject::CreateWithTransform("Ring", "RectTransform");
        ring->transform()->SetParent(area->transform(), false);
        auto* rrt = static_cast<engine::RectTransform*>(ring->transform());
        rrt->anchorMin = rrt->anchorMax = {0.5f, 0};
        rrt->anchoredPosition = {0, 400};
        rrt->sizeDelta = {300, 300};
        engine::Joystick* stick = area->AddComponent<engine::Joystick>();
        stick->background = rrt;
        player->joystick = stick;
        return stick;
    }
    void Deflect(float h, float v) {
        engine::Input::SimulatePointer(7, {540, 400}, true);
        StepFrames(1);
        engine::Input::SimulatePointer(7, {540 + 150 * h, 400 + 150 * v}, true);
        StepFrames(1);
    }

    // Puts a character down somewhere in the arena at once (a test's hand, not a walk).
    static void Place(RoleController* r, const engine::Vector3& world) { r->transform()->SetPosition(world); }

    int builds_ = 0;

    int CagesOn(RoleController* r) const {
        int n = 0;
        for (engine::Transform* c : r->transform()->children())
            if (c->gameObject()->name == "Cage" && c->gameObject()->GetComponent<ItemObj>()) ++n;
        return n;
    }
};

}  // namespace Tamblewick::test
