#include "services/analytics/FirebaseAnalytics.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "actors/stats/ActorStatModule.h"
#include "city/CityData.h"
#include "combat/DamageTarget.h"
#include "core/math/Truncation.h"
#include "flow/GameController.h"
#include "flow/GameVersion.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"

namespace game {
namespace {

using platform::PlayerPrefs;

constexpr const char* PLAYER_HEALTH_KEY = "player_health";
constexpr const char* PLAYER_ATTACK_KEY = "player_attack";
constexpr const char* PLAYER_ARMOR_KEY = "player_armor";
constexpr int DEFAULT_HEALTH = 100;
constexpr int DEFAULT_ATTACK = 4;
constexpr int DEFAULT_ARMOR = 90;
// A vital state the player does not have reads as full.
constexpr int DEFAULT_VITAL_STATE = 100;

std::string StoredOr(const char* key, const std::string& fallback) {
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : fallback;
}

int StoredOr(const char* key, int fallback) {
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : fallback;
}

Inventory* FirstGlobalInventory(SurvivorPlayer& player) {
    Inventory* global = nullptr;
    player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global);
    return global;
}

// Main weapon, head, chest, legs, feet: the last filled slot of each type.
std::string EquipmentText(const SurvivorPlayer& player) {
    static constexpr std::array<InventorySlotType, 5> ORDER = {
        InventorySlotType::MainWeapon, InventorySlotType::Head, InventorySlotType::Chest,
        InventorySlotType::Legs, InventorySlotType::Feet};
    std::array<std::string, 5> parts;
    parts.fill("-1");
    if (const Inventory* equipment = player.Equipment()) {
        for (const auto& slot : equipment->GetSlots()) {
            if (slot->IsEmpty() || slot->InventoryItem() == nullptr)
                continue;
            for (size_t i = 0; i < ORDER.size(); ++i) {
                if (slot->SlotType() == ORDER[i])
                    parts[i] = ItemIdsName(slot->InventoryItem()->Id());
            }
        }
    }
    return parts[0] + "_" + parts[1] + "_" + parts[2] + "_" + parts[3] + "_" + parts[4];
}

int VitalStateValue(SurvivorPlayer& player, VitalStateTypes type) {
    for (const VitalStateData& state : player.VitalStatesData().States()) {
        if (state.VitalStateType() == type)
            return TruncatedInt(state.Value());
    }
    return DEFAULT_VITAL_STATE;
}

// Also stores the health, attack and armour it used as the last known ones.
std::string StatsText(SurvivorPlayer& player) {
    int health = PlayerPrefs::GetInt(PLAYER_HEALTH_KEY, DEFAULT_HEALTH);
    int attack = PlayerPrefs::GetInt(PLAYER_ATTACK_KEY, DEFAULT_ATTACK);
    int armor = PlayerPrefs::GetInt(PLAYER_ARMOR_KEY, DEFAULT_ARMOR);
    if (const Survivor* survivor = player.GetSurvivor()) {
        if (const auto* target = survivor->gameObject()->GetComponent<DamageTarget>())
            health = TruncatedInt(target->GetHealth());
        if (const ActorStatModule* stats = survivor->GetActorStatModule()) {
            if (const ActorStat* damage = stats->GetActorStat(ActorStatTypes::Damage, false))
                attack = TruncatedInt(damage->TotalValue());
            if (const ActorStat* armorStat = stats->GetActorStat(ActorStatTypes::Armor, false))
                armor = TruncatedInt(armorStat->TotalValue());
        }
    }
    int learningPoints = 0;
    int skillPoints = 0;
    if (const Inventory* global = FirstGlobalInventory(player)) {
        learningPoints = global->GetItemCount(ItemIds::LearningPoint);
        skillPoints = global->GetItemCount(ItemIds::SkillPoint);
    }
    // The city's active survivor-attribute totals, in the order the stats
    // text lists them.
    std::array<int, 4> cityTotals{};
    const CitySurvivorAttributeTypes attributes[] = {
        CitySurvivorAttributeTypes::Crafting, CitySurvivorAttributeTypes::Military,
        CitySurvivorAttributeTypes::Intelligence, CitySurvivorAttributeTypes::Survival};
    for (size_t i = 0; i < cityTotals.size(); ++i)
        cityTotals[i] = player.CityData().GetAllActivePoints(attributes[i]).TotalPoints();
    PlayerPrefs::SetInt(PLAYER_HEALTH_KEY, health);
    PlayerPrefs::SetInt(PLAYER_ARMOR_KEY, armor);
    PlayerPrefs::SetInt(PLAYER_ATTACK_KEY, attack);

    std::string text = std::to_string(health);
    for (const int value :
         {VitalStateValue(player, VitalStateTypes::Hungry),
          VitalStateValue(player, VitalStateTypes::Thirst), attack, armor, learningPoints,
          skillPoints, cityTotals[0], cityTotals[1], cityTotals[2], cityTotals[3]})
        text.append("_").append(std::to_string(value));
    return text;
}

void Append(std::vector<platform::AnalyticsParameter>& parameters,
            std::vector<std::string>& stringParams, const char* name, std::string value) {
    stringParams.push_back(std::string(name) + " = " + value);
    parameters.push_back({name, std::move(value)});
}

void Append(std::vector<platform::AnalyticsParameter>& parameters,
            std::vector<std::string>& stringParams, const char* name, int64_t value) {
    stringParams.push_back(std::string(name) + " = " + std::to_string(value));
    parameters.push_back({name, value});
}

}  // namespace

