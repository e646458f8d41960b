/*
 * Shows or hides an object through its mesh renderer, which Render looks up when first needed and
 * keeps. Awake starts it hidden; without a renderer the calls do nothing.
 */
#include "game/vision/Hideable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Tamblewick {

void Hideable::Awake() { OnFOVLeave(); }

engine::MeshRenderer* Hideable::Render() {
    if (!render) render = GetComponent<engine::MeshRenderer>();
    return render.get();
}

void Hideable::OnFOVEnter() {
    if (engine::MeshRenderer* r = Render()) r->SetEnabled(true);
}

void Hideable::OnFOVLeave() {
    if (engine::MeshRenderer* r = Render()) r->SetEnabled(false);
}

ENGINE_COMPONENT(Hideable) {}

}  // namespace Tamblewick
