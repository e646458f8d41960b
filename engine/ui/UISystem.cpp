#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UISystem::UISystem() = default;
UISystem::~UISystem() {
    for (auto* c : canvases_) c->registrySlot = -1;
}

UISystem& UISystem::Get() { return Engine::Get().System<UISystem>(); }

void UISystem::Add(Canvas* c) {
    if (c->registrySlot >= 0) return;
    c->registrySlot = static_cast<int>(canvases_.size());
    canvases_.push_back(c);
}

void UISystem::Remove(Canvas* c) {
    int slot = c->registrySlot;
    if (slot < 0 || slot >= static_cast<int>(canvases_.size()) || canvases_[slot] != c) return;
    canvases_.erase(canvases_.begin() + slot);
    for (size_t i = slot; i < canvases_.size(); ++i) canvases_[i]->registrySlot = static_cast<int>(i);
    c->registrySlot = -1;
}

namespace {
void LayoutTree(Transform* t) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->Layout();
    for (Transform* c : t->children()) LayoutTree(c);
}
}  // namespace

void UISystem::Render() {
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) LayoutTree(c->transform());
}

}  // namespace engine
