/*
 * Builds a level from its template and configuration, deals out the roles, follows the match and
 * settles its result. InitLevel turns the level, puts controllers on the characters, thins the
 * item groups and applies materials, and a coroutine fits the pathfinding graph one frame later.
 * InitAllRoleType has to run before play, since it fills seekers and peopleCtlers, on which
 * counting, searching and the result rest. Events then take gameState_ through Prepare, Playing
 * and End. Pickups and rescues gather in result_, and GetResult banks the part that has not been
 * saved yet.
 */
#include "game/match/LevelController.h"

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/nav/Pathfinder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AIContrller.h"
#include "game/characters/PetController.h"
#include "game/characters/PlayerContrller.h"
#include "game/core/DataManager.h"
#include "game/core/EventUtil.h"
#include "game/core/GameRenderQueue.h"
#include "game/core/LevelDataResultEntity.h"
#include "game/core/LevelItemRules.h"
#include "game/core/MarkTools.h"
#include "game/core/PrefabsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelBGController.h"
#include "game/flow/UIManager.h"
#include "game/match/CameraManager.h"
#include "game/match/ItemObj.h"
#include "game/match/LevelSlope.h"
#include "game/services/TDManager.h"

namespace Tamblewick {

namespace {
// May exceed the size of a group, in which case KeptChildren keeps the whole group.
constexpr int kDebugItemCount = 10;

// Which of n children a count keeps: none for 0, a random selection below n, all from n on.
std::vector<bool> KeptChildren(int n, int num) {
    // Starts as all or nothing, so only the middle case needs a draw. With five children, a count
    // of 7 keeps them all, 0 or less keeps none, and 2 marks the two drawn indexes.
    std::vector<bool> kept(n, num >= n);
    if (num > 0 && num < n)
        for (int k : MarkTools::RandomCountNumber(n, num)) kept[k] = true;
    return kept;
}

// A missing group gives an empty list, so the result of Find can be passed in untested.
std::vector<engine::MeshRenderer*> RenderersBelow(engine::Transform* group) {
    // Renderers on active objects only: kept doors, not the ones switched off.
    return group ? group->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)
                 : std::vector<engine::MeshRenderer*>{};
}
}  // namespace

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

void LevelController::Awake() {
    peopleCtlers.clear();
    // A switched-off holder for the victory effects. GetResult hangs them below it and shows it,
    // and StartGame hides them all again by switching off this one object.
    engine::GameObject* ef = engine::GameObject::Create("WinEf");
    ef->transform()->SetParent(transform(), false);
    ef->SetActive(false);
    winEfObj = ef;
}

void LevelController::OnEnable() {
    EventUtil::AddListener(GameEventType::Prepare, EventHandler::Bind(this, &LevelController::PrepareGame));
    EventUtil::AddListener(GameEventType::StartGame, EventHandler::Bind(this, &LevelController::StartGame));
    EventUtil::AddListener(GameEventType::EndGame, EventHandler::Bind(this, &LevelController::EndGame));
    EventUtil::AddListener(GameEventType::CaughtEvent, EventHandler::Bind(this, &LevelController::CaughtEvent));
    EventUtil::AddListener(GameEventType::RescuedEvent, EventHandler::Bind(this, &LevelController::RescuedEvent));
}

void LevelController::OnDisable() { RemoveEvent(); }

// Must name the same five pairs as OnEnable. It runs twice when a level is destroyed, once from
// Destroy and once from OnDisable, so the second pass finds nothing left to remove.
void LevelController::RemoveEvent() {
    EventUtil::RemoveListener(GameEventType::Prepare, EventHandler::Bind(this, &LevelController::PrepareGame));
    EventUtil::RemoveListener(GameEventType::StartGame, EventHandler::Bind(this, &LevelController::StartGame));
    EventUtil::RemoveListener(GameEventType::EndGame, EventHandler::Bind(this, &LevelController::EndGame));
    EventUtil::RemoveListener(GameEventType::CaughtEvent, EventHandler::Bind(this, &LevelController::CaughtEvent));
    EventUtil::RemoveListener(GameEventType::RescuedEvent, EventHandler::Bind(this, &LevelController::RescuedEvent));
}

