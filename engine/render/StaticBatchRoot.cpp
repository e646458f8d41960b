/*
 * Tells the renderer that its static geometry is out of date whenever the component is enabled or
 * disabled.
 */
#include "engine/render/StaticBatchRoot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

void StaticBatchRoot::OnEnable() { Renderer::Get().MarkStaticDirty(); }
void StaticBatchRoot::OnDisable() { Renderer::Get().MarkStaticDirty(); }

ENGINE_COMPONENT(StaticBatchRoot) {}

}  // namespace engine
