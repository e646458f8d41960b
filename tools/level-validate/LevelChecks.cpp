/*
 * Examines a built level and turns each problem found into a text line, so an empty result means
 * that check passed. Some checks walk the scene below a root transform: they compare mesh faces,
 * look at child names and counts, or project the level's corners through a temporary camera. The
 * others work on two grids: FineGrid scans a finer copy of the level's grid, PassageWidths
 * measures that copy, and the widths are then passed on with the same copy because they are
 * indexed by its nodes. Flagged nodes are gathered into clusters, which gives one line per patch
 * of ground instead of one per node.
 */
#include "tools/level-validate/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/PhysicsScanProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/match/LevelViewFit.h"

namespace Tamblewick {

namespace {

using engine::GridGraph;
using engine::Vector3;

// Each call passes four doubles whatever the format uses; printf ignores the surplus, so callers
// fill up with zeros. Formats may hold only floating-point conversions, which is why whole counts
// are printed with %.0f. Text beyond 95 characters is cut off.
std::string Fmt(const char* format, double a, double b, double c, double d) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// ---- faces

struct Face {
    // Points into the scene and is not owned. It tells faces of one object apart from those of
    // another and supplies the name for the report.
    const engine::MeshRenderer* owner;
    // Unit length and pointing out of the solid, so two boxes touching front to back have opposite
    // normals and are not taken for a shared face.
    Vector3 normal;
    float offset;                  // normal · point on the plane
    std::vector<Vector3> corners;  // convex, world
};

// The first three corners fix the plane, so they must not lie on one line, and the remaining
// corners must lie in that same plane.
void AddFace(std::vector<Face>& faces, const engine::MeshRenderer* r, const Vector3& centre,
             std::vector<Vector3> corners) {
    Vector3 n = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).normalized();
    if (n.sqrMagnitude() < 0.5f) return;  // degenerate (zero scale)
    Vector3 mid{};
    for (const Vector3& c : corners) mid = mid + c;
    mid = mid / static_cast<float>(corners.size());
    // Both sides of a cube axis list their corners in the same order and so get the same cross
    // product. Comparing with the solid's centre flips the one that points inwards.
    if (Vector3::Dot(n, mid - centre) < 0) n = n * -1.0f;
    faces.push_back({r, n, Vector3::Dot(n, mid), std::move(corners)});
}

// Only cubes and cylinders yield faces; another mesh adds nothing. A cylinder gives just its two
// flat caps, as its curved side is not a plane. Corners go through the world matrix, so position,
// turn and scale are already in them.
void FacesOf(const engine::MeshRenderer* r, std::vector<Face>& faces) {
    const engine::Matrix4x4& m = r->transform()->localToWorldMatrix();
    const Vector3 centre = m.MultiplyPoint3x4(Vector3::zero());
    if (r->mesh == "cube") {
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f}) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                std::vector<Vector3> corners;
                // The corners run round the square and not across it. Overlap and SignedArea both
                // need the points in order along the edge.
                for (auto [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
                    float p[3];
                    p[axis] = side, p[u] = a, p[v] = b;
                    corners.push_back(m.MultiplyPoint3x4({p[0], p[1], p[2]}));
                }
                AddFace(faces, r, centre, std::move(corners));
            }
    } else if (r->mesh == "cylinder") {
        // With radius 0.5 the 24-sided cap has an area of about 0.776 against 0.785 for the true
        // circle, roughly one percent less.
        constexpr int kSides = 24;  // the caps as polygons; fine enough for an overlap test
        for (float y : {-1.0f, 1.0f}) {
            std::vector<Vector3> corners;
            for (int i = 0; i < kSides; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / kSides;
                corners.push_back(m.MultiplyPoint3x4({0.5f * std::cos(a), y, 0.5f * std::sin(a)}));
            }
            AddFace(faces, r, centre, std::move(corners));
        }
    }
}

