// The game's analytics senders: gameplay calls one of them at the moment of
// an event; it turns the game's objects into the event's values and sends the
// event through its class.
//
// The senders read the records of the subsystems that call them (items/ calls
// EndTask with its task record), so they are defined inline here and compile
// into their callers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "actors/progress/SkillSO.h"
#include "city_survivors/CitySurvivorData.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTypes.h"
#include "items/shop/ShopContent.h"
#include "items/tasks/TaskData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/NamedAnalyticsEvent.h"

namespace game {

class CitySurvivorData;

// Where the experience of a gain came from, for the level-up report.
enum class XPSources : int32_t {
    Loot = 0,
    Reward = 1,
    Pickup = 2,
    GatherTool = 3,
    GatherNoTool = 4,
    KillEnemy = 5,
};

class MerkaAnalyticsUtils {
public:
    // "finish_task" for a task that completed or was cancelled: the target
    // item and its category (empty when the item database does not know the
    // item), the time spent in whole seconds, "BUILD" for construction and
    // "CRAFT" for every other type, and whether it was cancelled.
    static void EndTask(TaskData& task);
    // "learn_recipe" with the ItemIds and category names of the result.
    static void SendLearnRecipeAnalytics(const CraftRecipeSO& recipe);
    // A task was created: "build_base_item" with the remaining seconds for a
    // construction, "craft_item" with the length, the quantity and the
    // bench ("menu" without one) for any other; nothing when the target has
    // no definition. A time of exactly 1 second is sent as 0.
    static void StartTask(TaskData& task, const BenchSO* benchSO);
    // "spend_virtual_currency" of `amount` hard coins ("HARD_COIN") spent on
    // a shop content ("buy_pack_" + its ShopContentType name) or, without
    // one, on what `context` names.
    static void SendSpendVirtualCurrencyAnalytics(int amount, const ShopContent* shopContent,
                                                  const std::string& context);
    static void SendSpendVirtualCurrencyAnalytics(int amount, const std::string& context) {
        SendSpendVirtualCurrencyAnalytics(amount, nullptr, context);
    }

    // "earn_virtual_currency" of `amount` hard coins ("HARD_COIN") from a
    // reward: with a story (its id) the source is "reward_" + story + "-1";
    // else with a quest, which the quest manager names by its story id and
    // quest number joined by "_", "reward_" + quest; otherwise the shop's own
    // "IAP_shop".
    static void SendEarnVirtualCurrencyAnalytics(int amount, const std::string& quest,
                                                 const std::string& story);

    // The quest senders take the quest's QuestIds value (the key of its
    // stored start time), its number within the story and its story id.
    // "unlock_quest", storing "quest_start_time_" + questId = now.
    static void SendUnlockQuestAnalytics(int questId, int questNumber, int storyId);
    // "complete_quest" with the whole seconds since the stored start, then
    // the start is deleted; nothing without a stored start.
    static void SendCompleteQuestAnalytics(int questId, int questNumber, int storyId);
    // "collect_quest": the quest's reward was claimed.
    static void SendCollectQuestAnalytics(int questNumber, int storyId);
    // "unlock_story", storing "story_start_time_" + storyId = now.
    static void SendUnlockStoryAnalytics(int storyId);
    // "complete_story" with the whole seconds since the stored start, then
    // the start is deleted; nothing without a stored start.
    static void SendCompleteStoryAnalytics(int storyId);
    // "collect_story": the story's reward was claimed.
    static void SendCollectStoryAnalytics(int storyId);

    // The source of an experience gain from its context text: "PICK_UP",
    // "GATHER", "GATHER_WITH_TOOL", "KILLED_ENEMY" and "Reward" name theirs,
    // every other text is Loot.
    static XPSources ParseXPSource(std::string_view context);
    // Adds `xp` to the stored experience of the source since the last
    // level-up ("experience_" + the source's name).
    static void UpdateXPDistribution(int xp, XPSources source);
    // "level_up" with both levels and the experience of the six sources, in
    // their order, joined by "_"; the stored experience starts afresh.
    static void SendLevelUpAnalytics(int oldLevel, int newLevel);

