/*
 * Keeps no state between calls: the player, controller, item database and survivor factory are
 * looked up at each use, and a missing one leads to a fallback result or a logged error. The calls
 * are linked through RecipeExtraData. The list filled by GetAllBuildingOfBenchType goes with a
 * selected index into GenerateExtraData, and the resulting context tells HasFreeSpacesToCraft and
 * CraftActionWithBench which bench to use. Tasks end up in the controller under a processor id,
 * which is the player's id for hand crafting and the building's crafting id for a bench.
 */
#include "items/crafting/CraftingUtils.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/log/Debug.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/WindowDirectory.h"

namespace game {
namespace {

constexpr const char* kNoControllerLog = "[ERROR] CraftingController.Instance can not be null.";

// Logs on each failed lookup, so callers only choose their own fallback and need no message of
// their own.
CraftingController* Controller() {
    CraftingController* controller = CraftingController::Instance();
    if (controller == nullptr)
        platform::Debug::LogError(kNoControllerLog);
    return controller;
}

// Accepts null so that a building without a bench, or a placed item that is no bench, simply fails
// to match.
bool MakesTechnology(const BenchSO* bench, TechnologyTypes technologyType) {
    return bench != nullptr && bench->ContainTypeTechnology() == technologyType;
}

// The city's benches of a technology: buildings housing one first, then,
// unless `skipFirePlace`, the benches placed on their own.
void GetAllBenchDataOfBenchType(const CityData& cityData, TechnologyTypes technologyType,
                                std::vector<CityItemData*>& list, bool skipBuildingsInConstruction,
                                bool skipFirePlace) {
    // Cleared before the database check, so a caller that reuses its vector gets an empty list on
    // failure and not the previous result.
    list.clear();
    if (ItemDatabase::Instance() == nullptr) {
        platform::Debug::LogError("[ERROR] ItemManager.Instance can not be null.");
        return;
    }
    for (const auto& building : cityData.m_buildingData) {
        // A building still under construction cannot take tasks yet, so it is left out on request
        // even if its bench matches.
        if (building == nullptr ||
            (skipBuildingsInConstruction && building->m_buildingInConstruction))
            continue;
        if (MakesTechnology(CityItemData::GetBenchSO(building->m_itemId), technologyType))
            list.push_back(building.get());
    }
    if (skipFirePlace)
        return;
    for (const auto& item : cityData.m_cityItemsData) {
        if (item == nullptr)
            continue;
        // This lookup dereferences the database instance, which is why its absence is ruled out at
        // the top of the function.
        const auto* bench = ItemDatabase::Instance()->GetItem<BenchSO>(item->m_itemId);
        if (MakesTechnology(bench, technologyType))
            list.push_back(item.get());
    }
}

// The window pointer is required by the call but not used afterwards; the player's answer comes
// back only through the callback.
void OpenCancelConfirmation(const char* descriptionKey, std::function<void(bool)> callback) {
    Window* window = nullptr;
    WindowDirectory::OpenDualOptionWindow(
        WindowOpenModes::Overlay,
        VantorLocalization::Get(CraftingUtils::PRODUCTION_WINDOW_TITLE_KEY),
        VantorLocalization::Get(descriptionKey),
        VantorLocalization::Get(CraftingUtils::CANCEL_CONFIRMATION_WINDOW_WARNING_KEY),
        std::move(callback), window);
}

}  // namespace

bool CraftingUtils::GetAllBuildingOfBenchType(std::string_view ownerUID,
                                              const CraftRecipeSO* recipe, bool unrestrictedMode,
                                              std::vector<CityItemData*>& buildingsOfBenchType) {
    // The only path that returns false, and it leaves the output list as the caller passed it. The
    // other paths clear or refill the list and return true even if nothing was found.
    if (ownerUID.empty()) {
        platform::Debug::LogError("[ERROR] Who open UID can not be null.");
        return false;
    }
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        buildingsOfBenchType.clear();
        return true;
    }
    CityData& city = player->CityData();
    if (ownerUID == player->PlayerId()) {
        if (recipe == nullptr) {
            buildingsOfBenchType.clear();
            return true;
        }
        // Buildings under construction are skipped in both modes. The last argument is inverted:
        // unrestricted mode means the benches placed on their own are not skipped.
        GetAllBenchDataOfBenchType(city, recipe->TechnologyRequired().m_technologyType,
                                   buildingsOfBenchType, true, !unrestrictedMode);
        return true;
    }
    buildingsOfBenchType.clear();
    CityItemData* bench = nullptr;
    // With a bench as owner, neither the recipe nor the mode is looked at: the list holds that one
    // bench or nothing.
    if (city.GetBenchData(ownerUID, bench) && bench != nullptr)
        buildingsOfBenchType.push_back(bench);
    return true;
}

