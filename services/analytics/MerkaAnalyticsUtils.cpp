#include "services/analytics/MerkaAnalyticsUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "core/util/KQZ_Extensions.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/FramePacing.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/QualityController.h"
#include "services/analytics/AnalyticsEvents.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_RUN_STATE_RESET([] { MerkaAnalyticsUtils::ClearCitySurvivorData(); });

namespace {

constexpr const char* CITY_SCENE = "City";
constexpr const char* CITY_CODE = "base";

// The source names of the "experience_" keys, in the order of their values.
constexpr const char* XP_SOURCE_NAMES[] = {"Loot",       "Reward",       "Pickup",
                                           "GatherTool", "GatherNoTool", "KillEnemy"};

std::string ExperienceKey(int source) {
    return std::string(MerkaAnalyticsUtils::EXPERIENCE_KEY) + XP_SOURCE_NAMES[source];
}

int32_t WholeSeconds(double seconds) {
    if (!(seconds > 0.0))
        return 0;
    return static_cast<int32_t>(std::min(std::trunc(seconds), 2147483647.0));
}

// The task reports send a time of exactly one second as 0.
int32_t TaskSeconds(double seconds) {
    const int32_t whole = WholeSeconds(seconds);
    return whole == 1 ? 0 : whole;
}

std::string ItemName(const GameItemSO& item) {
    return ToString(item.Id());
}

std::string CategoryName(const GameItemSO& item) {
    return std::string(EnumValueName(item.Category()));
}

void StoreNow(const std::string& key) {
    platform::PlayerPrefs::SetString(key, platform::Clock::UtcNow().ToString());
    platform::PlayerPrefs::Save();
}

// Whole seconds since the UTC time stored under `key`, which is deleted; -1
// when none (or an unreadable one) was stored.
int64_t TakeSecondsSince(const std::string& key) {
    if (!platform::PlayerPrefs::HasKey(key))
        return -1;
    platform::DateTime start;
    const bool read =
        platform::DateTime::TryParse(platform::PlayerPrefs::GetString(key, ""), start);
    platform::PlayerPrefs::DeleteKey(key);
    platform::PlayerPrefs::Save();
    if (!read)
        return -1;
    return WholeSeconds((platform::Clock::UtcNow() - start).TotalSeconds());
}

enum class LevelPlace { None, City, Mission };

// Where the main player is: the city, a mission level (with its level code)
// or neither (the world map, the tutorial's own scenes).
LevelPlace CurrentPlace(std::string& code) {
    code.clear();
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
        if (const MissionConfig* mission = level->MissionConfig()) {
            if (mission->m_missionType == MissionTypes::City || mission->m_sceneName == CITY_SCENE)
                return LevelPlace::City;
            code = MerkaAnalyticsUtils::ParseSceneNameFromString(mission->m_sceneName);
            return LevelPlace::Mission;
        }
    }
    const platform::Scene active = platform::SceneManager::GetActiveScene();
    return active.name() == CITY_SCENE ? LevelPlace::City : LevelPlace::None;
}

bool TutorialCompleted() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr && player->IsFtueCompleted();
}

// The survivor summaries' attribute order.
constexpr CitySurvivorAttributeTypes SUMMARY_ATTRIBUTES[] = {
    CitySurvivorAttributeTypes::Crafting, CitySurvivorAttributeTypes::Military,
    CitySurvivorAttributeTypes::Intelligence, CitySurvivorAttributeTypes::Survival};

template <class F>
std::string JoinAttributePoints(F&& pointsOf) {
    std::string joined;
    for (CitySurvivorAttributeTypes type : SUMMARY_ATTRIBUTES) {
        if (!joined.empty())
            joined += '_';
        joined += std::to_string(pointsOf(type));
    }
    return joined;
}

int CityActiveTotal(CitySurvivorAttributeTypes type) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->CityData().GetAllActivePoints(type).TotalPoints() : 0;
}

}  // namespace

// --- Frame rate ------------------------------------------------------------------

void MerkaAnalyticsUtils::SendFPSHealthCheckAnalytics(const std::string& windowid, int minFPS,
                                                      int maxFPS, int meanFPS) {
    FpsHealthCheck::Track(windowid, meanFPS, minFPS, maxFPS,
                          std::string(QualityName(QualityController::QualityLevel())),
                          std::string(BatterySavingMode::StateName(BatterySavingMode::State())),
                          platform::FramePacing::vSyncCount());
}

// --- Levels ----------------------------------------------------------------------