    // "speed_up_task": a task's remaining time bought with `cost` hard coins;
    // the item's ItemIds and category names, the whole seconds skipped and
    // the task's kind ("CRAFT" or "BUILD"). Nothing without an item.
    static void SendSpeedUpTaskAnalytics(const GameItemSO* item, double seconds,
                                         const std::string& taskType, int cost) {
        if (item == nullptr)
            return;
        NamedAnalyticsEvent::Track(
            "speed_up_task", {{"item_id", ToString(item->Id())},
                              {"item_category_id", std::string(EnumValueName(item->Category()))},
                              {"remaining_time", WholeSeconds(seconds)},
                              {"task_type", taskType},
                              {"currency_type", std::string("HARD_COIN")},
                              {"currency_amount", static_cast<int32_t>(cost)}});
    }

    // "repair_base_item" for a placed city item or building door mended: the
    // item's ItemIds and category names and whether repair-all mended it;
    // nothing without an item.
    static void SendRepairBaseItemAnalytics(const GameItemSO* item, bool repairAll) {
        if (item == nullptr)
            return;
        NamedAnalyticsEvent::Track(
            "repair_base_item", {{"item_id", ToString(item->Id())},
                                 {"item_category_id", std::string(EnumValueName(item->Category()))},
                                 {"repair_all", repairAll}});
    }

    // "break_item" with the broken item's ItemIds and category names; nothing
    // without an item.
    static void SendBreakItemAnalytics(const GameItemSO* item);

    // "rate_us_view": the rate-us window was shown.
    static void SendRateUsViewAnalytics();
    // "rate_us_close" with "accepted": whether the player went to rate.
    static void SendRateUsCloseAnalytics(bool accepted);
    // "options_event" with the option's name and its new value, as texts.
    static void SendOptionsEventAnalytics(const std::string& option, const std::string& action);
    // "get_skill" for a learned skill: its skill line and its tab by name,
    // the tier learned, the line's number of tiers and the SkillPoint cost.
    static void SendGetSkillAnalytics(const SkillSO& skill, int skillLevel, int maxSkillLevel,
                                      int cost);
    // "push_notif_popup" with the player's answer to the notification question.
    static void SendPushNotificationPopupAnalytics(bool optionSelected);
    // The survivor the next "receive_survivor" speaks of (its id).
    static void StoreSurvivorForAnalytics(std::string survivorId) {
        s_survivorForAnalytics = std::move(survivorId);
    }
    // "receive_survivor" for the survivor last stored, hired or turned away.
    static void SendReceiveSurvivorAnalytics(bool hired);
    // "manage_survivor" once the city has switched a survivor: its id,
    // rarity and points, the main player's city totals before and after the
    // switch, and 1 when it was activated.
    static void SendManageSurvivorAnalytics(const CitySurvivorData& citySurvivorData, bool enabled);
    // "expel_survivor" with the survivor's id, rarity, attribute points,
    // number of equipped items and its preview's attack and armour.
    static void SendExpelSurvivorAnalytics(const CitySurvivorData& survivor);
    // "level_unlock" with the unlocked level's name.
    static void SendLevelUnlockNameAnalytics(const std::string& levelName);
    // "level_unlock" with the level code of a newly unlocked world-map node.
    static void SendLevelUnlockAnalytics(int connectionId);
    // Once the main player has finished the tutorial: "level_start" of the
    // city or of the running mission level, coming from the level of the
    // last start ("-1" for the first city start of a run); stores the level
    // and the time of this start. Nothing elsewhere (the time aside).
    static void SendStartLevelAnalytics();
    // Once the tutorial is finished: "level_end" of the city or of the running
    // mission level with the whole seconds since the last level start.
    static void SendEndLevelAnalytics();

