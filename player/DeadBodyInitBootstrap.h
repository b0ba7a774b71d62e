// The body a player leaves behind at a final death: created by the scene
// loading from the player's dead-body record, it lies on safe floor dressed
// in what was worn, holds the weapon, can be looted by the dead player only,
// keeps the record in step while it is emptied and goes once it is empty and
// no player is near.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/timing/Timer.h"
#include "flow/InitBootstrap.h"
#include "items/inventory/InventoryTypes.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
class JsonReader;
}  // namespace platform

namespace game {

class EquipmentHelper;
class Inventory;
class InventorySO;
class InventorySlot;
class InstantiatePlayerHelper;
class LootableInventory;
class PlayerDeadBodyData;

class DeadBodyInitBootstrap : public InitBootstrap {
public:
    // Localization key of the loot window's title; its one value is the
    // player's name.
    static constexpr std::string_view DEAD_BODY_INVENTORY_NAME = "DEAD_BODY_INVENTORY_NAME";
    // The tag of the scene object a body falls back to (and always lies on in
    // the city).
    static constexpr std::string_view SAFE_SPAWN_POINT_TAG = "DeadBodySafeSpawnPoint";
    // Seconds between two checks whether an emptied body may go.
    static constexpr float RECYCLE_CHECK_TIME = 1.0f;

    // Creates one body from the object template of the item DeadBodyMale.
    // The body keeps `equipment` (it dresses the body and loses the pieces
    // that are taken) and loots from a copy of `recoveryItems`. The callback
    // hears (false, null) after a logged failure: no such item, no items, a
    // template that gives nothing; otherwise the result of the body's
    // initialisation. It is called exactly once, possibly within the call.
    static void CreateDeadBody(std::unique_ptr<Inventory> equipment, const Inventory& recoveryItems,
                               std::string playerId, const platform::Vector3& position,
                               InitCallback callback);

    // Whether the record's body lies in the scene now loaded: the running
    // level of its mission (ids compared exactly), or the city when its items
    // wait there.
    static bool LiesInActiveScene(const PlayerDeadBodyData& record);

    // The point a ray straight down from 10 m above `position` (at most 30 m
    // long) hits on `floorLayer`; `position` itself, with an error log, when
    // there is no floor.
    platform::Vector3 GetFloorPosition(const platform::Vector3& position, int floorLayer) const;
    // Tests the body's position (grid, cell occupancy, obstacles) and moves
    // it onto the floor; a failed test falls back to the scene's safe spawn
    // point. In the city the body always goes to the safe spawn point. False
    // when the body could not be placed (it then stays where it is).
    bool TryToPlaceDeadBody();
    // The loot inventory changed: undresses the body of the taken pieces and
    // brings the main local player's record in step with what is left.
    void RecoveryItemsOnInventoryChanged(InventoryChangedReasons reason,
                                         InventorySlot* affectedSlot);

    // The body's equipment and loot inventories; null before creation and
    // after recycling.
    Inventory* Equipment() const { return m_equipment.get(); }
    Inventory* RecoveryItems() const { return m_recoveryItems; }
    const std::string& PlayerId() const { return m_playerId; }
    // Everything was taken.
    bool IsEmpty() const { return m_isEmpty; }

    // Developer operation: a body here from the main local player's equipment
    // and first bag, with the player's id.
    void Test();

    // "m_survivorBones", "m_visualParent" (names of child objects),
    // "m_equipmentInventoryTemplate" (an inventory definition key),
    // "m_obstaclesLayerMask", "m_floorLayerMask" (layer masks); all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Fetches the helpers (the loot inventory and equipment helper required,
    // the model builder optional) and sets up the equipment helper without
    // an owner survivor.
    void Awake() override;
    // Once initialised: every RECYCLE_CHECK_TIME seconds an empty body whose
    // cell no player's near zone covers recycles itself.
    void Update() override;
    void OnDestroy() override;

    int m_obstaclesLayerMask = 0;
    int m_floorLayerMask = 0;
    const InventorySO* m_equipmentInventoryTemplate = nullptr;

protected:
    platform::Routine StartInitRoutine() override;
    // The base recycle; equipment, loot and player id forgotten, the networked
    // entity recycled and the body object destroyed.
    void InitBootstrapRecycle(bool recycleAllCall) override;

private:
    // Requests the body's model for its current equipment and the main local
    // player's look; the callback hears whether it was built. A body without
    // a model builder counts as built, without a mesh.
    void BuildModel(std::function<void(bool)> callback);
    // The contextual action source highlights the body's current mesh.
    void RefreshHighlightRenderer();
    void EquipWeapon();
    // Moves the body onto the safe spawn point, or false when the scene has none.
    bool MoveToSafeSpawnPoint();
    // The error text of the first placement test the body's position fails;
    // empty when every test passes.
    std::string PlacementError() const;
    void RememberGridCell();
    bool LiesInCellNoPlayerCovers() const;

    platform::Ref<platform::GameObject> m_survivorBones;
    platform::Ref<platform::GameObject> m_visualParent;
    std::string m_survivorBonesName;
    std::string m_visualParentName;
    platform::Ref<InstantiatePlayerHelper> m_instantiatePlayerHelper;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<LootableInventory> m_lootableInventory;
    std::unique_ptr<Inventory> m_equipment;
    // The LootableInventory's own inventory, set up as the body's loot.
    Inventory* m_recoveryItems = nullptr;
    std::string m_playerId;
    bool m_isEmpty = false;
    Timer m_checkForRecycling{RECYCLE_CHECK_TIME};
    // The cell the body lies in; none stands for the null cell.
    bool m_hasGridCell = false;
    int m_gridColumn = 0;
    int m_gridRow = 0;
    platform::ScopedConnection m_lootConnection;
};

}  // namespace game
