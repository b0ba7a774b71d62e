// The crafting controller's side of the timed tasks: creating them from a
// recipe, the bench limits, delivering finished units and reacting to the
// task manager's status notices.
#include <algorithm>
#include <string>

#include "city/CityData.h"
#include "city/CityManager.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/tasks/TaskManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {
namespace {

constexpr const char* MAX_TASKS_LOG = "[WARNING] Max tasks reached in this building.";
constexpr const char* MISSING_BUILDING_LOG =
    "[ERROR] The task: {0} is pointing to a building that doesn't exist. The task will be removed.";
constexpr const char* CANNOT_ADD_LOG = "[ERROR] Item {0} can not be added to inventory bench.";

bool IsCraftingType(TaskTypes type) {
    return type == TaskTypes::CraftingBench || type == TaskTypes::Melting ||
           type == TaskTypes::CraftingPlayer;
}

// The tools go to the bag even when the main-weapon slot is free.
bool IsTool(ItemIds id) {
    return id == ItemIds::MeleeSlashOnehandToolMetalAxe ||
           id == ItemIds::MeleeBluntTwohandedToolMetalPickaxe ||
           id == ItemIds::MeleeSlashOnehandToolStoneAxe ||
           id == ItemIds::MeleeBluntOnehandToolStonePickaxe;
}

int MaxStack(const InventoryItemSO* item) {
    return std::max(1, item->MaxStackPerSlot());
}

// Room for more of the item: empty slots count a whole stack, slots of the
// item what their stack still takes.
int FreeSpaceFor(const InventoryItemSO* item, const Inventory& inventory) {
    if (item == nullptr)
        return 0;
    const int stack = MaxStack(item);
    int free = 0;
    for (const auto& slot : inventory.GetSlots()) {
        if (slot->IsEmpty())
            free += stack;
        else if (slot->InventoryItem()->Id() == item->Id())
            free += std::max(0, stack - slot->Quantity());
    }
    return free;
}

const InventoryItemSO* InventoryItemOf(ItemIds id) {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GetItem<InventoryItemSO>(id) : nullptr;
}

}  // namespace

bool CraftingController::IsPlayer(std::string_view processorId) const {
    return m_survivorPlayer && processorId == m_survivorPlayer->PlayerId();
}

const BenchSO* CraftingController::GetBenchSO(ItemIds itemId) {
    return CityItemData::GetBenchSO(itemId);
}

bool CraftingController::FindBench(std::string_view processorId, CityItemData*& bench,
                                   const BenchSO*& benchSO) const {
    bench = nullptr;
    benchSO = nullptr;
    const CityData* city = City();
    if (city == nullptr || !city->GetBenchData(processorId, bench))
        return false;
    benchSO = GetBenchSO(bench->m_itemId);
    return benchSO != nullptr;
}

bool CraftingController::IsInTaskManager(const TaskDataPtr& task) const {
    const TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return false;
    const auto& all = tasks->GetAllActiveTasks();
    return std::find(all.begin(), all.end(), task) != all.end();
}

int CraftingController::ActiveCount(const CraftRecipeSO* recipe, std::string_view processorId) {
    const TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return 0;
    tasks->GetActiveTasks(processorId, m_tasksInternalCache);
    const bool melting = recipe->TaskType() == TaskTypes::Melting;
    const int count =
        static_cast<int>(std::count_if(m_tasksInternalCache.begin(), m_tasksInternalCache.end(),
                                       [melting](const TaskDataPtr& task) {
                                           return melting || task->status == TaskStatus::Pending;
                                       }));
    m_tasksInternalCache.clear();
    return count;
}

bool CraftingController::CanCraft(const CraftRecipeSO* recipe, int quantity,
                                  std::string_view processorID, int& freeSpaces) {
    freeSpaces = 0;
    if (recipe == nullptr || recipe->Result() == nullptr)
        return false;
    CityItemData* bench = nullptr;
    const BenchSO* benchSO = nullptr;
    if (!FindBench(processorID, bench, benchSO))
        return true;
    if (recipe->TaskType() == TaskTypes::Melting) {
        std::vector<TaskDataPtr> tasks;
        if (const TaskManager* manager = TaskManager::Instance())
            manager->GetActiveTasks(processorID, tasks);
        freeSpaces = GetTotalFreeSpaceIntoTasks(recipe, tasks, benchSO->MaxTasks());
        return freeSpaces >= quantity;
    }
    return ActiveCount(recipe, processorID) < benchSO->MaxTasks() &&
           recipe->TaskType() == TaskTypes::CraftingBench;
}

