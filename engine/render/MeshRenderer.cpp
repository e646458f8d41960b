/*
 * Ties a component to the Renderer: enabling adds it, disabling removes it. The mesh is either set
 * by code or found by name, and drawMesh_ caches it as a plain pointer that codeMesh_ or resolved_
 * keeps alive. The setters mark the static batches dirty when this renderer is in one, since
 * batched geometry would otherwise keep the old mesh or material.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatchRoot.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

// Only slot 0 changes; further slots keep their materials.
void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    if (inStaticBatch) Renderer::Get().MarkStaticDirty();
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials = std::move(m);
    if (inStaticBatch) Renderer::Get().MarkStaticDirty();
}

std::shared_ptr<Mesh> MeshRenderer::sharedMesh() const {
    if (codeMesh_) return codeMesh_;
    // A found mesh is kept until the name changes. A failed look-up is tried again on the next
    // call, so a mesh registered later is still picked up.
    if (resolvedName_ != mesh || !resolved_) {
        resolved_ = Mesh::Find(mesh);
        resolvedName_ = mesh;
    }
    return resolved_;
}

void MeshRenderer::ResolveDrawMesh() const { drawMesh_ = sharedMesh().get(); }

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    codeMesh_ = std::move(m);
    // The old mesh may have just lost its last owner, so the plain pointer must go too; drawMesh()
    // resolves it again.
    drawMesh_ = nullptr;
    if (inStaticBatch) Renderer::Get().MarkStaticDirty();
}

void MeshRenderer::SetMesh(const std::string& key) {
    codeMesh_.reset();
    mesh = key;
    drawMesh_ = nullptr;
    if (inStaticBatch) Renderer::Get().MarkStaticDirty();
}

// Without a mesh or transform the result is a box around a single point.
Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = drawMesh();
    const Transform* t = transform();
    if (!m || !t) {
        Bounds none;
        none.center = t ? t->position() : Vector3{};
        return none;
    }
    // The pointer is compared as well as the version, because two different meshes can have equal
    // version numbers.
    if (t->version() == boundsVersion_ && m == boundsMesh_ && m->version() == boundsMeshVersion_) return worldBounds_;
    // Box of the transformed local box (exact for the box, slightly loose for rotated shapes).
    const Matrix4x4& w = t->localToWorldMatrix();
    const Bounds& b = m->bounds();
    Vector3 c = w.MultiplyPoint3x4(b.center);
    Vector3 e;
    // Absolute values add up the farthest reach along each world axis. Extents (1,1,1) turned 45
    // degrees about y give 0.707 + 0.707 = 1.414 in x and z.
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(w.at(r, 0)) * b.extents.x + std::fabs(w.at(r, 1)) * b.extents.y +
               std::fabs(w.at(r, 2)) * b.extents.z;
    worldBounds_.center = c;
    worldBounds_.extents = e;
    boundsVersion_ = t->version();
    boundsMesh_ = m;
    boundsMeshVersion_ = m->version();
    return worldBounds_;
}

bool MeshRenderer::effectiveStatic() const {
    if (isStatic) return true;
    const GameObject* go = gameObject();
    return go && go->GetComponentInParent<StaticBatchRoot>() != nullptr;
}

void MeshRenderer::OnEnable() {
    // Picks up a mesh name that was changed while the renderer was off.
    drawMesh_ = nullptr;
    Renderer::Get().Add(this);
}
void MeshRenderer::OnDisable() { Renderer::Get().Remove(this); }
void MeshRenderer::OnDestroy() {
    // The slot is -1 while unregistered, so a renderer already removed by OnDisable is not removed
    // twice.
    if (registrySlot >= 0) Renderer::Get().Remove(this);
}
void MeshRenderer::OnTransformParentChanged() {
    // Moving under or out of a static root changes which set the renderer belongs to.
    if (registrySlot >= 0) Renderer::Get().MarkStaticDirty();
}

// A clone shares the code-built mesh rather than copying its data. When none is set, the clone
// goes by its mesh name.
ENGINE_COMPONENT(MeshRenderer) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("isStatic", &MeshRenderer::isStatic)
        // A mesh built by code travels with copies (not readable from content).
        .Custom(
            "codeMesh",
            [](MeshRenderer&, const nlohmann::json&, FieldReadContext& ctx) {
                ctx.Fail("\"codeMesh\" is set by code only");
            },
            [](const MeshRenderer& s, MeshRenderer& d, const CloneMap&) {
                if (s.codeMesh()) d.SetMesh(s.codeMesh());
            });
}

ENGINE_COMPONENT(SkinnedMeshRenderer) { type.Base<MeshRenderer>(); }

}  // namespace engine
