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

#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryTypes.h"
#include "items/shop/ShopContent.h"
#include "items/tasks/TaskData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/analytics/BuildBaseItem.h"
#include "services/analytics/CraftItem.h"
#include "services/analytics/EarnVirtualCurrency.h"
#include "services/analytics/FinishTask.h"
#include "services/analytics/LearnRecipe.h"
#include "services/analytics/LevelUp.h"
#include "services/analytics/NamedAnalyticsEvent.h"
#include "services/analytics/SpendVirtualCurrency.h"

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
    // reward: with a story (its id) the source is "reward_" + story + "-1",
    // otherwise the shop's own "IAP_shop".
    // TODO: a quest's reward reports "reward_" + the quest's story id + "_" +
    // its quest number, once the quest definitions (QuestSO, world_map) exist
    // to tell both; until then a quest alone reports the shop's source.
    static void SendEarnVirtualCurrencyAnalytics(int amount, const std::string& quest,
                                                 const std::string& story);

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

    // "break_item" with the broken item's ItemIds and category names; nothing
    // without an item.
    static void SendBreakItemAnalytics(const GameItemSO* item);

    // "rate_us_view": the rate-us window was shown.
    static void SendRateUsViewAnalytics();
    // "rate_us_close" with "accepted": whether the player went to rate.
    static void SendRateUsCloseAnalytics(bool accepted);
    // "options_event" with the option's name and its new value, as texts.
    static void SendOptionsEventAnalytics(const std::string& option, const std::string& action);
    // "push_notif_popup" with the player's answer to the notification question.
    static void SendPushNotificationPopupAnalytics(bool optionSelected);
    // The survivor the next "receive_survivor" speaks of (its id).
    static void StoreSurvivorForAnalytics(std::string survivorId) {
        s_survivorForAnalytics = std::move(survivorId);
    }
    // "receive_survivor" for the survivor last stored, hired or turned away.
    static void SendReceiveSurvivorAnalytics(bool hired);
    // "level_unlock" with the unlocked level's name.
    static void SendLevelUnlockNameAnalytics(const std::string& levelName);
    // Key locks and shortcut gates, with the definition's or the unlock
    // type's name and the scene's name.
    // TODO: the level code of the scene name comes with the level analytics;
    // the scene's name is sent so far.
    static void SendCompleteKeylockAnalytics(const std::string& name, const std::string& level) {
        NamedAnalyticsEvent::Track("complete_keylock", {{"name", name}, {"level", level}});
    }
    static void SendUnlockKeylockAnalytics(const std::string& name, const std::string& level) {
        NamedAnalyticsEvent::Track("unlock_keylock", {{"name", name}, {"level", level}});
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
        NamedAnalyticsEvent::Track("interact_shortcut",
                                   {{"name", name}, {"level", level}, {"unlock", unlock}});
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
                                                                  const std::string& /*quest*/,
                                                                  const std::string& story) {
    EarnVirtualCurrency::Track("HARD_COIN", amount,
                               !story.empty() ? "reward_" + story + "-1" : "IAP_shop");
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

inline void MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(bool optionSelected) {
    NamedAnalyticsEvent::Track("push_notif_popup", {{"option_selected", optionSelected}});
}

inline void MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(bool hired) {
    NamedAnalyticsEvent::Track("receive_survivor",
                               {{"survivor_id", s_survivorForAnalytics}, {"hired", hired}});
}

inline void MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics(const std::string& levelName) {
    NamedAnalyticsEvent::Track("level_unlock", {{"level_name", levelName}});
}

}  // namespace game