// Decides whether a shared plane could be seen to flicker: two surfaces with the same texture and
// colour look alike whichever one wins. Two missing materials count as equal, one missing material
// as different. Alpha is not compared.
bool SameLook(const engine::MeshRenderer* a, const engine::MeshRenderer* b) {
    auto ma = a->material(), mb = b->material();
    if (ma == mb) return true;
    if (!ma || !mb) return false;
    auto same = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    return ma->mainTexture == mb->mainTexture && same(ma->color.r, mb->color.r) && same(ma->color.g, mb->color.g) &&
           same(ma->color.b, mb->color.b);
}

struct P2 {
    double x, y;
};

// Sums the cross products of neighbouring corners. The square (0,0), (1,0), (1,1), (0,1) gives 0 +
// 1 + 1 + 0, halved to 1; the reverse order gives -1. The sign therefore tells the winding, and
// callers that want a size take the absolute value.
double SignedArea(const std::vector<P2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2 &s = p[i], &t = p[(i + 1) % p.size()];
        a += s.x * t.y - t.x * s.y;
    }
    return a / 2;
}

// The overlap of two convex polygons (one clipped by the other's edges).
std::vector<P2> Overlap(std::vector<P2> subject, const std::vector<P2>& clip) {
    auto orient = SignedArea;
    // Projected faces can come out in either winding. The sign turns the edge test round for
    // clockwise polygons, so that inside means the same for both.
    const double sign = orient(clip) < 0 ? -1 : 1;
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const P2 a = clip[i], b = clip[(i + 1) % clip.size()];
        auto inside = [&](const P2& p) {
            // The small negative limit counts points lying on the edge as inside, so polygons with
            // a common border keep their shared corners in spite of rounding.
            return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= -1e-9;
        };
        // Each clip edge rebuilds the polygon: a corner on the inner side is kept, and a side that
        // crosses the edge adds the crossing point. The result of one edge is the input for the
        // next, and an empty result ends the loop early.
        std::vector<P2> out;
        for (size_t j = 0; j < subject.size(); ++j) {
            const P2 p = subject[j], q = subject[(j + 1) % subject.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                double dx = q.x - p.x, dy = q.y - p.y;
                double den = (b.x - a.x) * dy - (b.y - a.y) * dx;
                if (std::fabs(den) > 1e-12) {
                    // The fraction of the way from p to q at which the edge's line is met. For an
                    // edge from (0,0) to (1,0), with p at (0,1) and q at (0,-1), den is -2 and t
                    // is -1 / -2 = 0.5, which gives (0,0).
                    double t = ((b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y)) / den;
                    out.push_back({p.x + dx * t, p.y + dy * t});
                }
            }
        }
        subject = std::move(out);
    }
    return subject;
}

// Axes of a face's plane.
struct PlaneAxes {
    // The order of declaration matters: members are initialised in this order, and v is computed
    // from u.
    Vector3 u, v;
    // For a nearly vertical normal the cross product with up would shrink towards zero, so floors
    // and ceilings use the x axis instead. v needs no normalising, being the cross product of two
    // perpendicular unit vectors.
    explicit PlaneAxes(const Vector3& n)
        : u(std::fabs(n.y) < 0.9f ? Vector3::Cross(n, Vector3::up()).normalized()
                                  : Vector3::Cross(n, Vector3{1, 0, 0}).normalized()),
          v(Vector3::Cross(n, u)) {}
    // Drops the distance along the normal. Two faces can be compared only when both are projected
    // with the same axes; CoplanarFaces adds the plane's offset again to get back to a world
    // point.
    std::vector<P2> Project(const std::vector<Vector3>& pts) const {
        std::vector<P2> out;
        for (const Vector3& p : pts) out.push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
        return out;
    }
};

