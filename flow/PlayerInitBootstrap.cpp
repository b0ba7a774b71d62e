/*
 * Brings a player into the game in two halves that can run together or apart: its data
 * (registration, inventories, saved state) and its body (model, spawn point, server link,
 * managers). The static create calls list the player's id as being created, find or load a
 * survivor object, store the run's context in that object's bootstrap and start the routine.
 * Finishing, recycling or destroying the bootstrap takes the id off that shared list again. The
 * body half looks the player up by id, so the data half must have run first, in the same run or an
 * earlier one.
 */
#include "flow/PlayerInitBootstrap.h"

#include <algorithm>

#include "actors/stats/ActorAnchorModule.h"
#include "camera_hud/CameraManager.h"
#include "camera_hud/MiniMap.h"
#include "core/grid/GridEntity.h"
#include "core/pools/AssetLoader.h"
#include "creatures/VisualController.h"
#include "flow/CityInitBootstrap.h"
#include "flow/GameController.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorPlayerTemplateSO.h"
#include "realtime/AttachableEntity.h"
#include "realtime/ServerEntity.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/GameUI.h"
#include "ui/localization/RichTextEscape.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "world_map/QuestLogExclamationUI.h"
#include "world_map/WorldMapConnection.h"
#include "world_map/WorldMapInitBootstrap.h"

namespace game {

REGISTER_COMPONENT(PlayerInitBootstrap);
REGISTER_COMPONENT(PlayerInventories);
// The survivor object template names it beside its bootstrap; a registration
// of the same type elsewhere is accepted as the same one.
REGISTER_COMPONENT(Survivor);

REGISTER_RUN_STATE_RESET(PlayerInitBootstrap::ResetStatics);

namespace {

// The level and experience a new registration starts with; the saved data
// applied next replaces them.
constexpr int REGISTRATION_LEVEL = 100;
constexpr float REGISTRATION_EXPERIENCE = 2302156.0f;

// Returns null for two different cases: a missing or empty field is a legal "no template" and
// stays silent, while a key that doesn't load is also reported to the reader. Callers can treat
// null as "don't make this inventory" in both.
const InventorySO* LoadInventoryTemplate(platform::JsonReader& reader, std::string_view field) {
    std::string key;
    if (!reader.Optional(field, key) || key.empty())
        return nullptr;
    const InventorySO* inventory =
        platform::AssetDatabase::Load<InventorySO>(key, &reader.Errors());
    if (inventory == nullptr)
        reader.Error(field, "'" + key + "' couldn't be loaded");
    return inventory;
}

bool FirstInventory(SurvivorPlayer& player, InventoryTypes type, Inventory*& inventory) {
    return player.InventoryPool().GetFirstInventoryOfType(type, inventory);
}

}  // namespace

std::string_view ToString(PlayerInitBootstrap::InitMode mode) {
    // The switch has no default, so a compiler can warn when a new mode is added without a name
    // here. The return after it serves only values outside the enumeration.
    switch (mode) {
        case PlayerInitBootstrap::InitMode::All:
            return "All";
        case PlayerInitBootstrap::InitMode::OnlyData:
            return "OnlyData";
        case PlayerInitBootstrap::InitMode::OnlySurvivorInstantiation:
            return "OnlySurvivorInstantiation";
    }
    return "Unknown";
}

// --- PlayerInventories -------------------------------------------------------

PlayerInventories::PlayerInventories() = default;
PlayerInventories::~PlayerInventories() = default;

// Finds the holder belonging to this player, or adds one. Holders are matched by player because
// one object may carry several. On the way it destroys holders whose player is gone, so
// inventories of dead players don't pile up on the object.
PlayerInventories* PlayerInventories::For(SurvivorPlayer& player) {
    platform::GameObject* owner = player.gameObject();
    PlayerInventories* found = nullptr;
    for (PlayerInventories* holder : owner->GetComponents<PlayerInventories>()) {
        // A holder already marked for destruction can still be listed among the components, and
        // handing it out would lose the inventories put into it.
        if (holder->IsPendingDestroy())
            continue;
        if (!holder->m_player)
            platform::Object::Destroy(holder);
        else if (holder->m_player.Get() == &player)
            found = holder;
    }
    if (found == nullptr) {
        found = owner->AddComponent<PlayerInventories>();
        found->m_player = &player;
    }
    return found;
}

// Takes ownership and returns a plain pointer for the pool and the player to use. The pointer
// survives later additions, since only the owning pointers move when the list grows, but it ends
// with Clear() or with the holder.
Inventory* PlayerInventories::Keep(std::unique_ptr<Inventory> inventory) {
    m_inventories.push_back(std::move(inventory));
    return m_inventories.back().get();
}

// --- Creation ------------------------------------------------------------------

void PlayerInitBootstrap::Awake() {
    // The first bootstrap to wake becomes the shared instance and later ones don't displace it.
    // OnDestroy clears it only when the one going is that same instance.
    if (!s_instance)
        s_instance = this;
    SetUpdateSleeping(true);
}

// Awake only while a data-only run of another player waits for its body. While the player lives
// this does nothing; once the reference reads null, the bootstrap recycles itself and its survivor
// goes too. In any other state it puts itself back to sleep.
void PlayerInitBootstrap::Update() {
    if (!m_waitingForBody) {
        SetUpdateSleeping(true);
        return;
    }
    if (m_dataOnlyPlayer)
        return;
    // The player left before its body was bound: nothing will come for
    // this survivor.
    m_waitingForBody = false;
    InitBootstrapRecycle(false);
}

void PlayerInitBootstrap::OnDestroy() {
    // A creation cut short by its object going must not hold the match join.
    if (IsRunning())
        PlayerCreationFinished(m_serializablePlayerData.PlayerId().value_or(""));
    if (s_instance == this)
        s_instance.Reset();
}

// The list holds one entry per id, and a second registration of a listed id logs an error and
// returns false. The id is copied, so the caller's view needn't outlive the call. A player without
// an id is listed under the empty string, like any other value.
bool PlayerInitBootstrap::RegisterPlayerCreation(std::string_view playerId) {
    if (std::find(s_playersBeingCreated.begin(), s_playersBeingCreated.end(), playerId) !=
        s_playersBeingCreated.end()) {
        platform::Debug::LogError("[ERROR] Player with id " + std::string(playerId) +
                                  " is already being created.");
        return false;
    }
    if (s_playersBeingCreated.capacity() < 5)
        s_playersBeingCreated.reserve(5);
    s_playersBeingCreated.emplace_back(playerId);
    return true;
}

// The counterpart of RegisterPlayerCreation, reached from a failed survivor load, a finished run,
// a recycled running one or a destroyed one. It must be called once per registration: a second
// call finds nothing, logs an error and returns false.
bool PlayerInitBootstrap::PlayerCreationFinished(std::string_view playerId) {
    auto it = std::find(s_playersBeingCreated.begin(), s_playersBeingCreated.end(), playerId);
    if (it == s_playersBeingCreated.end()) {
        platform::Debug::LogError("[ERROR] Player with id " + std::string(playerId) +
                                  " isn't in the list of players being created.");
        return false;
    }
    s_playersBeingCreated.erase(it);
    return true;
}

// Finding a survivor also claims it: the reservation is made before returning, so a search for
// another user passes over it. A tagged object counts only if it has both a survivor and a
// bootstrap, since the creation run needs the two.
Survivor* PlayerInitBootstrap::SearchSurvivorInScene(std::string_view userId) {
    for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag("Player")) {
        auto* survivor = go->GetComponent<Survivor>();
        auto* bootstrap = go->GetComponent<PlayerInitBootstrap>();
        if (survivor == nullptr || bootstrap == nullptr)
            continue;
        if (bootstrap->IsReservedForOtherUser(userId))
            continue;
        bootstrap->ReserveSurvivorForPlayer(userId);
        return survivor;
    }
    return nullptr;
}