std::string MerkaAnalyticsUtils::ParseSceneNameFromString(std::string_view sceneName) {
    static constexpr std::pair<std::string_view, std::string_view> CODES[] = {
        {"Level 1-1 Forest", "forest"},
        {"Level 1-1_2 Forest 2", "forest2"},
        {"Level 1-2 Cable Car Down", "cablecar"},
        {"Level 1-4 Helicopter Down", "helicopter"},
        {"City", "base"},
        {"FTUE Level", "ftue"},
    };
    for (const auto& [name, code] : CODES) {
        if (name == sceneName)
            return std::string(code);
    }
    return {};
}

std::string MerkaAnalyticsUtils::ParseSceneNameFromInt(int index) {
    static constexpr std::string_view CODES[] = {"base", "forest", "forest2", "cablecar",
                                                 "helicopter"};
    if (index < 0 || index >= static_cast<int>(std::size(CODES)))
        return {};
    return std::string(CODES[index]);
}

std::string MerkaAnalyticsUtils::GetLastPlayedScene() {
    return platform::PlayerPrefs::GetString(LEVEL_START_NAME_KEY, "-1");
}

void MerkaAnalyticsUtils::SendLevelUnlockAnalytics(int connectionId) {
    LevelUnlock::Track(ParseSceneNameFromInt(connectionId));
}

void MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics(const std::string& sceneName) {
    LevelUnlock::Track(sceneName);
}

void MerkaAnalyticsUtils::SendStartLevelAnalytics() {
    if (!TutorialCompleted())
        return;
    const std::string from = GetLastPlayedScene();
    std::string code;
    switch (CurrentPlace(code)) {
        case LevelPlace::City:
            // The tutorial's visit reported its own start ("base" from "ftue").
            if (const CityInitBootstrap* city = CityInitBootstrap::Active();
                city != nullptr && city->RanFtue())
                return;
            if (platform::PlayerPrefs::GetInt(BASE_FROM_START_KEY, 0) == 1) {
                LevelStart::Track(CITY_CODE, "-1", -1);
                platform::PlayerPrefs::SetInt(BASE_FROM_START_KEY, 0);
            } else {
                LevelStart::Track(CITY_CODE, from, -1);
            }
            platform::PlayerPrefs::SetString(LEVEL_START_NAME_KEY, CITY_CODE);
            break;
        case LevelPlace::Mission:
            LevelStart::Track(code, from, -1);
            platform::PlayerPrefs::SetString(LEVEL_START_NAME_KEY, code);
            break;
        case LevelPlace::None:
            break;
    }
    StoreNow(LEVEL_START_TIME_KEY);
}

void MerkaAnalyticsUtils::SendEndLevelAnalytics() {
    if (!TutorialCompleted())
        return;
    std::string code;
    const LevelPlace place = CurrentPlace(code);
    if (place == LevelPlace::None)
        return;
    // The start time stays: only a new start replaces it. An unreadable one
    // reports 0 seconds.
    platform::DateTime start;
    const bool known = platform::DateTime::TryParse(
        platform::PlayerPrefs::GetString(LEVEL_START_TIME_KEY, ""), start);
    const int32_t seconds =
        known ? WholeSeconds((platform::Clock::UtcNow() - start).TotalSeconds()) : 0;
    LevelEnd::Track(place == LevelPlace::City ? std::string(CITY_CODE) : code, seconds);
}

// --- Quests and stories ------------------------------------------------------------

