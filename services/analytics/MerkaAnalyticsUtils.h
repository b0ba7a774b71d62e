// The game's analytics senders: gameplay calls one of them at the moment of
// an event; it turns the game's objects into the event's values and sends the
// event through its class.
//
// The senders read the records of the subsystems that call them (items/ calls
// EndTask with its task record), so they are defined inline here and compile
// into their callers: those link game_services, and game_services links none
// of them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "items/tasks/TaskData.h"
#include "services/analytics/BuildBaseItem.h"
#include "services/analytics/CraftItem.h"
#include "services/analytics/FinishTask.h"
#include "services/analytics/LearnRecipe.h"
#include "services/analytics/NamedAnalyticsEvent.h"
#include "services/analytics/SpendVirtualCurrency.h"

namespace game {

class MerkaAnalyticsUtils {
public:
    // "finish_task" for a task that completed or was cancelled: the target
    // item, the time spent in whole seconds, "BUILD" for construction and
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
    // what `context` names.
    // TODO: the shop's purchases send "buy_pack_" + the content's type name
    // instead, through an overload taking the shop content once it exists.
    static void SendSpendVirtualCurrencyAnalytics(int amount, const std::string& context);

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

private:
    static inline std::string s_survivorForAnalytics;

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
    // TODO: the category is the target item's definition's ItemCategories name, read from
    // the item database once it exists; until then it is sent empty.
    FinishTask::Track(ToString(task.targetId), "", WholeSeconds(task.GetTimeSpent()),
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
                                                                   const std::string& context) {
    SpendVirtualCurrency::Track("HARD_COIN", amount, context);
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