// A point inside an opaque box or disc of the level (a face there is covered by that solid).
bool InsideSolid(const std::vector<const engine::MeshRenderer*>& solids, const Vector3& p) {
    for (const engine::MeshRenderer* r : solids) {
        // Taking the point into the mesh's own space reduces turned and scaled solids to tests
        // against the unit shape. The comparisons are strict, so a point exactly on the surface is
        // outside.
        const Vector3 q = r->transform()->localToWorldMatrix().inverse().MultiplyPoint3x4(p);
        if (r->mesh == "cube" && std::fabs(q.x) < 0.5f && std::fabs(q.y) < 0.5f && std::fabs(q.z) < 0.5f) return true;
        if (r->mesh == "cylinder" && q.x * q.x + q.z * q.z < 0.25f && std::fabs(q.y) < 1.0f) return true;
    }
    return false;
}

// ---- grids

// Connected parts of the walkable nodes (by the graph's own moves); -1 for blocked nodes.
std::vector<int> Components(const GridGraph& g, int& largest) {
    // -1 also means not yet visited while the fill runs. Blocked nodes are never started from, so
    // they still hold it at the end.
    std::vector<int> part(static_cast<size_t>(g.NodeCount()), -1);
    std::vector<int> sizes;
    std::deque<int> queue;
    for (int i = 0; i < g.NodeCount(); ++i) {
        if (!g.Node(i).walkable || part[i] >= 0) continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        part[i] = id;
        queue.push_back(i);
        while (!queue.empty()) {
            int n = queue.front();
            queue.pop_front();
            ++sizes[id];
            for (int d = 0; d < 8; ++d) {
                if (!g.HasConnection(n, d)) continue;
                int m = g.Neighbour(n, d);
                // The node is marked when it is queued, not when it is taken out; otherwise
                // several neighbours could queue it and it would be counted more than once.
                if (m >= 0 && part[m] < 0) part[m] = id, queue.push_back(m);
            }
        }
    }
    // On a tie the first part found wins. With no walkable node the result is -1, the same value
    // that blocked nodes carry in part.
    largest = sizes.empty() ? -1 : static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    return part;
}

// One line per 8-connected cluster of flagged nodes: its size and extent in world units, and the smallest
// value seen (a width) when values are given.
void ReportClusters(const GridGraph& g, const std::vector<bool>& flagged, const std::vector<float>* values,
                    const std::string& what, LevelChecks::Problems& out) {
    // Clusters grow over plain grid neighbours without asking for a connection, so flagged nodes
    // on either side of a step too high to climb still share one line.
    std::vector<bool> seen(flagged.size(), false);
    const float cellArea = g.BuiltNodeSize() * g.BuiltNodeSize();
    for (int i = 0; i < g.NodeCount(); ++i) {
        if (!flagged[i] || seen[i]) continue;
        std::deque<int> queue{i};
        seen[i] = true;
        int count = 0;
        float lo = 1e30f;
        Vector3 a = g.Node(i).position, b = a;
        while (!queue.empty()) {
            int n = queue.front();
            queue.pop_front();
            ++count;
            const Vector3& p = g.Node(n).position;
            a = {std::min(a.x, p.x), 0, std::min(a.z, p.z)};
            b = {std::max(b.x, p.x), 0, std::max(b.z, p.z)};
            if (values) lo = std::min(lo, (*values)[n]);
            for (int d = 0; d < 8; ++d) {
                int m = g.Neighbour(n, d);
                if (m >= 0 && flagged[m] && !seen[m]) seen[m] = true, queue.push_back(m);
            }
        }
        // The area is the node count times the cell area: 40 nodes of 0.25 wu make 40 × 0.0625 =
        // 2.5 wu². The extent runs between node positions, so a cluster of a single node shows the
        // same point twice.
        std::string line = what + Fmt(": %.1f wu² from (%.1f, %.1f)", count * cellArea, a.x, a.z, 0) +
                           Fmt(" to (%.1f, %.1f)", b.x, b.z, 0, 0);
        if (values) line += Fmt(", %.2f wu wide", lo, 0, 0, 0);
        out.push_back(line);
    }
}

}  // namespace

