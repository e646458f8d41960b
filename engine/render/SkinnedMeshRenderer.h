#pragma once
#include "engine/render/MeshRenderer.h"

namespace engine {

// A character model's renderer. The models are built from primitives whose child transforms the Animator
// poses, so it draws like a MeshRenderer; registered separately ("SkinnedMeshRenderer") so content and game
// code can tell them apart.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { isStatic = false; }
};

}  // namespace engine