void CraftingUtils::GenerateExtraData(const CraftRecipeSO* recipe,
                                      std::vector<CityItemData*> buildingsOfBenchType,
                                      int selectedBuildingIndex, bool unrestrictedMode,
                                      bool isOutSideBench, RecipeExtraData& recipeExtraData) {
    bool canCraftByAttributes = true;
    // Unrestricted mode, a null recipe and a recipe without requirements all leave the flag true.
    if (!unrestrictedMode && recipe != nullptr) {
        const CraftingController* controller = CraftingController::Instance();
        const bool skip = controller != nullptr && controller->SkipIngredients();
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        for (const AttributePoints& requirement : recipe->AttributesRequirements()) {
            // Skipping lowers the need to 0 instead of leaving the loop, so the comparison below
            // still runs. Without a player `have` is 0: a need of 5 fails as 0 < 5, but with the
            // switch on 0 < 0 is false and the recipe stays craftable.
            const int needed = skip ? 0 : requirement.Points();
            const int have = player != nullptr
                                 ? player->CityData()
                                       .GetAllActivePoints(requirement.CitySurvivorAttributeType())
                                       .TotalPoints()
                                 : 0;
            if (have < needed) {
                canCraftByAttributes = false;
                break;
            }
        }
    }
    recipeExtraData = RecipeExtraData(unrestrictedMode, canCraftByAttributes, selectedBuildingIndex,
                                      isOutSideBench, std::move(buildingsOfBenchType));
}

bool CraftingUtils::HasFreeSpacesToCraft(const CraftRecipeSO* recipe,
                                         const RecipeExtraData& recipeExtraData, int& freeSpaces,
                                         int quantity) {
    // Set before the first return, so the caller never reads a leftover value, whichever path is
    // taken.
    freeSpaces = 0;
    const bool unrestricted = recipeExtraData.UnrestrictedMode();
    if (recipe == nullptr)
        return false;
    if (recipe->TaskType() != TaskTypes::CraftingPlayer) {
        CityItemData* building = nullptr;
        // Fails when the selected index lies outside the bench list, for example index 0 of an
        // empty list. There is then no bench to ask, and only unrestricted mode lets the recipe
        // through.
        if (!recipeExtraData.GetSelectedBuildingOfBenchType(building))
            return unrestricted;
        CraftingController* controller = Controller();
        if (controller == nullptr)
            return unrestricted;
        // Asked even in unrestricted mode, because this call also reports the room through
        // `freeSpaces`. The mode only overrides the yes or no answer.
        const bool canCraft =
            controller->CanCraft(recipe, quantity, building->CraftingId(), freeSpaces);
        return canCraft || unrestricted;
    }
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Inventory* bag = nullptr;
    if (player == nullptr ||
        !player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag) ||
        bag == nullptr)
        return unrestricted;
    const InventoryItemSO* result = recipe->Result();
    // One open stack of the result is enough: with a limit of 10, a stack of 9 passes and a stack
    // of 10 does not. `quantity` plays no part for hand recipes, which CraftActionWithoutBench
    // starts one unit at a time.
    for (const auto& slot : bag->GetSlots()) {
        if (result != nullptr && slot != nullptr && !slot->IsEmpty() &&
            slot->InventoryItem() == result && slot->Quantity() < result->MaxStackPerSlot())
            return true;
    }
    if (unrestricted)
        return true;
    // Paying for the recipe can itself make room: if the bag is full but one slot holds exactly
    // the 2 planks the recipe takes, that slot becomes free for the result.
    return !bag->SimulateIsFullAfterRemoveItems(recipe->Ingredients());
}

