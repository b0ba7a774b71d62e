// A fireplace or camp fire that cooks through the crafting system: while one
// of its own crafting tasks runs, its fire burns and a floating display shows
// the task's progress and the icon of what is being made.
#pragma once

#include <string>
#include <utility>

#include "city_survivors/BuildingTaskFloating.h"
#include "items/crafting/ICraftingControllerListener.h"
#include "items/tasks/TaskData.h"
#include "needs/IContextualActionTarget.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "presentation/CampfireFX.h"

namespace game {

class ErrorRegistry;
class FireplaceSO;

class Fireplace : public platform::Component,
                  public ICraftingControllerListener,
                  public IContextualActionTarget {
public:
    // ---- IContextualActionTarget: always usable, never an error.
    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override { return true; }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    // Fireplace only.
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::Fireplace;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // Only tasks processed under this fireplace's crafting id.
    void CraftingTaskUpdated(const TaskDataPtr& task) override;

    const FireplaceSO* GetFireplaceSO() const { return m_fireplaceSO; }
    void SetFireplaceSO(const FireplaceSO* fireplace) { m_fireplaceSO = fireplace; }
    const std::string& CraftingId() const { return m_craftingId; }
    void SetCraftingId(std::string id) { m_craftingId = std::move(id); }
    // The running task; null when none.
    const TaskDataPtr& CraftingTask() const { return m_craftingTask; }
    // The live display; null when none.
    BuildingTaskFloating* FloatingInstance() const { return m_floatingInstance.Get(); }
    void SetParts(platform::Transform* floatingTransform,
                  const platform::GameObject* floatingPrefab, CampfireFX* campfireFX);

    // Listens to the crafting controller when there is one.
    void Awake() override;
    void OnDestroy() override;
    // The display follows the running task's progress.
    void Update() override;
    // Fields, all optional: "m_fireplaceSO" (a bench definition key),
    // "m_craftingId", "m_floatingTransform", "m_campfireFX" (paths below this
    // object, the fire's object carrying a CampfireFX), "m_floatingPrefab"
    // (a template name).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ManageCraftingTask(const TaskDataPtr& task);
    void ShowFloating();
    void RemoveFloating();
    void SetLit(bool lit);

    const FireplaceSO* m_fireplaceSO = nullptr;
    std::string m_craftingId;
    platform::Ref<platform::Transform> m_floatingTransform;
    const platform::GameObject* m_floatingPrefab = nullptr;
    platform::Ref<CampfireFX> m_campfireFX;
    TaskDataPtr m_craftingTask;
    platform::Ref<BuildingTaskFloating> m_floatingInstance;
    bool m_listening = false;

    std::string m_floatingTransformPath;
    std::string m_campfireFXPath;
};

}  // namespace game
