// Procedural primitives and meshes built at run time.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Checks the geometry of the built-in shapes and of a mesh filled in by hand. The first test walks
// the triangles of each named primitive and compares winding and normals with an outward
// direction. The second feeds partly invalid indices to a new mesh, then passes it through the key
// registry. That registry is reached through static calls and there is no fixture here, so the
// test removes its own entry at the end.
TEST(MeshTest, PrimitivesAreClosedOutwardFacingShapesOfUnitSize) {
    struct Case {
        const char* name;
        Vector3 size;  // bounds
    };
    const Case cases[] = {{"cube", {1, 1, 1}},     {"sphere", {1, 1, 1}}, {"capsule", {1, 2, 1}},
                          {"cylinder", {1, 2, 1}}, {"cone", {1, 1, 1}},   {"roundedCube", {1, 1, 1}},
                          {"plane", {10, 0, 10}},  {"quad", {1, 1, 0}}};
    for (const auto& c : cases) {
        auto m = Mesh::Primitive(c.name);
        ASSERT_TRUE(m) << c.name;
        Vector3 size = m->bounds().size();
        // The tolerance leaves room for round shapes, whose facets need not touch the exact
        // extreme on each axis.
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.name;
        ASSERT_GT(m->triangleCount(), 0) << c.name;
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->GetTriangles(0);
        int inward = 0, badNormals = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
            // Clockwise seen from the front (left-handed): Cross(b - a, c - a) is the front normal.
            Vector3 face = Vector3::Cross(b - a, cc - a);
            Vector3 centroid = (a + b + cc) / 3.0f;
            // From the middle of a convex shape, the direction to a triangle's centroid points
            // outwards. For the flat plane and quad that direction lies in the surface and its dot
            // product would be 0, so they get a fixed facing.
            Vector3 out = std::string(c.name) == "plane"  ? Vector3::up()
                          : std::string(c.name) == "quad" ? Vector3::back()
                                                          : centroid - m->bounds().center;
            // Triangles of almost no area are skipped, as their cross product gives no reliable
            // direction.
            if (face.sqrMagnitude() > 1e-12f && Vector3::Dot(face, out) <= 0) ++inward;
            for (int k = 0; k < 3; ++k)
                if (Vector3::Dot(n[t[i + k]], out) < -1e-3f || std::abs(n[t[i + k]].magnitude() - 1) > 1e-3f)
                    ++badNormals;
        }
        EXPECT_EQ(inward, 0) << c.name << ": triangles facing inwards";
        EXPECT_EQ(badNormals, 0) << c.name << ": normals pointing in or not unit length";
    }
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
}

TEST(MeshTest, RunTimeMeshesKeepWholeValidTrianglesAndAreFoundByKey) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    unsigned v0 = m->version();
    // An index past the vertices and a dangling pair are dropped, the valid triangle stays.
    m->SetTriangles({0, 1, 2, 0, 1, 7, 0, 1});
    EXPECT_EQ(m->triangleCount(), 1);
    EXPECT_GT(m->version(), v0);
    // Cross((0,1,0), (1,0,0)) is (0,0,-1), which is the normal expected at the first vertex.
    m->RecalculateNormals();
    EXPECT_NEAR(m->normals()[0].z, -1.0f, 1e-5f);  // clockwise seen from -z faces -z
    EXPECT_NEAR(m->bounds().extents.x, 0.5f, 1e-6f);

    Mesh::Register("Test/Fan", m);
    EXPECT_EQ(Mesh::Find("Test/Fan"), m);
    // Built-in names resolve through Find too, to the same mesh object that Primitive returns.
    EXPECT_EQ(Mesh::Find("cube"), Mesh::Primitive("cube"));
    // Registering null under a key removes the entry.
    Mesh::Register("Test/Fan", nullptr);
    EXPECT_EQ(Mesh::Find("Test/Fan"), nullptr);
}

}  // namespace
}  // namespace engine
