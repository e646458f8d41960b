#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneSingleton.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreFixture.h"
#include "game/core/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStartup.h"
#include "game/flow/UIManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick::test {

// The game as the executable starts it (loading scene, then the shipped game scene), on a fresh profile.
class ShippedGameFixture : public CoreFixture {
protected:
    void TearDown() override {
        engine::Input::ResetAll();
        GameStartup::SetOptions(GameStartupOptions{});
        CoreFixture::TearDown();
    }
    // The game as the executable starts it, up to the menu over a ready level.
    void StartGame(GameStartupOptions options = {}) {
        ASSERT_TRUE(GameStartup::Start(options));
        for (int i = 0; i < 600 && !Ready(); ++i) StepFrames(1);
        ASSERT_TRUE(Ready());
        ui = UIManager::Instance();
        gm = GameManager::Instance();
        dm = DataManager::Instance();
        tick = AudioManager::Instance()->downAudio.get();
    }
    static bool Ready() {
        GameManager* g = engine::SceneSingleton<GameManager>::Find();
        return g && g->CurLevelCtrl() && g->CurLevelCtrl()->aStarReady() && UIManager::Instance();
    }
    static bool Active(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    LevelController* Level() const { return gm->CurLevelCtrl(); }
    // Texts the count-down shows, in order, each once, until the count-down text goes away.
    std::vector<std::string> CountDownTexts(float seconds) {
        std::vector<std::string> shown;
        engine::Text* t = ui->countDownText.get();
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            StepFixed(1);
            if (!t->gameObject()->activeSelf()) continue;
            if (shown.empty() || shown.back() != t->text) shown.push_back(t->text);
        }
        return shown;
    }

    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    DataManager* dm = nullptr;
    engine::AudioSource* tick = nullptr;
};

}  // namespace Tamblewick::test
