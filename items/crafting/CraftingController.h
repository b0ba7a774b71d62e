// The game's one entry point for crafting: the recipe list and the player's
// knowledge of it, the city's technology levels, pricing a craft, and the
// timed tasks that make, melt, build and research, delivering what they make
// into the bench's or the player's inventories.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/ICraftingControllerListener.h"
#include "items/crafting/LearnData.h"
#include "items/crafting/TechnologyLevelData.h"
#include "items/tasks/ITaskListener.h"
#include "items/transactions/Transaction.h"
#include "items/transactions/TransactionTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class BenchSO;
class CityData;
class CityItemData;
class Inventory;
class SurvivorPlayer;

class CraftingController : public platform::Component, public ITaskListener {
public:
    static constexpr const char* NOT_INITIALIZED_LOG =
        "[ERROR] The crafting controller isn't initialized.";
    // The loot window's title key and analytics opener when a bench's
    // products do not fit in the bag.
    static constexpr const char* PRODUCTION_WINDOW_TITLE = "CHEST_MANAGEMENT_WINDOW_TITLE";
    static constexpr const char* PRODUCTION_WINDOW_OPENER = "CHEST";

    CraftingController();

    // The live controller, or null.
    static CraftingController* Instance();

    // A recipe with a result and at least one real ingredient.
    static bool IsValid(const CraftRecipeSO* recipe);
    // The order of the screens' recipe lists: 0 for a missing recipe or
    // sorting values closer than a thousandth of a priority step.
    static int Compare(const CraftRecipeSO* recipe1, const CraftRecipeSO* recipe2);

    const std::vector<const CraftRecipeSO*>& RecipesSO() const { return m_recipesSO; }
    void SetRecipesSO(std::vector<const CraftRecipeSO*> recipes) {
        m_recipesSO = std::move(recipes);
    }
    bool CanBuildMoreThanOneBuildOfKind() const { return m_canBuildMoreThanOneBuildOfKind; }
    bool SkipIngredients() const { return m_skipIngredients; }
    bool Initialized() const { return m_initialized; }

    // Keeps the player and its city and starts hearing the task manager.
    void Initialize(SurvivorPlayer* survivorPlayer);
    // The city used from now on; not owned (it belongs to the player).
    void OverrideCityData(CityData* cityData);

    // Registered once; listeners remove themselves before they go away.
    void AddListener(ICraftingControllerListener* listener);
    void RemoveListener(ICraftingControllerListener* listener);
    void CallListeners(const TaskDataPtr& task);
    void ToggleSkipIngredients() { m_skipIngredients = !m_skipIngredients; }

    // Recipe lists, in recipe-list order.
    std::vector<const CraftRecipeSO*> GetRecipesByBench(TechnologyTypes technologyType) const;
    std::vector<const CraftRecipeSO*> GetBuildingRecipes(const CityData& cityData) const;
    std::vector<const CraftRecipeSO*> GetNewRecipesInLevel(int level) const;
    // The player's city already has a building of any level of the result.
    bool ExistTheBuilding(const CraftRecipeSO* recipe) const;

    // Learning. The record pointer is valid until the next record is added.
    CraftRecipeData* GetCraftRecipeData(ItemIds itemId);
    void LearnCraftRecipe(const CraftRecipeSO* recipe, bool addIfDontExist, bool sendAnalytic);
    void AddNewRecipesDataIfNeed(std::span<const CraftRecipeSO* const> recipes, int playerLevel);
    void SetCraftRecipeDataAsBeenSeen(ItemIds itemId);
    void UnlockAllRecipesDev();

    // Technology levels of the city; 1 for a technology never raised.
    int GetCurrentLevelOfTechnology(TechnologyTypes technologyType) const;
    void UpgradeTechnology(const TechnologyLevelData& technologyLevelData);

    // Pricing a craft against the main player's pool; null when it cannot be
    // priced.
    TransactionPtr GenerateCraftTransaction(const CraftRecipeSO* recipe, int multiplier);
    // The price of a time alone (skipping a task's remaining time).
    TransactionPtr GenerateCraftTransaction(ItemIds itemId, float time, TransactionReasons reason);
    void ProcessCraftTransactionAndOpenShop(const TransactionPtr& transaction,
                                            std::function<void(bool)> transactionCompleted);