void LevelController::InitLevel(const LevelCfg& levelCfg) {
    result_ = std::make_shared<Tamblewick::LevelDataResultEntity>();
    if (DataManager* dm = DataManager::Instance()) dm->InitLevelData(result_);
    // The configuration and the boss flag have to be in place before InitLevel below, whose steps
    // read them.
    _levelCfg = levelCfg;
    id_ = levelCfg.Id;
    GameManager* gm = GameManager::Instance();
    isBossLevel_ = gm && gm->LevelType == LevelType::Boss;
    if (InitLevel()) {
        // Shows the level as a whole until PrepareGame turns the camera to the player.
        Invoke([this] { CameraLookHere(); }, 0.3f);
    } else {
        engine::Log::Error("关卡初始化失败");
    }
}

// Returns false when the template has no characters or no background configuration is found. What
// was built up to that point stays in place.
bool LevelController::InitLevel() {
    // Turned before anything else, because CollectScanPoints stores world positions, which a later
    // turn would leave pointing at the wrong places.
    const engine::Quaternion rotation = TurnLevel();
    // The graph is fitted a frame later, once the level stands where it will stay.
    StartCoroutine(InitAStar(rotation));
    CollectScanPoints();
    if (!InitCharacters()) return false;
    // Has to come before ApplyTheme, which gives materials only to doors that are still active.
    InitDoors();
    InitGoldAndWater();
    // Not on award levels, whose order is negative.
    if (_levelCfg.Order >= 0) InitKeysAndSpecialItems();
    GameManager* gm = GameManager::Instance();
    std::optional<LevelBGCfg> cfg = gm ? gm->GetRandomLevelBGCfg(isBossLevel_ ? -1 : 0) : std::nullopt;
    if (!cfg) return false;
    // The first level and the award level keep the template's own materials.
    if (_levelCfg.Order > 0) ApplyTheme(*cfg);
    ApplyBackground(*cfg);
    return true;
}

engine::Quaternion LevelController::TurnLevel() {
    // Replays of normal levels turn by a multiple of 45 degrees; the first pass is never turned.
    GameManager* gm = GameManager::Instance();
    float yaw = 0;
    // The upper bound of Range is left out: a draw of 3 gives 135 degrees, and the largest draw,
    // 7, gives 315.
    if (gm && !gm->IsFirstPassLevel() && gm->LevelType == LevelType::Normal) yaw = 45.0f * engine::Random::Range(0, 8);
    engine::Quaternion rotation = engine::Quaternion::Euler(0, yaw, 0);
    transform()->SetRotation(rotation);
    return rotation;
}

void LevelController::CollectScanPoints() {
    // Stays empty when the template has no ScanPoints, which GetFieldOfViewWall tests for before
    // it draws one.
    _scanPoints.clear();
    if (engine::Transform* scan = transform()->Find("ScanPoints"))
        for (engine::Transform* p : scan->children()) _scanPoints.push_back(p->position());
}

// Gives each child of PeopleObjs a controller: one becomes the player, one the boss on a boss
// level, and the others plain AI. Who seeks and who hides is left to InitAllRoleType, except for
// the boss.
bool LevelController::InitCharacters() {
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    PrefabsManager* pm = PrefabsManager::Instance();
    engine::Transform* people = transform()->Find("PeopleObjs");
    if (!people || people->childCount() == 0) return false;
    aiControllers.clear();
    seekers.clear();
    engine::Transform* playerChild = people->Find("Player");
    // Only a direct child named Player counts. Without one, any of the children may become the
    // player.
    if (!playerChild || playerChild->parent() != people)
        playerChild = people->GetChild(engine::Random::Range(0, people->childCount()));
    int skinCount = pm ? static_cast<int>(pm->PeopleSkinCfgs.size()) : 0;
    std::vector<engine::Transform*> children = people->children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        engine::GameObject* go = children[i]->gameObject();
        RoleController* role = nullptr;
        int skin = 0;
        if (children[i] == playerChild) {
            auto* player = go->AddComponent<Tamblewick::PlayerContrller>();
            playerContrller_ = player;
            if (gm) gm->PlayerContrller = player;
            go->name = "Player";
            skin = dm ? dm->PlayerData.SkinId : 0;
            role = player;
        } else {
            auto* ai = go->AddComponent<AIContrller>();
            // The first child that is not the player becomes the boss. It is kept out of
            // aiControllers, so the role draw and the calls for help pass it by.
            if (isBossLevel_ && !bossCtrl) {
                ai->Init(RolePlayType::Boos);
                go->name = "Boss";
                bossCtrl = ai;
            } else {
                // The name Seeker is a mark from the template that InitAllRoleType looks for, so
                // it must survive. The others are numbered by their place, such as AI3.
                if (go->name != "Seeker") go->name = "AI" + std::to_string(i);
                aiControllers.push_back(ai);
            }
            skin = engine::Random::Range(0, skinCount);
            role = ai;
        }
        role->UpdateSkin(skin);
        role->levelController = this;
    }
    return true;
}