void PlayerInitBootstrap::CreateSurvivorPrefabInstance(std::string_view playerId, bool isMale,
                                                       SurvivorCallback callback) {
    Survivor* sceneSurvivor = SearchSurvivorInScene(playerId);
    platform::Debug::Log("CreateSurvivorPrefabInstance for " + std::string(playerId) +
                         " scene survivor? : " +
                         (sceneSurvivor == nullptr ? std::string("No")
                                                   : "Yes " + sceneSurvivor->gameObject()->name()));
    // With a survivor already in the scene the callback runs before this function returns, so
    // callers must have their own state ready, the registered id included, before calling.
    if (sceneSurvivor != nullptr) {
        callback(true, sceneSurvivor);
        return;
    }
    const ItemIds itemId = isMale ? ItemIds::SurvivorPlayerMale : ItemIds::SurvivorPlayerFemale;
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(itemId) : nullptr;
    // The loader is fetched only when there is an item, so the single null test below covers a
    // missing database, a missing item and a missing loader.
    AssetLoader* loader = item != nullptr ? AssetLoader::Instance() : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't create player isMale: {0} because the there isn't an item in the "
            "ItemDatabase with the ItemId: {1}",
            isMale, static_cast<int>(itemId)));
    }
    // Without a loader nothing can come: the caller must still hear of it.
    if (loader == nullptr) {
        callback(false, nullptr);
        return;
    }
    // The new survivor is this player's: a later search for another
    // player's survivor must not take it (and with it its bootstrap, still
    // holding this player's run).
    const int request = loader->LoadSceneObject(
        &item->ItemTemplate(),
        [callback, id = std::string(playerId)](platform::GameObject* instance) {
            // A load that brings no object and one whose object has no survivor are both reported
            // as failure. Callers rely on this: they use the survivor without a null test once
            // success is true.
            Survivor* survivor = instance != nullptr ? instance->GetComponent<Survivor>() : nullptr;
            if (auto* bootstrap =
                    survivor != nullptr ? survivor->GetComponent<PlayerInitBootstrap>() : nullptr)
                bootstrap->ReserveSurvivorForPlayer(id);
            callback(survivor != nullptr, survivor);
        });
    // A negative request means the load wasn't taken on, so the failure is passed to the caller
    // here.
    if (request < 0)
        callback(false, nullptr);
}

