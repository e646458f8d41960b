/*
 * Holds triangle geometry on the CPU and builds the procedural shapes. Setters replace a whole
 * array and raise the version through Touch. Set vertices before triangles, because SetTriangles
 * checks indices against the vertices present at that moment. The Create functions feed flat grids
 * or revolved profiles into a Builder, whose Build hands the finished arrays to a new mesh in that
 * order. Primitive keeps one shared mesh per built-in name, while Register and Find add a
 * mutex-guarded table for other keys.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/math/Mathf.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// GetTriangles returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::uint32_t> kNoTriangles;
}

// A destructor body runs before the members are destroyed, so the device is handed a mesh that is
// still whole.
Mesh::~Mesh() { RenderDevice::ReleaseMesh(*this); }

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Both arms are const lvalues of the same type, so no temporary vector is made and the
    // reference stays valid.
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[subMesh] : kNoTriangles;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // Empties each index list but keeps the slots: a mesh with 3 sub-meshes still reports 3
    // afterwards.
    for (auto& s : subMeshes_) s.clear();
    bounds_ = {};
    Touch();
}

void Mesh::SetVertices(const std::vector<Vector3>& v) { SetVertices(v.data(), static_cast<int>(v.size())); }
// Refreshes the bounds as well, but does not check existing triangles again. After shrinking the
// vertices, set the triangles again. A negative count acts as 0.
void Mesh::SetVertices(const Vector3* v, int count) {
    vertices_.assign(v, v + std::max(count, 0));
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(const std::vector<Vector3>& n) {
    normals_ = n;
    Touch();
}
void Mesh::SetUVs(const std::vector<Vector2>& uv) {
    uv_ = uv;
    Touch();
}
void Mesh::SetColors(const std::vector<Color>& c) {
    colors_ = c;
    Touch();
}
void Mesh::SetTriangles(const std::vector<std::uint32_t>& tris, int subMesh) {
    SetTriangles(tris.data(), static_cast<int>(tris.size()), subMesh);
}
// Replaces one sub-mesh. A negative index is ignored, and one past the end grows the list, so
// filling sub-mesh 2 of a new mesh also creates 0 and 1, both empty.
void Mesh::SetTriangles(const std::uint32_t* tris, int count, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    // Whole triangles only; indices past the vertices would read garbage on the GPU.
    count = std::max(count, 0) / 3 * 3;
    auto& dst = subMeshes_[subMesh];
    dst.clear();
    const auto nv = static_cast<std::uint32_t>(vertices_.size());
    // One bad index drops its whole triangle and the rest stay. With 4 vertices, {0,1,2, 0,2,4}
    // keeps only the first triangle. RecalculateNormals relies on this, since it indexes the
    // vertices unchecked.
    for (int i = 0; i < count; i += 3)
        if (tris[i] < nv && tris[i + 1] < nv && tris[i + 2] < nv) dst.insert(dst.end(), tris + i, tris + i + 3);
    Touch();
}
// Shrinking discards the index lists at the end, growing adds empty ones, and a negative count
// gives none.
void Mesh::SetSubMeshCount(int n) {
    subMeshes_.resize(std::max(n, 0));
    Touch();
}

// Normals are shared per vertex index, not per position, so corners stored once per face, as in
// CreateBox, stay sharp.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3{});
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 &a = vertices_[s[i]], &b = vertices_[s[i + 1]], &c = vertices_[s[i + 2]];
            // The cross product is left unnormalized on purpose: its length is twice the
            // triangle's area, which is what gives larger triangles more weight in the sum.
            Vector3 n = Vector3::Cross(b - a, c - a);  // front side for clockwise winding (left-handed)
            normals_[s[i]] += n;
            normals_[s[i + 1]] += n;
            normals_[s[i + 2]] += n;
        }
    for (auto& n : normals_) n = n.normalized();
    Touch();
}

// Leaves the version alone: the box depends only on the vertices, and SetVertices already calls
// this and then Touch.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex with zero extents keeps the box tight. Growing a default box
    // would also take in that box's own centre, even when the mesh lies far from it.
    bounds_.center = vertices_[0];
    bounds_.extents = {};
    for (const auto& v : vertices_) bounds_.Encapsulate(v);
}

// ---- procedural primitives ---------------------------------------------------------------------------

namespace {

// Grows a mesh from pieces; winding is clockwise seen from the front (left-handed), so the front normal
// of triangle (a, b, c) is Cross(b - a, c - a).
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tri;

    // Appends one vertex and returns its index. The three arrays must stay the same length,
    // because one index addresses them all.
    std::uint32_t Add(const Vector3& p, const Vector3& n, Vector2 t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(pos.size() - 1);
    }

    // A face grid over coordinates cu (along right) × cv (along up) of a plane with normal n through c.
    // `shape` can bend each point (rounded boxes); it receives the flat point and returns position + normal.
    template <class Shape>
    void FaceGrid(const Vector3& n, const Vector3& up, const Vector3& c, const std::vector<float>& cu,
                  const std::vector<float>& cv, Shape shape) {
        // For n = (0,0,-1) and up = (0,1,0) this gives (1,0,0), the right-hand side as seen by
        // someone facing the front. For the x faces it runs along z, so callers pass z coordinates
        // as cu there.
        Vector3 right = Vector3::Cross(up, -n);
        const std::uint32_t base = static_cast<std::uint32_t>(pos.size());
        const int nu = static_cast<int>(cu.size()), nv = static_cast<int>(cv.size());
        // Texture coordinates are divided by these spans, so both lists need first and last values
        // that differ. They come from the flat grid, so bending a point does not shift its
        // texture.
        const float u0 = cu.front(), u1 = cu.back(), v0 = cv.front(), v1 = cv.back();
        for (int i = 0; i < nu; ++i)
            for (int k = 0; k < nv; ++k) {
                Vector3 p = c + right * cu[i] + up * cv[k];
                Vector3 pn = n;
                shape(p, pn);
                Add(p, pn, {(cu[i] - u0) / (u1 - u0), (cv[k] - v0) / (v1 - v0)});
            }
        for (int i = 0; i + 1 < nu; ++i)
            for (int k = 0; k + 1 < nv; ++k) {
                // Vertices were added column by column: +1 is one step up and +nv one step right.
                // bl, tl, tr is clockwise from the front, so its cross product points along n.
                std::uint32_t bl = base + i * nv + k, tl = bl + 1, br = bl + nv, tr = br + 1;
                tri.insert(tri.end(), {bl, tl, tr, bl, tr, br});
            }
    }

    // Revolves a profile (radius, height, normal radial part, normal y part) given from the top of the
    // silhouette to its bottom around the y axis.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    // Needs at least two profile rows, since v divides by rows - 1. The order of the rows sets the
    // winding: reversing a profile would turn its triangles inside out.
    void Revolve(const std::vector<ProfilePoint>& profile, int slices) {
        const std::uint32_t base = static_cast<std::uint32_t>(pos.size());
        const int rows = static_cast<int>(profile.size());
        for (int k = 0; k < rows; ++k)
            for (int j = 0; j <= slices; ++j) {
                // j runs to slices inclusive, so the first column is repeated at the seam with u =
                // 1 instead of 0. Without it the last slice would squeeze the whole texture
                // backwards. 24 slices give 25 columns.
                float phi = 2.0f * Mathf::PI * j / slices;
                float cs = std::cos(phi), sn = std::sin(phi);
                const auto& p = profile[k];
                Add({p.r * cs, p.y, p.r * sn}, Vector3{p.nr * cs, p.ny, p.nr * sn}.normalized(),
                    {static_cast<float>(j) / slices, 1.0f - static_cast<float>(k) / (rows - 1)});
            }
        const int stride = slices + 1;
        for (int k = 0; k + 1 < rows; ++k)
            for (int j = 0; j < slices; ++j) {
                std::uint32_t a = base + k * stride + j, d = a + 1, b = a + stride, c = b + 1;
                // A row with radius 0 collapses to one point, so the triangle with two corners
                // there has no area and is skipped. The default sphere has 16 bands of 48
                // triangles, less 24 at each pole: 720.
                if (profile[k].r > 0) tri.insert(tri.end(), {a, d, c});
                if (profile[k + 1].r > 0) tri.insert(tri.end(), {a, c, b});
            }
    }

    // SetVertices has to come before SetTriangles, which would otherwise find no vertices and drop
    // every triangle.
    std::shared_ptr<Mesh> Build(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(pos);
        m->SetNormals(nrm);
        m->SetUVs(uv);
        m->SetTriangles(tri, 0);
        return m;
    }
};

// Leaves the point and normal as they are, for faces that stay flat.
const auto kFlat = [](Vector3&, Vector3&) {};

std::vector<float> Span(float half) { return {-half, half}; }

}  // namespace

// Each face gets its own 4 vertices, 24 in all, so neighbouring faces share no normals and the
// edges stay hard. The 6 faces make 12 triangles.
std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    b.FaceGrid({0, 0, -1}, {0, 1, 0}, {0, 0, -h.z}, Span(h.x), Span(h.y), kFlat);
    b.FaceGrid({0, 0, 1}, {0, 1, 0}, {0, 0, h.z}, Span(h.x), Span(h.y), kFlat);
    b.FaceGrid({-1, 0, 0}, {0, 1, 0}, {-h.x, 0, 0}, Span(h.z), Span(h.y), kFlat);
    b.FaceGrid({1, 0, 0}, {0, 1, 0}, {h.x, 0, 0}, Span(h.z), Span(h.y), kFlat);
    b.FaceGrid({0, 1, 0}, {0, 0, 1}, {0, h.y, 0}, Span(h.x), Span(h.z), kFlat);
    b.FaceGrid({0, -1, 0}, {0, 0, 1}, {0, -h.y, 0}, Span(h.x), Span(h.z), kFlat);
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Mesh::CreateRoundedBox(const Vector3& size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // A radius above the smallest half size would make a side of the inner box negative and turn
    // the clamp ranges in bend upside down.
    radius = Mathf::Clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    Vector3 inner = h - Vector3{radius, radius, radius};
    // Grid lines: the rounded band near each edge gets `segments` steps, the flat middle one.
    auto axis = [&](float half) {
        std::vector<float> c;
        // For half 0.5, radius 0.15 and 3 segments the lines are -0.5, -0.45, -0.4, -0.35, then
        // 0.35, 0.4, 0.45, 0.5.
        for (int s = 0; s <= segments; ++s) c.push_back(-half + radius * s / segments);
        for (int s = 0; s <= segments; ++s) c.push_back(half - radius + radius * s / segments);
        return c;
    };
    auto bend = [&](Vector3& p, Vector3& n) {
        // q is the nearest point of the inner box, and the vertex is moved to `radius` away from
        // it. With inner 0.35 and radius 0.15, corner (0.5, 0.5, -0.5) goes to about (0.437,
        // 0.437, -0.437). Only p decides the result in the rounded areas, so faces meeting at an
        // edge agree on position and normal.
        Vector3 q{Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                  Mathf::Clamp(p.z, -inner.z, inner.z)};
        Vector3 d = (p - q).normalized();
        // With radius 0 there is no offset to take a direction from, so the face normal is kept.
        if (d.sqrMagnitude() > 0) n = d;
        p = q + n * radius;
    };
    Builder b;
    b.FaceGrid({0, 0, -1}, {0, 1, 0}, {0, 0, -h.z}, axis(h.x), axis(h.y), bend);
    b.FaceGrid({0, 0, 1}, {0, 1, 0}, {0, 0, h.z}, axis(h.x), axis(h.y), bend);
    b.FaceGrid({-1, 0, 0}, {0, 1, 0}, {-h.x, 0, 0}, axis(h.z), axis(h.y), bend);
    b.FaceGrid({1, 0, 0}, {0, 1, 0}, {h.x, 0, 0}, axis(h.z), axis(h.y), bend);
    b.FaceGrid({0, 1, 0}, {0, 0, 1}, {0, h.y, 0}, axis(h.x), axis(h.z), bend);
    b.FaceGrid({0, -1, 0}, {0, 0, 1}, {0, -h.y, 0}, axis(h.x), axis(h.z), bend);
    return b.Build("RoundedCube");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int divisions) {
    divisions = std::max(divisions, 1);
    std::vector<float> cu, cv;
    // n divisions need n + 1 lines: 10 divisions give 121 vertices and 200 triangles.
    for (int i = 0; i <= divisions; ++i) {
        cu.push_back(-width * 0.5f + width * i / divisions);
        cv.push_back(-depth * 0.5f + depth * i / divisions);
    }
    Builder b;
    b.FaceGrid({0, 1, 0}, {0, 0, 1}, {0, 0, 0}, cu, cv, kFlat);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    Builder b;
    b.FaceGrid({0, 0, -1}, {0, 1, 0}, {0, 0, 0}, Span(width * 0.5f), Span(height * 0.5f), kFlat);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int slices, int stacks) {
    std::vector<Builder::ProfilePoint> prof;
    stacks = std::max(stacks, 2);
    for (int k = 0; k <= stacks; ++k) {
        float th = Mathf::PI * k / stacks;
        // The sine of a rounded pi is not exactly 0, so the bottom pole is set by hand. This puts
        // it on the axis and lets Revolve skip its empty triangles.
        float s = k == stacks ? 0.0f : std::sin(th), c = std::cos(th);
        prof.push_back({radius * s, radius * c, s, c});
    }
    Builder b;
    b.Revolve(prof, std::max(slices, 3));
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int slices, int capStacks) {
    // A height below two radii is raised to that, which leaves a sphere. Radius 0.5 and height 2
    // put the cap centres at y = 0.5 and -0.5.
    height = std::max(height, 2 * radius);
    float half = height * 0.5f - radius;
    capStacks = std::max(capStacks, 1);
    std::vector<Builder::ProfilePoint> prof;
    for (int k = 0; k <= capStacks; ++k) {
        float th = 0.5f * Mathf::PI * k / capStacks;
        prof.push_back({radius * std::sin(th), half + radius * std::cos(th), std::sin(th), std::cos(th)});
    }
    // Starts at the equator again, lower down. The band between the two equator rows is the
    // straight wall, so it needs no rows of its own.
    for (int k = 0; k <= capStacks; ++k) {
        float th = 0.5f * Mathf::PI * (1.0f + static_cast<float>(k) / capStacks);
        float s = k == capStacks ? 0.0f : std::sin(th);
        prof.push_back({radius * s, -half + radius * std::cos(th), s, std::cos(th)});
    }
    Builder b;
    b.Revolve(prof, std::max(slices, 3));
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int slices) {
    float h = height * 0.5f;
    slices = std::max(slices, 3);
    Builder b;
    // Caps and wall are revolved separately so that the rim has one set of vertices per normal and
    // stays a hard edge.
    b.Revolve({{0, h, 0, 1}, {radius, h, 0, 1}}, slices);
    b.Revolve({{radius, h, 1, 0}, {radius, -h, 1, 0}}, slices);
    b.Revolve({{radius, -h, 0, -1}, {0, -h, 0, -1}}, slices);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreateCone(float radius, float height, int slices) {
    float h = height * 0.5f;
    slices = std::max(slices, 3);
    // Side normal: perpendicular to the slant, pointing out.
    Vector3 n = Vector3{height, radius, 0}.normalized();
    Builder b;
    b.Revolve({{0, h, n.x, n.y}, {radius, -h, n.x, n.y}}, slices);
    b.Revolve({{radius, -h, 0, -1}, {0, -h, 0, -1}}, slices);
    return b.Build("Cone");
}

namespace {
std::mutex g_meshMutex;
// A function-local static is built on first use, so other static initializers may call Register
// early.
std::map<std::string, std::shared_ptr<Mesh>>& Registered() {
    static std::map<std::string, std::shared_ptr<Mesh>> m;
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& n) {
    // Built once, on the first call, and initialization of a local static is thread-safe. The map
    // never changes afterwards, so reading it takes no lock. Callers share these meshes: editing
    // one changes it for all its users.
    static const std::map<std::string, std::shared_ptr<Mesh>> prims = [] {
        std::map<std::string, std::shared_ptr<Mesh>> m;
        m["cube"] = CreateBox({1, 1, 1});
        m["sphere"] = CreateSphere(0.5f);
        m["capsule"] = CreateCapsule(0.5f, 2.0f);
        m["cylinder"] = CreateCylinder(0.5f, 2.0f);
        m["plane"] = CreatePlane(10, 10, 10);
        m["quad"] = CreateQuad(1, 1);
        m["cone"] = CreateCone(0.5f, 1.0f);
        m["roundedCube"] = CreateRoundedBox({1, 1, 1}, 0.15f, 3);
        return m;
    }();
    auto it = prims.find(n);
    return it == prims.end() ? nullptr : it->second;
}

// A null mesh removes the key. Anyone already holding the old mesh keeps it alive through their
// own pointer.
void Mesh::Register(const std::string& key, std::shared_ptr<Mesh> mesh) {
    std::lock_guard<std::mutex> lock(g_meshMutex);
    if (mesh) Registered()[key] = std::move(mesh);
    else Registered().erase(key);
}

// Primitives are looked up first, so a mesh registered as "cube" is not found here.
std::shared_ptr<Mesh> Mesh::Find(const std::string& key) {
    if (auto p = Primitive(key)) return p;
    std::lock_guard<std::mutex> lock(g_meshMutex);
    auto it = Registered().find(key);
    return it == Registered().end() ? nullptr : it->second;
}

}  // namespace engine