void LevelController::InitDoors() {
    // DoorNum of them at random.
    if (engine::Transform* doors = transform()->Find("DoorObjs")) {
        std::vector<bool> kept = KeptChildren(doors->childCount(), _levelCfg.DoorNum);
        for (int i = 0; i < doors->childCount(); ++i) doors->GetChild(i)->gameObject()->SetActive(kept[i]);
    }
}

void LevelController::InitGoldAndWater() {
    GameManager* gm = GameManager::Instance();
    InitLevelItemObj("GoldObjs", _levelCfg.GoldNum);
    InitLevelItemObj("GoldBrickObjs", _levelCfg.GoldBrickNum);
    // The first pass uses the configured number of puddles; a replay has one to three.
    InitLevelItemObj("WaterSpotObjs", gm && gm->IsFirstPassLevel() ? _levelCfg.WaterNum : engine::Random::Range(1, 4));
}

void LevelController::InitKeysAndSpecialItems() {
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    bool debug = gm && gm->IsDebug;
    // Gives the reference below something to bind to, for as long as this method runs, when there
    // is no DataManager.
    const std::vector<int> noItems;
    const std::vector<int>& found = dm ? dm->GetLevelItemInfo() : noItems;
    int keys =
        debug ? kDebugItemCount : (dm && LevelItemRules::OffersKey(dm->KeyLevelOrder, _levelCfg.Order, found) ? 1 : 0);
    InitLevelItemObj("KeyObjs", keys);
    ItemType special =
        dm ? LevelItemRules::ChooseSpecialItem(dm->SpecialItemOrder, _levelCfg.Order, found) : ItemType::None;
    // Outside debug at most one of the four groups gets an item. The others are still passed on
    // with 0, because that is what switches their children off.
    auto count = [&](ItemType t) { return debug ? kDebugItemCount : (special == t ? 1 : 0); };
    // The count is of direct children, so both ends of a teleport have to sit below one child to
    // be kept together.
    InitLevelItemObj("TeleportObjs", count(ItemType::Teleport));
    InitLevelItemObj("AccObjs", count(ItemType::Accelerate));
    InitLevelItemObj("InvisibleObjs", count(ItemType::Invisible));
    InitLevelItemObj("ThroughObjs", count(ItemType::Through));
}

