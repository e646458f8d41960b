#include "engine/render/RenderDevice.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
unsigned g_generation = 0;
bool g_alive = false;
}  // namespace

struct RenderDevice::Impl {};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() { g_alive = false; }
bool RenderDevice::Init() { return false; }
bool RenderDevice::Alive() { return g_alive; }
unsigned RenderDevice::Generation() { return g_generation; }
void RenderDevice::ReleaseTexture(Texture& t) { t.gpuHandle = 0; }
void RenderDevice::ReleaseMesh(Mesh& m) { m.gpuVao = m.gpuVbo = m.gpuIbo = 0; }
void RenderDevice::BeginFrame(int, int, const Color&) {}
void RenderDevice::SetScene(const SceneConstants&) {}
int RenderDevice::DrawMesh(Mesh&, int, const Material&, const Matrix4x4&) { return 0; }
int RenderDevice::DrawBillboards(const Billboard*, int, const Material*, const Vector3&, const Vector3&) { return 0; }
void RenderDevice::BeginUI(int, int) {}
void RenderDevice::DrawUI(const UIVertex*, int, Texture*) {}
bool RenderDevice::ReadPixels(std::vector<std::uint8_t>&, int&, int&) const { return false; }

}  // namespace engine
