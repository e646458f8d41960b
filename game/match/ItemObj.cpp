/*
 * Turns contacts with an item's trigger volume into effects on the character and the level.
 * OnTriggerEnter chooses by ItemType: gold, teleports, water and cages deal with whoever enters,
 * while keys and power-ups answer to the player alone, are recorded in the level and then vanish.
 * Start fetches what the handlers need later, such as a teleport's partner or a puddle's material,
 * and Init adds the looks of a kept item. A cage needs its prisoner from SetLockPeople before it
 * can free anyone.
 */
#include "game/match/ItemObj.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AIContrller.h"
#include "game/characters/FootPrint.h"
#include "game/characters/PlayerContrller.h"
#include "game/characters/RoleController.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/match/CameraManager.h"
#include "game/match/LevelController.h"

namespace Tamblewick {

namespace {
constexpr float kPickupEffectTime = 3.0f;   // [Units: s]
constexpr float kPowerUpEffectTime = 2.0f;  // [Units: s]

LevelController* CurrentLevel() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->CurLevelCtrl() : nullptr;
}

// Does nothing without a PrefabsManager, so callers need not test for one.
void Effect(EffectType type, const engine::Vector3& pos, float time) {
    if (PrefabsManager* pm = PrefabsManager::Instance()) pm->CreateEffect(type, pos, time);
}
}  // namespace

void ItemObj::Start() {
    _audioSource = GetComponent<engine::AudioSource>();
    // Goes out with the gold event to tell pieces apart. It is drawn, not counted, so two items
    // can share a number.
    randomId = engine::Random::Range(0, 10000);
    switch (ItemType) {
        case ::Tamblewick::ItemType::Cage:
            if (AudioManager::AllowPlay && _audioSource) _audioSource->Play();
            break;
        case ::Tamblewick::ItemType::WaterSpot:
            // Kept so that the footprints can take the puddle's colour.
            if (auto* r = gameObject()->GetComponentInChildren<engine::MeshRenderer>()) _material = r->material();
            break;
        case ::Tamblewick::ItemType::Teleport: {
            teleportPlayers.clear();
            // A partner set in the template is dropped, since the search below always decides.
            teleportPoint = nullptr;
            // The partner is the first other ItemObj below the same parent, so a pair must share
            // one parent with no third item. With A, B and C there, A would lead to B, but B and C
            // both to A.
            if (engine::Transform* parent = transform()->parent())
                for (ItemObj* other : parent->gameObject()->GetComponentsInChildren<ItemObj>())
                    if (other != this) {
                        teleportPoint = other;
                        break;
                    }
            if (!teleportPoint) {
                engine::Log::Info("没有传送对象，我匿了");
                // A teleport without a partner leads nowhere, so it switches itself off.
                gameObject()->SetActive(false);
                return;
            }
            if (engine::Transform* ef = transform()->Find("teleportEf"))
                teleportEf = ef->gameObject()->GetComponent<engine::ParticleSystem>();
            break;
        }
        default: break;
    }
}

// Without a prisoner set here, SavePeople just removes the cage and reports no rescue.
void ItemObj::SetLockPeople(RoleController* roleController) { lockPeople = roleController; }

void ItemObj::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &ItemObj::PrepareGameEvent));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &ItemObj::StartGame));
}

// The handlers are built anew here, so each object and method must match the pair given in
// OnEnable, or the listener stays registered.
void ItemObj::OnDisable() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &ItemObj::PrepareGameEvent));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &ItemObj::StartGame));
}