void LevelController::ApplyTheme(const LevelBGCfg& cfg) {
    PrefabsManager* pm = PrefabsManager::Instance();
    if (!pm) return;
    engine::Transform* root = transform();
    std::shared_ptr<engine::Material> wall, floor, door;
    // WallM holds the names of the wall, floor and door materials, separated by commas. "a,,c"
    // gives three parts with an empty middle, so wall and door are loaded by name and the floor is
    // drawn at random. With more or fewer parts, all three are drawn.
    std::vector<std::string> parts;
    {
        std::string cur;
        for (char c : cfg.WallM) {
            if (c == ',') {
                parts.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        // The last name has no comma after it and is added here.
        parts.push_back(cur);
    }
    if (!cfg.WallM.empty() && parts.size() == 3) {
        auto load = [](const std::string& folder, const std::string& name) -> std::shared_ptr<engine::Material> {
            if (name.empty()) return nullptr;
            // Quiet: a name that does not load falls back to a random material of its family.
            return engine::Resources::TryLoad<engine::Material>(folder + name);
        };
        wall = load(PrefabsManager::wallMaterialsPath, parts[0]);
        floor = load(PrefabsManager::floorMaterialsPath, parts[1]);
        door = load(PrefabsManager::doorMaterialsPath, parts[2]);
    }
    if (!wall) wall = pm->GetRandomMaterial(MaterialType::Wall);
    if (!floor) floor = pm->GetRandomMaterial(MaterialType::Floor);
    if (!door) door = pm->GetRandomMaterial(MaterialType::Door);

    for (engine::MeshRenderer* r : RenderersBelow(root->Find("DoorObjs"))) r->SetMaterial(door);
    if (engine::Transform* walls = root->Find("WallObjs")) {
        // Slopes use a copy, because changing the render queue on the shared material would change
        // it for the ordinary walls too.
        auto slopeWall = wall ? std::make_shared<engine::Material>(*wall) : nullptr;
        if (slopeWall) slopeWall->renderQueue = GameRenderQueue::Default;
        for (engine::MeshRenderer* r : RenderersBelow(walls)) {
            if (r->gameObject()->GetComponent<LevelSlope>()) {
                r->SetMaterial(slopeWall);
                if (r->materials.size() > 1 && r->materials[1]) {
                    // Copied for the same reason: the second material may be in use on other
                    // objects.
                    auto second = std::make_shared<engine::Material>(*r->materials[1]);
                    second->renderQueue = GameRenderQueue::Default;
                    r->materials[1] = second;
                }
            } else {
                r->SetMaterial(wall);
            }
        }
    }
    for (engine::MeshRenderer* r : RenderersBelow(root->Find("FloorObjs"))) r->SetMaterial(floor);
}

void LevelController::ApplyBackground(const LevelBGCfg& cfg) {
    GameManager* gm = GameManager::Instance();
    PrefabsManager* pm = PrefabsManager::Instance();
    engine::Transform* root = transform();
    std::shared_ptr<engine::Material> bg = pm ? pm->GetLevelBGMaterial(cfg.LevelM) : nullptr;
    if (engine::GameObject* foundation = pm ? pm->CreateLevelFoundation(_levelCfg.Foundation) : nullptr) {
        // As a child of the level the foundation is destroyed with it, and the identity rotation
        // below makes it follow the level's turn.
        foundation->transform()->SetParent(root, false);
        foundation->transform()->SetLocalPosition(engine::Vector3::zero());
        foundation->transform()->SetLocalRotation(engine::Quaternion::identity());
        // Without a background material the foundation keeps its own.
        if (bg)
            for (engine::MeshRenderer* r : foundation->GetComponentsInChildren<engine::MeshRenderer>(false))
                r->SetMaterial(bg);
    }
    if (gm && gm->BgController()) gm->BgController()->Init(bg);
    engine::Color fog;
    // FogColor is written without the leading #. A value that cannot be parsed leaves the current
    // fog colour as it is.
    if (engine::TryParseHtmlString("#" + cfg.FogColor, fog)) engine::RenderSettings::fogColor = fog;
}

// Keeps num random children of a group and switches the others off; a missing group is ignored. It
// may be called again with 0 to empty a group later, as InitAllRoleType does.
void LevelController::InitLevelItemObj(const std::string& group, int num) {
    engine::Transform* g = transform()->Find(group);
    if (!g) return;
    int n = g->childCount();
    std::vector<bool> kept = KeptChildren(n, num);
    std::vector<engine::Transform*> children = g->children();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = children[i]->gameObject();
        if (!kept[i]) {
            go->SetActive(false);
            continue;
        }
        // An item with an ItemObj is set up but keeps the active state it has in the template.
        // Only children without one are switched on here.
        if (ItemObj* item = go->GetComponent<ItemObj>()) item->Init();
        else go->SetActive(true);
    }
}

// The rotation is taken by value, because the coroutine goes on after InitLevel has returned and
// its local variable is gone.
engine::Routine LevelController::InitAStar(engine::Quaternion rotation) {
    co_await engine::NextFrame();
    engine::Pathfinder* pf = gameObject()->GetComponentInChildren<engine::Pathfinder>();
    _graphs = pf;
    if (pf) {
        engine::Vector3 center = transform()->position();
        // Each graph gets the level's centre and turn before the scan, so that its nodes lie on
        // the turned floor.
        for (auto& graph : pf->graphs()) {
            graph->SetCenter(center);
            graph->SetRotation(rotation.eulerAngles());
        }
        pf->Scan();
    }
    // Set also when the level has no Pathfinder: it says that this step is over, not that a graph
    // exists.
    aStarReady_ = true;
    GameManager* gm = GameManager::Instance();
    // The pet gets its player only now, after the scan.
    if (gm && gm->PetController && playerContrller_) gm->PetController->SetPlayer(playerContrller_->transform());
}

// seekerNum is the number of seekers wanted, and each step takes its share off it: the boss, a
// seeking player, AI marked Seeker in the template, and last a random draw. On a boss level with a
// hiding player, one marked AI and seekerNum 3, the boss and the marked AI leave one for the draw.
// All others hide and land in peopleCtlers.
void LevelController::InitAllRoleType(bool isSeeker, int seekerNum) {
    playerIsSeeker_ = isSeeker;
    seekers.clear();
    peopleCtlers.clear();
    if (isBossLevel_ && bossCtrl) {
        seekers.push_back(engine::Ref<RoleController>(bossCtrl.get()));
        --seekerNum;
    }
    Tamblewick::PlayerContrller* player = playerContrller_.get();
    if (isSeeker) {
        if (player) {
            player->Init(RolePlayType::Seeker);
            seekers.push_back(engine::Ref<RoleController>(player));
        }
        // A seeking player has no use for invisibility, so the whole group is switched off.
        InitLevelItemObj("InvisibleObjs", 0);
        --seekerNum;
    } else if (player) {
        player->Init(RolePlayType::People);
        peopleCtlers.push_back(engine::Ref<RoleController>(player));
    }
    for (auto& ai : aiControllers) {
        // Once the number is used up, further AI marked Seeker are treated like the others.
        if (seekerNum <= 0) break;
        if (ai && ai->gameObject()->name == "Seeker") {
            seekers.push_back(engine::Ref<RoleController>(ai.get()));
            ai->Init(RolePlayType::Seeker);
            --seekerNum;
        }
    }
    int aiCount = static_cast<int>(aiControllers.size());
    // Clamped, because seekerNum can be negative by now: a boss and a seeking player with
    // seekerNum 1 give -1.
    std::vector<int> picks = MarkTools::RandomCountNumber(aiCount, seekerNum > 0 ? seekerNum : 0);
    GameManager* gm = GameManager::Instance();
    DataManager* dm = DataManager::Instance();
    std::vector<std::string> names =
        dm ? dm->GetNameArrayByNum(aiCount, gm && gm->IsDebug) : std::vector<std::string>{};
    for (int i = 0; i < aiCount; ++i) {
        AIContrller* ai = aiControllers[i].get();
        if (!ai) continue;
        // AI made seekers in the loop above are already listed and only receive a name. Entering
        // them again would put them into seekers twice.
        if (ai->RolePlayType() == RolePlayType::People) {
            bool picked = std::find(picks.begin(), picks.end(), i) != picks.end();
            if (picked) {
                seekers.push_back(engine::Ref<RoleController>(ai));
                ai->Init(RolePlayType::Seeker);
            } else {
                ai->Init(RolePlayType::People);
                peopleCtlers.push_back(engine::Ref<RoleController>(ai));
            }
        }
        ai->InitName(i < static_cast<int>(names.size()) ? names[i] : std::string());
    }
    UIManager* ui = UIManager::Instance();
    // A seeker's signs go by its place in the list, and the player's place is left out. If the
    // player stands at 0, the first AI seeker uses the signs at 1. Seekers beyond the available
    // signs get null.
    for (size_t j = 0; j < seekers.size(); ++j) {
        RoleController* s = seekers[j].get();
        if (!s || s->RoleBaseType() != RoleBaseType::AI) continue;
        engine::Transform* warn = ui && j < ui->warnSigns.size() ? ui->warnSigns[j].get() : nullptr;
        engine::Transform* sign = ui && j < ui->SeekerSigns.size() ? ui->SeekerSigns[j].get() : nullptr;
        s->SetSignRect(warn, sign);
    }
    // peopleCtlers is complete only here. The result and the display get the same total, which
    // must match the list that GetCaughtNum counts.
    if (result_) result_->TotalNum = static_cast<int>(peopleCtlers.size());
    if (ui) ui->SetPeopleTotalNum(static_cast<int>(peopleCtlers.size()));
}

void LevelController::Destroy(float time) {
    // Unregistered right away, since a level destroyed with a delay would otherwise go on
    // answering the events of the next match.
    RemoveEvent();
    if (time > 0) {
        // The graph goes at once, while the level itself still stands for the given time.
        if (engine::Transform* astar = transform()->Find("A*")) engine::Destroy(astar->gameObject());
        engine::Destroy(gameObject(), time);
    } else {
        engine::Destroy(gameObject());
    }
}

void LevelController::CameraLookHere() {
    if (CameraManager* cam = CameraManager::Instance()) cam->SetTarget(transform(), CameraViewType::Level);
}

// Start, win and loss are reported under this one name, such as 12_345 for order 12 and id 345.
std::string LevelController::LevelName() const {
    return std::to_string(_levelCfg.Order) + "_" + std::to_string(_levelCfg.Id);
}

void LevelController::PrepareGame(const EventArg&) {
    gameState_ = LevelGameState::Prepare;
    if (CameraManager* cam = CameraManager::Instance(); cam && playerContrller_)
        cam->SetTarget(playerContrller_->transform(),
                       playerIsSeeker_ ? CameraViewType::OpeningSeeker : CameraViewType::People);
    UseAdItem();
    TDManager::TDLevel(LevelName(), 0, "");
    TDManager::LevelEvent(playerIsSeeker_, SeekerNum(), EnumTdLevelState::Start);
}

void LevelController::StartGame(const EventArg&) {
    gameState_ = LevelGameState::Playing;
    if (CameraManager* cam = CameraManager::Instance(); cam && playerContrller_)
        cam->SetTarget(playerContrller_->transform(), CameraViewType::People);
    if (engine::GameObject* ef = winEfObj.get()) ef->SetActive(false);
    UseAdItem();
}

void LevelController::EndGame(const EventArg&) {
    // One catch can end a match twice (the last free hider was the player): the second end is absorbed.
    if (gameState_ == LevelGameState::End) return;
    gameState_ = LevelGameState::End;
    if (CameraManager* cam = CameraManager::Instance(); cam && playerContrller_)
        cam->SetTarget(playerContrller_->transform(), CameraViewType::Observe);
}

// Spends the chosen item at most once. It is called at Prepare and again at StartGame, so an item
// chosen in between still takes effect, while one already spent reads as None. Without a player
// the item is cleared all the same.
void LevelController::UseAdItem() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    const ItemType item = dm->PlayerData.AdItem;
    if (item == ItemType::None) return;
    if (Tamblewick::PlayerContrller* player = playerContrller_.get()) {
        if (item == ItemType::Accelerate) player->UseAccItem();
        else if (item == ItemType::Through) player->UseThroughItem();
        else if (item == ItemType::Invisible) player->UseInvisibleItem();
    }
    dm->SetAdItem(ItemType::None);
}