    // The level code of a scene: "forest", "forest2", "cablecar",
    // "helicopter", "base" for "City", "ftue" for "FTUE Level"; "" for any
    // other scene.
    static std::string ParseSceneNameFromString(std::string_view sceneName);
    // The level code of a world-map node: 0 "base" to 4 "helicopter"; "" for
    // any other.
    static std::string ParseSceneNameFromInt(int index);
    // The level of the last start, "-1" before any.
    static std::string GetLastPlayedScene();

    // Key locks and shortcut gates, with the definition's or the unlock
    // type's name and the level code of the scene's name.
    static void SendCompleteKeylockAnalytics(const std::string& name, const std::string& level) {
        NamedAnalyticsEvent::Track(
            "complete_keylock", {{"name", name}, {"level_name", ParseSceneNameFromString(level)}});
    }
    static void SendUnlockKeylockAnalytics(const std::string& name, const std::string& level) {
        NamedAnalyticsEvent::Track(
            "unlock_keylock", {{"name", name}, {"level_name", ParseSceneNameFromString(level)}});
    }
    // "open_chest" for a chest opened for the first time: the name of the
    // first looted inventory's type and the scene's name.
    static void SendOpenChestAnalytics(InventoryTypes lootType, const std::string& level) {
        std::string source = "None";
        for (const auto& [name, value] : kInventoryTypesNames) {
            if (value == lootType)
                source = std::string(name);
        }
        NamedAnalyticsEvent::Track("open_chest", {{"source", source}, {"level_name", level}});
    }
    static void SendInteractShortcutAnalytics(const std::string& name, const std::string& level,
                                              bool unlock) {
        NamedAnalyticsEvent::Track(
            "interact_shortcut",
            {{"name", name}, {"level_name", ParseSceneNameFromString(level)}, {"unlock", unlock}});
    }

private:
    static inline std::string s_survivorForAnalytics;

    static std::string ExperienceKey(XPSources source) {
        static constexpr const char* NAMES[] = {"Loot",       "Reward",       "Pickup",
                                                "GatherTool", "GatherNoTool", "KillEnemy"};
        return std::string("experience_") + NAMES[static_cast<int>(source)];
    }

    static int32_t TaskSeconds(double seconds) {
        const int32_t whole = WholeSeconds(seconds);
        return whole == 1 ? 0 : whole;
    }
    static int32_t WholeSeconds(double seconds) {
        if (!(seconds > 0.0))
            return 0;
        return static_cast<int32_t>(std::min(std::trunc(seconds), 2147483647.0));
    }
};

inline void MerkaAnalyticsUtils::EndTask(TaskData& task) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(task.targetId) : nullptr;
    std::string category = item != nullptr ? std::string(EnumValueName(item->Category())) : "";
    FinishTask::Track(ToString(task.targetId), std::move(category),
                      WholeSeconds(task.GetTimeSpent()),
                      task.type == TaskTypes::Construction ? "BUILD" : "CRAFT",
                      task.status == TaskStatus::Cancelled ? 1 : 0);
}

inline void MerkaAnalyticsUtils::SendLearnRecipeAnalytics(const CraftRecipeSO& recipe) {
    const InventoryItemSO* result = recipe.Result();
    if (result == nullptr)
        return;
    LearnRecipe::Track(ToString(result->Id()), std::string(EnumValueName(result->Category())));
}

inline void MerkaAnalyticsUtils::StartTask(TaskData& task, const BenchSO* benchSO) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(task.targetId) : nullptr;
    if (item == nullptr)
        return;
    std::string name = ToString(item->Id());
    std::string category(EnumValueName(item->Category()));
    if (task.type == TaskTypes::Construction) {
        BuildBaseItem::Track(std::move(name), std::move(category),
                             TaskSeconds(task.GetRemainingTime()));
        return;
    }
    CraftItem::Track(std::move(name), std::move(category),
                     benchSO != nullptr ? ToString(benchSO->Id()) : "menu",
                     TaskSeconds(task.lengthInSeconds), task.targetQuantity);
}