// Compares each pair of remaining faces, with the cheap tests first: different owners, same
// direction, same plane, different look. Only then is the overlap worked out and measured.
LevelChecks::Problems LevelChecks::CoplanarFaces(engine::Transform* root) {
    std::vector<engine::MeshRenderer*> renderers;
    root->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(renderers);
    std::vector<Face> faces;
    std::vector<const engine::MeshRenderer*> solids;
    for (const engine::MeshRenderer* r : renderers) {
        auto m = r->material();
        // Skipping here also keeps transparent objects out of solids, so a face inside a glass box
        // still counts as visible. A renderer without a material is treated as opaque.
        if (m && m->isTransparent()) continue;  // not culled, sorted: drawn over what lies below
        FacesOf(r, faces);
        solids.push_back(r);
    }
    // Every camera looks down on the level: faces turned down are never seen.
    faces.erase(std::remove_if(faces.begin(), faces.end(), [](const Face& f) { return f.normal.y < -0.5f; }),
                faces.end());
    Problems out;
    constexpr float kPlane = 2e-3f;  // [wu] a depth buffer cannot tell planes this close apart at overview range
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const Face &a = faces[i], &b = faces[j];
            // A dot product of 0.9999 allows about 0.8 degrees between the normals. The offsets
            // are comparable only because the directions already agree, so that test comes second.
            if (a.owner == b.owner || Vector3::Dot(a.normal, b.normal) < 0.9999f ||
                std::fabs(a.offset - b.offset) > kPlane)
                continue;
            if (SameLook(a.owner, b.owner)) continue;
            const PlaneAxes axes(a.normal);
            const std::vector<P2> common = Overlap(axes.Project(a.corners), axes.Project(b.corners));
            const double area = common.size() < 3 ? 0.0 : std::fabs(SignedArea(common));
            // Leaves out faces that merely touch along an edge, where rounding can leave a sliver:
            // a strip 5 wu long and 0.001 wu wide has only 0.005 wu².
            if (area < 0.01) continue;
            // The mean of the corners lies within the overlap because that is convex. This one
            // point stands for the whole overlap, both in the test against the solids and in the
            // report.
            P2 c{0, 0};
            for (const P2& q : common) c.x += q.x / common.size(), c.y += q.y / common.size();
            const Vector3 mid =
                axes.u * static_cast<float>(c.x) + axes.v * static_cast<float>(c.y) + a.normal * a.offset;
            // Faces inside another solid (the sides of touching floor slabs, a foundation below the floor).
            if (InsideSolid(solids, mid + a.normal * 0.01f)) continue;
            std::string line = "\"";
            line += a.owner->gameObject()->name;
            line += "\" and \"";
            line += b.owner->gameObject()->name;
            line += Fmt("\" share a face plane facing (%.0f, %.0f, %.0f)", a.normal.x, a.normal.y, a.normal.z, 0);
            line += Fmt(" over %.1f wu² near (%.1f, %.2f, %.1f); it flickers", area, mid.x, mid.y, mid.z);
            out.push_back(std::move(line));
        }
    return out;
}

// Copying the grid carries over its other settings, such as climb height and obstacle diameter,
// and leaves the level's own grid untouched. Cell size and counts are replaced before the scan
// that uses them.
std::unique_ptr<GridGraph> LevelChecks::FineGrid(const GridGraph& level) {
    auto g = std::make_unique<GridGraph>(level);
    // Fine cells per level cell. A level cell of 1 wu gives 4, so a width of 40 cells becomes 160
    // over the same ground. Rounding keeps a product just below a whole number from losing a cell.
    const float span = level.nodeSize / kFineNode;
    g->nodeSize = kFineNode;
    g->width = static_cast<int>(std::lround(level.width * span));
    g->depth = static_cast<int>(std::lround(level.depth * span));
    engine::PhysicsScanProbe probe;
    g->Scan(probe);
    return g;
}

