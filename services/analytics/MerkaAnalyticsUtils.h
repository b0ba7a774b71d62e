// The game's analytics senders: gameplay calls one of them at the moment of
// an event; it turns the game's objects into the event's values (item and
// category names, level codes, quest numbers, survivor summaries, elapsed
// times), keeps the few facts that span several events in the stored
// preferences, and sends the event through its class of AnalyticsEvents.h.
// Every sender that writes a preference saves the store after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "actors/progress/SkillSO.h"
#include "actors/progress/SkillTypes.h"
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
#include "save/ProgressRecords.h"
#include "services/analytics/AnalyticsEvents.h"

namespace game {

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
    // --- Preference keys ---------------------------------------------------
    static constexpr const char* LEVEL_START_NAME_KEY = "level_start_name";
    static constexpr const char* LEVEL_START_TIME_KEY = "level_start_time";
    // 1 from every app start until the first city start is reported.
    static constexpr const char* BASE_FROM_START_KEY = "base_from_start";
    static constexpr const char* QUEST_START_TIME_KEY = "quest_start_time_";
    static constexpr const char* STORY_START_TIME_KEY = "story_start_time_";
    static constexpr const char* EXPERIENCE_KEY = "experience_";

    // Nothing in the game reports ad impressions yet.
    static void SendAdImpressionAnalytics() {}

    // "fps_health_check" of one measuring window, with the quality level in
    // force, the battery saver's setting and the vertical-sync count (0: the
    // platform has no vertical-sync setting).
    static void SendFPSHealthCheckAnalytics(const std::string& windowid, int minFPS, int maxFPS,
                                            int meanFPS);

    // --- Levels ------------------------------------------------------------
    // Once the main player has finished the tutorial: "level_start" of the
    // city or of the running mission level, coming from the level of the
    // last start ("-1" for the first city start after an app start); stores
    // the level's code and the time of this start.
    static void SendStartLevelAnalytics();
    // Once the tutorial is finished: "level_end" of the city or of the running
    // mission level with the whole seconds since the last level start;
    // nothing elsewhere.
    static void SendEndLevelAnalytics();
    // "level_unlock" with the level code of a newly unlocked world-map node.
    static void SendLevelUnlockAnalytics(int connectionId);
    // "level_unlock" with the scene's code as given ("ftue", "base").
    static void SendLevelUnlockNameAnalytics(const std::string& sceneName);

    // --- Quests and stories ------------------------------------------------
    // A quest is named by its QuestIds value (the key of its stored start
    // time) and that value's member name, "Story<N>Quest<M>", which the
    // quest's definition carries; the events send M.
    // "unlock_quest", storing "quest_start_time_" + questId = now.
    static void SendUnlockQuestAnalytics(QuestIds questId, std::string_view questIdName,
                                         int storyId);
    // "complete_quest" with the whole seconds since the stored start, then
    // the start is deleted; nothing without a stored start.
    static void SendCompleteQuestAnalytics(QuestIds questId, std::string_view questIdName,
                                           int storyId);
    // "collect_quest": the quest's reward was claimed.
    static void SendCollectQuestAnalytics(QuestIds questId, std::string_view questIdName,
                                          int storyId);
    // "unlock_story", storing "story_start_time_" + storyId = now.
    static void SendUnlockStoryAnalytics(int storyId);
    // "complete_story" with the whole seconds since the stored start, then
    // the start is deleted; nothing without a stored start.
    static void SendCompleteStoryAnalytics(int storyId);
    // "collect_story": the story's reward was claimed.
    static void SendCollectStoryAnalytics(int storyId);

    // --- Experience --------------------------------------------------------
    // The source of an experience gain from its context text: "PICK_UP",
    // "GATHER", "GATHER_WITH_TOOL", "KILLED_ENEMY" and "Reward" name theirs,
    // every other text is Loot.
    static XPSources ParseXPSource(std::string_view context);
    // Adds `xp` to the stored experience of the source since the last
    // level-up ("experience_" + the source's name).
    static void UpdateXPDistribution(int xp, XPSources source);
    // "level_up" with both levels and the experience of the six sources, in
    // their order, joined by "_"; the stored experience starts afresh.
    static void SendLevelUpAnalytics(int oldlevel, int newlevel);