void PlayerInitBootstrap::CreateMainLocalPlayer(SerializableGameData& gameData, InitMode initMode,
                                                CreationCallback callback) {
    const std::string playerId = gameData.SerializablePlayer().PlayerId().value_or("");
    // Registered before the survivor is requested, because the callback may run at once and, on
    // failure, takes the id off the list again.
    RegisterPlayerCreation(playerId);
    // Only the address is carried into the callback and on into the context, so the game data must
    // outlive the whole run. The run also writes to it, when it marks the initial items as added.
    SerializableGameData* record = &gameData;
    CreateSurvivorPrefabInstance(
        playerId, true, [record, initMode, playerId, callback](bool success, Survivor* survivor) {
            auto* bootstrap = success ? survivor->GetComponent<PlayerInitBootstrap>() : nullptr;
            // Covers both a failed load and a survivor without a bootstrap. No run will start to
            // take the id off the list, so it's done here, and the caller is told of the failure.
            if (bootstrap == nullptr) {
                if (success)
                    platform::Debug::LogError("[ERROR] The survivor has no PlayerInitBootstrap: " +
                                              survivor->gameObject()->name());
                PlayerCreationFinished(playerId);
                if (callback)
                    callback(false, nullptr);
                return;
            }
            bootstrap->SetupContextForMainLocalPlayer(survivor, *record, initMode);
            bootstrap->StartInit(callback);
        });
}

void PlayerInitBootstrap::CreatePlayer(const SerializablePlayerData& playerData, bool isLocal,
                                       InitMode initMode, CreationCallback callback) {
    const std::string playerId = playerData.PlayerId().value_or("");
    RegisterPlayerCreation(playerId);
    // The lambda keeps its own copy of the player data, so unlike the main local player's record
    // the caller's object may go before the survivor arrives.
    CreateSurvivorPrefabInstance(
        playerId, true,
        [playerData, isLocal, initMode, playerId, callback](bool success, Survivor* survivor) {
            auto* bootstrap = success ? survivor->GetComponent<PlayerInitBootstrap>() : nullptr;
            if (bootstrap == nullptr) {
                PlayerCreationFinished(playerId);
                if (callback)
                    callback(false, nullptr);
                return;
            }
            bootstrap->SetupContextForPlayer(survivor, isLocal, playerData, initMode);
            bootstrap->StartInit(callback);
        });
}

void PlayerInitBootstrap::CreatePlayer(std::string_view playerId, std::string_view playerName,
                                       int playerLevel, const ItemListPtr& equipment, bool isLocal,
                                       CreationCallback callback) {
    // A null equipment pointer is taken as an empty list, so callers with nothing equipped needn't
    // build one.
    const SerializablePlayerData data(std::string(playerId), std::string(playerName), playerLevel,
                                      equipment != nullptr ? *equipment : ItemList());
    CreatePlayer(data, isLocal, InitMode::All, std::move(callback));
}

void PlayerInitBootstrap::SetupContextForPlayer(Survivor* survivor, bool isLocal,
                                                const SerializablePlayerData& playerData,
                                                InitMode initMode) {
    // Every context field is written, the main-player ones included, so nothing from an earlier
    // run of a reused survivor leaks into this one.
    m_survivor = survivor;
    m_isLocalPlayer = isLocal;
    m_isMainLocalPlayer = false;
    m_serializablePlayerData = playerData;
    m_serializableGameData = nullptr;
    m_initMode = initMode;
}

void PlayerInitBootstrap::SetupContextForMainLocalPlayer(Survivor* survivor,
                                                         SerializableGameData& gameData,
                                                         InitMode initMode) {
    // Must come first: the shared setup clears the main-player flag and the game data pointer, so
    // setting them before this call would lose them. The player data is copied, while the game
    // data stays a pointer to the caller's record.
    SetupContextForPlayer(survivor, true, gameData.SerializablePlayer(), initMode);
    m_isMainLocalPlayer = true;
    m_serializableGameData = &gameData;
}

Survivor* PlayerInitBootstrap::GetInitializedSurvivor() const {
    // Asking too early only warns. The current reference is returned either way and may be null,
    // for example before a setup or after a recycle.
    if (!HasFinished())
        platform::Debug::LogWarning(
            "[ERROR] You can't get the survivor if the init bootstrap hasn't finished");
    return m_survivor.Get();
}

// --- Inventories ---------------------------------------------------------------

std::unique_ptr<Inventory> PlayerInitBootstrap::CreateNewInventoryFromTemplate(
    std::string_view playerName, const Inventory& inventory, std::string_view inventoryName) {
    // The player's name keeps inventories of different players apart: for a player "Ana" the bag
    // is called "Ana Bag Inventory", and the same text serves as its key name.
    const std::string name = std::string(playerName) + " " + std::string(inventoryName);
    auto created = std::make_unique<Inventory>(inventory.InventoryType(), inventory.SlotCount(),
                                               name, inventory.ColorIndex());
    created->SetInventoryKeyName(name);
    // Both inventories have the same slot count, because the new one was built with the
    // template's, so one index serves both. Contents are copied slot by slot, which leaves the
    // template as the starting point for the next player.
    for (int i = 0; i < inventory.SlotCount(); ++i)
        created->GetSlot(i)->CreateSlotAndCopyInfoFrom(*inventory.GetSlot(i), true);
    created->RefreshParentToAllSlots();
    return created;
}