// Also puts the number on the display, which is why RescuedEvent calls it and ignores the result.
int LevelController::GetCaughtNum() {
    int caught = 0;
    for (auto& p : peopleCtlers)
        if (p && p->RolePlayState() == RolePlayState::Caught) ++caught;
    if (UIManager* ui = UIManager::Instance()) ui->SetCaughtPeopleNum(caught, playerIsSeeker_);
    return caught;
}

void LevelController::CaughtEvent(const EventArg&) {
    // The test for an empty list comes first, because 0 caught of 0 would end the match. With four
    // hiders the match goes on at three caught and ends at the fourth.
    if (!peopleCtlers.empty() && GetCaughtNum() == static_cast<int>(peopleCtlers.size()))
        EventUtil::SendMessage(GameEventType::EndGame);
}

void LevelController::RescuedEvent(const EventArg& obj) {
    // The event carries the rescuer, not the freed hider. Only rescues by the player are counted
    // and paid.
    RoleController* rescuer = obj.AsObject<RoleController>();
    if (rescuer && rescuer->RoleBaseType() == RoleBaseType::Player && result_) {
        result_->RescuedNum += 1;
        if (DataManager* dm = DataManager::Instance()) result_->RescuedGold += dm->Salvation;
        if (UIManager* ui = UIManager::Instance()) ui->UpdateGoldNum();
    }
    // Outside Playing the display keeps the last count.
    if (gameState_ == LevelGameState::Playing) GetCaughtNum();
}