std::vector<float> LevelChecks::PassageWidths(const GridGraph& fine) {
    const int w = fine.Width(), d = fine.Depth(), n = fine.NodeCount();
    const float radius = fine.obstacleDiameter / 2;
    // run[dir][i]: walkable nodes straight on from node i in direction dir, each within a climb of the last.
    auto steps = [&](int i, int dir) {
        if (!fine.Node(i).walkable) return false;
        const int j = fine.Neighbour(i, dir);
        return j >= 0 && fine.Node(j).walkable &&
               std::fabs(fine.Node(j).position.y - fine.Node(i).position.y) <= fine.maxClimb;
    };
    std::vector<int> run[4];
    for (int dir = 0; dir < 4; ++dir) {
        run[dir].assign(static_cast<size_t>(n), 0);
        const int dx = GridGraph::kDirX[dir], dz = GridGraph::kDirZ[dir];
        for (int zi = 0; zi < d; ++zi)
            for (int xi = 0; xi < w; ++xi) {
                // Visit against the direction, so the neighbour ahead is done first.
                const int z = dz > 0 ? d - 1 - zi : zi, x = dx > 0 ? w - 1 - xi : xi;
                const int i = z * w + x;
                // Each node builds on the finished count of the node ahead, so no run is walked
                // again. Three walkable nodes followed by a blocked one get 2, 1 and 0.
                if (steps(i, dir)) run[dir][i] = 1 + run[dir][fine.Neighbour(i, dir)];
            }
    }
    // The end of a straight run: a blocked node ahead means an obstacle, whose face the capsule keeps its
    // radius from; a step too high or the grid's edge is the edge of the ground itself.
    auto endAllowance = [&](int i, int dir) {
        // Goes to the last node of the run, then looks one node further to learn what ended it.
        for (int k = run[dir][i]; k > 0; --k) i = fine.Neighbour(i, dir);
        int ahead = fine.Neighbour(i, dir);
        return ahead >= 0 && !fine.Node(ahead).walkable ? radius : 0.0f;
    };
    // Directions 0 to 3 are the straight ones, and each lies opposite the one two places on, so 0
    // and 1 together cover both axes.
    const int opposite[4] = {2, 3, 0, 1};
    std::vector<float> widths(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        if (!fine.Node(i).walkable) continue;
        float best = 1e30f;
        // Along x and z only: a diagonal chord across a room's corner is short without being a gap.
        for (int dir : {0, 1}) {
            const float step = fine.BuiltNodeSize();
            // The node itself is the + 1. With cells of 0.25 wu, three nodes free on each side and
            // an obstacle diameter of 1, the width is 7 × 0.25 + 0.5 + 0.5 = 2.75 wu, which is
            // below kMinGap.
            const float width = static_cast<float>(run[dir][i] + run[opposite[dir]][i] + 1) * step +
                                endAllowance(i, dir) + endAllowance(i, opposite[dir]);
            best = std::min(best, width);
        }
        widths[i] = best;
    }
    return widths;
}

// Looks only at the largest part of the probe grid, so closed-off pockets are not reported. A
// probe node passes if some node of the level grid's main part lies close by and within a climb of
// its height.
LevelChecks::Problems LevelChecks::UnreachedGround(const GridGraph& level, const GridGraph& fine) {
    int levelMain = -1, fineMain = -1;
    const std::vector<int> levelPart = Components(level, levelMain);
    const std::vector<int> finePart = Components(fine, fineMain);
    std::vector<bool> flagged(static_cast<size_t>(fine.NodeCount()), false);
    // One level cell, with a little slack for rounding. With cells of 1 wu, a level node 0.9 wu
    // away counts as near and one 1.1 wu away does not.
    const float reach = level.BuiltNodeSize() + 1e-3f;
    for (int i = 0; i < fine.NodeCount(); ++i) {
        if (finePart[i] != fineMain || fineMain < 0) continue;
        const Vector3& p = fine.Node(i).position;
        const int cell = level.NearestNodeIndex(p, false);
        bool near = false;
        // -1 stands for the nearest cell itself, and 0 to 7 for its neighbours. The neighbours
        // matter where that cell is blocked or cut off but the one beside it is not.
        for (int dir = -1; dir < 8 && !near && cell >= 0; ++dir) {
            const int c = dir < 0 ? cell : level.Neighbour(cell, dir);
            if (c < 0 || levelPart[c] != levelMain) continue;
            Vector3 q = level.Node(c).position - p;
            near = std::fabs(q.y) <= level.maxClimb && std::hypot(q.x, q.z) <= reach;
        }
        flagged[i] = !near;
    }
    Problems out;
    ReportClusters(fine, flagged, nullptr, "ground a character can reach but the path-finding grid cannot", out);
    return out;
}