int MerkaAnalyticsUtils::ParseQuestIdFromName(std::string_view questName) {
    static constexpr std::string_view QUEST = "Quest";
    const size_t at = questName.find(QUEST);
    if (at == std::string_view::npos)
        return -1;
    platform::Debug::LogVerbose(std::string(questName) + " " + std::to_string(at) + " " +
                                std::to_string(QUEST.size()));
    const std::string_view digits = questName.substr(at + QUEST.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? number : -1;
}

void MerkaAnalyticsUtils::SendUnlockQuestAnalytics(QuestIds questId, std::string_view questIdName,
                                                   int storyId) {
    UnlockQuest::Track(storyId, ParseQuestIdFromName(questIdName));
    StoreNow(QUEST_START_TIME_KEY + std::to_string(static_cast<int>(questId)));
}

void MerkaAnalyticsUtils::SendCompleteQuestAnalytics(QuestIds questId, std::string_view questIdName,
                                                     int storyId) {
    const int64_t seconds =
        TakeSecondsSince(QUEST_START_TIME_KEY + std::to_string(static_cast<int>(questId)));
    if (seconds < 0)
        return;
    CompleteQuest::Track(storyId, ParseQuestIdFromName(questIdName), static_cast<int32_t>(seconds));
}

void MerkaAnalyticsUtils::SendCollectQuestAnalytics(QuestIds /*questId*/,
                                                    std::string_view questIdName, int storyId) {
    CollectQuest::Track(storyId, ParseQuestIdFromName(questIdName));
}

void MerkaAnalyticsUtils::SendUnlockStoryAnalytics(int storyId) {
    UnlockStory::Track(storyId);
    StoreNow(STORY_START_TIME_KEY + std::to_string(storyId));
}

void MerkaAnalyticsUtils::SendCompleteStoryAnalytics(int storyId) {
    const int64_t seconds = TakeSecondsSince(STORY_START_TIME_KEY + std::to_string(storyId));
    if (seconds < 0)
        return;
    CompleteStory::Track(storyId, static_cast<int32_t>(seconds));
}

void MerkaAnalyticsUtils::SendCollectStoryAnalytics(int storyId) {
    CollectStory::Track(storyId);
}

// --- Experience --------------------------------------------------------------------

XPSources MerkaAnalyticsUtils::ParseXPSource(std::string_view context) {
    if (context == "PICK_UP")
        return XPSources::Pickup;
    if (context == "GATHER")
        return XPSources::GatherNoTool;
    if (context == "GATHER_WITH_TOOL")
        return XPSources::GatherTool;
    if (context == "KILLED_ENEMY")
        return XPSources::KillEnemy;
    if (context == "Reward")
        return XPSources::Reward;
    return XPSources::Loot;
}

void MerkaAnalyticsUtils::UpdateXPDistribution(int xp, XPSources source) {
    const std::string key = ExperienceKey(static_cast<int>(source));
    platform::PlayerPrefs::SetInt(key, platform::PlayerPrefs::GetInt(key, 0) + xp);
    platform::PlayerPrefs::Save();
}

void MerkaAnalyticsUtils::SendLevelUpAnalytics(int oldlevel, int newlevel) {
    std::string distribution;
    for (int source = 0; source < static_cast<int>(std::size(XP_SOURCE_NAMES)); ++source) {
        const std::string key = ExperienceKey(source);
        if (source != 0)
            distribution += '_';
        distribution += std::to_string(platform::PlayerPrefs::GetInt(key, 0));
        platform::PlayerPrefs::DeleteKey(key);
    }
    platform::PlayerPrefs::Save();
    LevelUp::Track(oldlevel, newlevel, std::move(distribution));
}

// --- Windows and options -----------------------------------------------------------

void MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(int optionSelected) {
    PushNotifPopup::Track(optionSelected);
}

void MerkaAnalyticsUtils::SendPushNotificationEnterAnalytics(const std::string& notifTitle) {
    PushNotifEnter::Track(notifTitle);
}

void MerkaAnalyticsUtils::SendRateUsViewAnalytics() {
    RateUsView::Track();
}

void MerkaAnalyticsUtils::SendRateUsCloseAnalytics(int accepted) {
    RateUsClose::Track(accepted);
}

void MerkaAnalyticsUtils::SendOptionsEventAnalytics(const std::string& option,
                                                    const std::string& action) {
    OptionsEvent::Track(option, action);
}

// --- City survivors ----------------------------------------------------------------

void MerkaAnalyticsUtils::StoreCitySurvivorData(const CitySurvivorData& citySurvivorData) {
    if (m_citySurvivorData.has_value() && &*m_citySurvivorData == &citySurvivorData)
        return;
    m_citySurvivorData = citySurvivorData;
}

std::string MerkaAnalyticsUtils::ParseSurvivorPoints(const CitySurvivorData& citySurvivorData) {
    return JoinAttributePoints([&](CitySurvivorAttributeTypes type) {
        return citySurvivorData.GetAttributesPoints(type);
    });
}

std::string MerkaAnalyticsUtils::ParseSurvivorEquipment(const CitySurvivorData& citySurvivorData) {
    static constexpr InventorySlotType SLOTS[] = {InventorySlotType::MainWeapon,
                                                  InventorySlotType::Head, InventorySlotType::Chest,
                                                  InventorySlotType::Legs, InventorySlotType::Feet};
    std::string joined;
    for (InventorySlotType type : SLOTS) {
        int id = -1;
        if (const Inventory* inventory = citySurvivorData.Inventory()) {
            for (const auto& slot : inventory->GetSlots()) {
                if (slot != nullptr && slot->SlotType() == type && !slot->IsEmpty() &&
                    slot->InventoryItem() != nullptr)
                    id = static_cast<int>(slot->InventoryItem()->Id());
            }
        }
        if (!joined.empty())
            joined += '_';
        joined += std::to_string(id);
    }
    return joined;
}

std::string MerkaAnalyticsUtils::ParseSurvivorStats(const CitySurvivorData& citySurvivorData) {
    const ICitySurvivorStatsPreview& stats = citySurvivorData.CitySurvivorStats();
    return std::to_string(stats.Attack()) + "_" + std::to_string(stats.Armor());
}

std::string MerkaAnalyticsUtils::CalculateSurvivorPointsNow() {
    return JoinAttributePoints(CityActiveTotal);
}

std::string MerkaAnalyticsUtils::CalculateSurvivorPointsBefore(
    const CitySurvivorData& citySurvivorData, bool activated) {
    return JoinAttributePoints([&](CitySurvivorAttributeTypes type) {
        const int own = citySurvivorData.GetAttributesPoints(type);
        if (own < 1)
            return 0;
        const int now = CityActiveTotal(type);
        return std::max(0, activated ? now - own : now + own);
    });
}

void MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(int hired) {
    if (!m_citySurvivorData.has_value())
        return;
    const CitySurvivorData& survivor = *m_citySurvivorData;
    ReceiveSurvivor::Track(survivor.UniqueID(), KQZ_Extensions::NameOf(survivor.Rarity()),
                           ParseSurvivorPoints(survivor), hired, ParseSurvivorEquipment(survivor),
                           ParseSurvivorStats(survivor));
}

void MerkaAnalyticsUtils::SendExpelSurvivorAnalytics(const CitySurvivorData& citySurvivorData) {
    ExpelSurvivor::Track(
        citySurvivorData.UniqueID(), KQZ_Extensions::NameOf(citySurvivorData.Rarity()),
        ParseSurvivorPoints(citySurvivorData), ParseSurvivorEquipment(citySurvivorData),
        ParseSurvivorStats(citySurvivorData));
}

void MerkaAnalyticsUtils::SendManageSurvivorAnalytics(const CitySurvivorData& citySurvivorData,
                                                      bool enabled) {
    ManageSurvivor::Track(citySurvivorData.UniqueID(),
                          KQZ_Extensions::NameOf(citySurvivorData.Rarity()),
                          ParseSurvivorPoints(citySurvivorData),
                          CalculateSurvivorPointsBefore(citySurvivorData, enabled),
                          CalculateSurvivorPointsNow(), enabled ? 1 : 0);
}

// --- Skills ------------------------------------------------------------------------

void MerkaAnalyticsUtils::SendResetSkillTreeAnalytics(SkillFamilyType skillTree, int cost) {
    std::string name = KQZ_Extensions::NameOf(skillTree);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    ResetSkillTree::Track(std::move(name), cost);
}

void MerkaAnalyticsUtils::SendGetSkillAnalytics(const SkillSO& skill, int skillLevel,
                                                int maxSkillLevel, int cost) {
    GetSkill::Track(KQZ_Extensions::NameOf(skill.TypeGrouped()),
                    KQZ_Extensions::NameOf(skill.FamilyType()), skillLevel, maxSkillLevel, cost);
}

// --- Hard coins --------------------------------------------------------------------

void MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(int amount, const std::string& quest,
                                                           const std::string& story) {
    std::string source = "IAP_shop";
    if (!story.empty())
        source = "reward_" + story + "-1";
    else if (!quest.empty())
        source = "reward_" + quest;
    EarnVirtualCurrency::Track("HARD_COIN", amount, std::move(source));
}

void MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(int amount,
                                                            const ShopContent* shopContent,
                                                            const std::string& context) {
    SpendVirtualCurrency::Track("HARD_COIN", amount,
                                shopContent != nullptr
                                    ? "buy_pack_" + ShopEnumName(shopContent->ShopContentType())
                                    : context);
}

// --- Recipes, tasks and items ------------------------------------------------------

void MerkaAnalyticsUtils::SendUnlockRecipeAnalytics(const CraftRecipeSO& recipe) {
    if (const InventoryItemSO* result = recipe.Result())
        UnlockRecipe::Track(ItemName(*result), CategoryName(*result));
}

void MerkaAnalyticsUtils::SendLearnRecipeAnalytics(const CraftRecipeSO& recipe) {
    if (const InventoryItemSO* result = recipe.Result())
        LearnRecipe::Track(ItemName(*result), CategoryName(*result));
}

void MerkaAnalyticsUtils::SendSpeedUpTaskAnalytics(const GameItemSO* item, double seconds,
                                                   const std::string& taskType, int cost) {
    if (item == nullptr)
        return;
    SpeedUpTask::Track(ItemName(*item), CategoryName(*item), WholeSeconds(seconds), taskType,
                       "HARD_COIN", cost);
}

void MerkaAnalyticsUtils::SendCraftItemAnalytics(const GameItemSO* item, int seconds, int quantity,
                                                 const std::string& bench) {
    if (item == nullptr)
        return;
    CraftItem::Track(ItemName(*item), CategoryName(*item), bench, seconds, quantity);
}

void MerkaAnalyticsUtils::SendBuildBaseItemAnalytics(const GameItemSO* item, int seconds) {
    if (item == nullptr)
        return;
    BuildBaseItem::Track(ItemName(*item), CategoryName(*item), seconds);
}

void MerkaAnalyticsUtils::SendFinishTaskAnalytics(const GameItemSO* item, int timeSpent,
                                                  const std::string& taskType, int canceled) {
    if (item == nullptr)
        return;
    FinishTask::Track(ItemName(*item), CategoryName(*item), timeSpent, taskType, canceled);
}

void MerkaAnalyticsUtils::StartTask(TaskData& task, const BenchSO* benchSO) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(task.targetId) : nullptr;
    if (item == nullptr)
        return;
    if (task.type == TaskTypes::Construction) {
        SendBuildBaseItemAnalytics(item, TaskSeconds(task.GetRemainingSeconds()));
        return;
    }
    SendCraftItemAnalytics(item, TaskSeconds(task.lengthInSeconds), task.targetQuantity,
                           benchSO != nullptr ? ToString(benchSO->Id()) : "menu");
}