// Starts from the boss if there is one, otherwise from the first seeker. A zero vector is taken as
// no place found, and a random scan point is tried instead; the result can still be zero if that
// fails too.
engine::Vector3 LevelController::GetFieldOfViewWall() {
    engine::Vector3 result;
    RoleController* source =
        bossCtrl ? static_cast<RoleController*>(bossCtrl.get()) : (seekers.empty() ? nullptr : seekers.front().get());
    if (source) result = RoleController::GetFieldOfViewWallBackPostion(source->transform()->position());
    if (result == engine::Vector3::zero() && !_scanPoints.empty()) result = GetRandomScanViewWall();
    return result;
}

// _scanPoints must not be empty, as no valid index could be drawn; GetFieldOfViewWall tests this
// before calling.
engine::Vector3 LevelController::GetRandomScanViewWall() {
    const int i = engine::Random::Range(0, static_cast<int>(_scanPoints.size()));
    return RoleController::GetFieldOfViewWallBackPostion(_scanPoints[static_cast<size_t>(i)]);
}

// Returns the first free hider in list order within dis, not the nearest. With dis 5 and hiders at
// distances 4 and 2 in that order, the one at 4 is returned. A distance of exactly dis still
// counts, and null means nobody is near.
engine::Transform* LevelController::GetTargetRoundPeopleByDis(const engine::Vector3& targetPos, float dis) const {
    for (const auto& ref : peopleCtlers) {
        RoleController* p = ref.get();
        if (!p || p->RolePlayState() != RolePlayState::Normal) continue;
        if (engine::Vector3::Distance(p->transform()->position(), targetPos) <= dis) return p->transform();
    }
    return nullptr;
}