    // --- Windows and options -----------------------------------------------
    // "push_notif_popup": 1 when the player accepted notifications, 0 not.
    static void SendPushNotificationPopupAnalytics(int optionSelected);
    // "push_notif_enter": the game was opened from a notification of that id
    // ("task_completed" for a task's).
    static void SendPushNotificationEnterAnalytics(const std::string& notifTitle);
    // "rate_us_view": the rate-us window was shown.
    static void SendRateUsViewAnalytics();
    // "rate_us_close": 1 when the player went to rate, 0 when closed.
    static void SendRateUsCloseAnalytics(int accepted);
    // "options_event" with the option's name and its new value, as texts.
    static void SendOptionsEventAnalytics(const std::string& option, const std::string& action);

    // --- City survivors ----------------------------------------------------
    // The survivor the next "receive_survivor" speaks of: a copy of the one
    // the survivor preview was last given (its stats still read through the
    // preview it registered with).
    static void StoreCitySurvivorData(const CitySurvivorData& citySurvivorData);
    // The stored survivor; null before any.
    static const CitySurvivorData* StoredCitySurvivorData() {
        return m_citySurvivorData ? &*m_citySurvivorData : nullptr;
    }
    static void ClearCitySurvivorData() { m_citySurvivorData.reset(); }
    // "receive_survivor" for the stored survivor: 1 hired, 0 turned away;
    // nothing when no survivor was stored.
    static void SendReceiveSurvivorAnalytics(int hired);
    // "expel_survivor" with the survivor's summaries.
    static void SendExpelSurvivorAnalytics(const CitySurvivorData& citySurvivorData);
    // "manage_survivor" once the city has switched a survivor: its id,
    // rarity and points, the main player's city totals before and after the
    // switch, and 1 when it was activated.
    static void SendManageSurvivorAnalytics(const CitySurvivorData& citySurvivorData, bool enabled);

    // The survivor summaries: attribute points in the order Crafting,
    // Military, Intelligence, Survival joined by "_"; the numeric ItemIds of
    // the main weapon, head, chest, legs and feet slots ("-1" for an empty
    // one; the last filled slot of a type counts); attack "_" armour as its
    // stats preview shows them.
    static std::string ParseSurvivorPoints(const CitySurvivorData& citySurvivorData);
    static std::string ParseSurvivorEquipment(const CitySurvivorData& citySurvivorData);
    static std::string ParseSurvivorStats(const CitySurvivorData& citySurvivorData);
    // The main player's city's active totals of the four attributes, same
    // order ("0_0_0_0" without a main player).
    static std::string CalculateSurvivorPointsNow();
    // The totals before the survivor was switched: for an attribute the
    // survivor has points in, the total now minus them (it was activated)
    // or plus them (deactivated), never below 0; 0 for any other.
    static std::string CalculateSurvivorPointsBefore(const CitySurvivorData& citySurvivorData,
                                                     bool activated);

    // --- Skills ------------------------------------------------------------
    // "reset_skill_tree": the tab's SkillFamilyType name upper-cased and
    // the cost.
    static void SendResetSkillTreeAnalytics(SkillFamilyType skillTree, int cost);
    // "get_skill" for a learned skill: its skill line and its tab by name,
    // the tier learned, the line's number of tiers and the SkillPoint cost.
    static void SendGetSkillAnalytics(const SkillSO& skill, int skillLevel, int maxSkillLevel,
                                      int cost);

    // --- Hard coins --------------------------------------------------------
    // "earn_virtual_currency" of `amount` hard coins ("HARD_COIN") from a
    // reward: with a story (its id) the source is "reward_" + story + "-1";
    // else with a quest, which the quest manager names by its story id and
    // quest number joined by "_", "reward_" + quest; otherwise "IAP_shop".
    static void SendEarnVirtualCurrencyAnalytics(int amount, const std::string& quest,
                                                 const std::string& story);
    // "spend_virtual_currency" of `amount` hard coins ("HARD_COIN") spent on
    // a shop content ("buy_pack_" + its ShopContentType name) or, without
    // one, on what `context` names ("acquire_materials_" + the result id,
    // "skip_buiding_" or "skip_crafting_" + the item's name).
    static void SendSpendVirtualCurrencyAnalytics(int amount, const ShopContent* shopContent,
                                                  const std::string& context);
    static void SendSpendVirtualCurrencyAnalytics(int amount, const std::string& context) {
        SendSpendVirtualCurrencyAnalytics(amount, nullptr, context);
    }