    // Crafting tasks. A processor is the player's id, a bench's crafting id
    // or the unique id of a building under construction.
    bool CanCraft(const CraftRecipeSO* recipe, int quantity, std::string_view processorID,
                  int& freeSpaces);
    void CreateCraftingTask(const CraftRecipeSO* recipe, int quantity, std::string_view processorID,
                            int32_t creationDate, float timeMultiply);
    // 0 nothing merged, 1 all merged, 2 part merged (`quantity` keeps the rest).
    int MergeTask(const CraftRecipeSO* recipe, std::string_view processorID, int& quantity);
    ItemIds GetNextItemToCraft(std::string_view craftingId, const Inventory* inventory);
    void CheckInventoryAndActivateNextTask(std::string_view craftingId, const Inventory* inventory,
                                           const TaskDataPtr& previousCompletedTask);
    // Hands out the units of the processor's completed tasks that found no
    // room before, removing each task once all its units are out. True when
    // none is left waiting.
    bool CollectHeldUnits(std::string_view processorID);

    static int GetTotalFreeSpaceIntoInventory(const CraftRecipeSO* recipe,
                                              const Inventory& inventory);
    static bool HasFreeSpaceIntoInventory(const CraftRecipeSO* recipe, int quantity,
                                          const Inventory& inventory, int& currentFreeSpaces);
    static int GetTotalFreeSpaceIntoTasks(const CraftRecipeSO* recipe,
                                          std::span<const TaskDataPtr> tasks, int maxSlots);
    static bool HasFreeSpaceTasksInventory(const CraftRecipeSO* recipe, int quantity, int maxSlots,
                                           std::span<const TaskDataPtr> tasks,
                                           int& currentFreeSpaces);
    // The bench definition of a city record's item: the item itself or the
    // bench its building houses; null otherwise.
    static const BenchSO* GetBenchSO(ItemIds itemId);

    // Empties a bench's products into the player's bag. What does not fit
    // opens the loot window (single mode, the bench's icon) on the bench's
    // inventory; the bench looks for its next task when everything moved,
    // else when that window closes.
    void TakeBuildingProduction(CityItemData& cityItemData);
    // Every non-empty slot, in order, into the main pool's bag; stops at the
    // first that does not fit (what moved stays moved).
    bool TransferItemsToInventory(const std::vector<Inventory*>& buildingInventories);

    void SkipTask(const TaskDataPtr& task);
    void CancelTask(const TaskDataPtr& task);
    void CancelCraftingTasks(std::string_view processorID);

    // Queries. The processor's tasks replace the caller's list.
    void GetAllTaskOfProcessor(std::string_view processorId, std::vector<TaskDataPtr>& tasks);
    TaskDataPtr GetFirstItemTask(ItemIds itemId);
    const std::vector<TaskDataPtr>& GetAllActiveTask() const;
    TaskDataPtr GetTaskIfExist(const CraftRecipeSO* recipe, std::string_view processorId);
    std::pair<bool, TaskDataPtr> WillBeMerged(const CraftRecipeSO* recipe,
                                              std::string_view processorID);

    // ITaskListener.
    void TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) override;
    void TaskNewQuantityCompleted(const TaskDataPtr& task) override;

    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    CityData* City() const;
    bool IsPlayer(std::string_view processorId) const;
    // The bench with that crafting id and its definition; false for the
    // player, a building under construction or an unknown id.
    bool FindBench(std::string_view processorId, CityItemData*& bench,
                   const BenchSO*& benchSO) const;
    // Melting counts every task of the processor, other recipes only the
    // waiting ones.
    int ActiveCount(const CraftRecipeSO* recipe, std::string_view processorId);
    // Hands out the task's completed, uncollected units; true when none is
    // left uncollected.
    bool DeliverUnits(const TaskDataPtr& task);
    void HandleConstruction(const TaskDataPtr& task);
    void HandleTechnology(const TaskDataPtr& task);
    void HandleCrafting(const TaskDataPtr& task);
    bool IsInTaskManager(const TaskDataPtr& task) const;

    std::vector<const CraftRecipeSO*> m_recipesSO;
    bool m_canBuildMoreThanOneBuildOfKind = false;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    CityData* m_cityData = nullptr;
    std::vector<TaskDataPtr> m_tasksInternalCache;
    bool m_skipIngredients = false;
    std::vector<Inventory*> m_inventories;
    std::vector<ICraftingControllerListener*> m_craftingControllerListeners;
    bool m_initialized = false;

    static inline platform::Ref<CraftingController> s_instance;
};

}  // namespace game
