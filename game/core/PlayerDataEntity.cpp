#include "game/core/PlayerDataEntity.h"

#include <nlohmann/json.hpp>

#include "game/core/JsonRecordReader.h"

namespace Tamblewick {

PlayerDataEntity PlayerDataEntity::CreateNew() {
    PlayerDataEntity p;
    p.Name = "Player";
    p.Volume = 1;
    p.JoystickSize = 1;
    p.Pets = std::vector<int>();
    return p;
}

void PlayerDataEntity::RepairData() {
    if (!Pets) Pets = std::vector<int>();
}

namespace {
nlohmann::ordered_json OptionalList(const std::optional<std::vector<int>>& list) {
    if (!list) return nullptr;
    return *list;
}
}  // namespace

std::string PlayerDataEntity::ToJson() const {
    nlohmann::ordered_json j;
    j["Name"] = Name;
    j["Gold"] = Gold;
    j["Level"] = Level;
    j["SkinId"] = SkinId;
    j["Key"] = Key;
    j["Volume"] = Volume;
    j["Skins"] = Skins;
    j["CurLevetItem"] = OptionalList(CurLevetItem);
    j["AdItem"] = static_cast<int>(AdItem);
    j["LevelSkinStep"] = LevelSkinStep;
    j["JoystickSize"] = JoystickSize;
    j["HasBuyNOAds"] = HasBuyNOAds;
    j["GuideStage"] = GuideStage;
    j["SceneBGId"] = SceneBGId;
    j["PetId"] = PetId;
    j["Pets"] = OptionalList(Pets);
    return j.dump();
}

bool PlayerDataEntity::FromJson(const std::string& text, PlayerDataEntity& out, std::string& problem) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Start-up only, never on the play path.
        problem = "not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    }
    if (!j.is_object()) {
        problem = "the document is not a JSON object";
        return false;
    }
    JsonRecordReader r(j);
    if (!r.Has("Skins")) {
        problem = "\"Skins\" is missing";
        return false;
    }
    PlayerDataEntity p;
    r.String("Name", p.Name);
    r.Int("Gold", p.Gold);
    r.Int("Level", p.Level);
    r.Int("SkinId", p.SkinId);
    r.Int("Key", p.Key);
    r.Float("Volume", p.Volume);
    r.IntList("Skins", p.Skins);
    r.OptionalIntList("CurLevetItem", p.CurLevetItem);
    r.Enum("AdItem", p.AdItem);
    r.Int("LevelSkinStep", p.LevelSkinStep);
    r.Float("JoystickSize", p.JoystickSize);
    r.Bool("HasBuyNOAds", p.HasBuyNOAds);
    r.Int("GuideStage", p.GuideStage);
    r.Int("SceneBGId", p.SceneBGId);
    r.Int("PetId", p.PetId);
    r.OptionalIntList("Pets", p.Pets);
    if (!r.ok()) {
        problem = r.problem();
        return false;
    }
    out = std::move(p);
    return true;
}

}  // namespace Tamblewick