void LevelController::PlayerCaught() {
    DataManager* dm = DataManager::Instance();
    // Goes into CollectNum like picked-up gold, so GetResult banks the two together.
    if (result_ && dm) result_->CollectNum += dm->CaughtGold;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateGoldNum();
}

// Does more than read: it saves, reports the outcome and starts the end animation. Call it once
// for each end of the match. A second call without new gains would bank nothing more, but would
// report and animate again.
Tamblewick::LevelDataResultEntity& LevelController::GetResult() {
    if (!result_) result_ = std::make_shared<Tamblewick::LevelDataResultEntity>();
    Tamblewick::LevelDataResultEntity& r = *result_;
    DataManager* dm = DataManager::Instance();
    // 1. Bank only what came since the last end of this match (a second chance keeps the record).
    const int gold = r.RescuedGold + r.CollectNum + r.CaughtGold;
    Tamblewick::LevelDataResultEntity fresh;
    // With 50 gold at the first end, 50 is banked. If a second chance raises the record to 80,
    // only the 30 new ones are saved. All three kinds of gold are folded into CollectNum.
    fresh.CollectNum = gold - bankedGold_;
    fresh.Key = r.Key - bankedKey_;
    // Items are only ever appended, so bankedItems_ is the index of the first one not yet saved.
    if (bankedItems_ < r.CurLevetItem.size())
        fresh.CurLevetItem.assign(r.CurLevetItem.begin() + static_cast<long>(bankedItems_), r.CurLevetItem.end());
    if (dm) dm->SaveLevelData(fresh);
    bankedGold_ = gold;
    bankedKey_ = r.Key;
    bankedItems_ = r.CurLevetItem.size();
    // 2. Count; the names only for a seeking player.
    r.CaughtNum = 0;
    // Emptied before the loop fills them, since the record may still hold the names from an
    // earlier end.
    r.CaughtNames = {};
    r.UnCaughtNames = {};
    for (auto& ref : peopleCtlers) {
        RoleController* p = ref.get();
        if (!p) continue;
        const bool caught = p->RolePlayState() == RolePlayState::Caught;
        if (caught) ++r.CaughtNum;
        if (playerIsSeeker_) (caught ? r.CaughtNames : r.UnCaughtNames).push(p->RoleName());
    }
    // 3, 4.
    r.IsSeeker = playerIsSeeker_;
    r.IsWin = false;
    Tamblewick::PlayerContrller* player = playerContrller_.get();
    // A seeking player wins with at least MinPeopleNum caught, and loses if there is no
    // DataManager to ask. A hiding player wins by being free at the end, however many others were
    // caught.
    if (playerIsSeeker_) {
        if (dm && r.CaughtNum >= dm->MinPeopleNum) r.IsWin = true;
        else r.LoseCause = EnumLoseCause::NoEnough;
    } else if (player && player->RolePlayState() != RolePlayState::Normal) {
        r.LoseCause = EnumLoseCause::GetCaught;
    } else {
        r.IsWin = true;
    }
    // 5.
    if (player) player->PlayerGameAinm(r.IsWin);
    if (r.IsWin) {
        // 6.
        if (player) {
            engine::Transform* pt = player->transform();
            const engine::Vector3 pos = pt->position();
            engine::Vector3 look = pos;
            // Takes the camera's x and z but the player's own height, so the player turns without
            // tilting. With the camera at (3, 8, -5) and the player at height 1, the point is (3,
            // 1, -5).
            if (CameraManager* cam = CameraManager::Instance())
                look = {cam->transform()->position().x, pos.y, cam->transform()->position().z};
            engine::DOLookAt(pt, look, 1.0f);
            if (engine::GameObject* ef = winEfObj.get()) {
                // Switched on here and off again by StartGame.
                ef->SetActive(true);
                if (PrefabsManager* pm = PrefabsManager::Instance()) {
                    pm->CreateEffect(EffectType::Victory, pos + engine::Vector3(0, 0, 2), -1, ef->transform());
                    pm->CreateEffect(EffectType::Victory, pos + engine::Vector3(0, 0, -2), -1, ef->transform());
                }
            }
        }
        // The second argument is 1 for a win, 2 for a loss below, and 0 when PrepareGame reports
        // the start.
        TDManager::TDLevel(LevelName(), 1, "");
        TDManager::LevelEvent(playerIsSeeker_, SeekerNum(), EnumTdLevelState::Win);
    } else {
        // 7.
        TDManager::TDLevel(LevelName(), 2, r.LoseCause == EnumLoseCause::GetCaught ? "GetCaught" : "NoEnough");
        TDManager::LevelEvent(playerIsSeeker_, SeekerNum(), EnumTdLevelState::Fail);
    }
    return r;
}

