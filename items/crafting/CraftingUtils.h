// The crafting, bench, production and construction screens' way to crafting:
// which benches can make a recipe, whether there is room for the result, how
// many units the stock allows, and starting, skipping and cancelling tasks
// with the right processor and time multiplier.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "items/crafting/RecipeExtraData.h"
#include "items/definitions/ItemIds.h"
#include "items/tasks/TaskData.h"
#include "items/transactions/Transaction.h"

namespace game {

class CityItemData;
class CraftRecipeSO;

class CraftingUtils {
public:
    static constexpr const char* PRODUCTION_WINDOW_TITLE_KEY = "PRODUCTION_WINDOW_TITLE_KEY";
    static constexpr const char* CANCEL_TASK_CONFIRMATION_WINDOW_DESC_KEY =
        "CANCEL_TASK_CONFIRMATION_WINDOW_DESC_KEY";
    static constexpr const char* CANCEL_BENCH_CONFIRMATION_WINDOW_DESC_KEY =
        "CANCEL_BENCH_CONFIRMATION_WINDOW_DESC_KEY";
    static constexpr const char* CANCEL_CONFIRMATION_WINDOW_WARNING_KEY =
        "CANCEL_CONFIRMATION_WINDOW_WARNING_KEY";

    CraftingUtils() = delete;

    // For the main local player: every bench of the city for the recipe's
    // technology, without buildings under construction and, unless
    // unrestricted, without fireplaces. For another owner: the city's bench
    // with that crafting id, if any. False only for an empty owner id.
    static bool GetAllBuildingOfBenchType(std::string_view ownerUID, const CraftRecipeSO* recipe,
                                          bool unrestrictedMode,
                                          std::vector<CityItemData*>& buildingsOfBenchType);

    // The recipe's crafting context. The survivors can make it in
    // unrestricted mode, else when the main local player's active city
    // survivors together have every attribute's points the recipe asks (none
    // while the skip-ingredients switch is on).
    static void GenerateExtraData(const CraftRecipeSO* recipe,
                                  std::vector<CityItemData*> buildingsOfBenchType,
                                  int selectedBuildingIndex, bool unrestrictedMode,
                                  bool isOutSideBench, RecipeExtraData& recipeExtraData);

    // Whether the result fits: a bench's task room, or for a hand recipe the
    // player's bag. `freeSpaces` is the bench's room (0 for hand recipes).
    static bool HasFreeSpacesToCraft(const CraftRecipeSO* recipe,
                                     const RecipeExtraData& recipeExtraData, int& freeSpaces,
                                     int quantity);
    // The units the main pool's stock pays for; 0 without ingredients.
    static int GetMaxCraftQuantityWithStock(const CraftRecipeSO* recipe);

    // One unit by hand, for the main local player.
    static void CraftActionWithoutBench(const CraftRecipeSO* recipe, int32_t creationDate);
    // At the selected bench of the context.
    static void CraftActionWithBench(const CraftRecipeSO* recipe,
                                     const RecipeExtraData& recipeExtraData, int quantity,
                                     int32_t creationDate);
    static void SkipProgressTask(const TaskDataPtr& task);

    // Ask the player to confirm a cancel; the callback gets the choice.
    static void CancelSurvivorTask(std::function<void(bool)> callback);
    static void CancelAllBenchTasks(std::function<void(bool)> callback);

    // The controller's pricing; null without a controller.
    static TransactionPtr GenerateCraftTransaction(ItemIds itemId, float time);
    static TransactionPtr GenerateCraftTransaction(const CraftRecipeSO* recipe, int multiplier);
    static void ProcessCraftTransactionAndOpenShop(const TransactionPtr& transaction,
                                                   std::function<void(bool)> transactionCompleted);
};

}  // namespace game
