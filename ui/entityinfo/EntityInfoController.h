// The entity's side of the info panels: each world entity that can show a
// panel carries one controller (enemy, loot container or gather source),
// which names the panel template, its priority and whether it goes away by
// itself, and refreshes the panel it is given five times a second of real
// time while it owns it.
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "creatures/DifficultyTypes.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace game {

class BaseGatherSource;
class BasicDamageTarget;
class EnemyDifficultyLevelModule;
class EnemyInfoUi;
class EntityInfoUi;
class GatherSourceInfoUi;
class LootableInventory;
class LootInfoUi;
class ServerEntity;

class EntityInfoController : public platform::Component, public IRecyclable {
public:
    // Seconds of real time between two refreshes of the panel.
    static constexpr float REFRESH_DELAY = 0.2f;
    // Seconds after the last request to show before an auto-disabling panel goes.
    static constexpr float TIME_TO_DISAPPEAR = 2.0f;

    // StopUsingEntityInfo.
    void Recycle(bool recycleAll) override;
    // Takes the panel, fades it in and starts the refresh (the first one at
    // once); ignored while in use. A controller whose object or component is
    // off is stopped through the drawer at once.
    virtual void StartUsingEntityInfo(EntityInfoUi* entityInfoInstance);
    // Ends the refresh and fades the panel out; nothing when not in use.
    virtual void StopUsingEntityInfo();
    // The entity can show its panel now.
    virtual bool IsActive() const = 0;
    // The panel's content is out of date.
    virtual bool HasChanged() = 0;
    virtual void UpdateUI(bool firstTime) = 0;
    // Restarts the disappear time while in use.
    void RefreshInUse();

    bool InUse() const { return m_inUse; }
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    bool AutoDisable() const { return m_autoDisable; }
    void SetAutoDisable(bool autoDisable) { m_autoDisable = autoDisable; }
    // A prefab (core/pools/Prefabs.h) carrying an EntityInfoUi.
    const platform::GameObject* EntityInfoUiPrefab() const { return m_entityInfoUiPrefab; }
    void SetEntityInfoUiPrefab(const platform::GameObject* prefab) {
        m_entityInfoUiPrefab = prefab;
    }
    EntityInfoUi* EntityInfoUiInUse() const;
    // The name its log lines show: its object's.
    std::string ToString() const;

    void OnDisable() override { StopUsingEntityInfo(); }
    // Fields "m_entityInfoUiPrefab" (a template id), "m_priority",
    // "m_autoDisable", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Routine Refresh();

    platform::Ref<EntityInfoUi> m_entityInfoUiInUse;
    Timer m_timeToDisappear{TIME_TO_DISAPPEAR};
    const platform::GameObject* m_entityInfoUiPrefab = nullptr;
    int m_priority = 0;
    bool m_autoDisable = false;
    platform::Coroutine m_refreshRoutine;
    bool m_firstTime = false;
    bool m_inUse = false;
};

// The panel of a creature: name, level, danger and health.
class EnemyEntityInfoController : public EntityInfoController {
public:
    void StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) override;
    // Alive and ready.
    bool IsActive() const override;
    // The health moved by more than 0.01, or the difficulty against the
    // player's equipment changed.
    bool HasChanged() override;
    // First: name, level and everything from the item definition of the
    // entity's id (stops using the panel when there is none); later: the
    // health lost as a hit, and the difficulty.
    void UpdateUI(bool firstTime) override;

    DifficultyTypes DifficultyType() const { return m_difficultyType; }

    // Looks up the damage target, the difficulty module and the networked
    // entity on the same object.
    void Awake() override;

private:
    DifficultyTypes ComputeRelativeDifficulty() const;

    float m_lastHealthValue = 0.0f;
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Ref<EnemyInfoUi> m_enemyInfoUi;
    platform::Ref<EnemyDifficultyLevelModule> m_enemyDifficultyLevelModule;
    DifficultyTypes m_difficultyType = DifficultyTypes::Easy;
    platform::Ref<ServerEntity> m_serverEntity;
};

// The panel of a gather source: the resource and the amount it gives.
class GatherSourceInfoController : public EntityInfoController {
public:
    void StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) override;
    // Not consumed.
    bool IsActive() const override;
    bool HasChanged() override { return false; }
    void UpdateUI(bool firstTime) override;
    void Awake() override;

private:
    platform::Ref<BaseGatherSource> m_gatherSource;
    platform::Ref<GatherSourceInfoUi> m_gatherSourceInfoUi;
};

// The panel of a loot container: its name and slots.
class LootInfoController : public EntityInfoController {
public:
    void StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) override;
    // The container can be looted by no particular user.
    bool IsActive() const override;
    bool HasChanged() override { return false; }
    void UpdateUI(bool firstTime) override;
    bool ShowEmptySlots() const { return m_showEmptySlots; }
    void SetShowEmptySlots(bool show) { m_showEmptySlots = show; }

    // The lootable inventory is required (logged when missing).
    void Awake() override;
    // Field "m_showEmptySlots", and the base's.
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_showEmptySlots = false;
    platform::Ref<LootableInventory> m_lootableInventory;
    platform::Ref<LootInfoUi> m_lootInfoUi;
};

}  // namespace game
