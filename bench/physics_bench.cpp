// Closest-hit rays against a static level of 300 wall boxes on a floor: through the engine's Physics API
// versus direct Bullet calls (btCollisionWorld::rayTest with ClosestRayResultCallback) on an identical Bullet
// world built in the same run. Prints the ratio of the two; the engine's overhead budget is 1.3×.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kWalls = 300;
constexpr int kRays = 1024;
constexpr float kRayLength = 50.0f;
constexpr std::uint32_t kMask = (1u << 11) | (1u << 17);

struct Box {
    int layer;
    engine::Vector3 center, size;
    float yaw;
};

struct RayCase {
    engine::Vector3 origin, direction;
};

// Both worlds, built once from the same boxes (fixed seed).
struct Level {
    std::vector<Box> boxes;
    std::vector<RayCase> rays;
    std::unique_ptr<engine::Engine> engine;
    // The direct Bullet world.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Level() {
        world.setForceUpdateAllAabbs(false);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(-48.0f, 48.0f), length(1.0f, 6.0f), thick(1.0f, 2.0f), yaw(0, 180);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f), height(0.2f, 2.8f);
        boxes.push_back({17, {0, -0.5f, 0}, {100, 1, 100}, 0});
        for (int i = 0; i < kWalls; ++i)
            boxes.push_back({11, {place(rng), 1.5f, place(rng)}, {length(rng), 3, thick(rng)}, yaw(rng)});
        // Mostly sight lines across the level (as the vision cones cast), some down to the ground.
        for (int i = 0; i < kRays; ++i) {
            engine::Vector3 d{unit(rng), i % 8 == 0 ? -1.0f : 0.0f, unit(rng)};
            rays.push_back({{place(rng), height(rng), place(rng)}, d.normalized()});
        }

        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.assetDir = TAMBLEWICK_ASSET_DIR;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        for (const Box& b : boxes) {
            engine::GameObject* go = engine::GameObject::Create("Box");
            go->SetLayer(b.layer);
            go->transform()->SetPositionAndRotation(b.center, engine::Quaternion::Euler(0, b.yaw, 0));
            go->transform()->SetLocalScale(b.size);
            go->AddComponent<engine::BoxCollider>();

            const engine::Quaternion q = engine::Quaternion::Euler(0, b.yaw, 0);
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            // Static and asleep, as the engine keeps its static colliders, so both broadphases hold them alike.
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            object->setActivationState(ISLAND_SLEEPING);
            object->setWorldTransform(
                btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.center.x, b.center.y, b.center.z)));
            world.addCollisionObject(object.get(), 1 << b.layer, -1);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
        // Both broadphases settle the same way (Bullet's tree optimises itself over its first updates).
        for (int i = 0; i < 100; ++i) world.performDiscreteCollisionDetection();
        engine->StepFrames(100, 0.02f);
    }
    ~Level() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

// One pass over every ray; returns the number of hits.
int EngineRays(const Level& level) {
    int hits = 0;
    for (const RayCase& r : level.rays) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(r.origin, r.direction, hit, kRayLength, kMask)) {
            ++hits;
            benchmark::DoNotOptimize(hit.point);
        }
    }
    return hits;
}

int BulletRays(Level& level) {
    int hits = 0;
    for (const RayCase& r : level.rays) {
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = -1;  // as ours: the query's group is all bits
        cb.m_collisionFilterMask = static_cast<int>(kMask);
        level.world.rayTest(from, to, cb);
        if (cb.hasHit()) {
            ++hits;
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
    }
    return hits;
}

void BM_RaycastEngine(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = 0;
    for (auto _ : state) hits = EngineRays(level);
    state.counters["hits"] = hits;
    state.counters["rays/s"] = benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RaycastEngine)->Unit(benchmark::kMicrosecond);

void BM_RaycastBullet(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = 0;
    for (auto _ : state) hits = BulletRays(level);
    state.counters["hits"] = hits;
    state.counters["rays/s"] = benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RaycastBullet)->Unit(benchmark::kMicrosecond);

// One frame of exactly one physics step on the static level with eight characters standing on the floor:
// the world's per-step work (syncs, field checks, write-back, contacts) on top of Bullet's.
void BM_StepLevel(benchmark::State& state) {
    Level& level = TheLevel();
    static bool walkers = false;
    if (!walkers) {
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Walker");
            go->SetLayer(8);
            go->transform()->SetPosition({-40.0f + 10.0f * static_cast<float>(i), 0.0f, -49.0f});
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetMass(100);
            body->SetFreezeRotation(true);
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->radius = 0.8f;
            capsule->height = 3.0f;
            capsule->SetCenter({0, 1.4f, 0});
        }
        walkers = true;
    }
    for (auto _ : state) level.engine->Tick(0.02f);
    state.counters["steps/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StepLevel)->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.seconds.find("BM_RaycastEngine");
    const auto direct = reporter.seconds.find("BM_RaycastBullet");
    if (ours != reporter.seconds.end() && direct != reporter.seconds.end() && direct->second > 0)
        std::printf("closest-hit ray, engine / direct Bullet, from the table: %.3f\n", ours->second / direct->second);
    // The headline figure: passes of the two alternate, so load from other processes hits both alike; the
    // median of the per-round ratios.
    Level& level = TheLevel();
    std::vector<double> ratios;
    for (int round = 0; round < 31; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        const int a = EngineRays(level);
        const auto t1 = std::chrono::steady_clock::now();
        const int b = BulletRays(level);
        const auto t2 = std::chrono::steady_clock::now();
        if (a != b) std::printf("hit counts differ: engine %d, Bullet %d\n", a, b);
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double ratio = ratios[ratios.size() / 2];
    std::printf("closest-hit ray, engine / direct Bullet, interleaved median: %.3f (budget 1.30) %s\n", ratio,
                ratio <= 1.3 ? "ok" : "OVER BUDGET");
    benchmark::Shutdown();
    return 0;
}
