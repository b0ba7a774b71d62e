// Turns a player record into a playable survivor: registers the player with
// the game controller, builds its inventories from templates and applies its
// saved data, then places its survivor in the scene and hands it to the
// camera and the game UI. One sits on every survivor object.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/InitBootstrap.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "save/SerializablePlayerData.h"

namespace game {

class Inventory;
class InventorySO;
class SerializableGameData;
class Survivor;
class SurvivorPlayer;
class SurvivorPlayerTemplateSO;
enum class Teams : int32_t;

// The inventories the player initialisation built for one player. The
// player's pool and equipment only point at inventories, so something must
// keep them for as long as the record lives: a holder sits beside the record
// on the game controller's object.
class PlayerInventories : public platform::Component {
public:
    PlayerInventories();
    // Out of line: the header only declares Inventory.
    ~PlayerInventories() override;

    // The holder of that player, made on the player's object when missing;
    // holders of records that are gone are removed first.
    static PlayerInventories* For(SurvivorPlayer& player);

    // Replaces what the holder kept; the returned pointer stays valid until
    // the next Keep of the same holder or its destruction.
    Inventory* Keep(std::unique_ptr<Inventory> inventory);
    void Clear() { m_inventories.clear(); }

private:
    platform::Ref<SurvivorPlayer> m_player;
    std::vector<std::unique_ptr<Inventory>> m_inventories;
};

class PlayerInitBootstrap : public InitBootstrap {
public:
    enum class InitMode : int32_t {
        // Data and survivor.
        All = 0,
        // Register the player and apply its data only.
        OnlyData = 1,
        // Build the survivor of an already registered player.
        OnlySurvivorInstantiation = 2,
    };

    static constexpr const char* PLAYER_JOINED_KEY = "PLAYER_JOINED_MSG";
    // Never waits for a server link.
    static constexpr const char* GHOST_PLAYER_ID = "GhostPlayerId";
    static constexpr float SERVER_LINK_TIME_OUT = 10.0f;
    // Unscaled seconds a local survivor waits for its hand item.
    static constexpr float PRIMARY_ITEM_WAIT = 2.0f;
    // Where a survivor of another device waits until its position arrives.
    static constexpr float REMOTE_PARKING = 9999.0f;
    static constexpr float REMOTE_PARKING_HEIGHT = 99.0f;

    using CreationCallback = InitCallback;
    using SurvivorCallback = std::function<void(bool success, Survivor* survivor)>;

    // The first bootstrap created, or null.
    static PlayerInitBootstrap* Instance() { return s_instance.Get(); }

    // Creation. Each ends through the bootstrap's finish with (success,
    // bootstrap), or calls back (false, null) at once when no survivor could
    // be obtained; the bootstrap is then never started.
    static void CreateMainLocalPlayer(SerializableGameData& gameData, InitMode initMode,
                                      CreationCallback callback);
    static void CreatePlayer(const SerializablePlayerData& playerData, bool isLocal,
                             InitMode initMode, CreationCallback callback);
    static void CreatePlayer(std::string_view playerId, std::string_view playerName,
                             int playerLevel, const ItemListPtr& equipment, bool isLocal,
                             CreationCallback callback);

    void SetupContextForPlayer(Survivor* survivor, bool isLocal,
                               const SerializablePlayerData& playerData, InitMode initMode);
    // Also takes the player data from the record and marks the player local
    // and main local. The record must outlive the run.
    void SetupContextForMainLocalPlayer(Survivor* survivor, SerializableGameData& gameData,
                                        InitMode initMode);

    // The ids whose creation runs. A second registration and the finish of
    // an id not listed are logged and give false; the callers go on.
    static bool RegisterPlayerCreation(std::string_view playerId);
    static bool PlayerCreationFinished(std::string_view playerId);
    static bool PlayerCreationIsRunning() { return !s_playersBeingCreated.empty(); }
    static const std::vector<std::string>& PlayersBeingCreated() { return s_playersBeingCreated; }
    static void ResetPlayerCreation() { s_playersBeingCreated.clear(); }
    static void ResetStatics() { ResetPlayerCreation(); }

    // The first survivor of the scene objects tagged "Player" that is not
    // reserved for another user, reserved for this one; null when none.
    static Survivor* SearchSurvivorInScene(std::string_view userId);
    // A free scene survivor at once; otherwise a new instance of the item
    // template SurvivorPlayerMale (or SurvivorPlayerFemale), through the
    // asset loader. Success when the instance carries a Survivor.
    static void CreateSurvivorPrefabInstance(std::string_view playerId, bool isMale,
                                             SurvivorCallback callback);

