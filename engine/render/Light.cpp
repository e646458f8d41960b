/*
 * Keeps lights in the renderer's list while they are enabled and offers the first as the main
 * light, or null without an engine, a renderer or a light.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

Light* Light::main() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->FindSystem<Renderer>() : nullptr;
    return r && !r->lights().empty() ? r->lights().front() : nullptr;
}

void Light::OnEnable() { Renderer::Get().Add(this); }
void Light::OnDisable() { Renderer::Get().Remove(this); }

ENGINE_COMPONENT(Light) { type.Field("color", &Light::color).Field("intensity", &Light::intensity); }

}  // namespace engine
