/*
 * Drives a frame from simulation to draw calls. Render advances animators and particles, refreshes
 * the merged static geometry and works out what is seen; then, camera by camera, it collects,
 * sorts, batches and submits draws, with particles last. Components enter and leave through Add
 * and Remove, which also flag static geometry for rebuilding. Visibility has to be settled before
 * collecting, because CollectDraws may reuse its verdicts. Impl holds the state of the camera
 * being drawn and buffers reused between frames. The device is optional: without one, simulation,
 * visibility callbacks and statistics still run.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

// The item stores its own position in the list, so adding and removing need no search. A slot of 0
// or more means it is already listed, and a second add does nothing.
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    if (item->registrySlot >= 0) return;
    item->registrySlot = static_cast<int>(list.size());
    list.push_back(item);
}

// Fills the gap with the last item, so removal takes constant time but does not keep the order:
// taking A out of [A, B, C] leaves [C, B]. The item's slot is reset last because the item may
// itself be the last one, whose slot was just written. An item that is not in the list is ignored.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    int slot = item->registrySlot;
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != item) return;
    list[slot] = list.back();
    list[slot]->registrySlot = slot;
    list.pop_back();
    item->registrySlot = -1;
}

// Six planes (a, b, c, d; inside where a x + b y + c z + d >= 0) of a view-projection with clip z in [-1, 1].
struct Frustum {
    float p[6][4] = {};
    Frustum() = default;
    // Each plane is the fourth matrix row plus or minus one of the first three. With an identity
    // matrix the first two are (1, 0, 0, 1) and (-1, 0, 0, 1), which mean x >= -1 and x <= 1.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* pl = p[i * 2 + s];
                float sign = s == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c) pl[c] = m.at(3, c) + sign * m.at(i, c);
            }
    }
    // r is the reach of the box towards the plane and d the plane value at its centre. For the
    // plane x >= -1, a box centred at x = -1.5 with extent 0.6 gives d = -0.5 and r = 0.6, so it
    // still touches. The planes are not normalised, which is fine because just the sign counts. A
    // box near a corner of the frustum can pass without being inside.
    bool Intersects(const Bounds& b) const {
        for (const auto& pl : p) {
            float r = b.extents.x * std::fabs(pl[0]) + b.extents.y * std::fabs(pl[1]) + b.extents.z * std::fabs(pl[2]);
            float d = pl[0] * b.center.x + pl[1] * b.center.y + pl[2] * b.center.z + pl[3];
            if (d + r < 0) return false;
        }
        return true;
    }
};

// Model matrix for static batches, whose vertices are already in world space. DrawItem keeps a
// pointer to it, so it must outlive the draws.
const Matrix4x4 kIdentity;

}  // namespace

// One draw before merging: a sub-mesh with a material at a pose.
struct DrawItem {
    // The pointers are borrowed for the current pass; the meshes, materials and transforms must
    // stay alive until the draws are submitted.
    Mesh* mesh;
    int subMesh;
    const Material* material;
    const Matrix4x4* model;  // the transform's own matrix (nothing moves while a frame is drawn)
    // Copied from the material so sorting reads no material.
    const Texture* texture;
    Material::Lighting lighting;
    int queue;
    bool transparent;
    float distance;
};

namespace {

// Needs a material that is not null; CollectDraws puts the default in for empty slots before
// calling.
DrawItem MakeDraw(Mesh* mesh, int subMesh, const Material* m, const Matrix4x4* model, float distance) {
    return {mesh, subMesh, m, model, m->mainTexture.get(), m->lighting(), m->renderQueue, m->isTransparent(), distance};
}

// Copies merge when everything but the colour matches. The scan shader reads per-material arrays, so only
// the material itself matches there.
// The order of draws, from what sorting reads.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    // Opaque draws come before transparent ones. Among transparent draws of one queue the farther
    // goes first, so distance 12 precedes distance 5. The pointer comparisons carry no meaning of
    // their own; they put equal textures and meshes next to each other. Equal keys return false
    // both ways, as std::sort requires.
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent && a.distance != b.distance) return a.distance > b.distance;
    if (a.lighting != b.lighting) return a.lighting < b.lighting;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    return a.material < b.material;
}

// Different materials may share a batch when lighting and texture agree, since the colour travels
// with each instance. Any new material property that the shader reads has to be compared here too,
// or the first material's value would be used for the whole batch.
bool Mergeable(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.queue == b.queue && a.transparent == b.transparent &&
           (a.material == b.material ||
            (a.lighting == b.lighting && a.lighting != Material::Lighting::Scan && a.texture == b.texture));
}

}  // namespace

// Consecutive sorted draws that go out as one instanced call.
struct DrawBatch {
    // A position in the sorted draws list, so a batch is meaningful until that list is refilled
    // for the next camera.
    int first;
    int count;
};

// Static geometry of one material on one layer, merged in world space.
struct StaticBatch {
    std::shared_ptr<Mesh> mesh;
    const Material* material;
    // Owns the material that the raw pointer above refers to, so the batch can still be drawn if
    // the renderers drop it before the next rebuild.
    std::shared_ptr<Material> keepAlive;
    int layer;
    Bounds bounds;
};

// What a static renderer looked like when the batches were built; a difference triggers a rebuild.
struct StaticMember {
    // Not an owning pointer. Remove sets staticDirty_ for a batched renderer, and
    // CheckStaticBatches does not walk the members while that flag is set, so a renderer that has
    // gone is not touched through it.
    MeshRenderer* renderer;
    unsigned transformVersion;
    const Mesh* mesh;
    std::vector<const Material*> materials;
};

struct Renderer::Impl {
    std::vector<DrawItem> draws;
    std::vector<DrawBatch> drawBatches;
    // Last frame's order (positions into the collected list): a still scene collects its draws in the same
    // places frame after frame, and that order mostly still sorts them.
    std::vector<int> order;
    std::vector<DrawItem> sorted;
    std::vector<RenderDevice::Instance> instances;
    // The camera being drawn.
    Matrix4x4 view, projection;
    Frustum frustum;
    Vector3 camPos, camFwd;
    // One camera and no visibility callback since its test: the draw pass can take the verdicts as they are.
    bool visibilityCurrent = false;
    std::vector<StaticBatch> batches;
    std::vector<StaticMember> members;
    // References and not raw pointers, because a callback or an earlier destroy can end a renderer
    // before its turn comes.
    std::vector<std::pair<Ref<MeshRenderer>, bool>> visibilityEvents;
    std::vector<Ref<MeshRenderer>> pendingInvisible;
    std::vector<RenderDevice::Billboard> billboards;
    std::vector<std::pair<float, ParticleSystem*>> particleOrder;
    std::vector<Camera*> cameraOrder;
    std::vector<Frustum> frustums;
    // The cameras of the last visibility pass: when they see exactly the same, unchanged renderers keep
    // their verdicts.
    std::vector<Frustum> lastFrustums;
    std::vector<const Camera*> lastCameras;
    std::vector<std::uint32_t> lastMasks;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->draws.reserve(1024);
    impl_->drawBatches.reserve(256);
    impl_->instances.reserve(1024);
    impl_->visibilityEvents.reserve(256);
}

// Components may outlive the renderer. With the slot back at -1, a late Remove does nothing and a
// later Add works as for a new item.
Renderer::~Renderer() {
    for (auto* r : renderers_) r->registrySlot = -1;
    for (auto* p : particles_) p->registrySlot = -1;
    for (auto* a : animators_) a->registrySlot = -1;
}

Renderer& Renderer::Get() { return Engine::Get().System<Renderer>(); }

// Re-adding resets the stored transform version to a value the transform is not expected to have,
// so UpdateVisibility does not skip the renderer even if neither it nor the cameras changed.
void Renderer::Add(MeshRenderer* r) {
    AddTo(renderers_, r);
    r->visTransformVersion = ~0u;  // tested afresh
    if (r->effectiveStatic()) staticDirty_ = true;
}
void Renderer::Remove(MeshRenderer* r) {
    RemoveFrom(renderers_, r);
    // The merged mesh still contains this renderer's triangles, so it has to be rebuilt before the
    // next draw.
    if (r->inStaticBatch) staticDirty_ = true;
    if (r->visible_) {
        // Unity-style: a renderer that goes away while seen becomes invisible; told at the next render so
        // no callback runs inside the disable that caused it.
        r->visible_ = false;
        impl_->pendingInvisible.push_back(r);
    }
}
// Cameras and lights keep their enable order ("the first enabled camera"); the lists are short.
template <class T>
static void AddOrdered(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
static void RemoveOrdered(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
void Renderer::Add(Camera* c) { AddOrdered(cameras_, c); }
void Renderer::Remove(Camera* c) { RemoveOrdered(cameras_, c); }
void Renderer::Add(Light* l) { AddOrdered(lights_, l); }
void Renderer::Remove(Light* l) { RemoveOrdered(lights_, l); }
void Renderer::Add(ParticleSystem* p) { AddTo(particles_, p); }
void Renderer::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
void Renderer::Add(Animator* a) { AddTo(animators_, a); }
void Renderer::Remove(Animator* a) { RemoveFrom(animators_, a); }

bool Renderer::AttachDevice() {
    // The new device is initialised before it replaces the current one, so a failure leaves
    // device_ as it was.
    auto d = std::make_unique<RenderDevice>();
    if (!d->Init()) return false;
    device_ = std::move(d);
    staticDirty_ = true;
    return true;
}

void Renderer::DetachDevice() { device_.reset(); }

void Renderer::FinishFrame() {
    if (device_) device_->Finish();
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        Log::Error(path + ": no screenshot, nothing was drawn (headless run or no GL device)");
        return false;
    }
    return WritePng(path, w, h, px);
}

// Expects tightly packed RGBA with the top row first, the form ReadPixels delivers. A 2 by 2
// picture needs exactly 16 bytes; any other size is refused, since stb would otherwise read past
// the end. The product is formed in size_t so that large sizes do not overflow an int.
bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error(path + ": no picture to write (the size and the pixels do not match)");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error(path + ": the picture cannot be written");
        return false;
    }
    return true;
}

// Without a device the outputs are left untouched and the result is false.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    return device_ && device_->ReadPixels(rgba, width, height);
}

// Works in two passes: the first sorts the sub-meshes of static renderers into groups and records
// what each renderer looked like, the second merges each group into one mesh. The flags are
// cleared on all listed renderers first, so one that is no longer static is drawn on its own
// again.
void Renderer::RebuildStaticBatches() {
    Impl& m = *impl_;
    for (auto* r : renderers_) r->inStaticBatch = false;
    m.batches.clear();
    m.members.clear();
    // Group by (material, layer); the key order keeps rebuilds deterministic.
    std::map<std::pair<int, int>, size_t> index;
    std::vector<std::vector<std::pair<MeshRenderer*, int>>> groups;  // renderer, sub-mesh
    std::vector<std::shared_ptr<Material>> groupMaterial;
    std::vector<int> groupLayer;
    std::map<const Material*, int> materialIds;
    for (auto* r : renderers_) {
        if (!r->effectiveStatic()) continue;
        Mesh* mesh = r->drawMesh();
        if (!mesh) continue;
        StaticMember member{r, r->transform()->version(), mesh, {}};
        // A renderer without materials still gets one slot, which is drawn with the default
        // material.
        int slots = std::max<int>(static_cast<int>(r->materials.size()), 1);
        for (int s = 0; s < slots; ++s) {
            std::shared_ptr<Material> mat =
                s < static_cast<int>(r->materials.size()) && r->materials[s] ? r->materials[s] : Material::Default();
            // Stores the slot as it is, null included, and not the default put in its place,
            // because CheckStaticBatches compares it with the slot's own pointer.
            member.materials.push_back(s < static_cast<int>(r->materials.size()) ? r->materials[s].get() : nullptr);
            // Surplus materials draw the last sub-mesh again: three materials on two sub-meshes
            // use sub-meshes 0, 1 and 1. A mesh with no sub-meshes gives -1 and adds nothing.
            int sub = std::min(s, mesh->subMeshCount() - 1);
            if (sub < 0) continue;
            // Materials are numbered in the order they are first met, so the keys depend on the
            // renderer list and not on memory addresses.
            auto [mit, fresh] = materialIds.try_emplace(mat.get(), static_cast<int>(materialIds.size()));
            auto key = std::make_pair(mit->second, r->gameObject()->layer());
            auto [git, added] = index.try_emplace(key, groups.size());
            if (added) {
                groups.emplace_back();
                groupMaterial.push_back(mat);
                groupLayer.push_back(key.second);
            }
            groups[git->second].push_back({r, sub});
        }
        r->inStaticBatch = true;
        m.members.push_back(std::move(member));
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        std::vector<Vector3> pos, nrm;
        std::vector<Vector2> uv;
        std::vector<std::uint32_t> tri;
        for (auto [r, sub] : groups[g]) {
            const Mesh* mesh = r->drawMesh();
            const Matrix4x4& w = r->transform()->localToWorldMatrix();
            // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale
            // of (2, 1, 1) multiplies them by (0.5, 1, 1). The result is normalised again because
            // the scale changes its length.
            Matrix4x4 nm = w.inverse().transpose();
            // Indices are shifted by the vertices already merged: after a first mesh of 24
            // vertices, index 3 of the next becomes 27.
            auto base = static_cast<std::uint32_t>(pos.size());
            const auto& v = mesh->vertices();
            const auto& n = mesh->normals();
            const auto& t = mesh->uv();
            for (size_t i = 0; i < v.size(); ++i) {
                pos.push_back(w.MultiplyPoint3x4(v[i]));
                nrm.push_back(i < n.size() ? nm.MultiplyVector(n[i]).normalized() : Vector3::up());
                uv.push_back(i < t.size() ? t[i] : Vector2{});
            }
            for (auto i : mesh->GetTriangles(sub)) tri.push_back(base + i);
        }
        StaticBatch b;
        b.mesh = std::make_shared<Mesh>();
        b.mesh->name = "StaticBatch";
        b.mesh->SetVertices(pos);
        b.mesh->SetNormals(nrm);
        b.mesh->SetUVs(uv);
        b.mesh->SetTriangles(tri, 0);
        b.keepAlive = groupMaterial[g];
        b.material = b.keepAlive.get();
        b.layer = groupLayer[g];
        b.bounds = b.mesh->bounds();
        m.batches.push_back(std::move(b));
    }
    staticDirty_ = false;
}

// Updates visible_ on the renderers and then sends the change callbacks. A renderer counts as
// visible when at least one camera draws its layer and its frustum touches the world bounds.
// Renderers whose inputs did not change since the last pass keep their verdict without a new test.
void Renderer::UpdateVisibility() {
    Impl& m = *impl_;
    m.visibilityEvents.clear();
    // These go in first, so a renderer disabled and enabled again since the last frame hears that
    // it became invisible before it hears that it is visible.
    for (auto& ref : m.pendingInvisible)
        if (ref) m.visibilityEvents.push_back({ref, false});
    m.pendingInvisible.clear();
    m.frustums.clear();
    for (Camera* c : cameras_) m.frustums.emplace_back(c->projectionMatrix() * c->worldToCameraMatrix());
    const int nCam = static_cast<int>(cameras_.size());
    // The frustums are compared bit by bit, so the smallest camera movement counts as a change.
    // The size check comes first and keeps the loop from reading past the end of the stored lists.
    bool camerasSame = nCam == static_cast<int>(m.lastCameras.size());
    for (int i = 0; camerasSame && i < nCam; ++i)
        camerasSame = m.lastCameras[i] == cameras_[i] && m.lastMasks[i] == cameras_[i]->cullingMask &&
                      std::memcmp(&m.lastFrustums[i], &m.frustums[i], sizeof(Frustum)) == 0;
    if (!camerasSame) {
        m.lastFrustums = m.frustums;
        m.lastCameras.assign(cameras_.begin(), cameras_.end());
        m.lastMasks.clear();
        for (Camera* c : cameras_) m.lastMasks.push_back(c->cullingMask);
    }
    const Frustum* fr = m.frustums.data();
    for (auto* r : renderers_) {
        const Transform* t = r->transform();
        const Mesh* mesh = r->drawMesh();
        const int layer = r->gameObject()->layer();
        // The stored values cover what the verdict depends on: the pose, the mesh and its version,
        // the layer, and the cameras. If worldBounds or DrawsLayer comes to use something else, it
        // has to be compared here as well.
        if (camerasSame && t->version() == r->visTransformVersion && mesh == r->visMesh &&
            (!mesh || mesh->version() == r->visMeshVersion) && layer == r->visLayer)
            continue;
        r->visTransformVersion = t->version();
        r->visMesh = mesh;
        r->visMeshVersion = mesh ? mesh->version() : 0;
        r->visLayer = layer;
        bool seen = false;
        Bounds b = r->worldBounds();
        for (int i = 0; i < nCam && !seen; ++i) seen = cameras_[i]->DrawsLayer(layer) && fr[i].Intersects(b);
        if (seen != r->visible_) {
            r->visible_ = seen;
            m.visibilityEvents.push_back({r, seen});
        }
    }
    // With two cameras visible_ says that one of them sees the renderer but not which, and
    // callbacks may move or switch things afterwards. In both cases CollectDraws has to test
    // again.
    m.visibilityCurrent = nCam == 1 && m.visibilityEvents.empty();
    // Callbacks last: they may enable, disable or move things.
    for (auto& [ref, seen] : m.visibilityEvents) {
        // Looked up at its turn because an earlier callback may have destroyed the renderer. A
        // callback that disables one adds to pendingInvisible and not to this list, so the loop
        // stays valid and that news goes out in the next frame.
        MeshRenderer* r = ref.get();
        // Objects switched off meanwhile hear nothing (inactive objects get no messages).
        if (!r || !r->gameObject()->activeInHierarchy() || (seen && !r->isActiveAndEnabled())) continue;
        GameObject* go = r->gameObject();
        // Walks by index and reads the size again each time, since a callback may add components
        // and move the vector's storage.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->alive()) continue;
            if (seen) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
}

// Runs before the static and visibility checks so that what moves here is tested in its new place.
// Index loops stay valid if a list grows or shrinks during a call.
void Renderer::AdvanceAnimation() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->Advance(dt);
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);
}

// A static member that moved or changed its mesh or materials forces a rebuild (checked, never rebuilt, per
// frame).
void Renderer::CheckStaticBatches() {
    // When the flag is already set the members are not examined: the result is known, and the list
    // may name renderers that have left.
    if (!staticDirty_)
        for (const auto& mem : impl_->members) {
            MeshRenderer* r = mem.renderer;
            bool same = r->registrySlot >= 0 && r->transform()->version() == mem.transformVersion &&
                        r->drawMesh() == mem.mesh && r->materials.size() == mem.materials.size();
            for (size_t s = 0; same && s < mem.materials.size(); ++s) same = r->materials[s].get() == mem.materials[s];
            if (!same) {
                staticDirty_ = true;
                break;
            }
        }
    if (staticDirty_) RebuildStaticBatches();
}

void Renderer::BeginPass() {
    Impl& m = *impl_;
    // Statistics start from zero each frame, except the frame count, which carries on.
    stats_ = RenderStats{0, 0, 0, 0, 0, stats_.frames + 1};
    for (auto* r : renderers_)
        if (r->visible_) ++stats_.visibleRenderers;
    m.cameraOrder.assign(cameras_.begin(), cameras_.end());
    // A stable sort keeps cameras of equal depth in the order they were enabled.
    std::stable_sort(m.cameraOrder.begin(), m.cameraOrder.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (!device_) return;
    // The first camera's clear colour (black without a camera, so widgets still draw on a clean frame).
    Color clear = m.cameraOrder.empty()           ? Color::black()
                  : RenderSettings::hasBackground ? RenderSettings::backgroundColor
                                                  : m.cameraOrder.front()->backgroundColor;
    // The one clear of the frame. Later cameras draw over the colour and depth that earlier ones
    // left.
    device_->BeginFrame(Screen::width(), Screen::height(), clear);
}

// Fills draws for one camera from the static batches and the renderers outside them. Batches are
// tested as a whole by their merged bounds, so a batch is drawn completely when part of it is in
// view.
void Renderer::CollectDraws(const Camera& cam) {
    Impl& m = *impl_;
    m.draws.clear();
    for (const auto& b : m.batches) {
        if (!cam.DrawsLayer(b.layer) || !m.frustum.Intersects(b.bounds)) continue;
        m.draws.push_back(
            MakeDraw(b.mesh.get(), 0, b.material, &kIdentity, Vector3::Dot(b.bounds.center - m.camPos, m.camFwd)));
        ++stats_.staticBatches;
    }
    const Material* fallback = Material::Default().get();
    // When the verdicts are current, visible_ replaces both the layer and the frustum test;
    // otherwise both are made here for this camera.
    const bool current = m.visibilityCurrent;
    for (auto* r : renderers_) {
        if (r->inStaticBatch || (current ? !r->visible_ : !cam.DrawsLayer(r->gameObject()->layer()))) continue;
        Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->subMeshCount() == 0) continue;
        const Bounds wb = r->worldBounds();
        if (!current && !m.frustum.Intersects(wb)) continue;
        const Matrix4x4* model = &r->transform()->localToWorldMatrix();
        // Depth along the view direction and not straight-line distance: a camera at z = 2 looking
        // along +z sees a centre at z = 12 at distance 10, however far to the side it is.
        const float dist = Vector3::Dot(wb.center - m.camPos, m.camFwd);
        const int slots = std::max<int>(static_cast<int>(r->materials.size()), 1);
        for (int s = 0; s < slots; ++s) {
            const Material* mat =
                s < static_cast<int>(r->materials.size()) && r->materials[s] ? r->materials[s].get() : fallback;
            const int sub = std::min(s, mesh->subMeshCount() - 1);
            m.draws.push_back(MakeDraw(mesh, sub, mat, model, dist));
        }
    }
}

// Opaque: by queue, then by what a draw call binds (so copies end up side by side); transparent: by queue,
// then far to near. Then runs of mergeable neighbours become batches.
void Renderer::SortDraws() {
    Impl& m = *impl_;
    const int n = static_cast<int>(m.draws.size());
    // With an unchanged count the order of the previous call is tried first; it is a permutation
    // of 0 to n - 1, so its positions are valid. Checking that no neighbour pair is reversed takes
    // one linear pass and saves the full sort when little has changed.
    bool sorted = m.order.size() == static_cast<size_t>(n);
    if (sorted) {
        m.sorted.clear();
        for (int i : m.order) m.sorted.push_back(m.draws[static_cast<size_t>(i)]);
        for (int i = 1; sorted && i < n; ++i)
            sorted = !DrawsBefore(m.sorted[static_cast<size_t>(i)], m.sorted[static_cast<size_t>(i - 1)]);
    }
    if (!sorted) {
        m.order.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) m.order[static_cast<size_t>(i)] = i;
        const std::vector<DrawItem>& in = m.draws;
        std::sort(m.order.begin(), m.order.end(),
                  [&in](int a, int b) { return DrawsBefore(in[static_cast<size_t>(a)], in[static_cast<size_t>(b)]); });
        m.sorted.clear();
        for (int i : m.order) m.sorted.push_back(m.draws[static_cast<size_t>(i)]);
    }
    // Equal keys are always mergeable, so the batches do not depend on how ties were ordered.
    m.draws.swap(m.sorted);
    // Each draw is compared with the first of the open batch, whose material is the one that gets
    // bound. Transparent draws must keep their depth order, so equal ones apart are not joined: A,
    // A, B, A gives the batches {0, 2}, {2, 1} and {3, 1}.
    m.drawBatches.clear();
    for (int i = 0; i < n; ++i) {
        if (!m.drawBatches.empty()) {
            DrawBatch& last = m.drawBatches.back();
            if (Mergeable(m.draws[last.first], m.draws[i])) {
                ++last.count;
                continue;
            }
        }
        m.drawBatches.push_back({i, 1});
    }
}

// Counts triangles and calls before looking for a device, so the figures also hold in a headless
// run.
void Renderer::SubmitDraws() {
    Impl& m = *impl_;
    for (const DrawItem& d : m.draws) stats_.triangles += static_cast<int>(d.mesh->GetTriangles(d.subMesh).size() / 3);
    stats_.drawCalls += static_cast<int>(m.drawBatches.size());
    if (!device_) return;

    RenderDevice::SceneConstants sc;
    sc.view = m.view;
    sc.projection = m.projection;
    sc.cameraPosition = m.camPos;
    // The scene is lit by the first enabled light alone. Without one the light colour is black,
    // which leaves lit surfaces with the ambient term.
    if (const Light* light = lights_.empty() ? nullptr : lights_.front()) {
        sc.lightDirection = light->transform()->forward();
        sc.lightColor = light->color * light->intensity;
    } else {
        sc.lightColor = Color::black();
    }
    sc.ambient = RenderSettings::ambientLight;
    sc.fog = RenderSettings::fog;
    sc.fogColor = RenderSettings::fogColor;
    sc.fogStart = RenderSettings::fogStartDistance;
    sc.fogEnd = RenderSettings::fogEndDistance;
    device_->SetScene(sc);
    for (const DrawBatch& b : m.drawBatches) {
        m.instances.clear();
        // Pose and colour come from each draw's own transform and material; everything else comes
        // from the first draw of the batch, which Mergeable has matched with the rest.
        for (int i = b.first; i < b.first + b.count; ++i)
            m.instances.push_back({*m.draws[i].model, m.draws[i].material->drawColor()});
        const DrawItem& d = m.draws[b.first];
        device_->DrawMeshInstances(*d.mesh, d.subMesh, *d.material, m.instances.data(), b.count);
    }
}

// Particles: after the scene, far systems first.
void Renderer::DrawParticles(const Camera& cam) {
    Impl& m = *impl_;
    m.particleOrder.clear();
    for (auto* p : particles_)
        if (p->particleCount() > 0 && cam.DrawsLayer(p->gameObject()->layer()))
            m.particleOrder.push_back({Vector3::Dot(p->transform()->position() - m.camPos, m.camFwd), p});
    // The order is set between systems by the distance of their origins. Particles inside one
    // system keep their pool order.
    std::sort(m.particleOrder.begin(), m.particleOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // The camera's own axes turn the quads to face it, so the billboards are built again for each
    // camera.
    const Vector3 camRight = cam.transform()->right(), camUp = cam.transform()->up();
    for (auto& [dist, p] : m.particleOrder) {
        ++stats_.drawCalls;
        stats_.triangles += 2 * p->particleCount();
        stats_.particles += p->particleCount();
        if (!device_) continue;
        m.billboards.clear();
        const auto& ps = p->particles();
        // Just the first particleCount() entries of the pool are live; the vector can be longer
        // than that.
        for (int i = 0; i < p->particleCount(); ++i) m.billboards.push_back({ps[i].position, ps[i].size, ps[i].color});
        device_->DrawBillboards(m.billboards.data(), static_cast<int>(m.billboards.size()), p->material.get(), camRight,
                                camUp);
    }
}

void Renderer::Render() {
    Impl& m = *impl_;
    AdvanceAnimation();
    CheckStaticBatches();
    UpdateVisibility();
    BeginPass();
    for (Camera* cam : m.cameraOrder) {
        // These values describe the current camera for the steps below, so they must be set before
        // CollectDraws and stay unchanged until DrawParticles is done.
        m.view = cam->worldToCameraMatrix();
        m.projection = cam->projectionMatrix();
        m.frustum = Frustum(m.projection * m.view);
        m.camPos = cam->transform()->position();
        m.camFwd = cam->transform()->forward();
        CollectDraws(*cam);
        SortDraws();
        SubmitDraws();
        DrawParticles(*cam);
    }
}

}  // namespace engine