void PlayerInitBootstrap::SetInventoryTemplates(const InventorySO* global,
                                                const InventorySO* equipment,
                                                const InventorySO* bag, const InventorySO* safe) {
    m_globalInventoryTemplate = global;
    m_equipmentInventoryTemplate = equipment;
    m_bagInventoryTemplate = bag;
    m_safeInventoryTemplate = safe;
}

void PlayerInitBootstrap::SetupPlayerInventories(SurvivorPlayer& player) {
    // The holder owns the inventories, while the pool and the player only point to them. That's
    // why the old ones leave the pool and the equipment is set to null before the holder is
    // cleared; the other way round both would point to freed inventories for a while. The loop
    // runs over a copy of the pool's list, as removing changes the list itself.
    PlayerInventories* holder = PlayerInventories::For(player);
    // A player set up again (a second data run) starts from new inventories.
    for (Inventory* old : std::vector<Inventory*>(player.InventoryPool().Inventories()))
        player.InventoryPool().RemoveInventory(old);
    player.SetEquipment(nullptr);
    holder->Clear();

    const std::string& name = player.PlayerName();
    // A missing template gives null and nothing is stored, so a player may lack any of the four
    // inventories. The template is an asset shared by all players, so each gets a copy, kept alive
    // by the holder.
    auto make = [&](const InventorySO* tmpl, std::string_view inventoryName) -> Inventory* {
        if (tmpl == nullptr)
            return nullptr;
        return holder->Keep(CreateNewInventoryFromTemplate(name, tmpl->Content(), inventoryName));
    };
    if (Inventory* global = make(m_globalInventoryTemplate, "Global Inventory"))
        player.InventoryPool().AddInventory(global);
    // Equipment is handed to the player directly and isn't added to the pool with the others. It's
    // set even when null.
    Inventory* equipment = make(m_equipmentInventoryTemplate, "Equipment Inventory");
    player.SetEquipment(equipment);
    if (Inventory* bag = make(m_bagInventoryTemplate, "Bag Inventory"))
        player.InventoryPool().AddInventory(bag);
    if (Inventory* safe = make(m_safeInventoryTemplate, "Safe Inventory"))
        player.InventoryPool().AddInventory(safe);
    // Looked up by type rather than taken from the block above: the type is copied from the
    // template's content, so it decides which inventory is the bag, not the field that the
    // template was set in.
    Inventory* bag = nullptr;
    FirstInventory(player, InventoryTypes::Bag, bag);
    player.InventoriesSetupFinished(equipment, bag);
}

// Brings the bag to the size it should have: the template's slots plus those of the worn backpack.
// With a template of 8 and a backpack adding 6, 14 are expected; a bag of 12 gets 2 more, owned by
// the backpack, and a bag of 16 has its last 2 emptied into the safe and removed where possible. A
// player without a bag is left alone.
void PlayerInitBootstrap::CheckInventoryIntegrity(SurvivorPlayer& player) {
    Inventory* bag = nullptr;
    if (!FirstInventory(player, InventoryTypes::Bag, bag))
        return;
    int expected =
        m_bagInventoryTemplate != nullptr ? m_bagInventoryTemplate->Content().SlotCount() : 0;
    const InventorySlot* backpackSlot = nullptr;
    if (Inventory* equipment = player.Equipment()) {
        InventorySlot* slot = nullptr;
        if (equipment->GetSlot(InventorySlotType::Bag, slot) && slot != nullptr && !slot->IsEmpty())
            backpackSlot = slot;
    }
    if (backpackSlot != nullptr) {
        // The cast gives null for an item that isn't clothing, which then adds no slots to the
        // expected size.
        if (const auto* clothes = dynamic_cast<const ClothesSO*>(backpackSlot->InventoryItem()))
            expected += clothes->InventorySlotsToAdd();
    }
    const int actual = bag->SlotCount();
    if (actual == expected)
        return;
    if (actual < expected) {
        // Added slots need an owning item. With no backpack worn there is none to name, so the
        // shortage is only logged and the bag keeps its size.
        if (backpackSlot == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Player {0} bag inventory has LESS slots than expected: {1} < {2} but no "
                "backpack is equipped.",
                player.PlayerName(), actual, expected));
            return;
        }
        platform::Debug::LogError(
            platform::Format("[ERROR] Player {0} bag inventory has LESS slots than expected: {1} "
                             "< {2}",
                             player.PlayerName(), actual, expected));
        bag->AddSlotsToInventoryWithSlotsOwner(backpackSlot->InventoryItem(), expected - actual);
        return;
    }
    platform::Debug::LogError(
        platform::Format("[ERROR] Player {0} bag inventory has MORE slots than expected: {1} > {2}",
                         player.PlayerName(), actual, expected));
    Inventory* safe = nullptr;
    FirstInventory(player, InventoryTypes::Safe, safe);
    // Slot by slot, so an item the safe does not take is known and kept.
    for (int i = expected; i < actual; ++i) {
        InventorySlot* slot = bag->GetSlot(i);
        // Without a safe, or with one that takes no items, the loop moves nothing and the filled
        // surplus slots stay as they are.
        if (slot->IsEmpty() || safe == nullptr || !safe->AcceptItems())
            continue;
        // The bag slot is emptied only after the safe has taken the item. Cleaning it regardless
        // would lose an item that the safe refused.
        if (safe->AddItems(true, {slot}))
            slot->Clean();
    }
    // Only the empty tail goes: a surplus item that found no safe keeps its
    // slot rather than being dropped with it.
    int removable = 0;
    // Counts empty slots from the end and stops at the first filled one, as slots are removed from
    // the end. With 8 expected and 12 present, an item left in slot 10 stops the count at 1: slot
    // 11 goes, the bag keeps 11 slots and the message reports 3 surplus ones.
    for (int i = actual - 1; i >= expected && bag->GetSlot(i)->IsEmpty(); --i)
        ++removable;
    if (removable < actual - expected)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Player {0} keeps {1} surplus bag slots: their items found no safe.",
            player.PlayerName(), actual - expected - removable));
    if (removable > 0)
        bag->RemoveSlotsToInventory(removable);
}