// widths must come from PassageWidths on this same grid, as both are indexed by node. A width
// equal to minWidth passes; the small tolerance absorbs rounding.
LevelChecks::Problems LevelChecks::NarrowGaps(const GridGraph& fine, const std::vector<float>& widths, float minWidth,
                                              const std::string& what) {
    int main = -1;
    const std::vector<int> part = Components(fine, main);
    std::vector<bool> flagged(static_cast<size_t>(fine.NodeCount()), false);
    for (int i = 0; i < fine.NodeCount(); ++i)
        flagged[i] = part[i] == main && main >= 0 && widths[i] < minWidth - 1e-3f;
    Problems out;
    ReportClusters(fine, flagged, &widths, what, out);
    return out;
}

// Works on the level grid's nodes but takes their widths from the probe grid, so widths belongs to
// fine and not to level.
LevelChecks::Problems LevelChecks::NarrowRoutes(const GridGraph& level, const GridGraph& fine,
                                                const std::vector<float>& widths, float minWidth,
                                                const std::string& what) {
    int main = -1;
    const std::vector<int> part = Components(level, main);
    std::vector<bool> flagged(static_cast<size_t>(level.NodeCount()), false);
    std::vector<float> at(static_cast<size_t>(level.NodeCount()), 0.0f);
    const float half = level.BuiltNodeSize() / 2;
    for (int i = 0; i < level.NodeCount(); ++i) {
        // With no walkable node main is -1, just as the part of a blocked node is; the second test
        // keeps those from matching.
        if (part[i] != main || main < 0) continue;
        // The widest probe node in the middle of the cell (the cell centre falls between probe nodes).
        const Vector3 p = level.Node(i).position;
        // Starting from 0 means a cell for which no probe node is found is flagged as having no
        // width at all.
        float w = 0;
        for (float ox : {-0.5f, 0.5f})
            for (float oz : {-0.5f, 0.5f}) {
                // Samples the four probe nodes round the cell's centre. With level cells of 1 wu
                // and probe cells of 0.25 wu, the shift is 0.125 wu each way. Taking the widest
                // lets one blocked sample pass if another is free.
                Vector3 q = p + Vector3{ox, 0, oz} * std::min(half, fine.BuiltNodeSize());
                int j = fine.NearestNodeIndex(q, true);
                if (j >= 0) w = std::max(w, widths[j]);
            }
        at[i] = w;
        flagged[i] = w < minWidth - 1e-3f;
    }
    Problems out;
    ReportClusters(level, flagged, &at, what, out);
    return out;
}

LevelChecks::Problems LevelChecks::NamedStarts(engine::Transform* root, float walkableArea) {
    Problems out;
    engine::Transform* people = root->Find("PeopleObjs");
    // A level without this group has no starts to check and passes.
    if (!people) return out;
    static const std::string kNamedPlayer =
        "a start is named \"Player\": the player's character is then the same on every try";
    int seekers = 0;
    for (engine::Transform* c : people->children()) {
        if (c->gameObject()->name == "Player") out.push_back(kNamedPlayer);
        seekers += c->gameObject()->name == "Seeker";
    }
    // An area of exactly kLargeLevelArea already allows named seekers. All of them share one line,
    // whereas each start named "Player" gets its own.
    if (seekers > 0 && walkableArea < kLargeLevelArea) {
        std::string line = std::to_string(seekers);
        line += " start(s) named \"Seeker\" on a small level";
        line += Fmt(" (%.0f wu² of walkable ground, named seekers from %.0f)", walkableArea, kLargeLevelArea, 0, 0);
        out.push_back(std::move(line));
    }
    return out;
}

