#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Texture;
class Transform;

// Screen widgets: lays out the canvases, routes touches to the topmost raycast target (at the start of the
// frame, before Update) and draws the canvases after the 3D scene, by sorting layer, sorting order, then
// enable order, each canvas in hierarchy order. Runs headless too (layout and touches), drawing nothing.
class UISystem : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    int order() const override { return 1100; }
    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    static UISystem& Get();
    void Add(Canvas* c);
    void Remove(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Brings every rectangle of the active canvases in line with its layout.
    void LayoutNow();
    // Topmost graphic that takes touches at a screen point (pixels, origin bottom-left); null when none.
    Graphic* Raycast(Vector2 screen);
    bool IsPointerOverUI(Vector2 screen) { return Raycast(screen) != nullptr; }
    // The component that would receive a touch on that graphic (walking up from it), or null.
    static Component* HandlerFor(Graphic* hit);

    void QueueDebugText(float x, float y, const std::string& text, int pixelSize, const Color& color);
    int debugTextCount() const { return static_cast<int>(debug_.size()); }
    // Widget draws of the last frame (0 headless).
    int uiDrawCalls() const { return uiDraws_; }

    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
    };
    // Every drawn graphic of the active canvases, bottom to top.
    const std::vector<Entry>& Collect();

private:
    void Traverse(Transform* t, float alpha, bool blocks, const Canvas* root, bool layout);
    void SortRoots();
    void Dispatch();
    void Draw();

    std::vector<Canvas*> canvases_;
    std::vector<const Canvas*> roots_;
    std::vector<Entry> entries_;
    std::vector<RenderDevice::UIVertex> verts_;
    struct Run {
        Texture* texture;
        int first, count;
    };
    std::vector<Run> runs_;
    struct Press {
        int pointerId;
        Ref<Component> target;
        Vector2 pressPosition, last;
    };
    std::vector<Press> presses_;
    struct DebugLabel {
        float x, y;
        std::string text;
        int size;
        Color color;
    };
    std::vector<DebugLabel> debug_;
    struct DebugPicture {
        std::shared_ptr<Texture> texture;
        long long lastFrame;
    };
    std::map<std::string, DebugPicture> debugPictures_;
    int uiDraws_ = 0;
};

}  // namespace engine
