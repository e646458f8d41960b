#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangles with positions, normals, texture coordinates and optional vertex colours, in sub-meshes (one per
// material slot). Triangles wind clockwise seen from their front. Built at run time or taken from the
// procedural primitives. Changing the data bumps version() so the renderer uploads it again.
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    int triangleCount() const;
    const Bounds& bounds() const { return bounds_; }

    void Clear();
    void SetVertices(const std::vector<Vector3>& v);
    void SetVertices(const Vector3* v, int count);
    void SetNormals(const std::vector<Vector3>& n);
    void SetUVs(const std::vector<Vector2>& uv);
    void SetColors(const std::vector<Color>& c);
    // Indices into the vertices, three per triangle.
    void SetTriangles(const std::vector<std::uint32_t>& tris, int subMesh = 0);
    void SetTriangles(const std::uint32_t* tris, int count, int subMesh = 0);
    void SetSubMeshCount(int n);
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();

    unsigned version() const { return version_; }
    ~Mesh();

    // Shared procedural primitives of unit size centred on the origin (the plane is 10 × 10 like an editor
    // floor; the quad 1 × 1 facing -z): "cube", "sphere", "capsule" (height 2, radius 0.5), "cylinder"
    // (height 2, radius 0.5), "plane", "quad", "cone" (height 1, radius 0.5, tip up), "roundedCube".
    // Null for an unknown name.
    static std::shared_ptr<Mesh> Primitive(const std::string& primitiveName);
    // Meshes built by code, found by MeshRenderer::mesh like the primitives.
    static void Register(const std::string& key, std::shared_ptr<Mesh> mesh);
    // A primitive or a registered mesh; null (no error) when neither.
    static std::shared_ptr<Mesh> Find(const std::string& key);

    // Builders (also behind Primitive).
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size);
    static std::shared_ptr<Mesh> CreateSphere(float radius, int slices = 24, int stacks = 16);
    static std::shared_ptr<Mesh> CreateCapsule(float radius, float height, int slices = 24, int capStacks = 8);
    static std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int slices = 24);
    static std::shared_ptr<Mesh> CreateCone(float radius, float height, int slices = 24);
    static std::shared_ptr<Mesh> CreatePlane(float width, float depth, int divisions = 10);
    static std::shared_ptr<Mesh> CreateQuad(float width, float height);
    // A box with rounded edges and corners of the given radius.
    static std::shared_ptr<Mesh> CreateRoundedBox(const Vector3& size, float radius, int segments = 4);

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    unsigned version_ = 1;
};

}  // namespace engine
