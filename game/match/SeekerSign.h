#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"
#include "game/flow/UIItemBase.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Tamblewick {

// The arrow at the screen edge that points to a computer seeker while it is off screen.
class SeekerSign : public UIItemBase {
public:
    void Init(engine::Transform* targetTrans);

    void Awake() override;
    void Update() override;
    void PrepareGameEvent(const EventArg& obj) override;
    void StartGame(const EventArg& obj) override;
    void GameEnd(const EventArg& obj) override;

    // In front of the main camera and inside its viewport.
    static bool IsInView(const engine::Vector3& worldPoint);
    // The point with x and y clamped into the area; z = 0.
    static engine::Vector3 GetClampPos(const engine::Vector3& p, const engine::Rect& area);
    // Euler angles that turn `from` so its up direction points at `to` (screen units).
    static engine::Vector3 LookAt2D(engine::Transform* from, const engine::Vector3& to);
    // The screen rectangle the sign's centre may take: half its size inside every edge.
    engine::Rect CalRectByCanvas() const;

    bool isPlaying() const { return _isPlaying; }
    engine::Image* image() const { return _img.get(); }

private:
    engine::Ref<engine::Transform> _targetTrans;
    engine::Ref<engine::Image> _img;
    bool _isPlaying = false;
};

}  // namespace Tamblewick
