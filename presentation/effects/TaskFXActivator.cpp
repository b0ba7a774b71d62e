/*
 * Turns the task manager's news about one processor into effect states. Start or a direct call to
 * Initialize sets the processor's id, OnEnable subscribes to the manager, and the listener methods
 * ignore tasks of other processors. Status news leads to a recount of the active tasks, and CallFX
 * passes the result to the effects.
 */
#include "presentation/effects/TaskFXActivator.h"

#include <algorithm>
#include <cctype>

#include "city/CityData.h"
#include "flow/GameController.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/tasks/TaskManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(TaskFXActivator);

void TaskFXActivator::Deserialize(platform::JsonReader& reader) {
    std::string building;
    if (reader.Optional("m_buildingSO", building) && !building.empty()) {
        m_buildingSO = platform::AssetDatabase::Load<BuildingSO>(building, &reader.Errors());
        if (m_buildingSO == nullptr)
            reader.Error("m_buildingSO", "no building definition " + building);
    }
    reader.Optional("m_fx", m_fxPaths);
}

void TaskFXActivator::Awake() {
    m_tasksData.reserve(3);
    for (const std::string& path : m_fxPaths)
        if (platform::Transform* found = transform()->Find(path))
            if (auto* effect = found->gameObject()->GetComponent<BaseFXActivator>())
                m_fx.emplace_back(effect);
}

// Picks the id under which the bench's tasks run: the player's own for an outside bench, else the
// crafting id in the player's city data. Without a player or a record the id stays empty and the
// activator uninitialised. Without a building or bench, an id set earlier through Initialize is
// left alone.
void TaskFXActivator::Start() {
    if (m_buildingSO == nullptr || m_buildingSO->Bench() == nullptr)
        return;
    const GameController* controller = GameController::Instance();
    SurvivorPlayer* player = controller != nullptr ? controller->GetMainLocalPlayer() : nullptr;
    std::string id;
    if (player != nullptr) {
        if (m_buildingSO->Bench()->OutSideBench()) {
            id = player->PlayerId();
        } else {
            CityItemData* record = nullptr;
            if (player->CityData().GetBenchDataOfBuilding(m_buildingSO->Id(), record) &&
                record != nullptr)
                id = record->CraftingId();
        }
    }
    Initialize(id);
}

void TaskFXActivator::Initialize(std::string_view whoProcessTheTaskUID) {
    m_whoProcessTheTaskUID = whoProcessTheTaskUID;
    m_initialized =
        std::any_of(whoProcessTheTaskUID.begin(), whoProcessTheTaskUID.end(),
                    [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    if (m_initialized)
        UpdateActiveTasksStatus();
}

// Recounts the whole list because one task ending does not mean that the bench is idle. Without a
// manager the list stays empty and the result is Stopped.
void TaskFXActivator::UpdateActiveTasksStatus() {
    m_tasksData.clear();
    if (const TaskManager* manager = TaskManager::Instance())
        manager->GetActiveTasks(m_whoProcessTheTaskUID, m_tasksData, true);
    const bool running = std::any_of(m_tasksData.begin(), m_tasksData.end(), [](const auto& task) {
        return task != nullptr && task->status == TaskStatus::Progress;
    });
    CallFX(running ? TaskFXStatusType::InProgress : TaskFXStatusType::Stopped);
}

void TaskFXActivator::CallFX(TaskFXStatusType type) {
    if (type != TaskFXStatusType::UpdatedQuantity && type == m_currentFXState)
        return;
    // UpdatedQuantity is stored too, so the next InProgress differs from it and is passed on
    // again. The state starts as Stopped, so a first Stopped is not passed on.
    m_currentFXState = type;
    // An effect may go away while it hears the news: work from handles.
    const std::vector<platform::Ref<BaseFXActivator>> effects = m_fx;
    for (const platform::Ref<BaseFXActivator>& ref : effects)
        if (BaseFXActivator* effect = ref.Get())
            effect->UpdateState(type);
}

// Before Initialize has accepted an id, this drops all news, including tasks whose own id is
// blank.
bool TaskFXActivator::IsOwnTask(const TaskDataPtr& task) const {
    return m_initialized && task != nullptr &&
           task->GetWhoProcessTheTaskID() == m_whoProcessTheTaskUID;
}

void TaskFXActivator::TaskStatusChanged(const TaskDataPtr& task, TaskStatus /*newStatus*/,
                                        bool /*isNew*/) {
    if (IsOwnTask(task))
        UpdateActiveTasksStatus();
}

void TaskFXActivator::TaskNewQuantityCompleted(const TaskDataPtr& task) {
    if (IsOwnTask(task))
        CallFX(TaskFXStatusType::UpdatedQuantity);
}

void TaskFXActivator::OnEnable() {
    if (TaskManager* manager = TaskManager::Instance()) {
        manager->AddListener(this);
        // Set only when a manager was there to subscribe to, so OnDisable never removes a listener
        // that was not added.
        m_listening = true;
    }
}

void TaskFXActivator::OnDisable() {
    if (!m_listening)
        return;
    // The manager may already be gone by now; the flag is cleared either way.
    if (TaskManager* manager = TaskManager::Instance())
        manager->RemoveListener(this);
    m_listening = false;
}

}  // namespace game