void PlayerInitBootstrap::AddInitialItems(SurvivorPlayer& player) {
    // Templates are matched to the player's inventories by type, so two templates of the same type
    // fill the same inventory, and one whose type the player lacks is passed over.
    for (const InventorySO* tmpl : m_globalInventoriesWhenCreatePlayerTemplate) {
        if (tmpl == nullptr)
            continue;
        Inventory* target = nullptr;
        if (!FirstInventory(player, tmpl->Content().InventoryType(), target))
            continue;
        for (const auto& templateSlot : tmpl->Content().GetSlots()) {
            if (templateSlot->IsEmpty())
                continue;
            // Items are added through a temporary copy, so the shared template's own slot is never
            // handed to the inventory.
            InventorySlot copy;
            copy.CreateSlotAndCopyInfoFrom(*templateSlot, true);
            target->AddItemIntelligent(copy, true);
        }
    }
}

// --- Registration and the run ------------------------------------------------

SurvivorPlayer* PlayerInitBootstrap::RegisterPlayer(const SerializablePlayerData& playerData,
                                                    bool isLocal, Teams team) {
    GameController* controller = GameController::Instance();
    SurvivorPlayer* player = nullptr;
    const std::string id = playerData.PlayerId().value_or("");
    // A player already known under this id is returned as it is: the name, level, experience and
    // team given here count only for a new registration. This lets a repeated data run work on the
    // same player.
    if (controller != nullptr && !controller->GetPlayerById(id, player))
        player = controller->RegisterNewPlayer(isLocal, playerData.PlayerName().value_or(""), id,
                                               REGISTRATION_LEVEL, REGISTRATION_EXPERIENCE, team);
    // Reached with no controller or when registration gives nothing. The error is added before
    // finishing because FinishInitBootstrap recycles the run when it finds errors.
    if (player == nullptr) {
        m_initErrors.AddError(0, "Couldn't create a new player. Stopping player init");
        FinishInitBootstrap();
    }
    return player;
}

std::string PlayerInitBootstrap::PlayerTypeName() const {
    if (m_isMainLocalPlayer)
        return "Main Local Player";
    return m_isLocalPlayer ? "Local Player" : "Remote Player";
}

bool PlayerInitBootstrap::InitializeData() {
    // Copies, not references: a failed registration can recycle the bootstrap, which empties the
    // stored player data, and the message further down still needs both texts.
    const std::string id = m_serializablePlayerData.PlayerId().value_or("");
    const std::string name = m_serializablePlayerData.PlayerName().value_or("");
    BeginState(platform::Format("Register SurvivorPlayer InitMode: {0} Name: {1} Id: {2}",
                                ToString(m_initMode), name, id));
    if (m_isMainLocalPlayer) {
        // The server's name replaces the saved one before registration, so a newly registered
        // player starts with it. An empty name leaves the saved one in place.
        const std::string serverName = NakamaSessionManager::DisplayName();
        if (!serverName.empty())
            m_serializablePlayerData.SetPlayerName(serverName);
    }
    SurvivorPlayer* player =
        RegisterPlayer(m_serializablePlayerData, m_isLocalPlayer, Teams::TeamA);
    // A failed registration has already gone through the finishing path, and that may have
    // recycled the run. Both the finished state and the null player are therefore tested, and
    // false tells the routine to stop at once.
    if (HasFinished())
        return false;
    if (player == nullptr) {
        CancelInitBootstrap("[ERROR] Failed to register player: " + id + " " + name);
        return false;
    }

    BeginState("Setup Inventories");
    SetupPlayerInventories(*player);
    // The main local player is filled from the whole save record. Any other player, or a main one
    // without a record, is filled from its own player data only.
    if (m_isMainLocalPlayer && m_serializableGameData != nullptr) {
        GameStateToGameDataConverter::MainLocalPlayerFromData(*m_serializableGameData, *player);
        player->UpdateExtraData();
        QuestLogExclamationUI::RefreshNotification();
        // Both conditions matter: a save can still count as new when the bootstrap runs again, and
        // the mark then keeps the items from being given twice.
        if (m_serializableGameData->IsNewSaveGame() &&
            !m_serializableGameData->InitialItemsAdded()) {
            m_serializableGameData->SetInitialItemsAdded(true);
            AddInitialItems(*player);
            // Saved state changed: the items and their mark reach the file
            // together, so a restart neither loses nor repeats them.
            if (SaveGameManager* save = SaveGameManager::Instance())
                save->SaveGame(false, false, false, false);
        }
    } else {
        GameStateToGameDataConverter::PlayerFromData(m_serializablePlayerData, *player);
    }
    // Computed from the inventories, so it has to follow whichever conversion filled them.
    player->CalculatePlayerInventoriesLevel();
    // Done after the saved data is applied, so that the server's name has the last word over a
    // name the data brought.
    if (m_isMainLocalPlayer)
        TakeServerDisplayName(*player);
    return true;
}