int CraftingUtils::GetMaxCraftQuantityWithStock(const CraftRecipeSO* recipe) {
    // An empty ingredient list must stop here, or the loop would not run and the starting value,
    // the largest int, would be returned as the quantity.
    if (recipe == nullptr || recipe->Ingredients().empty())
        return 0;
    InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    if (pool == nullptr)
        return 0;
    int maxQuantity = std::numeric_limits<int>::max();
    // The scarcest ingredient sets the limit, and integer division drops partial units. With 7
    // planks at 2 each and 5 nails at 1 each, the units are 3 and 5, so the result is 3. An
    // ingredient without an item or with quantity 0 counts as 0 units and brings the whole result
    // to 0.
    for (const ItemAndQuantity& ingredient : recipe->Ingredients()) {
        const int stock = ingredient.InventoryItem() != nullptr
                              ? pool->GetQuantityOfItem(ingredient.InventoryItem())
                              : 0;
        const int units = ingredient.Quantity() != 0 ? stock / ingredient.Quantity() : 0;
        maxQuantity = std::min(maxQuantity, units);
    }
    return maxQuantity;
}

void CraftingUtils::CraftActionWithoutBench(const CraftRecipeSO* recipe, int32_t creationDate) {
    CraftingController* controller = Controller();
    if (controller == nullptr)
        return;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] There is no main local player to craft for.");
        return;
    }
    // The player's own id is the processor, and the multiplier 1.0 keeps the recipe's full time,
    // as survivors only shorten bench tasks.
    controller->CreateCraftingTask(recipe, 1, player->PlayerId(), creationDate, 1.0f);
}

void CraftingUtils::CraftActionWithBench(const CraftRecipeSO* recipe,
                                         const RecipeExtraData& recipeExtraData, int quantity,
                                         int32_t creationDate) {
    CityItemData* building = nullptr;
    // Checked before the controller, so a context without a valid selection logs its own error and
    // creates no task.
    if (!recipeExtraData.GetSelectedBuildingOfBenchType(building)) {
        platform::Debug::LogError("[ERROR] The are no buildings in the city.");
        return;
    }
    CraftingController* controller = Controller();
    if (controller == nullptr)
        return;
    // The city's active survivors shorten the task by the curve of the
    // bench's attribute; 1 without a factory, a bench or a curve.
    float timeMultiply = 1.0f;
    // A missing factory, player or bench definition does not stop the task; it runs at full
    // length. With a multiplier of 0.75 a 10-second recipe takes 7.5 seconds.
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const BenchSO* bench = CityItemData::GetBenchSO(building->m_itemId);
    if (factory != nullptr && player != nullptr && bench != nullptr)
        timeMultiply = factory->GetCitySurvivorMultiplierTimeCurve(
            bench->GetCitySurvivorAttributeType(), player->CityData());
    controller->CreateCraftingTask(recipe, quantity, building->CraftingId(), creationDate,
                                   timeMultiply);
}

void CraftingUtils::SkipProgressTask(const TaskDataPtr& task) {
    if (CraftingController* controller = Controller())
        controller->SkipTask(task);
}

// Only asks. No task is touched here, so the caller has to do the cancelling in its callback when
// the choice is true.
void CraftingUtils::CancelSurvivorTask(std::function<void(bool)> callback) {
    OpenCancelConfirmation(CANCEL_TASK_CONFIRMATION_WINDOW_DESC_KEY, std::move(callback));
}

void CraftingUtils::CancelAllBenchTasks(std::function<void(bool)> callback) {
    OpenCancelConfirmation(CANCEL_BENCH_CONFIRMATION_WINDOW_DESC_KEY, std::move(callback));
}

// Prices time to be skipped, which the SkipTime reason records on the transaction; the overload
// below prices a recipe times a multiplier.
TransactionPtr CraftingUtils::GenerateCraftTransaction(ItemIds itemId, float time) {
    CraftingController* controller = Controller();
    return controller != nullptr
               ? controller->GenerateCraftTransaction(itemId, time, TransactionReasons::SkipTime)
               : nullptr;
}

TransactionPtr CraftingUtils::GenerateCraftTransaction(const CraftRecipeSO* recipe,
                                                       int multiplier) {
    CraftingController* controller = Controller();
    return controller != nullptr ? controller->GenerateCraftTransaction(recipe, multiplier)
                                 : nullptr;
}

// Without a controller the error is logged and `transactionCompleted` is not called, so a caller
// must not count on the callback to end a waiting state.
void CraftingUtils::ProcessCraftTransactionAndOpenShop(
    const TransactionPtr& transaction, std::function<void(bool)> transactionCompleted) {
    if (CraftingController* controller = Controller())
        controller->ProcessCraftTransactionAndOpenShop(transaction,
                                                       std::move(transactionCompleted));
}

}  // namespace game
