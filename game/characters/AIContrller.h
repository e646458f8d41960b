#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/characters/RoleController.h"
#include "game/core/ItemEventStruct.h"

namespace engine {
class PathRequester;
struct Path;
}  // namespace engine

namespace Tamblewick {

// A computer-controlled character: hider, seeker or the boss. Hiders run to places behind inner walls;
// seekers wander, hear hiders' traces, follow footprint trails and look around. Catching is the vision
// cone's work.
class AIContrller : public RoleController {
public:
    float hideTime = 0;       // standing time without a path to follow [Units: s]
    float resetHideTime = 0;  // standing time after which a new destination is chosen [Units: s]

    void Awake() override;
    void OnDisable() override;
    void Init(::Tamblewick::RolePlayType rolePlayType) override;
    void InitName(const std::string& name) override;
    void SetSignRect(engine::Transform* warnRect, engine::Transform* seekerRect) override;
    void Prepare(const EventArg& obj) override;
    void StartGame(const EventArg& obj) override;
    void EndGame(const EventArg& obj) override;
    void Move() override;
    void SetRolePlayState(::Tamblewick::RolePlayState state) override;
    void UpdateSkin(int skinId) override;
    bool GetCaught() override;
    void Rescued() override;

    // Requests a path to the graph node nearest to target.
    void MoveTargetPos(const engine::Vector3& target);
    // A new destination: a hiding place for a hider, a random point around the level for a seeker.
    void ResetWay(bool isWait);
    // Hears one trace (the bus hands seekers every ItemEvent; a look-around hands its own sightings).
    void ItemEvent(const EventArg& obj);

    // The last point asked for by MoveTargetPos; zero: none.
    const engine::Vector3& HelpTarget() const { return helpTarget_; }
    engine::Transform* WarnSignRect() const { return _warnSignRect.get(); }
    engine::Transform* SeekerSignRect() const { return seekerSignRect_.get(); }
    const std::vector<ItemEventStruct>& ItemEvents() const { return _itemEvents; }
    float WaitCool() const { return _waitCool; }
    const std::vector<engine::Vector3>& PathCorners() const { return _path; }
    int CurPathPointIndex() const { return curPathPointIndex; }
    const engine::Vector3& NextPoint() const { return _nextPoint; }
    const engine::Vector3& LastVelocity() const { return velocity_; }
    // A finished path as the path service reports it (also the tests' hand).
    void OnPathComplete(const engine::Path& p);

private:
    void FindNextEventPosition(bool isWarn);
    void HideInPlayerCamera(bool hide);
    void SearchAround();
    void RequestPath(const engine::Vector3& to);
    bool IsSeekerType() const;
    void ShowWarnSign(bool show);

    engine::Ref<engine::PathRequester> _seeker;
    std::vector<engine::Vector3> _path;
    bool hasPath_ = false;
    int curPathPointIndex = -1;
    engine::Vector3 _nextPoint;
    std::vector<ItemEventStruct> _itemEvents;
    float _waitCool = 0;
    float _searchTime = 0;
    engine::Ref<engine::Transform> namePoint;
    engine::Ref<engine::Transform> _warnSignRect;
    engine::Ref<engine::Transform> seekerSignRect_;
    engine::Vector3 helpTarget_;
    engine::Vector3 velocity_;
    bool listening_ = false;
};

}  // namespace Tamblewick