// Takes the server's name if there is one, and otherwise asks the session to set a default and
// applies the answer when it comes. Until the session data is ready nothing happens, because an
// empty name then wouldn't show that the player has none.
void PlayerInitBootstrap::TakeServerDisplayName(SurvivorPlayer& player) {
    if (!NakamaSessionManager::IsDataReady())
        return;
    const std::string serverName = NakamaSessionManager::DisplayName();
    if (!serverName.empty()) {
        player.SetPlayerName(serverName);
        return;
    }
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    // The answer may come after the player is gone.
    platform::Ref<SurvivorPlayer> target(&player);
    session->SetDefaultDisplayName([target](bool success, const std::string& name) {
        if (success && !name.empty())
            if (SurvivorPlayer* alive = target.Get())
                alive->SetPlayerName(name);
    });
}

platform::Routine PlayerInitBootstrap::StartInitRoutine() {
    // The mode decides which half runs. All does both, OnlyData stops once the player is
    // registered and filled, and OnlySurvivorInstantiation skips straight to the body and depends
    // on the player being registered already. The id is copied, since the routine still needs it
    // after several waits.
    const std::string id = m_serializablePlayerData.PlayerId().value_or("");
    platform::Debug::Log(platform::Format(
        "<color=white>Player Init Bootstrap: Player Type: {0} InitMode: {1} {2} {3}</color>",
        PlayerTypeName(), ToString(m_initMode), m_serializablePlayerData.PlayerName().value_or(""),
        id));

    if (m_initMode == InitMode::All || m_initMode == InitMode::OnlyData) {
        // On false the run has already been finished or cancelled inside, so there is nothing left
        // to close here.
        if (!InitializeData())
            co_return;
        if (m_initMode == InitMode::OnlyData) {
            // Another player's survivor waits here for its body, which its
            // networked entity brings; it must not outlive the player.
            SurvivorPlayer* registered = nullptr;
            GameController* controller = GameController::Instance();
            if (!m_isLocalPlayer && controller != nullptr &&
                controller->GetPlayerById(id, registered)) {
                // Set before finishing, because a finish with errors recycles the bootstrap and
                // must be able to clear the wait again. Waking Update starts the watch on the
                // player's lifetime; a local player's data run doesn't wait this way.
                m_dataOnlyPlayer = registered;
                m_waitingForBody = true;
                SetUpdateSleeping(false);
            }
            FinishInitBootstrap();
            co_return;
        }
    } else if (m_initMode != InitMode::OnlySurvivorInstantiation) {
        FinishInitBootstrap();
        co_return;
    }
    // The body is being made now, so the watch set up by an earlier data-only run ends. Left on,
    // it would make Update recycle the bootstrap.
    m_waitingForBody = false;
    m_dataOnlyPlayer.Reset();

    SurvivorPlayer* player = nullptr;
    GameController* controller = GameController::Instance();
    // Looked up by id even after a data step in this same run, so both modes go on from the same
    // place. In OnlySurvivorInstantiation this is also the check that the data run came first.
    if (controller == nullptr || !controller->GetPlayerById(id, player)) {
        CancelInitBootstrap(
            platform::Format("Init mode is {0} but there isn't any player registered with id: {1}",
                             ToString(m_initMode), id));
        co_return;
    }
    Survivor* survivor = m_survivor.Get();
    if (survivor == nullptr) {
        CancelInitBootstrap("Error creating a Survivor instance.");
        co_return;
    }
    // Has to precede the model, which is built from the data the player holds at that moment.
    if (m_isMainLocalPlayer && m_usePlayerTemplate && m_playerTemplate != nullptr)
        m_playerTemplate->InjectPlayerData(*player);

    BeginState("Create Visual Player");
    // A survivor without a model builder is its own model.
    if (InstantiatePlayerHelper* helper = survivor->GetComponent<InstantiatePlayerHelper>()) {
        // Only the main local player gets the full-resolution model; other local players and
        // remote ones use the low one.
        helper->SetLowResolutionMode(!m_isMainLocalPlayer);
        helper->CreatePlayer(survivor->gameObject(), player->GetInstantiatePlayerData(),
                             ActorAnchorModule::GetHip(survivor->transform()),
                             survivor->VisualParent()->gameObject(), true, nullptr);
    }
    player->SetSurvivor(survivor);

    BeginState("Initialize Survivor");
    survivor->Initialize(player);
    // Checked in the body half, so after an OnlyData run the bag's size stays as loaded until a
    // survivor is made.
    CheckInventoryIntegrity(*player);
    // A remote survivor gets no spawn point below, so it's placed at a fixed parking position
    // instead.
    if (!m_isLocalPlayer)
        survivor->transform()->SetPosition(
            platform::Vector3(REMOTE_PARKING, REMOTE_PARKING_HEIGHT, REMOTE_PARKING));

    if (m_isLocalPlayer) {
        const float waitStart = platform::Time::unscaledTime();
        // Waits for the main item to be equipped, but no longer than PRIMARY_ITEM_WAIT. A survivor
        // that is gone, or has no equipment helper, ends the wait at once, as nothing would ever
        // be equipped. The condition holds its own reference to the survivor, because the object
        // can be destroyed between two checks.
        auto equipped = platform::WaitUntil::Owning([survivor = m_survivor, waitStart] {
            const EquipmentHelper* helper =
                survivor ? survivor->GetComponent<EquipmentHelper>() : nullptr;
            return helper == nullptr || helper->HasMainEquippedItem() ||
                   platform::Time::unscaledTime() - waitStart >= PRIMARY_ITEM_WAIT;
        });
        co_await std::move(equipped);
        BeginState("Select Player Spawn Point");
        const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        const bool levelEntry = level != nullptr && level->LoadedLevelConfig() != nullptr &&
                                level->LoadedLevelConfig()->UseLevelEntryAnimation();
        const bool city = CityInitBootstrap::Active() != nullptr;
        // The spawn point is set only for a level with an entry animation or for a city; elsewhere
        // the call is skipped and the survivor stays where it is. The result also decides who
        // reports the level start, so that it isn't sent from here while the survivor is still
        // walking in.
        const bool throughConnection =
            (levelEntry || city) && SceneConnectionManager::SetPlayerSpawnPoint(player, 0, true);
        // A connection that walks the survivor in starts the level as it
        // arrives; without one the level starts as the survivor stands in it.
        if (!throughConnection && (level != nullptr || city) && m_isMainLocalPlayer)
            MerkaAnalyticsUtils::SendStartLevelAnalytics();
    }

    // The ghost player skips the link step altogether. For others the state object is shared with
    // the wait condition, so the same time-out ends the wait and is tested after it.
    if (id != GHOST_PLAYER_ID) {
        auto state = BeginState("Linking with server", SERVER_LINK_TIME_OUT);
        const bool local = m_isLocalPlayer;
        auto linked = platform::WaitUntil::Owning([survivor = m_survivor, state, local] {
            const ServerEntity* entity =
                survivor ? survivor->GetComponent<ServerEntity>() : nullptr;
            // A survivor without a networked entity has nothing to link, nor
            // has another player's outside a match: only a match holds its
            // record.
            return entity == nullptr || entity->IsLinkedWithServer() ||
                   (!local && !NakamaSessionManager::IsOnlineMatch()) || state->TimeOut();
        });
        co_await std::move(linked);
        // A time-out isn't fatal: it's logged, and the survivor is still registered with the
        // managers below.
        if (state->TimeOut())
            platform::Debug::LogError("[ERROR] TIMEOUT LINKING PLAYER WITH SERVER");
    }

    BeginState("Register Survivor In Managers");
    // The waits above may span many frames in which the survivor can be destroyed, so the earlier
    // null test no longer holds.
    if (!m_survivor) {
        CancelInitBootstrap("Error creating a Survivor instance.");
        co_return;
    }
    // The world map shows no survivor: its camera and UI are the map's own.
    // TODO: the visual culling's target once the culling exists
    // (presentation/).
    if (WorldMapInitBootstrap::Active() == nullptr) {
        // The camera follows only the main local player, while the UI is told of every survivor,
        // remote ones included.
        if (m_isMainLocalPlayer && CameraManager::IsAvailable())
            CameraManager::Instance()->SetupPlayer(m_survivor->transform());
        if (GameUI::IsAvailable())
            GameUI::Instance()->RegisterSurvivor(m_survivor.Get(), true);
    }
    // Creatures see a player for as long as it is in the scene.
    if (VisualController* vision = VisualController::Instance()) {
        if (auto* visualTarget = m_survivor->GetComponent<VisualTarget>())
            vision->RegisterVisualTarget(visualTarget, true);
    }

    // The traps and other objects placed on an earlier visit come back.
    if (m_isLocalPlayer && !JoinMatchInitBootstrap::JoiningMatch())
        AttachableEntity::LoadAllFromLevelData();
    if (!m_isLocalPlayer) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance()) {
            // Another player chose the name: it must not open tags in the toast.
            const std::string names[] = {EscapeRichText(player->PlayerName())};
            toasts->ShowMessage(VantorLocalization::Get(PLAYER_JOINED_KEY, names), true);
        }
    }

    // The run still counts as unfinished during this last quarter of a second, and the player's id
    // stays on the list of those being created.
    co_await platform::WaitForSeconds(0.25f);
    FinishInitBootstrap();
}

