#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RayBatch.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace Tamblewick {

// A spinning scan visual: every frame a fan of 256 short horizontal rays measures how far the scan reaches
// and hands the distances to the material's shader ("_FloatArray"); a single look ray sweeps back and forth
// and logs what it touches.
class Scan : public engine::Component {
public:
    static constexpr int RayCount = 256;
    static constexpr float RayLength = 2;  // [wu]

    float speed = 0;  // [deg/s] spin about the up axis
    float angle = 0;  // [deg] half-width of the fan; sweep length of the look ray
    std::shared_ptr<engine::Material> mat;
    float angle1 = 90;           // [deg] the look ray's sweep starts at minus half of this
    float distance = 1;          // [wu] length of the look ray
    float rotatePerSecond = 90;  // [deg/s] sweep rate of the look ray

    void Start() override;
    void Update() override;

    void UpdateRay();
    bool Look();
    bool LookAround(const engine::Quaternion& eulerAnger, float distance);

    const std::vector<float>& ArrayFloat() const { return arrayFloat; }
    // The look ray's yaw offset from the object's forward at game time t [deg].
    float LookOffset(float t) const;

private:
    std::vector<float> arrayFloat;
    std::vector<engine::Vector3> fanDirs_;             // this frame's ray directions, kept for the gather box
    std::vector<std::pair<float, float>> fanOffsets_;  // cos and sin of each ray's offset from the base
    float fanOffsetsAngle_ = 0;                        // the `angle` they were made for
    engine::RayBatch fanRays_;                         // the colliders around the fan, gathered once a frame
    engine::Ref<engine::GameObject> lastSeen_;         // what the look ray touched last
    engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace Tamblewick