inline void MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(int amount,
                                                                   const ShopContent* shopContent,
                                                                   const std::string& context) {
    SpendVirtualCurrency::Track("HARD_COIN", amount,
                                shopContent != nullptr
                                    ? "buy_pack_" + ShopEnumName(shopContent->ShopContentType())
                                    : context);
}

inline void MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(int amount,
                                                                  const std::string& quest,
                                                                  const std::string& story) {
    std::string source = "IAP_shop";
    if (!story.empty())
        source = "reward_" + story + "-1";
    else if (!quest.empty())
        source = "reward_" + quest;
    EarnVirtualCurrency::Track("HARD_COIN", amount, source);
}

namespace analytics_detail {

// Whole seconds since the UTC time stored under `key`, which is deleted; -1
// when none (or an unreadable one) was stored.
inline int64_t TakeSecondsSince(const std::string& key) {
    if (!platform::PlayerPrefs::HasKey(key))
        return -1;
    platform::DateTime start;
    const bool read =
        platform::DateTime::TryParse(platform::PlayerPrefs::GetString(key, ""), start);
    platform::PlayerPrefs::DeleteKey(key);
    platform::PlayerPrefs::Save();
    if (!read)
        return -1;
    const double seconds = (platform::Clock::UtcNow() - start).TotalSeconds();
    return static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
}

inline void StoreNow(const std::string& key) {
    platform::PlayerPrefs::SetString(key, platform::Clock::UtcNow().ToString());
    platform::PlayerPrefs::Save();
}

}  // namespace analytics_detail

inline void MerkaAnalyticsUtils::SendUnlockQuestAnalytics(int questId, int questNumber,
                                                          int storyId) {
    NamedAnalyticsEvent::Track("unlock_quest", {{"story_id", storyId}, {"quest_id", questNumber}});
    analytics_detail::StoreNow("quest_start_time_" + std::to_string(questId));
}

inline void MerkaAnalyticsUtils::SendCompleteQuestAnalytics(int questId, int questNumber,
                                                            int storyId) {
    const int64_t seconds =
        analytics_detail::TakeSecondsSince("quest_start_time_" + std::to_string(questId));
    if (seconds < 0)
        return;
    NamedAnalyticsEvent::Track(
        "complete_quest",
        {{"story_id", storyId}, {"quest_id", questNumber}, {"seconds", static_cast<int>(seconds)}});
}

inline void MerkaAnalyticsUtils::SendCollectQuestAnalytics(int questNumber, int storyId) {
    NamedAnalyticsEvent::Track("collect_quest", {{"story_id", storyId}, {"quest_id", questNumber}});
}

inline void MerkaAnalyticsUtils::SendUnlockStoryAnalytics(int storyId) {
    NamedAnalyticsEvent::Track("unlock_story", {{"story_id", storyId}});
    analytics_detail::StoreNow("story_start_time_" + std::to_string(storyId));
}

inline void MerkaAnalyticsUtils::SendCompleteStoryAnalytics(int storyId) {
    const int64_t seconds =
        analytics_detail::TakeSecondsSince("story_start_time_" + std::to_string(storyId));
    if (seconds < 0)
        return;
    NamedAnalyticsEvent::Track("complete_story",
                               {{"story_id", storyId}, {"seconds", static_cast<int>(seconds)}});
}

inline void MerkaAnalyticsUtils::SendCollectStoryAnalytics(int storyId) {
    NamedAnalyticsEvent::Track("collect_story", {{"story_id", storyId}});
}