void PlayerInitBootstrap::FinishInitBootstrap() {
    // A repeated finish goes to the base only. The id has already left the list, and removing it
    // again would log an error.
    if (HasFinished()) {
        InitBootstrap::FinishInitBootstrap();
        return;
    }
    InitBootstrap::FinishInitBootstrap();
    PlayerCreationFinished(m_serializablePlayerData.PlayerId().value_or(""));
    // Must stay last: recycling empties the stored player data, from which the line above takes
    // the id.
    if (m_initErrors.HasErrors())
        InitBootstrapRecycle(false);
}

void PlayerInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    // State and id are read before the base recycles, because the choice below depends on how the
    // run stood until now. A finished run gives up its survivor object and, for a remote player,
    // the registration. One still running only has its id taken off the list, which a finished run
    // has done already.
    const bool hadFinished = HasFinished();
    const bool wasRunning = IsRunning();
    const std::string id = m_serializablePlayerData.PlayerId().value_or("");
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    if (hadFinished) {
        if (Survivor* survivor = m_survivor.Get()) {
            SurvivorPlayer* player = survivor->Player();
            // Its networked entity was recycled with the object's other
            // components above: it left the registry, and a record the
            // match holds for it stays pending (a survivor made again asks
            // for its record afresh).
            // TODO: the visual culling's release once the culling exists
            // (presentation/).
            if (player != nullptr && !player->IsLocalPlayer()) {
                if (GameController* controller = GameController::Instance())
                    controller->UnregisterPlayer(player->PlayerId());
            }
            if (GameUI::IsAvailable())
                GameUI::Instance()->UnregisterSurvivor(survivor);
            // The map must not stay centred on a survivor that is going away;
            // it only ignores a transform that is not its player's.
            if (MiniMap* map = MiniMap::Instance()) {
                // The minimap is told while the survivor still exists, as both calls need its
                // components. The object is destroyed only after that.
                if (GridEntity* grid = survivor->GetComponent<GridEntity>())
                    grid->SetMiniMapState(false);
                map->MainPlayerLeft(survivor->transform());
            }
            platform::Object::Destroy(survivor->gameObject());
        }
    } else if (wasRunning) {
        PlayerCreationFinished(id);
    }
    // Returns the context to its defaults, so a bootstrap used again can't act on the previous
    // player, and no pointer to the caller's save record is kept.
    m_survivor.Reset();
    m_dataOnlyPlayer.Reset();
    m_waitingForBody = false;
    m_isLocalPlayer = false;
    m_isMainLocalPlayer = false;
    m_serializablePlayerData = SerializablePlayerData();
    m_serializableGameData = nullptr;
    m_initMode = InitMode::All;
}

void PlayerInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    m_globalInventoryTemplate = LoadInventoryTemplate(reader, "m_globalInventoryTemplate");
    m_equipmentInventoryTemplate = LoadInventoryTemplate(reader, "m_equipmentInventoryTemplate");
    m_bagInventoryTemplate = LoadInventoryTemplate(reader, "m_bagInventoryTemplate");
    m_safeInventoryTemplate = LoadInventoryTemplate(reader, "m_safeInventoryTemplate");
    std::vector<std::string> keys;
    reader.Optional("m_globalInventoriesWhenCreatePlayerTemplate", keys);
    // Emptied first, so reading the data again replaces the list instead of adding to it. A key
    // that doesn't load is reported and left out, and the others are still used.
    m_globalInventoriesWhenCreatePlayerTemplate.clear();
    for (const std::string& key : keys) {
        const InventorySO* tmpl = platform::AssetDatabase::Load<InventorySO>(key, &reader.Errors());
        if (tmpl == nullptr)
            reader.Error("m_globalInventoriesWhenCreatePlayerTemplate",
                         "'" + key + "' couldn't be loaded");
        else
            m_globalInventoriesWhenCreatePlayerTemplate.push_back(tmpl);
    }
    reader.Optional("m_usePlayerTemplate", m_usePlayerTemplate);
    std::string templateKey;
    // Cleared so that an absent or empty key leaves no template from an earlier read. The template
    // takes effect only when m_usePlayerTemplate is set as well, and only for the main local
    // player.
    m_playerTemplate = nullptr;
    if (reader.Optional("m_playerTemplate", templateKey) && !templateKey.empty()) {
        m_playerTemplate =
            platform::AssetDatabase::Load<SurvivorPlayerTemplateSO>(templateKey, &reader.Errors());
        if (m_playerTemplate == nullptr)
            reader.Error("m_playerTemplate", "'" + templateKey + "' couldn't be loaded");
    }
}

}  // namespace game