void CraftingController::CreateCraftingTask(const CraftRecipeSO* recipe, int quantity,
                                            std::string_view processorID, int32_t creationDate,
                                            float timeMultiply) {
    TaskManager* tasks = TaskManager::Instance();
    if (!m_initialized || tasks == nullptr) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    if (recipe == nullptr || recipe->Result() == nullptr || quantity < 1) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't craft {0} units of recipe {1}.", quantity,
                             recipe != nullptr ? recipe->name() : std::string("null")));
        return;
    }
    // Copied: the id may belong to a record that the task notices change.
    const std::string processor(processorID);
    const ItemIds result = recipe->Result()->Id();
    const double seconds = recipe->TimeToCraft();
    const bool melting = recipe->TaskType() == TaskTypes::Melting;
    TaskDataPtr made;
    const BenchSO* madeAt = nullptr;

    CityItemData* bench = nullptr;
    const BenchSO* benchSO = nullptr;
    if (FindBench(processor, bench, benchSO)) {
        if (ActiveCount(recipe, processor) >= benchSO->MaxTasks()) {
            if (melting) {
                const int merged = MergeTask(recipe, processor, quantity);
                if (merged == 1)
                    return;
                if (merged == 2) {
                    platform::Debug::LogWarning(
                        "[WARNING] Max tasks reached in this building. Discard " +
                        std::to_string(quantity) + " elements.");
                    return;
                }
            }
            platform::Debug::LogWarning(MAX_TASKS_LOG);
            return;
        }
        if (melting && MergeTask(recipe, processor, quantity) == 1)
            return;
        const int stack = MaxStack(recipe->Result());
        for (int remaining = quantity; remaining > 0;) {
            const int units = std::min(remaining, stack);
            made = tasks->CreateTask(result, units, processor, units * seconds * timeMultiply,
                                     TaskStatus::Pending, recipe->TaskType(), creationDate);
            remaining -= units;
        }
        madeAt = benchSO;
        // Found again: the creation notices may have changed the city.
        if (FindBench(processor, bench, benchSO)) {
            const ItemIds next = GetNextItemToCraft(processor, bench->Inventory());
            TaskDataPtr started;
            if (next != ItemIds::None)
                tasks->TryToActiveNextTask(processor, next, started);
        }
    } else {
        made = tasks->CreateTask(result, quantity, processor, seconds * quantity * timeMultiply,
                                 TaskStatus::Pending, recipe->TaskType(), creationDate);
        TaskDataPtr started;
        tasks->TryToActiveNextTask(processor, started);
    }

    if (made == nullptr)
        return;
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->SetCraftedItemsCounter(player->CraftedItemsCounter() + 1);
    SaveGameManager::MarkChanged();
    CallListeners(made);
    MerkaAnalyticsUtils::StartTask(*made, madeAt);
}

int CraftingController::MergeTask(const CraftRecipeSO* recipe, std::string_view processorID,
                                  int& quantity) {
    const TaskManager* tasks = TaskManager::Instance();
    if (recipe == nullptr || recipe->Result() == nullptr || tasks == nullptr || quantity < 1)
        return 0;
    const ItemIds result = recipe->Result()->Id();
    const int stack = MaxStack(recipe->Result());
    const double seconds = recipe->TimeToCraft();
    int merged = 0;
    tasks->GetActiveTasks(processorID, m_tasksInternalCache);
    for (const TaskDataPtr& task : m_tasksInternalCache) {
        // Only a task still making units can take more.
        if (task->targetId != result || !IsPendingOrRunning(*task))
            continue;
        const int room = stack - task->GetQuantityRemaining();
        if (room <= 0)
            continue;
        if (room >= quantity) {
            task->AddQuantity(quantity, seconds * quantity);
            merged = 1;
            break;
        }
        task->AddQuantity(room, seconds * room);
        quantity -= room;
        merged = 2;
    }
    m_tasksInternalCache.clear();
    return merged;
}