void MerkaAnalyticsUtils::EndTask(TaskData& task) {
    const std::string taskType = task.type == TaskTypes::Construction ? "BUILD" : "CRAFT";
    const int32_t timeSpent = WholeSeconds(task.GetTimeSpent());
    const int32_t canceled = task.status == TaskStatus::Cancelled ? 1 : 0;
    const ItemDatabase* database = ItemDatabase::Instance();
    if (const GameItemSO* item = database != nullptr ? database->GetItem(task.targetId) : nullptr) {
        SendFinishTaskAnalytics(item, timeSpent, taskType, canceled);
        return;
    }
    // A target that left the item database is still reported, by its id.
    FinishTask::Track(ToString(task.targetId), "", timeSpent, taskType, canceled);
}

void MerkaAnalyticsUtils::SendOpenChestAnalytics(InventoryTypes lootType,
                                                 const std::string& level) {
    OpenChest::Track(KQZ_Extensions::NameOf(lootType), ParseSceneNameFromString(level));
}

void MerkaAnalyticsUtils::SendBreakItemAnalytics(const GameItemSO* item) {
    if (item != nullptr)
        BreakItem::Track(ItemName(*item), CategoryName(*item));
}

void MerkaAnalyticsUtils::SendDeleteBaseItemAnalytics(const GameItemSO* item) {
    if (item != nullptr)
        DeleteBaseItem::Track(ItemName(*item), CategoryName(*item));
}