FirebaseAnalytics& FirebaseAnalytics::Instance() {
    static FirebaseAnalytics instance;
    return instance;
}

void FirebaseAnalytics::TrackEvent(const IAnalyticsEvent& eventToTrack) {
    const std::string key = eventToTrack.GetEventKey();
    std::vector<std::string> stringParams;
    std::vector<platform::AnalyticsParameter> parameters =
        BuildParameters(eventToTrack.GetTrackingFields(), stringParams);
    std::string entries;
    for (const std::string& entry : stringParams) {
        if (!entries.empty())
            entries += ", ";
        entries += entry;
    }
    platform::Debug::LogVerbose("ANALYTICS: " + key + " (" + entries + ")");
    platform::AnalyticsClient::LogEvent(key, std::move(parameters));
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    platform::AnalyticsClient::SetUserProperty(name, value);
}

std::vector<platform::AnalyticsParameter> FirebaseAnalytics::BuildParameters(
    const AnalyticsFields& eventParams, std::vector<std::string>& stringParams) const {
    std::vector<platform::AnalyticsParameter> parameters;
    parameters.reserve(10 + eventParams.size());
    InsertCommonParameters(parameters, stringParams);
    InsertEventParameters(eventParams, parameters, stringParams);
    return parameters;
}

void FirebaseAnalytics::InsertCommonParameters(
    std::vector<platform::AnalyticsParameter>& parameters, std::vector<std::string>& stringParams) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // The game controller and the shop manager exist once the game started;
    // an event sent before counts as a normal device without hard coins.
    const GameController* controller = GameController::Instance();
    const ShopManager* shop = ShopManager::Instance();

    const std::string playerLevel = player != nullptr ? std::to_string(player->Level()) + "_" +
                                                            platform::ToString(player->Experience())
                                                      : "1_0";
    const int devMode = controller != nullptr && controller->DevMode() == 2 ? 1 : 0;
    const Inventory* global = shop != nullptr ? shop->GlobalInventory() : nullptr;
    const int balance = global != nullptr ? global->GetItemCount(ItemIds::HardCoin) : 0;
    const int notifications = player != nullptr
                                  ? (player->OptionsData().EnableNotifications() ? 1 : 0)
                                  : PlayerPrefs::GetInt(OptionsData::NOTIFICATION_STATUS_KEY, 0);
    const int secondsPlayed = TruncatedInt(platform::Time::time());

    const std::string equipment =
        player != nullptr ? EquipmentText(*player) : DEFAULT_USER_EQUIPMENT;
    const std::string stats = player != nullptr ? StatsText(*player) : DEFAULT_USER_STATS;

    std::string tools = PlayerPrefs::GetString(PARAM_USER_TOOLS, DEFAULT_USER_TOOLS);
    std::string food = PlayerPrefs::GetString(PARAM_USER_FOOD, DEFAULT_USER_FOOD);
    if (player != nullptr && player->GetSurvivor() != nullptr) {
        tools = SaveGameManager::SavePlayerTools();
        food = SaveGameManager::SavePlayerFood();
        PlayerPrefs::SetString(PARAM_USER_TOOLS, tools);
        PlayerPrefs::SetString(PARAM_USER_FOOD, food);
    }
    PlayerPrefs::Save();

    Append(parameters, stringParams, PARAM_PLAYER_LEVEL, StoredOr(PARAM_PLAYER_LEVEL, playerLevel));
    Append(parameters, stringParams, PARAM_DEV_MODE, int64_t{StoredOr(PARAM_DEV_MODE, devMode)});
    Append(parameters, stringParams, PARAM_BALANCE_CURRENCY, int64_t{balance});
    Append(parameters, stringParams, PARAM_NOTIF_STATUS, int64_t{notifications});
    Append(parameters, stringParams, PARAM_SECONDS_PLAYED,
           int64_t{StoredOr(PARAM_SECONDS_PLAYED, secondsPlayed)});
    Append(parameters, stringParams, PARAM_USER_EQUIPMENT,
           StoredOr(PARAM_USER_EQUIPMENT, equipment));
    Append(parameters, stringParams, PARAM_USER_STATS, StoredOr(PARAM_USER_STATS, stats));
    Append(parameters, stringParams, PARAM_USER_TOOLS, std::move(tools));
    Append(parameters, stringParams, PARAM_USER_FOOD, std::move(food));
    Append(parameters, stringParams, PARAM_PREVIOUS_VERSION,
           PlayerPrefs::GetString(GameVersion::PREVIOUS_GAME_VERSION_KEY, "-1"));
}

void FirebaseAnalytics::InsertEventParameters(const AnalyticsFields& eventParams,
                                              std::vector<platform::AnalyticsParameter>& parameters,
                                              std::vector<std::string>& stringParams) {
    for (const auto& [key, value] : eventParams) {
        // A named copy of the key: clang 14 cannot capture a structured binding.
        const std::string& name = key;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    stringParams.push_back(name + " = " + v);
                    parameters.push_back({name, v});
                } else if constexpr (std::is_same_v<T, bool>) {
                    stringParams.push_back(name + " = " + (v ? "1" : "0"));
                    parameters.push_back({name, int64_t{v ? 1 : 0}});
                } else if constexpr (std::is_floating_point_v<T>) {
                    stringParams.push_back(name + " = " + platform::ToString(v));
                    parameters.push_back({name, static_cast<double>(v)});
                } else {
                    stringParams.push_back(name + " = " + std::to_string(v));
                    parameters.push_back({name, static_cast<int64_t>(v)});
                }
            },
            value);
    }
}

}  // namespace game
