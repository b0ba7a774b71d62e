#include "needs/Fireplace.h"

#include "city/FireplaceSO.h"
#include "core/errors/ErrorRegistry.h"
#include "core/pools/Prefabs.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {

REGISTER_COMPONENT(Fireplace);

const ErrorRegistry& Fireplace::CheckForErrorsBeforeTriggered(platform::GameObject* /*who*/) {
    return ErrorRegistry::NO_ERRORS();
}

void Fireplace::SetParts(platform::Transform* floatingTransform,
                         const platform::GameObject* floatingPrefab, CampfireFX* campfireFX) {
    m_floatingTransform = floatingTransform;
    m_floatingPrefab = floatingPrefab;
    m_campfireFX = campfireFX;
}

void Fireplace::Awake() {
    if (!m_floatingTransform && !m_floatingTransformPath.empty())
        m_floatingTransform = transform()->Find(m_floatingTransformPath);
    if (!m_campfireFX && !m_campfireFXPath.empty())
        if (platform::Transform* child = transform()->Find(m_campfireFXPath))
            m_campfireFX = child->gameObject()->GetComponent<CampfireFX>();
    if (CraftingController* crafting = CraftingController::Instance()) {
        crafting->AddListener(this);
        m_listening = true;
    }
}

void Fireplace::OnDestroy() {
    if (CraftingController* crafting = CraftingController::Instance(); crafting && m_listening)
        crafting->RemoveListener(this);
    m_listening = false;
    RemoveFloating();
}

void Fireplace::CraftingTaskUpdated(const TaskDataPtr& task) {
    if (task != nullptr && task->GetWhoProcessTheTaskID() == m_craftingId)
        ManageCraftingTask(task);
}

void Fireplace::ManageCraftingTask(const TaskDataPtr& task) {
    m_craftingTask = task;
    switch (task->status) {
        case TaskStatus::Pending:
            break;
        case TaskStatus::Progress:
            SetLit(true);
            ShowFloating();
            break;
        case TaskStatus::Completed:
        case TaskStatus::Cancelled:
        case TaskStatus::Finished:
            SetLit(false);
            RemoveFloating();
            m_craftingTask.reset();
            break;
    }
}

void Fireplace::SetLit(bool lit) {
    if (CampfireFX* fire = m_campfireFX.Get())
        fire->SetIsLit(lit);
}

void Fireplace::ShowFloating() {
    if (m_craftingTask == nullptr)
        return;
    platform::Transform* place = m_floatingTransform ? m_floatingTransform.Get() : transform();
    BuildingTaskFloating* display = m_floatingInstance.Get();
    if (display == nullptr) {
        if (FloatingUIManager* floating = FloatingUIManager::Instance())
            display = floating->RegisterAndInstantiateFloatingObject<BuildingTaskFloating>(
                m_floatingPrefab, place, false);
        m_floatingInstance = display;
    } else if (FloatingUIManager* floating = FloatingUIManager::Instance()) {
        floating->RegisterFloatingObject(display->gameObject(), place);
    }
    if (display == nullptr)
        return;
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item =
        database != nullptr ? database->GetItem(m_craftingTask->targetId) : nullptr;
    display->SetIcon(item != nullptr ? item->Icon() : std::string());
}

void Fireplace::RemoveFloating() {
    if (BuildingTaskFloating* display = m_floatingInstance.Get())
        platform::Object::Destroy(display->gameObject());
    m_floatingInstance.Reset();
}

void Fireplace::Update() {
    if (m_craftingTask == nullptr)
        return;
    if (BuildingTaskFloating* display = m_floatingInstance.Get())
        display->SetValue(m_craftingTask->GetProgress());
}

void Fireplace::Deserialize(platform::JsonReader& reader) {
    std::string bench;
    if (reader.Optional("m_fireplaceSO", bench) && !bench.empty()) {
        m_fireplaceSO = platform::AssetDatabase::Load<FireplaceSO>(bench, &reader.Errors());
        if (m_fireplaceSO == nullptr)
            reader.Error("m_fireplaceSO", "no fireplace definition " + bench);
    }
    reader.Optional("m_craftingId", m_craftingId);
    reader.Optional("m_floatingTransform", m_floatingTransformPath);
    reader.Optional("m_campfireFX", m_campfireFXPath);
    std::string prefab;
    if (reader.Optional("m_floatingPrefab", prefab) && !prefab.empty())
        m_floatingPrefab = Prefabs::Get(prefab);
}

}  // namespace game
