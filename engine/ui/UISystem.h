#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Canvas;

// Screen widgets: lays out the canvases, routes touches to the topmost raycast target and draws the
// canvases after the 3D scene, by sorting layer, sorting order, then hierarchy order.
class UISystem : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    int order() const override { return 1100; }
    void Render() override;

    static UISystem& Get();
    void Add(Canvas* c);
    void Remove(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
