// The initialisation component of every lootable object (chest, loot bag,
// body): fills the object's inventory once when the game and the scene are
// ready, marks its networked entity as filled so a reloaded level does not
// fill it again, keeps the content of timed-event chests in their file, and
// takes part in object pools.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pools/IPoolInstance.h"
#include "core/timing/Timer.h"
#include "flow/InitBootstrap.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemQuery.h"
#include "items/loot/LootOptions.h"
#include "platform/assets/AssetReference.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class Inventory;
class LootableInventory;
class ServerEntity;
class Survivor;
class SurvivorPlayer;

class LootInitBootstrap : public InitBootstrap, public IPoolInstance {
public:
    static constexpr float RECYCLE_CHECK_TIME = 2.0f;
    // The entity state of an object whose content has been made.
    static constexpr int FILLED_STATE = 1;

    // (whether an instance was set up, the instance).
    using LootObjectCallback = std::function<void(bool success, LootInitBootstrap* bootstrap)>;

    // Refused, with an error log, while running or once finished; otherwise
    // starts the generation for the player (the callback as StartInit's).
    void GenerateLoot(SurvivorPlayer* player, InitCallback callback);
    // The options the next generation uses instead of the object's own. Not
    // owned: the record must outlive the generation (level configurations,
    // spawn points and shop contents keep theirs for the whole level).
    void SetLootOptions(LootOptions* options);

    // A lootable object from the asset's pool, or else loaded and
    // instantiated (a later frame), placed, given the local id and the usable
    // options, activated and started for the main local player. The callback
    // gets (true, instance) as soon as the instance is set up, before its
    // generation has run; (false, null) without an instance. lootOptions as
    // for SetLootOptions.
    static void CreateLootableObject(const platform::AssetReference& assetReference,
                                     std::string_view localId, const platform::Vector3& position,
                                     const platform::Quaternion& rotation, bool recycle,
                                     LootOptions* lootOptions, LootObjectCallback callback);

    // Fills the inventory from the options: the fixed slots, then the rolls.
    // Contextual actions with extra loot call it directly. Changes the
    // options record (level mode, default table, roll picker).
    static void GenerateLootLogic(LootOptions* lootOptions, Inventory& targetInventory,
                                  SurvivorPlayer* survivorPlayer,
                                  const platform::GameObject* sourceObject, bool isDeadBody);
    // The same, and then writes what it handed to the inventory as the event
    // chest's file, whatever happened (also when nothing was handed).
    static void GenerateLootLogicEvent(std::string_view eventId, std::string_view chestId,
                                       LootOptions* lootOptions, Inventory& targetInventory,
                                       SurvivorPlayer* survivorPlayer,
                                       const platform::GameObject* sourceObject, bool isDeadBody);

    // The loot level of the options' rule. Settles the rules it cannot use
    // (logged): None becomes UsePlayerLevel in the options, and the level
    // configuration's record becomes UseFixedLevel. A missing player counts
    // as level 1.
    static int GetLootLevel(SurvivorPlayer* player, LootOptions& lootOptions,
                            const platform::GameObject* sourceObject, bool isDeadBody);
    // The survivor's LootBonusChance may turn one roll into a better one:
    // adjusted tells whether it did; then either lootLevel rose by 1 or 2
    // (the result is null: the query stays as given), or the result is a new
    // query with the rarity raised by 1 or 2 and isFlexible is set. Null, and
    // nothing changed, when the bonus did not apply.
    static std::unique_ptr<ItemQuery> ApplyLootBonuses(const ItemQuery* query,
                                                       const Survivor* survivor, int& lootLevel,
                                                       bool& isFlexible, bool& adjusted);
    // (rarity, or 1 for None) + amount, within 1 and maxRarity.
    static int IncreaseRarity(Rarity rarity, int amount, Rarity maxRarity);

    // Recycles now when CanBeRecycled().
    void CheckRecycleCondition();

    // The object's inventory; null when the object has no lootable inventory.
    Inventory* GetInventory() const;
    bool EventChest() const { return m_eventChest; }
    void SetEventChest(bool eventChest) { m_eventChest = eventChest; }

    // IPoolInstance. Free unless locked; inside a survivor's near zone only
    // when the object is inactive; outside every zone (or without a grid)
    // always.
    bool CanBeRecycled() const override;
    float LastUsedTimeStamp() const override { return m_lastUsedTimeStamp; }
    void SetLastUsedTimeStamp(float timeStamp) override { m_lastUsedTimeStamp = timeStamp; }
    int RecycleLock() const override { return m_recycleLock; }
    void SetRecycleLock(int recycleLock) override { m_recycleLock = recycleLock; }
    bool AutoActivate() const override { return false; }
    bool UsePool() const override { return m_useForPool; }
    void SetOriginalName(std::string_view originalName) override { m_originalName = originalName; }
    void ResetToOriginalName() override;
    void SetPool(Pool* /*pool*/) override {}
    void InstanceDestroyed() override {}
    platform::GameObject* GetSceneObject() const override { return gameObject(); }
    void Recycle(bool recycleAll) override;

    // "m_autoGenerateLootOnStart", "m_useCustomLootOptions",
    // "m_customLootOptions" (a loot options record), "m_useForPool",
    // "m_deadBodyLoot", "m_eventChest" (all optional).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    bool m_autoGenerateLootOnStart = false;
    bool m_useCustomLootOptions = false;
    LootOptions m_customLootOptions;
    bool m_useForPool = false;
    // A body: its loot level follows the level's enemy loot, and its entity
    // takes the record of the creature it stands for and is not saved on its
    // own (a creature that is its own body still saves its death).
    bool m_deadBodyLoot = false;

protected:
    platform::Routine StartInitRoutine() override;
    // The base recycle, then options and player dropped, the inventory
    // emptied and the object deactivated.
    void InitBootstrapRecycle(bool recycleAllCall) override;

private:
    // A dead creature's body loads the creature's record; one that stands in
    // for the creature is never saved in the level state itself, except the
    // dead enemy's bag, which saves its contents into that record.
    void ApplyDeadBodyEntityRules();
    static void SetupLootObjectInstance(LootInitBootstrap* instance, const std::string& localId,
                                        const platform::Vector3& position,
                                        const platform::Quaternion& rotation, bool recycle,
                                        LootOptions* lootOptions,
                                        const LootObjectCallback& callback);
    // The fill and its errors; slots handed to the inventory are collected
    // into `handed` when given.
    static void Fill(LootOptions* lootOptions, Inventory& targetInventory,
                     SurvivorPlayer* survivorPlayer, const platform::GameObject* sourceObject,
                     bool isDeadBody, std::vector<std::unique_ptr<InventorySlot>>* handed);
    void FillEventChest(Inventory& inventory, const std::string& chestId);
    // Steps 5a to 5c: true when the object's content was made.
    bool FillObject(Inventory* inventory, const std::string& entityName,
                    const std::string& chestId);
    static bool GameIsReady();

    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<LootableInventory> m_lootableInventory;
    Timer m_recycleCheckTimer{RECYCLE_CHECK_TIME};
    bool m_recycle = false;
    // Not owned: the custom options or a record given by the caller.
    LootOptions* m_lootOptionsToUse = nullptr;
    platform::Ref<SurvivorPlayer> m_player;
    bool m_lootOptionsInjected = false;
    std::string m_originalName;
    bool m_eventChest = false;
    float m_lastUsedTimeStamp = 0.0f;
    int m_recycleLock = 0;
};

}  // namespace game
