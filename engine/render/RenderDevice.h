#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// The OpenGL 3.3 core / GLES 3.0 back end: shader programs, uploads, state and draws. Only this file's
// implementation (and GLApi.h) touches GL. One device exists while a GL context is current; it keeps the
// GPU copies of textures and meshes by address, and they release theirs when destroyed first.
class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Compiles the built-in programs; false (with an error line) when the context cannot run them.
    bool Init();
    static bool Alive();
    // Free GPU objects of a texture or mesh (no-op when they belong to no live device).
    static void ReleaseTexture(Texture& t);
    static void ReleaseMesh(Mesh& m);

    // Per frame: framebuffer size in pixels and the clear.
    void BeginFrame(int width, int height, const Color& clear);
    // Waits until the GL has run every command given so far.
    void Finish();

    // Scene constants for the 3D pass.
    struct SceneConstants {
        Matrix4x4 view, projection;
        Vector3 cameraPosition;
        Vector3 lightDirection{0, -1, 0};  // direction the light travels (world)
        Color lightColor{1, 1, 1, 1};
        Color ambient{0.2f, 0.2f, 0.2f, 1};
        bool fog = false;
        Color fogColor;
        float fogStart = 0, fogEnd = 1;
    };
    void SetScene(const SceneConstants& c);
    // One copy of a mesh in a batch: where it stands and the colour it is drawn with.
    struct Instance {
        Matrix4x4 model;
        Color color;
    };
    // Draws `count` copies of one sub-mesh in one call; the material gives everything but the colour.
    // Returns the triangles drawn.
    int DrawMeshInstances(Mesh& mesh, int subMesh, const Material& material, const Instance* instances, int count);

    // Camera-facing quads in world space (particles): centre, size, colour per quad.
    struct Billboard {
        Vector3 center;
        float size;
        Color color;
    };
    int DrawBillboards(const Billboard* quads, int count, const Material* material, const Vector3& cameraRight,
                       const Vector3& cameraUp);

    // 2D pass (screen widgets, debug text): pixels with origin bottom-left.
    struct UIVertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void BeginUI(int width, int height);
    // Triangles of UI vertices with one texture (null: white); scissor off.
    void DrawUI(const UIVertex* vertices, int count, Texture* texture);
    int uiDrawCalls() const { return uiDraws_; }

    // RGBA rows from the top of the current back buffer.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int uiDraws_ = 0;
};

}  // namespace engine