int CraftingController::GetTotalFreeSpaceIntoInventory(const CraftRecipeSO* recipe,
                                                       const Inventory& inventory) {
    return recipe != nullptr ? FreeSpaceFor(recipe->Result(), inventory) : 0;
}

bool CraftingController::HasFreeSpaceIntoInventory(const CraftRecipeSO* recipe, int quantity,
                                                   const Inventory& inventory,
                                                   int& currentFreeSpaces) {
    currentFreeSpaces = GetTotalFreeSpaceIntoInventory(recipe, inventory);
    return currentFreeSpaces >= quantity;
}

int CraftingController::GetTotalFreeSpaceIntoTasks(const CraftRecipeSO* recipe,
                                                   std::span<const TaskDataPtr> tasks,
                                                   int maxSlots) {
    if (recipe == nullptr || recipe->Result() == nullptr)
        return 0;
    const ItemIds result = recipe->Result()->Id();
    const int stack = MaxStack(recipe->Result());
    int free = 0;
    for (int index = 0; index < maxSlots; ++index) {
        if (static_cast<size_t>(index) >= tasks.size()) {
            free += stack;
            continue;
        }
        const TaskData& task = *tasks[static_cast<size_t>(index)];
        if (task.targetId == result && IsPendingOrRunning(task))
            free += std::max(0, stack - task.GetQuantityRemaining());
    }
    return free;
}

bool CraftingController::HasFreeSpaceTasksInventory(const CraftRecipeSO* recipe, int quantity,
                                                    int maxSlots,
                                                    std::span<const TaskDataPtr> tasks,
                                                    int& currentFreeSpaces) {
    currentFreeSpaces = GetTotalFreeSpaceIntoTasks(recipe, tasks, maxSlots);
    return currentFreeSpaces >= quantity;
}

ItemIds CraftingController::GetNextItemToCraft(std::string_view craftingId,
                                               const Inventory* inventory) {
    const TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return ItemIds::None;
    tasks->GetActiveTasks(craftingId, m_tasksInternalCache);
    // Completed tasks that still hold units cannot run again.
    std::erase_if(m_tasksInternalCache,
                  [](const TaskDataPtr& task) { return !IsPendingOrRunning(*task); });
    ItemIds next = ItemIds::None;
    if (!m_tasksInternalCache.empty()) {
        if (inventory == nullptr || !inventory->IsFull()) {
            next = m_tasksInternalCache.front()->targetId;
        } else {
            for (const TaskDataPtr& task : m_tasksInternalCache) {
                if (FreeSpaceFor(InventoryItemOf(task->targetId), *inventory) > 0) {
                    next = task->targetId;
                    break;
                }
            }
        }
    }
    m_tasksInternalCache.clear();
    return next;
}

void CraftingController::CheckInventoryAndActivateNextTask(
    std::string_view craftingId, const Inventory* inventory,
    const TaskDataPtr& previousCompletedTask) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return;
    const std::string processor(craftingId);
    if (previousCompletedTask == nullptr &&
        tasks->HasTheProcessorTasksInTaskStatus(processor, TaskStatus::Progress))
        return;
    const ItemIds item = GetNextItemToCraft(processor, inventory);
    if (item == ItemIds::None)
        return;
    TaskDataPtr started;
    if (tasks->TryToActiveNextTask(processor, item, started) && started != nullptr &&
        previousCompletedTask != nullptr) {
        // Back to back in server time, even across a closed game.
        started->OverwriteStartDate(previousCompletedTask->GetUtcStartDate().AddSeconds(
            previousCompletedTask->lengthInSeconds));
    }
}