inline XPSources MerkaAnalyticsUtils::ParseXPSource(std::string_view context) {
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

inline void MerkaAnalyticsUtils::UpdateXPDistribution(int xp, XPSources source) {
    const std::string key = ExperienceKey(source);
    platform::PlayerPrefs::SetInt(key, platform::PlayerPrefs::GetInt(key, 0) + xp);
    platform::PlayerPrefs::Save();
}

inline void MerkaAnalyticsUtils::SendLevelUpAnalytics(int oldLevel, int newLevel) {
    std::string distribution;
    for (int source = 0; source <= static_cast<int>(XPSources::KillEnemy); ++source) {
        const std::string key = ExperienceKey(static_cast<XPSources>(source));
        if (source != 0)
            distribution += '_';
        distribution += std::to_string(platform::PlayerPrefs::GetInt(key, 0));
        platform::PlayerPrefs::DeleteKey(key);
    }
    platform::PlayerPrefs::Save();
    LevelUp::Track(oldLevel, newLevel, std::move(distribution));
}

inline void MerkaAnalyticsUtils::SendBreakItemAnalytics(const GameItemSO* item) {
    if (item == nullptr)
        return;
    NamedAnalyticsEvent::Track(
        "break_item", {{"item_id", ToString(item->Id())},
                       {"item_category_id", std::string(EnumValueName(item->Category()))}});
}

inline void MerkaAnalyticsUtils::SendRateUsViewAnalytics() {
    NamedAnalyticsEvent::Track("rate_us_view", {});
}

inline void MerkaAnalyticsUtils::SendRateUsCloseAnalytics(bool accepted) {
    NamedAnalyticsEvent::Track("rate_us_close", {{"accepted", accepted}});
}

inline void MerkaAnalyticsUtils::SendOptionsEventAnalytics(const std::string& option,
                                                           const std::string& action) {
    NamedAnalyticsEvent::Track("options_event", {{"option", option}, {"action", action}});
}

inline void MerkaAnalyticsUtils::SendGetSkillAnalytics(const SkillSO& skill, int skillLevel,
                                                       int maxSkillLevel, int cost) {
    auto name = [](auto value, auto names) {
        for (const auto& [text, entry] : names)
            if (entry == value)
                return std::string(text);
        return std::string();
    };
    NamedAnalyticsEvent::Track(
        "get_skill", {{"skill_name", name(skill.TypeGrouped(), EnumNames(skill.TypeGrouped()))},
                      {"skill_tree", name(skill.FamilyType(), EnumNames(skill.FamilyType()))},
                      {"skill_level", int32_t{skillLevel}},
                      {"max_skill_level", int32_t{maxSkillLevel}},
                      {"cost", int32_t{cost}}});
}

inline void MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(bool optionSelected) {
    NamedAnalyticsEvent::Track("push_notif_popup", {{"option_selected", optionSelected}});
}

inline void MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(bool hired) {
    NamedAnalyticsEvent::Track("receive_survivor",
                               {{"survivor_id", s_survivorForAnalytics}, {"hired", hired}});
}

inline void MerkaAnalyticsUtils::SendExpelSurvivorAnalytics(const CitySurvivorData& survivor) {
    int32_t points = 0;
    for (const AttributePoints& attribute : survivor.AttributePointsList())
        points += attribute.Points();
    int32_t equipped = 0;
    for (const auto& slot : survivor.Inventory()->GetSlots())
        if (slot != nullptr && !slot->IsEmpty())
            ++equipped;
    NamedAnalyticsEvent::Track("expel_survivor",
                               {{"survivor_id", survivor.UniqueID()},
                                {"rarity", static_cast<int32_t>(survivor.Rarity())},
                                {"points", points},
                                {"equipment", equipped},
                                {"attack", int32_t{survivor.CitySurvivorStats().Attack()}},
                                {"armor", int32_t{survivor.CitySurvivorStats().Armor()}}});
}

inline void MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics(const std::string& levelName) {
    NamedAnalyticsEvent::Track("level_unlock", {{"level_name", levelName}});
}

}  // namespace game
