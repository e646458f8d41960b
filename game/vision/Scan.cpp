#include "game/vision/Scan.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Tamblewick {

namespace {
const std::string kFloatArray = "_FloatArray";
constexpr float kFanBoxPad = 0.05f;  // the gather box beyond the fan's ends, for rounding [Units: wu]
}  // namespace

void Scan::Start() {
    arrayFloat.assign(RayCount, -1.0f);
    renderer_ = GetComponent<engine::MeshRenderer>();
    // A material loaded by key is shared by every scan: each draws its own distances into a copy.
    if (!mat) return;
    auto own = std::make_shared<engine::Material>(*mat);
    if (engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>())
        if (r->material() == mat) r->SetMaterial(own);
    mat = own;
}

void Scan::Update() {
    transform()->Rotate({0, speed * engine::Time::deltaTime(), 0}, true);
    // A scan off screen is seen by nobody: its 257 rays wait until a camera shows it again. Without any
    // camera (tools, tests) there is no view to judge by, and it always measures.
    if (engine::MeshRenderer* r = renderer_.get(); r && !r->isVisible() && engine::Camera::allCamerasCount() > 0)
        return;
    UpdateRay();
    Look();
}

void Scan::UpdateRay() {
    if (arrayFloat.size() != RayCount) arrayFloat.assign(RayCount, -1.0f);
    if (fanDirs_.size() != RayCount) fanDirs_.resize(RayCount);
    const engine::Vector3 origin = transform()->position();
    const float yaw = transform()->eulerAngles().y;
    // The 256 short rays share one gather of the colliders around the fan's own reach, instead of each
    // walking the whole world's broadphase.
    // The rays' offsets from the fan's base direction change only with `angle`: their cosines and sines are
    // kept, and each frame turns them by the object's yaw (θ = base + offset) instead of 512 calls to cos/sin.
    if (fanOffsetsAngle_ != angle || fanOffsets_.size() != RayCount) {
        fanOffsets_.resize(RayCount);
        for (int k = 1; k <= RayCount; ++k) {
            const float offset = angle * (k * 2 * 0.00390625f - 1) * 0.017453292f;
            fanOffsets_[k - 1] = {std::cos(offset), std::sin(offset)};
        }
        fanOffsetsAngle_ = angle;
    }
    const float base = (yaw + 180) * 0.017453292f;
    const float cb = std::cos(base), sb = std::sin(base);
    engine::Vector3 lo = origin, hi = origin;
    for (int k = 1; k <= RayCount; ++k) {
        const auto [co, so] = fanOffsets_[k - 1];
        fanDirs_[k - 1] = engine::Vector3(cb * co - sb * so, 0, -(sb * co + cb * so));
        const engine::Vector3 end = origin + fanDirs_[k - 1] * RayLength;
        lo = engine::Vector3::Min(lo, end);
        hi = engine::Vector3::Max(hi, end);
    }
    const engine::Vector3 pad(kFanBoxPad, kFanBoxPad, kFanBoxPad);
    fanRays_.Gather(lo - pad, hi + pad, origin, engine::Physics::DefaultRaycastLayers);
    engine::RaycastHit hit;
    for (int i = 0; i < RayCount; ++i)
        arrayFloat[i] = fanRays_.Raycast(origin, fanDirs_[i], hit, RayLength) ? hit.distance : -1.0f;
    if (engine::Material* m = mat.get()) m->SetFloatArray(kFloatArray, arrayFloat.data(), RayCount);
}

float Scan::LookOffset(float t) const {
    float x = rotatePerSecond * t;
    if (angle != 0) x = x - std::floor(x / angle) * angle;
    return x - angle1 / 2;
}

bool Scan::Look() { return LookAround(engine::Quaternion::Euler(0, LookOffset(engine::Time::time()), 0), distance); }

bool Scan::LookAround(const engine::Quaternion& eulerAnger, float d) {
    const engine::Vector3 dir = eulerAnger * transform()->forward();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), dir, hit, d)) {
        lastSeen_ = nullptr;
        return false;
    }
    // Logged when the ray touches something new: a line every frame would bury the log.
    engine::GameObject* go = hit.gameObject();
    if (go != lastSeen_.get()) {
        lastSeen_ = go;
        engine::Log::Info("看到了：" + (go ? go->name : std::string()));
    }
    return true;
}

ENGINE_COMPONENT(Scan) {
    type.Field("speed", &Scan::speed)
        .Field("angle", &Scan::angle)
        .Field("mat", &Scan::mat)
        .Field("angle1", &Scan::angle1)
        .Field("distance", &Scan::distance)
        .Field("rotatePerSecond", &Scan::rotatePerSecond);
}

}  // namespace Tamblewick
