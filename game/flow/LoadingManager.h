#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
struct AsyncOperation;
}  // namespace engine

namespace Tamblewick {

// The loading screen: loads "Game" in the background, shows the progress and lets the scene in at 0.9.
class LoadingManager : public engine::Component {
public:
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progressBar;

    void Start() override;

private:
    engine::Routine LoadGame();
    std::shared_ptr<engine::AsyncOperation> op_;
};

}  // namespace Tamblewick