bool CraftingController::DeliverUnits(const TaskDataPtr& task) {
    const int units = task->GetQuantityNoCollected();
    if (units < 1)
        return true;
    const InventoryItemSO* item = InventoryItemOf(task->targetId);
    Inventory* target = nullptr;
    CityItemData* bench = nullptr;
    const BenchSO* benchSO = nullptr;
    const std::string& processor = task->GetWhoProcessTheTaskID();
    if (!IsPlayer(processor) && FindBench(processor, bench, benchSO)) {
        target = bench->Inventory();
    } else if (item != nullptr) {
        const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        Inventory* equipment = player != nullptr ? player->Equipment() : nullptr;
        InventorySlot* weaponSlot = nullptr;
        if (item->SlotType() == InventorySlotType::MainWeapon && !IsTool(item->Id()) &&
            equipment != nullptr && equipment->GetSlot(InventorySlotType::MainWeapon, weaponSlot) &&
            weaponSlot->IsEmpty()) {
            target = equipment;
        } else if (const InventoryPool* pool = InventoryPool::GetMainInventoryPool()) {
            pool->GetFirstInventoryOfType(InventoryTypes::Bag, target);
        }
    }
    if (item == nullptr || target == nullptr) {
        platform::Debug::LogError(platform::Format(CANNOT_ADD_LOG, ToString(task->targetId)));
        return false;
    }
    InventorySlot slot(InventorySlotType::All, item, units, item->Rarity(), 1.0f, nullptr);
    if (target->AddItemIntelligent(slot, true)) {
        task->CollectQuantity();
        return true;
    }
    // What was placed before the room ran out counts as handed out, so it
    // is never delivered twice.
    const int placed = std::clamp(units - slot.Quantity(), 0, units);
    task->quantityCollected += placed;
    platform::Debug::LogError(platform::Format(CANNOT_ADD_LOG, ToString(task->targetId)));
    return false;
}

bool CraftingController::CollectHeldUnits(std::string_view processorID) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return true;
    std::vector<TaskDataPtr> held;
    tasks->GetActiveTasks(processorID, held);
    bool allOut = true;
    for (const TaskDataPtr& task : held) {
        if (task->status != TaskStatus::Completed || !IsCraftingType(task->type))
            continue;
        if (!DeliverUnits(task)) {
            allOut = false;
            continue;
        }
        CallListeners(task);
        tasks->RemoveTask(task);
    }
    return allOut;
}

void CraftingController::TaskNewQuantityCompleted(const TaskDataPtr& task) {
    if (task == nullptr || !IsCraftingType(task->type))
        return;
    const std::string processor = task->GetWhoProcessTheTaskID();
    // Units held back by earlier tasks go first.
    CollectHeldUnits(processor);
    if (!DeliverUnits(task))
        return;
    CityItemData* bench = nullptr;
    const BenchSO* benchSO = nullptr;
    if (task->type == TaskTypes::Melting && task->status == TaskStatus::Progress &&
        task->quantityCompleted < task->targetQuantity && FindBench(processor, bench, benchSO) &&
        bench->Inventory() != nullptr &&
        FreeSpaceFor(InventoryItemOf(task->targetId), *bench->Inventory()) < 1) {
        // Waits until the production is taken.
        task->ChangeStatus(TaskStatus::Pending);
    }
    CallListeners(task);
}

void CraftingController::TaskStatusChanged(const TaskDataPtr& task, TaskStatus, bool) {
    if (task == nullptr)
        return;
    switch (task->type) {
        case TaskTypes::Construction:
            HandleConstruction(task);
            break;
        case TaskTypes::Technology:
            HandleTechnology(task);
            break;
        case TaskTypes::CraftingBench:
        case TaskTypes::Melting:
        case TaskTypes::CraftingPlayer:
            HandleCrafting(task);
            break;
        case TaskTypes::None:
            break;
    }
}

void CraftingController::HandleConstruction(const TaskDataPtr& task) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return;
    const std::string processor = task->GetWhoProcessTheTaskID();
    const TaskStatus status = task->status;
    if (IsPlayer(processor)) {
        if (status == TaskStatus::Completed || status == TaskStatus::Cancelled)
            tasks->RemoveTask(task);
        return;
    }
    CityData* city = City();
    BuildingData* building = city != nullptr ? city->GetBuildingData(processor) : nullptr;
    if (building == nullptr) {
        // Once removed, its own removal notice has nothing more to report.
        if (IsInTaskManager(task)) {
            platform::Debug::LogError(platform::Format(MISSING_BUILDING_LOG, task->ToString()));
            tasks->RemoveTask(task);
        }
        return;
    }
    if (status == TaskStatus::Completed) {
        building->m_buildingInConstruction = false;
        CallListeners(task);
        tasks->RemoveTask(task);
    } else if (status == TaskStatus::Cancelled) {
        CallListeners(task);
        // Found again: the listeners may have changed the city.
        building = city->GetBuildingData(processor);
        if (building != nullptr) {
            const ItemDatabase* database = ItemDatabase::Instance();
            const CityItemSO* definition =
                database != nullptr ? database->GetItem<CityItemSO>(building->m_itemId) : nullptr;
            CityManager* manager = CityManager::Instance();
            if (manager != nullptr && manager->CityData() == city && definition != nullptr) {
                manager->DeleteBuildBuilding(definition, building->m_nodeXIndex,
                                             building->m_nodeZIndex);
            } else {
                // Outside the city scene there is no grid to restore (and
                // without a definition no footprint): the record alone goes.
                std::erase_if(city->m_buildingData,
                              [building](const auto& record) { return record.get() == building; });
            }
        }
        tasks->RemoveTask(task);
    }
}