    // --- Recipes, tasks and items ------------------------------------------
    // The item events send the item's ItemIds and ItemCategories names and
    // send nothing without an item.
    // "unlock_recipe": a level-up made the recipe available.
    static void SendUnlockRecipeAnalytics(const CraftRecipeSO& recipe);
    // "learn_recipe": the player learned the recipe.
    static void SendLearnRecipeAnalytics(const CraftRecipeSO& recipe);
    // "speed_up_task": a task's remaining time bought with `cost` hard coins;
    // the whole seconds skipped and the task's kind ("CRAFT" or "BUILD").
    static void SendSpeedUpTaskAnalytics(const GameItemSO* item, double seconds,
                                         const std::string& taskType, int cost);
    // "craft_item": made at `bench` (its item name, or "menu").
    static void SendCraftItemAnalytics(const GameItemSO* item, int seconds, int quantity,
                                       const std::string& bench);
    // "build_base_item": a construction started (walls stand at once: 0).
    static void SendBuildBaseItemAnalytics(const GameItemSO* item, int seconds);
    // "finish_task": "BUILD" or "CRAFT", 1 when cancelled.
    static void SendFinishTaskAnalytics(const GameItemSO* item, int timeSpent,
                                        const std::string& taskType, int canceled);
    // A task was created: "build_base_item" with the remaining seconds for a
    // construction, "craft_item" with the length, the quantity and the
    // bench ("menu" without one) for any other; nothing when the target has
    // no definition. A time of exactly 1 second is sent as 0.
    static void StartTask(TaskData& task, const BenchSO* benchSO);
    // "finish_task" for a task that completed or was cancelled: its target
    // item, the time spent in whole seconds, "BUILD" for construction and
    // "CRAFT" for every other type, and whether it was cancelled. A target
    // the item database does not know is sent by its id with no category.
    static void EndTask(TaskData& task);
    // "open_chest" for a chest opened for the first time: the name of the
    // first looted inventory's type and the level code of the scene's name.
    static void SendOpenChestAnalytics(InventoryTypes lootType, const std::string& level);
    // "break_item": the item broke in use.
    static void SendBreakItemAnalytics(const GameItemSO* item);
    // "delete_base_item": a placed city item was removed.
    static void SendDeleteBaseItemAnalytics(const GameItemSO* item);
    // "repair_base_item": a placed city item or building door mended, 1 when
    // repair-all mended it.
    static void SendRepairBaseItemAnalytics(const GameItemSO* item, int repair_all);
    // "use_item": a consumable of a healing family taken.
    static void SendUseItemAnalytics(const GameItemSO* item);

    // --- Key locks, shortcuts and death ------------------------------------
    // With the definition's or the unlock type's name and the level code of
    // the scene's name.
    static void SendCompleteKeylockAnalytics(const std::string& name, const std::string& level);
    static void SendUnlockKeylockAnalytics(const std::string& name, const std::string& level);
    static void SendInteractShortcutAnalytics(const std::string& name, const std::string& level,
                                              int unlock);
    // "die_player": the killer's damage-group or item-type name and the level
    // code of the scene's name.
    static void SendDiePlayerAnalytics(const std::string& killedBy, const std::string& level);

    // --- Helpers -----------------------------------------------------------
    // The level code of a scene: "forest", "forest2", "cablecar",
    // "helicopter", "base" for "City", "ftue" for "FTUE Level"; "" for any
    // other scene.
    static std::string ParseSceneNameFromString(std::string_view sceneName);
    // The level code of a world-map node: 0 "base" to 4 "helicopter"; "" for
    // any other.
    static std::string ParseSceneNameFromInt(int index);
    // The level of the last start, "-1" before any.
    static std::string GetLastPlayedScene();
    // The number after "Quest" in a QuestIds member name (Story3Quest12 is
    // 12); -1 without one. Logs the name and where "Quest" was found.
    static int ParseQuestIdFromName(std::string_view questName);

private:
    static inline std::optional<CitySurvivorData> m_citySurvivorData;
};

}  // namespace game