// Sends one AI hider to the place of a catch: the first in list order closer than ObserveSenseDis.
// The player and the boss are not in aiControllers and are never sent. Without a DataManager the
// range is 0, and nobody comes.
void LevelController::RoleCallHelp(const engine::Vector3& caughtPoint) {
    DataManager* dm = DataManager::Instance();
    const float range = dm ? dm->ObserveSenseDis : 0;
    for (auto& ref : aiControllers) {
        AIContrller* ai = ref.get();
        if (!ai || ai->RolePlayType() != RolePlayType::People) continue;
        if (engine::Vector3::Distance(ai->transform()->position(), caughtPoint) < range) {
            ai->MoveTargetPos(caughtPoint);
            return;
        }
    }
}

// Only adds to the record and refreshes the display; nothing is saved before GetResult. Keys work
// the same way.
void LevelController::GetGold(int num) {
    if (result_) result_->CollectNum += num;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateGoldNum();
}

void LevelController::GetKey(int num) {
    if (result_) result_->Key += num;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateKeyNum(true);
}

void LevelController::AddItemUse(ItemType itemType) {
    // Repeated items are appended again. The list must not be sorted or shortened during a match,
    // because GetResult remembers how far it has been saved.
    if (result_) result_->CurLevetItem.push_back(static_cast<int>(itemType));
}

ENGINE_COMPONENT(LevelController) {}

}  // namespace Tamblewick