void CraftingController::HandleTechnology(const TaskDataPtr& task) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr || !IsPlayer(task->GetWhoProcessTheTaskID()))
        return;
    switch (task->status) {
        case TaskStatus::Completed: {
            const ItemDatabase* database = ItemDatabase::Instance();
            const auto* technology =
                database != nullptr ? database->GetItem<TechnologyItemSO>(task->targetId) : nullptr;
            if (technology != nullptr)
                UpgradeTechnology(technology->TechnologyLevelData());
            else
                platform::Debug::LogError(
                    "[ERROR] There is no item of type TechnologyItemSO into ItemDatabase.");
            CallListeners(task);
            tasks->RemoveTask(task);
            break;
        }
        case TaskStatus::Progress:
        case TaskStatus::Cancelled:
        case TaskStatus::Finished:
            CallListeners(task);
            break;
        case TaskStatus::Pending:
            break;
    }
}

void CraftingController::HandleCrafting(const TaskDataPtr& task) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks == nullptr)
        return;
    const std::string processor = task->GetWhoProcessTheTaskID();
    const bool isBench = !IsPlayer(processor);
    CityItemData* bench = nullptr;
    const BenchSO* benchSO = nullptr;
    if (isBench && !FindBench(processor, bench, benchSO)) {
        if (IsInTaskManager(task)) {
            platform::Debug::LogError(platform::Format(MISSING_BUILDING_LOG, task->ToString()));
            tasks->RemoveTask(task);
        }
        return;
    }
    switch (task->status) {
        case TaskStatus::Completed:
            CallListeners(task);
            // Units that found no room stay with the task, to be handed out
            // later (CollectHeldUnits); nothing is removed undelivered.
            if (task->GetQuantityNoCollected() < 1)
                tasks->RemoveTask(task);
            if (isBench && FindBench(processor, bench, benchSO))
                CheckInventoryAndActivateNextTask(processor, bench->Inventory(), task);
            break;
        case TaskStatus::Progress:
        case TaskStatus::Cancelled:
        case TaskStatus::Finished:
            CallListeners(task);
            break;
        case TaskStatus::Pending:
            break;
    }
}

void CraftingController::TakeBuildingProduction(CityItemData& cityItemData) {
    Inventory* inventory = cityItemData.Inventory();
    if (inventory == nullptr)
        return;
    const std::string craftingId = cityItemData.CraftingId();
    m_inventories.clear();
    m_inventories.push_back(inventory);
    if (TransferItemsToInventory(m_inventories)) {
        m_inventories.clear();
        // The room just made takes the units that waited for it.
        CollectHeldUnits(craftingId);
        CheckInventoryAndActivateNextTask(craftingId, inventory, nullptr);
        return;
    }
    m_inventories.clear();
    // What did not fit in the bag is left to the player in the loot window.
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* benchItem =
        database != nullptr ? database->GetItem(cityItemData.m_itemId) : nullptr;
    Window* window = nullptr;
    if (!WindowDirectory::OpenLootWindow(WindowOpenModes::Single, SurvivorPlayer::MainLocalPlayer(),
                                         {inventory}, benchItem != nullptr ? benchItem->Icon() : "",
                                         PRODUCTION_WINDOW_TITLE, PRODUCTION_WINDOW_OPENER,
                                         window) ||
        window == nullptr)
        return;
    // The window is reused: the check goes with this opening's close. A
    // close that only queues the window under another is no close. The bench
    // is found again then, as it may be gone by the time the player is done.
    const void* key = inventory;
    window->Closed.Subscribe(key, [key, craftingId](Window* closed, WindowCloseModes mode) {
        if (mode == WindowCloseModes::AddedToQueue)
            return;
        closed->Closed.Unsubscribe(key);
        CraftingController* controller = CraftingController::Instance();
        CityItemData* bench = nullptr;
        const BenchSO* benchSO = nullptr;
        if (controller != nullptr && controller->FindBench(craftingId, bench, benchSO))
            controller->CheckInventoryAndActivateNextTask(craftingId, bench->Inventory(), nullptr);
    });
}