// Turns the real level and resizes the shared screen while it measures, and puts both back before
// returning. One line is given for each pairing of yaw and screen that cuts something off, naming
// the worst point.
LevelChecks::Problems LevelChecks::OverviewShowsLevel(engine::Transform* root, const CameraViewInfo& preset,
                                                      float fovDegrees, float nearClip, float farClip) {
    Problems out;
    constexpr float kEdge = 0.01f;  // the fit keeps LevelViewFit::kMargin; a point this near the edge is cut
    const int oldWidth = engine::Screen::width(), oldHeight = engine::Screen::height();
    const engine::Quaternion oldRotation = root->rotation();
    engine::GameObject* eye = engine::GameObject::Create("OverviewCheckCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = fovDegrees;
    camera->nearClipPlane = nearClip;
    camera->farClipPlane = farClip;
    camera->SetEnabled(false);  // only its projection is used
    struct Screen {
        const char* name;
        int width, height;
    } screens[] = {{"9:16", 720, 1280}, {"9:19.5", 720, 1560}};
    for (float yaw : {0.0f, 45.0f}) {
        // The outline is taken afresh after each turn, since the fit and the projection both need
        // the corners as they now lie.
        root->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        const std::vector<Vector3> outline = LevelViewFit::Outline(root);
        if (outline.empty()) {
            static const std::string kNoOutline = "no walls or floors to fit the overview to";
            out.push_back(kNoOutline);
            // Leaves the loop rather than the function, so the camera is still destroyed and the
            // rotation and screen size are still restored.
            break;
        }
        for (const Screen& sc : screens) {
            // The size is set before the fit asks the camera for its aspect, so that the fit is
            // made for this screen.
            engine::Screen::SetSize(sc.width, sc.height);
            const CameraViewInfo view =
                LevelViewFit::Fit(preset, root->position(), outline, fovDegrees, camera->aspect(), nearClip, farClip);
            eye->transform()->SetPosition(root->position() + view.position);
            eye->transform()->SetRotation(engine::Quaternion::Euler(view.rotate));
            float worst = 1;
            Vector3 where{};
            for (const Vector3& p : outline) {
                const Vector3 v = camera->WorldToViewportPoint(p);
                // The distance to the nearest picture edge as a share of the picture: 0.5 at the
                // centre, negative outside. A point at (0.995, 0.5) gives 0.005 and counts as cut.
                // Points outside the clip planes get -1, since their viewport position alone could
                // look fine.
                const float inside = v.z <= nearClip || v.z >= farClip ? -1.0f : std::min({v.x, 1 - v.x, v.y, 1 - v.y});
                if (inside < worst) worst = inside, where = p;
            }
            if (worst < kEdge)
                out.push_back(
                    std::string("overview on ") + sc.name +
                    Fmt(" at yaw %.0f cuts the level off near (%.1f, %.1f, %.1f)", yaw, where.x, where.y, where.z));
        }
    }
    engine::DestroyImmediate(eye);
    root->SetRotation(oldRotation);
    engine::Screen::SetSize(oldWidth, oldHeight);
    return out;
}

// An item group may be absent or empty; each one with children gives a line. Gold works the other
// way round: a missing group and an empty one are the same problem.
LevelChecks::Problems LevelChecks::AwardItems(engine::Transform* root) {
    Problems out;
    for (const char* g : {"KeyObjs", "TeleportObjs", "AccObjs", "InvisibleObjs", "ThroughObjs"})
        if (engine::Transform* t = root->Find(g); t && t->childCount() > 0)
            out.push_back(Fmt("the award level has %.0f in \"", t->childCount(), 0, 0, 0) + g +
                          "\": its set-up is skipped there, so they would stay live");
    engine::Transform* gold = root->Find("GoldObjs");
    static const std::string kNoGold = "the award level has no gold";
    if (!gold || gold->childCount() == 0) out.push_back(kNoGold);
    return out;
}

}  // namespace Tamblewick