    // The survivor whose user this bootstrap's survivor is kept for; empty
    // when free.
    const std::string& ReservedUserId() const { return m_reservedUserId; }
    void ReserveSurvivorForPlayer(std::string_view userId) { m_reservedUserId = userId; }
    bool IsReservedForOtherUser(std::string_view userId) const {
        return !m_reservedUserId.empty() && m_reservedUserId != userId;
    }

    // The bound survivor; before the run finished a warning is logged.
    Survivor* GetInitializedSurvivor() const;

    // A new inventory of the template's type and slot count named
    // "<player> <inventory>", each slot a copy of the template's with its
    // slot properties. The template's stacks are copied, never shared.
    static std::unique_ptr<Inventory> CreateNewInventoryFromTemplate(
        std::string_view playerName, const Inventory& inventory, std::string_view inventoryName);
    // "Global Inventory", "Equipment Inventory", "Bag Inventory", "Safe
    // Inventory" from the templates; all but the equipment join the pool.
    void SetupPlayerInventories(SurvivorPlayer& player);
    // Brings the bag to the template's slot count plus the equipped
    // backpack's. Surplus items go to the safe; what finds no room there
    // stays in the bag, in slots that are then kept.
    void CheckInventoryIntegrity(SurvivorPlayer& player);

    // Templates; set on the survivor object template. Null entries and
    // templates are allowed (no inventory of that kind).
    void SetInventoryTemplates(const InventorySO* global, const InventorySO* equipment,
                               const InventorySO* bag, const InventorySO* safe);
    void SetGlobalInventoriesWhenCreatePlayer(std::vector<const InventorySO*> templates) {
        m_globalInventoriesWhenCreatePlayerTemplate = std::move(templates);
    }
    const InventorySO* EquipmentInventoryTemplate() const { return m_equipmentInventoryTemplate; }
    const InventorySO* BagInventoryTemplate() const { return m_bagInventoryTemplate; }

    InitMode Mode() const { return m_initMode; }
    bool IsMainLocalPlayer() const { return m_isMainLocalPlayer; }
    const SerializablePlayerData& PlayerData() const { return m_serializablePlayerData; }

    void FinishInitBootstrap() override;
    // After a finished run the survivor is torn down and its object
    // destroyed; the context is cleared either way.
    void InitBootstrapRecycle(bool recycleAllCall) override;

    // The bootstrap's fields and the templates "m_globalInventoryTemplate",
    // "m_equipmentInventoryTemplate", "m_bagInventoryTemplate",
    // "m_safeInventoryTemplate" (InventorySO keys),
    // "m_globalInventoriesWhenCreatePlayerTemplate" (array of keys),
    // "m_usePlayerTemplate" and "m_playerTemplate" (a
    // SurvivorPlayerTemplateSO key injected into the main local player);
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // A remote player's data run leaves its survivor waiting for the body:
    // when the player is unregistered before the body comes, the survivor
    // object goes too (the bootstrap recycles).
    void Update() override;
    void OnDestroy() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    // Register, inventories and saved data; false when the run was
    // cancelled.
    bool InitializeData();
    // Once the server's player data is ready: the account's display name,
    // or a default one the server makes when the account has none.
    void TakeServerDisplayName(SurvivorPlayer& player);
    SurvivorPlayer* RegisterPlayer(const SerializablePlayerData& playerData, bool isLocal,
                                   Teams team);
    void AddInitialItems(SurvivorPlayer& player);
    std::string PlayerTypeName() const;

    std::vector<const InventorySO*> m_globalInventoriesWhenCreatePlayerTemplate;
    const InventorySO* m_globalInventoryTemplate = nullptr;
    const InventorySO* m_equipmentInventoryTemplate = nullptr;
    const InventorySO* m_bagInventoryTemplate = nullptr;
    const InventorySO* m_safeInventoryTemplate = nullptr;
    bool m_usePlayerTemplate = false;
    const SurvivorPlayerTemplateSO* m_playerTemplate = nullptr;

    platform::Ref<Survivor> m_survivor;
    // The record a remote player's data run registered, while its survivor
    // waits for the body (m_waitingForBody).
    platform::Ref<SurvivorPlayer> m_dataOnlyPlayer;
    bool m_waitingForBody = false;
    bool m_isLocalPlayer = false;
    bool m_isMainLocalPlayer = false;
    InitMode m_initMode = InitMode::All;
    SerializablePlayerData m_serializablePlayerData;
    SerializableGameData* m_serializableGameData = nullptr;
    std::string m_reservedUserId;

    static inline platform::Ref<PlayerInitBootstrap> s_instance;
    static inline std::vector<std::string> s_playersBeingCreated;
};

std::string_view ToString(PlayerInitBootstrap::InitMode mode);

}  // namespace game