void ItemObj::Init() {
    switch (ItemType) {
        case ::Tamblewick::ItemType::Gold:
        case ::Tamblewick::ItemType::GoldBrick: {
            engine::Transform* entity = transform()->Find("EntityObj");
            if (!entity) break;
            float tilt = static_cast<float>(engine::Random::Range(20, 60));
            entity->SetLocalEulerAngles({tilt, 0, 0});
            float s = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
            // One turn about the vertical axis takes 5 seconds. Linear easing with endless
            // restarts keeps the speed even, s picks the direction, and the tilt is the same at
            // both ends so that the item does not wobble.
            engine::DOLocalRotate(entity, {tilt, s * 359.0f, 0}, 5.0f, engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
            break;
        }
        case ::Tamblewick::ItemType::Through:
            // The effect hangs below the item, so it moves with it and disappears when the item is
            // destroyed.
            if (PrefabsManager* pm = PrefabsManager::Instance())
                pm->CreateEffect(EffectType::Through, transform()->position(), -1, transform());
            break;
        case ::Tamblewick::ItemType::Accelerate:
            if (PrefabsManager* pm = PrefabsManager::Instance())
                pm->CreateEffect(EffectType::Acc, transform()->position(), -1, transform());
            break;
        default: break;
    }
}

void ItemObj::OnTriggerEnter(engine::Collider* collider) {
    if (removed_ || !collider) return;
    engine::GameObject* other = collider->gameObject();
    // Gold and bricks break instead of returning: an AI's pickup ends at the player test below,
    // while the player's goes on to AddItemUse. The types that return have either finished or stay
    // in the level for further contacts.
    switch (ItemType) {
        case ::Tamblewick::ItemType::Gold: Gold(other); break;
        case ::Tamblewick::ItemType::GoldBrick: GoldBrick(other); break;
        case ::Tamblewick::ItemType::Teleport: Teleport(other->transform()); return;
        case ::Tamblewick::ItemType::WaterSpot: WaterFootPrint(other->transform()); return;
        case ::Tamblewick::ItemType::Cage: SavePeople(other); return;
        case ::Tamblewick::ItemType::WaterPool: EnterWaterPool(other, true); return;
        default: break;
    }
    // Everything else is the player's alone.
    if (!other->GetComponent<PlayerContrller>()) return;
    // From here on the collider is known to belong to the player, which is why the power-up
    // handlers use PlayerContrller without a null test.
    switch (ItemType) {
        case ::Tamblewick::ItemType::Key: Key(other); break;
        case ::Tamblewick::ItemType::Accelerate: Accelerate(other); break;
        case ::Tamblewick::ItemType::Through: Through(other); break;
        case ::Tamblewick::ItemType::Invisible: Invisible(other); break;
        default: break;
    }
    if (LevelController* level = CurrentLevel()) level->AddItemUse(ItemType);
    Remove();
}

// Only teleports and water pools keep something that leaving must undo; the other types ignore it.
void ItemObj::OnTriggerExit(engine::Collider* collider) {
    if (!collider) return;
    engine::GameObject* other = collider->gameObject();
    if (ItemType == ::Tamblewick::ItemType::Teleport) ExitTeleportPoint(other->transform());
    else if (ItemType == ::Tamblewick::ItemType::WaterPool) EnterWaterPool(other, false);
}

void ItemObj::Remove() {
    // Set before the destruction is asked for, and tested at the top of OnTriggerEnter for all
    // types at once.
    removed_ = true;
    engine::Destroy(gameObject());
}

void ItemObj::TakeGold(engine::GameObject* other, EffectType effect, int gold) {
    if (AudioManager* am = AudioManager::Instance()) am->PlayItemAudio(this);
    Effect(effect, transform()->position(), kPickupEffectTime);
    // Credit and trace are separate questions. A hiding player gets the gold and leaves a trace, a
    // seeking player only gets the gold, an AI hider only leaves a trace, and an AI seeker just
    // makes the piece disappear.
    if (RoleController* role = other->GetComponent<RoleController>()) {
        if (role->RoleBaseType() == ::Tamblewick::RoleBaseType::Player)
            if (LevelController* level = CurrentLevel()) level->GetGold(gold);
        if (role->RolePlayType() == ::Tamblewick::RolePlayType::People)
            EventUtil::SendMessage(GameEventType::ItemEvent,
                                   EventArg(ItemEventStruct(randomId, ItemEventType::Gold, transform()->position())));
    }
    Remove();
}

void ItemObj::Gold(engine::GameObject* other) {
    DataManager* dm = DataManager::Instance();
    // Without a DataManager the piece is still taken, but it is worth 0.
    TakeGold(other, EffectType::GoldStar2, dm ? dm->GoldCoin : 0);
}

void ItemObj::GoldBrick(engine::GameObject* other) {
    DataManager* dm = DataManager::Instance();
    TakeGold(other, EffectType::GoldBrickRoll, dm ? dm->GoldBrick : 0);
}

void ItemObj::Key(engine::GameObject* other) {
    if (AudioManager* am = AudioManager::Instance()) am->PlayItemAudio(this);
    Effect(EffectType::GoldStar2, transform()->position(), kPickupEffectTime);
    if (other->GetComponent<PlayerContrller>())
        if (LevelController* level = CurrentLevel()) level->GetKey(1);
    Remove();
}

void ItemObj::Accelerate(engine::GameObject* other) {
    // Relies on the player test in OnTriggerEnter; any other caller has to make sure of the
    // component first. The same holds for Through and Invisible.
    other->GetComponent<PlayerContrller>()->UseAccItem();
    Effect(EffectType::AccUseStar, transform()->position(), kPowerUpEffectTime);
}

void ItemObj::Through(engine::GameObject* other) {
    other->GetComponent<PlayerContrller>()->UseThroughItem();
    Effect(EffectType::ThroughUseStar, transform()->position(), kPowerUpEffectTime);
}

void ItemObj::Invisible(engine::GameObject* other) {
    other->GetComponent<PlayerContrller>()->UseInvisibleItem();
    Effect(EffectType::InUseStar, transform()->position(), kPowerUpEffectTime);
}

// Arriving at the partner also counts as entering its trigger. Going from A to B, A does not list
// the character, so B records and moves it; B's own contact then finds it listed and does not send
// it back. Once it has left B it is forgotten, and B can send it to A.
void ItemObj::Teleport(engine::Transform* t) {
    if (engine::ParticleSystem* ef = teleportEf.get()) ef->Play();
    const bool arrivedHere = std::any_of(teleportPlayers.begin(), teleportPlayers.end(),
                                         [t](const engine::Ref<engine::Transform>& p) { return p.get() == t; });
    if (!arrivedHere)
        if (ItemObj* partner = teleportPoint.get()) partner->ReceiveTeleport(t);
}

void ItemObj::ReceiveTeleport(engine::Transform* t) {
    if (AudioManager::AllowPlay)
        if (engine::AudioSource* au = _audioSource.get()) au->Play();
    // Recorded before the move, so that the contact caused by the new position already finds the
    // entry.
    teleportPlayers.emplace_back(t);
    t->SetPosition(transform()->position());
    // An AI's route began at the old place, so it is reset. An arrival without AIContrller is
    // taken for the player, and the camera has to follow the jump at once.
    if (AIContrller* ai = t->gameObject()->GetComponent<AIContrller>()) {
        ai->ResetWay(false);
    } else if (CameraManager* cam = CameraManager::Instance()) {
        cam->ImmediateLookAt();
    }
}

void ItemObj::ExitTeleportPoint(engine::Transform* t) {
    auto it = std::find_if(teleportPlayers.begin(), teleportPlayers.end(),
                           [t](const engine::Ref<engine::Transform>& p) { return p.get() == t; });
    // A character that walked in but was sent away from here has no entry, and nothing is erased.
    if (it != teleportPlayers.end()) teleportPlayers.erase(it);
}

void ItemObj::WaterFootPrint(engine::Transform* t) {
    // One printing emitter per character: the one it wears already starts to fade.
    for (FootPrint* old : t->gameObject()->GetComponentsInChildren<FootPrint>())
        if (old->IsPrinting()) old->SetRelease(0);
    // Fetched only after the loop above: the new emitter becomes a child of the character too and
    // could otherwise be released with the old ones.
    PrefabsManager* pm = PrefabsManager::Instance();
    engine::GameObject* go = pm ? pm->GetEffect(EffectType::FootPrint, t->position(), -1, t) : nullptr;
    FootPrint* print = go ? go->GetComponent<FootPrint>() : nullptr;
    if (!print) return;
    RoleController* role = t->gameObject()->GetComponent<RoleController>();
    const bool isPeople = role && role->RolePlayType() == ::Tamblewick::RolePlayType::People;
    DataManager* dm = DataManager::Instance();
    // A puddle without a renderer has no material, and its prints are white.
    print->SetRelease(_material ? _material->color : engine::Color::white(), dm ? dm->FootPrintTime : 0, isPeople);
}

void ItemObj::EnterWaterPool(engine::GameObject* other, bool isEnter) {
    if (RoleController* role = other->GetComponent<RoleController>()) role->EnterWaterPool(isEnter);
}

void ItemObj::SavePeople(engine::GameObject* other) {
    LevelController* level = CurrentLevel();
    if (level && level->PlayerIsSeeker()) return;  // no rescues while the player seeks
    RoleController* rescuer = other->GetComponent<RoleController>();
    // Only a free hider can rescue; seekers and caught hiders pass without effect.
    if (!rescuer || rescuer->RolePlayType() != ::Tamblewick::RolePlayType::People ||
        rescuer->RolePlayState() != ::Tamblewick::RolePlayState::Normal)
        return;
    RoleController* prisoner = lockPeople.get();
    // During the cool time the cage stays as it is. Since only entering is handled, the rescuer
    // has to leave and come back once the time is over.
    if (prisoner && prisoner->RescuedCoolTime() > 0) return;
    // The prisoner no longer exists or was never set, so the empty cage goes without an event.
    if (!prisoner) {
        Remove();
        return;
    }
    if (rescuer->RoleBaseType() == ::Tamblewick::RoleBaseType::Player)
        Effect(EffectType::GoldBrickRoll, transform()->position(), kPickupEffectTime);
    // Comes before the event, because LevelController recounts the caught hiders from their states
    // when it arrives.
    prisoner->Rescued();
    EventUtil::SendMessage(GameEventType::RescuedEvent, EventArg(rescuer));
    if (AudioManager* am = AudioManager::Instance()) am->PlayItemAudio(this);
    Remove();
}

void ItemObj::PrepareGameEvent(const EventArg&) {}

void ItemObj::StartGame(const EventArg&) {
    // After a second chance the player starts free: its cage goes, AI hiders' cages stay.
    if (ItemType != ::Tamblewick::ItemType::Cage) return;
    RoleController* prisoner = lockPeople.get();
    if (prisoner && prisoner->RoleBaseType() == ::Tamblewick::RoleBaseType::Player) Remove();
}

ENGINE_COMPONENT(ItemObj) {
    type.Field("ItemType", &ItemObj::ItemType).Field("teleportPoint", &ItemObj::teleportPoint);
}

}  // namespace Tamblewick
