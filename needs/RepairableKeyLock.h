// A broken mechanism of a level (a bridge lock, a barricade) that the player
// repairs with materials through the repair window, possibly over several
// visits; the repair is kept as a world-map unlock in the player's record and
// opens the world-map connections of its definition.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/ErrorRegistry.h"
#include "creatures/ILevelObject.h"
#include "items/inventory/Inventory.h"
#include "needs/IContextualActionTarget.h"
#include "needs/IRepairable.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "presentation/AudioCue.h"

namespace platform {
class PlayableDirector;
}

namespace game {

class GridEntity;
class RepairKeyLockDefinitionSO;

class RepairableKeyLock : public platform::Component,
                          public IContextualActionTarget,
                          public IRepairable,
                          public ILevelObject {
public:
    // Stored preference, + the definition's name: 1 once this device has
    // finished an interaction with such a key lock.
    static constexpr std::string_view UNLOCK_KEYLOCK_PREF = "unlock_keylock_";

    // Raised on every repair, also when restored from the save.
    platform::Event<> EventWhenRepair;

    // ---- IContextualActionTarget
    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override {
        return !m_isRepaired;
    }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* /*who*/) override {
        return ErrorRegistry::NO_ERRORS();
    }
    // RepairKeyLock only.
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::RepairKeyLock;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    // The first finished interaction on this device stores the preference and
    // sends the unlock analytics event; later ones send nothing.
    void InteractionWithSourceFinished(ContextualActionUser* user, bool success) override;
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // ---- IRepairable
    const std::vector<ItemAndQuantity>& GetCost() const override { return RepairCosts(); }
    Inventory& GetInventory() override { return m_inventory; }
    // A live repair; the save is then marked changed and autosaved.
    void Repair() override;
    const std::string& GetTitleKey() const override;
    const std::string& GetDescKey() const override;
    const std::string& GetButtonKey() const override;
    // The target slot must be one of this key lock's slots holding the same
    // item as the player slot and as its cost row; moves what the row still
    // misses, at most what the player slot holds, out of the player slot's
    // inventory, and stores the paid materials in the main local player's
    // unlock record.
    bool AddMaterials(InventorySlot* targetSlot, InventorySlot* playerInventorySlot) override;
    bool CanBeCompleted() const override;
    const std::string& GetIcon() const override { return m_icon; }
    const std::string& GetBg() const override { return m_bg; }
    const std::string& GetRepairImage() const override { return m_repairImage; }

    // ---- ILevelObject; the arguments are not used.
    void Initialize(int index, const MissionConfig* missionConfig, MissionData* missionData,
                    LevelConfigData* levelConfigData) override;
    bool IsInitialized() const override { return m_initialized; }

    // The definition's costs; empty without a definition.
    const std::vector<ItemAndQuantity>& RepairCosts() const;
    // Shows the repaired look. A live repair also plays its sound and its
    // cinematic, records the repair on the main local player and counts it
    // for quests; from the save the cinematic is put at its end. Both send
    // the completion analytics event and raise EventWhenRepair.
    void SetAsRepaired(bool fromSaveGame);
    // Exactly one look is shown.
    void ToggleState(bool repaired);
    bool IsRepaired() const { return m_isRepaired; }

    const RepairKeyLockDefinitionSO* Definition() const { return m_repairKeyLockDefinition; }
    void SetDefinition(const RepairKeyLockDefinitionSO* definition) {
        m_repairKeyLockDefinition = definition;
    }
    void SetLooks(platform::GameObject* broken, platform::GameObject* repaired);
    void SetPlayableDirector(platform::PlayableDirector* director);
    void SetIgnoreSaveData(bool ignore) { m_ignoreSaveData = ignore; }
    AudioCue& RepairedSound() { return m_repairedSound; }

    // Fields, all optional: "m_repairKeyLockDefinition" (a definition key),
    // "m_brokenLook", "m_repairedLook", "m_playableDirector" (child paths),
    // "m_repairedSound" (an audio cue key), "m_icon", "m_bg",
    // "m_repairImage", "m_ignoreSaveData".
    void Deserialize(platform::JsonReader& reader) override;
    // Shows the broken look and requires the grid entity.
    void Awake() override;

private:
    // The row of a key-lock slot; false, logged, for a slot not in m_inventory.
    bool RowOf(const InventorySlot* targetSlot, int& row) const;

    const RepairKeyLockDefinitionSO* m_repairKeyLockDefinition = nullptr;
    platform::Ref<platform::GameObject> m_brokenLook;
    platform::Ref<platform::GameObject> m_repairedLook;
    AudioCue m_repairedSound;
    platform::Ref<platform::PlayableDirector> m_playableDirector;
    Inventory m_inventory;
    std::string m_icon;
    std::string m_bg;
    std::string m_repairImage;
    bool m_ignoreSaveData = false;
    platform::Ref<GridEntity> m_gridEntity;
    bool m_initialized = false;
    bool m_isRepaired = false;

    std::string m_brokenLookPath;
    std::string m_repairedLookPath;
    std::string m_playableDirectorPath;
};

}  // namespace game