bool CraftingController::TransferItemsToInventory(
    const std::vector<Inventory*>& buildingInventories) {
    Inventory* bag = nullptr;
    if (const InventoryPool* pool = InventoryPool::GetMainInventoryPool())
        pool->GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    for (Inventory* inventory : buildingInventories) {
        if (inventory == nullptr)
            continue;
        for (const auto& slot : inventory->GetSlots()) {
            if (slot->IsEmpty())
                continue;
            if (bag == nullptr) {
                platform::Debug::LogError("[ERROR] Survivor player needs an inventory bag.");
                return false;
            }
            if (!bag->AddItemIntelligent(*slot, true))
                return false;
        }
    }
    return true;
}

void CraftingController::SkipTask(const TaskDataPtr& task) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks != nullptr && task != nullptr && IsPendingOrRunning(*task))
        tasks->SkipTimeTask(task);
}

void CraftingController::CancelTask(const TaskDataPtr& task) {
    TaskManager* tasks = TaskManager::Instance();
    if (tasks != nullptr && task != nullptr && IsPendingOrRunning(*task))
        tasks->RemoveTask(task);
}

void CraftingController::CancelCraftingTasks(std::string_view processorID) {
    const TaskManager* tasks = TaskManager::Instance();
    if (!m_initialized || tasks == nullptr) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return;
    }
    std::vector<TaskDataPtr> processorTasks;
    tasks->GetActiveTasks(processorID, processorTasks);
    for (const TaskDataPtr& task : processorTasks)
        CancelTask(task);
}

void CraftingController::GetAllTaskOfProcessor(std::string_view processorId,
                                               std::vector<TaskDataPtr>& tasks) {
    const TaskManager* manager = TaskManager::Instance();
    if (!m_initialized || manager == nullptr) {
        platform::Debug::LogWarning(NOT_INITIALIZED_LOG);
        return;
    }
    manager->GetActiveTasks(processorId, tasks);
}

TaskDataPtr CraftingController::GetFirstItemTask(ItemIds itemId) {
    const TaskManager* manager = TaskManager::Instance();
    if (!m_initialized || manager == nullptr) {
        platform::Debug::LogError(NOT_INITIALIZED_LOG);
        return nullptr;
    }
    return manager->GetFirstTask(itemId);
}

const std::vector<TaskDataPtr>& CraftingController::GetAllActiveTask() const {
    static const std::vector<TaskDataPtr> none;
    const TaskManager* manager = TaskManager::Instance();
    return manager != nullptr ? manager->GetAllActiveTasks() : none;
}

TaskDataPtr CraftingController::GetTaskIfExist(const CraftRecipeSO* recipe,
                                               std::string_view processorId) {
    const TaskManager* manager = TaskManager::Instance();
    if (manager == nullptr || recipe == nullptr || recipe->Result() == nullptr)
        return nullptr;
    TaskDataPtr found;
    manager->GetActiveTasks(processorId, m_tasksInternalCache);
    for (const TaskDataPtr& task : m_tasksInternalCache) {
        if (task->targetId == recipe->Result()->Id()) {
            found = task;
            break;
        }
    }
    m_tasksInternalCache.clear();
    return found;
}

std::pair<bool, TaskDataPtr> CraftingController::WillBeMerged(const CraftRecipeSO* recipe,
                                                              std::string_view processorID) {
    TaskDataPtr task = GetTaskIfExist(recipe, processorID);
    return {task != nullptr, task};
}

}  // namespace game
