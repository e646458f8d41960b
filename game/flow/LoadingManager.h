#pragma once
#include <memory>
#include <string>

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

    // "加载进度: " + the progress × 100 in general number format + "%": the product rounded to single
    // precision, in the shortest form that reads back as that value (0.7 -> "70", 0.125 -> "12.5").
    static std::string ProgressLabel(float progress);

private:
    engine::Routine LoadGame();
    std::shared_ptr<engine::AsyncOperation> op_;
};

}  // namespace Tamblewick