void MerkaAnalyticsUtils::SendRepairBaseItemAnalytics(const GameItemSO* item, int repair_all) {
    if (item != nullptr)
        RepairBaseItem::Track(ItemName(*item), CategoryName(*item), repair_all);
}

void MerkaAnalyticsUtils::SendUseItemAnalytics(const GameItemSO* item) {
    if (item != nullptr)
        UseItem::Track(ItemName(*item), CategoryName(*item));
}

// --- Key locks, shortcuts and death ------------------------------------------------

void MerkaAnalyticsUtils::SendCompleteKeylockAnalytics(const std::string& name,
                                                       const std::string& level) {
    CompleteKeylock::Track(name, ParseSceneNameFromString(level));
}

void MerkaAnalyticsUtils::SendUnlockKeylockAnalytics(const std::string& name,
                                                     const std::string& level) {
    UnlockKeylock::Track(name, ParseSceneNameFromString(level));
}

void MerkaAnalyticsUtils::SendInteractShortcutAnalytics(const std::string& name,
                                                        const std::string& level, int unlock) {
    InteractShortcut::Track(name, ParseSceneNameFromString(level), unlock);
}

void MerkaAnalyticsUtils::SendDiePlayerAnalytics(const std::string& killedBy,
                                                 const std::string& level) {
    DiePlayer::Track(killedBy, ParseSceneNameFromString(level));
}

}  // namespace game
