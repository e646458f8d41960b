/*
 * Gives the screen tests a small running game: managers with fresh player data, a canvas and a
 * screen manager. A test builds its panels with UiObject and UiChild, assigns them to ui and then
 * steps frames. InitLevel messages are counted in initLevels instead of building a level, and the
 * log serves as the record of video events.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreFixture.h"
#include "game/core/EventUtil.h"
#include "game/flow/UIManager.h"
#include "game/services/AdManager.h"

namespace Tamblewick::test {

// Managers, an ad facade and a screen manager under one canvas; panels are made per test on UI objects.
class ScreensFixture : public CoreFixture {
protected:
    DataManager* dm = nullptr;
    PrefabsManager* pm = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* canvas = nullptr;
    int initLevels = 0;

    // The order matters: the managers exist before their instances are fetched, the canvas before
    // UiObject parents anything to it, and the listener before the first frame, so a message sent
    // in that frame is counted.
    void SetUp() override {
        CoreFixture::SetUp();
        dm = MakeManagers();
        pm = PrefabsManager::Instance();
        dm->InitPlayerData();
        engine::GameObject::Create("Ads")->AddComponent<AdManager>();
        canvas = engine::GameObject::CreateWithTransform("Canvas", "RectTransform");
        canvas->AddComponent<engine::Canvas>();
        ui = UiObject("UIManager")->AddComponent<UIManager>();
        EventUtil::AddListener(GameEventType::InitLevel, EventHandler::Bind(this, &ScreensFixture::OnInitLevel));
        // The screen manager's first frame (menu, key display, a chest for held keys) before any panel exists.
        StepFrames(1);
    }
    void TearDown() override {
        // Binds the same object and method as SetUp did, to match that registration. Left in
        // place, the listener would point at a destroyed fixture.
        EventUtil::RemoveListener(GameEventType::InitLevel, EventHandler::Bind(this, &ScreensFixture::OnInitLevel));
        CoreFixture::TearDown();
    }
    void OnInitLevel() { ++initLevels; }

    // Without a parent the object goes directly under the canvas.
    engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform(name, "RectTransform");
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        return go;
    }
    // Returns null for an object whose transform is not a RectTransform.
    engine::RectTransform* Rect(engine::GameObject* go) const {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    template <class T>
    T* UiChild(engine::GameObject* parent, const std::string& name) {
        return UiObject(name, parent)->AddComponent<T>();
    }
    // A sprite with nothing but a name, enough for tests that compare which sprite an image holds.
    static std::shared_ptr<engine::Sprite> Pic(const std::string& name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    }
    // How many analytics video events with this text the log shows.
    int VideoEvents(const std::string& text) const {
        int n = 0;
        // The cast is there because log() is not const; the loop only reads. Both texts must stand
        // in the same line, and the count covers the whole log, not just the last action.
        for (const auto& line : const_cast<ScreensFixture*>(this)->log().Infos())
            if (line.find("VideoAD") != std::string::npos && line.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace Tamblewick::test
