#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;

// Draws a mesh with one material per sub-mesh (extra materials draw the last sub-mesh again, as an
// overlay pass). Registered as "MeshRenderer".
class MeshRenderer : public Component {
public:
    // --- editor fields
    // A primitive ("cube", "sphere", "capsule", "cylinder", "plane", "quad", "cone", "roundedCube") or the key
    // of a mesh registered by code (Mesh::Register). Once the renderer is enabled, change it with SetMesh.
    std::string mesh = "cube";
    // Material slots; an empty slot draws with the default material.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;  // kept for content; the renderer draws no shadows
    // Never moves: batched with other static renderers of the same material.
    bool isStatic = false;

    MeshRenderer();
    ~MeshRenderer() override;

    // First material slot (null when there is none).
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
    // Replaces the first slot (adds one when there is none).
    void SetMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);

    // The mesh named by `mesh`, or one set by code (which wins over the name).
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetMesh(std::shared_ptr<Mesh> m);
    void SetMesh(const std::string& key);
    const std::shared_ptr<Mesh>& codeMesh() const { return codeMesh_; }
    // What the renderer draws, resolved when the renderer is enabled or its mesh set (no look-up per frame).
    Mesh* drawMesh() const {
        if (!drawMesh_) ResolveDrawMesh();
        return drawMesh_;
    }

    // Inside the view of some camera at its last render.
    bool isVisible() const { return visible_; }
    // World-space box of the mesh (follows the transform).
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    // Renderer bookkeeping.
    int registrySlot = -1;
    bool visible_ = false;
    bool inStaticBatch = false;
    // What the last visibility test saw; while none of it and no camera changes, its verdict stands.
    unsigned visTransformVersion = ~0u;
    const Mesh* visMesh = nullptr;
    unsigned visMeshVersion = 0;
    int visLayer = -1;
    // Static by its own flag or through an ancestor carrying StaticBatchRoot.
    bool effectiveStatic() const;

private:
    void ResolveDrawMesh() const;
    mutable Mesh* drawMesh_ = nullptr;
    mutable std::shared_ptr<Mesh> resolved_;
    mutable std::string resolvedName_;
    std::shared_ptr<Mesh> codeMesh_;
    mutable Bounds worldBounds_;
    mutable unsigned boundsVersion_ = ~0u;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable unsigned boundsMeshVersion_ = 0;
};

}  // namespace engine
