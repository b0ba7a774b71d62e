/*
 * Creates the lootable body of a dead player and runs it until it is emptied and recycled.
 * CreateDeadBody loads the template and hands the inventories to the new instance, whose
 * StartInitRoutine places it, builds its model, connects the loot and equips the weapon. Two
 * inventories work side by side: m_equipment, owned here, is what the body wears, and
 * m_recoveryItems points at the loot inside the LootableInventory component. Items removed from
 * the loot are also taken off the body and out of the main player's record. Once nothing is left,
 * Update waits until no player covers the body's grid cell.
 */
#include "player/DeadBodyInitBootstrap.h"

#include <algorithm>
#include <array>
#include <utility>

#include "actors/stats/ActorAnchorModule.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/AssetLoader.h"
#include "core/util/PeltoExtensionMethods.h"
#include "flow/CityInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySerialization.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "save/SerializableActorData.h"
#include "ui/localization/VantorLocalization.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(DeadBodyInitBootstrap);

namespace {

// What the dead body dresses from and loots into.
constexpr std::array kClothesSlots = {InventorySlotType::Head, InventorySlotType::Chest,
                                      InventorySlotType::Feet, InventorySlotType::Legs,
                                      InventorySlotType::Bag};

bool IsClothesSlot(InventorySlotType type) {
    for (InventorySlotType clothes : kClothesSlots) {
        if (type == clothes)
            return true;
    }
    return false;
}

std::string Describe(const platform::Vector3& position) {
    return platform::Format("({0}, {1}, {2})", position.x, position.y, position.z);
}

// The loot inventory of a new body: same kind and size as the record's,
// nameless, colour 0, refusing items and reporting what is looted, holding
// stacks of its own with the record's values.
void SetupLootInventory(Inventory& loot, const Inventory& source) {
    // Existing slots are dropped first, so that after AddSlots index i means the same slot in both
    // inventories. A source of three slots with the second empty gives three slots with the second
    // empty.
    loot.RemoveSlotsToInventory(loot.SlotCount());
    loot.SetInventoryType(source.InventoryType());
    loot.SetInventoryName("");
    loot.SetColorIndex(0);
    loot.ToggleAcceptItems(false);
    loot.ToggleSendAnalytics(true);
    loot.AddSlots(source.SlotCount());
    for (int i = 0; i < source.SlotCount(); ++i) {
        const InventorySlot* from = source.GetSlot(i);
        if (from != nullptr && !from->IsEmpty())
            loot.GetSlot(i)->CreateSlotAndCopyInfoFrom(*from, false);
    }
    loot.RefreshParentToAllSlots();
}

// Compares item definitions and ignores amounts, so an item counts as held while one stack of it
// remains.
bool HoldsItem(const Inventory& inventory, const InventoryItemSO* item) {
    for (const auto& slot : inventory.GetSlots()) {
        if (!slot->IsEmpty() && slot->InventoryItem() == item)
            return true;
    }
    return false;
}

}  // namespace

// Takes over the equipment but copies recoveryItems, so the caller may drop those on return.
// Failures found before the load starts are reported at once, which means the callback can run
// before this method returns. After a successful load the callback passes to StartInit.
void DeadBodyInitBootstrap::CreateDeadBody(std::unique_ptr<Inventory> equipment,
                                           const Inventory& recoveryItems, std::string playerId,
                                           const platform::Vector3& position,
                                           InitCallback callback) {
    // Captures the callback by reference, so it is usable only until the callback is moved into
    // the request below.
    auto fail = [&callback] {
        if (callback)
            callback(false, nullptr);
    };
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item =
        database != nullptr ? database->GetItem(ItemIds::DeadBodyMale) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] Item {0} not found in the ItemDatabase",
                                                   ToString(ItemIds::DeadBodyMale)));
        fail();
        return;
    }
    if (recoveryItems.IsEmpty()) {
        platform::Debug::LogError(
            "[ERROR] You are instantiating a dead body with no items. The operation will be "
            "cancelled.");
        fail();
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    const platform::AssetReference& reference = item->ItemTemplate();
    const std::string templateName = reference.AssetGUID();
    // Owns its copy of the template name because the load's callback may use it after this method
    // has returned. The callback to report to is a parameter, since by then it lives in the
    // request.
    auto loadFailed = [templateName](const InitCallback& report) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't load and instantiate dead body prefab: {0}", templateName));
        if (report)
            report(false, nullptr);
    };
    if (loader == nullptr) {
        loadFailed(callback);
        return;
    }
    // Shared with the load's callback: the arguments live until it runs, and
    // a refused request (no callback ever) is still reported.
    struct Request {
        std::unique_ptr<Inventory> equipment;
        std::unique_ptr<Inventory> recoveryItems;
        std::string playerId;
        platform::Vector3 position;
        InitCallback callback;
        bool answered = false;
    };
    auto request = std::make_shared<Request>();
    request->equipment = std::move(equipment);
    request->recoveryItems = std::make_unique<Inventory>();
    request->recoveryItems->CopyInventoryFrom(recoveryItems);
    // SetupLootInventory later takes the loot's type from this copy, so the type is set on it
    // explicitly.
    request->recoveryItems->SetInventoryType(recoveryItems.InventoryType());
    request->playerId = std::move(playerId);
    request->position = position;
    request->callback = std::move(callback);
    const int id = loader->LoadSceneObject(
        &reference,
        [request, loadFailed](platform::GameObject* instance) {
            // Set before anything else, so that a load which has already called back is not
            // reported a second time by the check on the returned id.
            request->answered = true;
            auto* body =
                instance != nullptr ? instance->GetComponent<DeadBodyInitBootstrap>() : nullptr;
            LootableInventory* lootable =
                body != nullptr ? body->m_lootableInventory.Get() : nullptr;
            if (body == nullptr || lootable == nullptr) {
                if (instance != nullptr)
                    platform::Object::Destroy(instance);
                loadFailed(request->callback);
                return;
            }
            instance->SetActive(true);
            body->transform()->SetPosition(request->position);
            body->m_equipment = std::move(request->equipment);
            // A missing equipment becomes an empty inventory, because StartInitRoutine takes a
            // null one as the sign of a body that CreateDeadBody did not set up.
            if (body->m_equipment == nullptr)
                body->m_equipment = std::make_unique<Inventory>();
            SetupLootInventory(lootable->m_inventory, *request->recoveryItems);
            // Only a pointer: the loot belongs to the LootableInventory component, while the
            // equipment above is owned by the body.
            body->m_recoveryItems = &lootable->m_inventory;
            body->m_playerId = request->playerId;
            body->StartInit(std::move(request->callback));
        },
        true);
    if (id < 0 && !request->answered)
        loadFailed(request->callback);
}

// An active level decides alone: the body lies there only if the mission ids match, and a level
// without a mission config gives false. The city is considered only when no level is active.
bool DeadBodyInitBootstrap::LiesInActiveScene(const PlayerDeadBodyData& record) {
    if (!record.ThereIsDeadBody())
        return false;
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
        const MissionConfig* mission = level->MissionConfig();
        return mission != nullptr && mission->m_missionId == record.MissionId();
    }
    return record.ShouldBeRecoveredInCity() && CityInitBootstrap::Active() != nullptr;
}

platform::Routine DeadBodyInitBootstrap::StartInitRoutine() {
    if (m_equipment == nullptr || m_recoveryItems == nullptr) {
        CancelInitBootstrap("[ERROR] A dead body can only be started by CreateDeadBody");
        co_return;
    }
    if (m_equipmentInventoryTemplate != nullptr) {
        const Inventory& layout = m_equipmentInventoryTemplate->Content();
        // Slots are matched by index and only as far as both inventories reach: with a layout of 9
        // slots and an equipment of 7, the first 7 take the layout's types and tags. Later steps
        // find weapons and clothes by these types, so this has to come before the model and the
        // weapon.
        const int count = std::min(layout.SlotCount(), m_equipment->SlotCount());
        for (int i = 0; i < count; ++i) {
            m_equipment->GetSlot(i)->SetSlotType(layout.GetSlot(i)->SlotType());
            m_equipment->GetSlot(i)->SetSlotTag(layout.GetSlot(i)->SlotTag());
        }
    }

    BeginState("Place Dead Body");
    // The result is not checked: a body that found no proper place is still built and lootable.
    // The grid cell is remembered afterwards because it is derived from the final position.
    TryToPlaceDeadBody();
    RememberGridCell();

    BeginState("Instantiate player dead body");
    struct Build {
        bool done = false;
        bool success = false;
    };
    // Held by shared pointer because the build's callback may come after this routine is gone. It
    // may also come at once, as it does without a model builder, and the wait then finds the flag
    // already set.
    auto build = std::make_shared<Build>();
    BuildModel([build](bool success) {
        build->done = true;
        build->success = success;
    });
    auto built = platform::WaitUntil::Owning([build] { return build->done; });
    co_await std::move(built);
    if (!build->success) {
        CancelInitBootstrap("[ERROR] Error creating player body parts and combining it");
        co_return;
    }

    BeginState("Setup loot");
    LootableInventory* lootable = m_lootableInventory.Get();
    // Connected after the first build has ended, so a rebuild started by the handler does not run
    // into it. The handler captures this, which is why both recycling and OnDestroy disconnect it.
    m_lootConnection = m_recoveryItems->InventoryChanged.Connect(
        [this](InventoryChangedReasons reason, InventorySlot* slot) {
            RecoveryItemsOnInventoryChanged(reason, slot);
        });
    const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    const std::array<std::string, 1> values = {main != nullptr ? main->PlayerName() : ""};
    m_recoveryItems->SetInventoryName(VantorLocalization::Get(DEAD_BODY_INVENTORY_NAME, values));
    lootable->m_allowedPlayerId = m_playerId;
    lootable->RefreshMiniMap();
    if (auto* entity = GetComponent<GridEntity>())
        entity->SetIsLongRangedMarker(true);

    BeginState("Equip weapon");
    EquipWeapon();

    BeginState("Setup contextual action");
    if (auto* entity = GetComponent<ServerEntity>()) {
        entity->ToggleCanBeSavedLocally(false);
        // The id is the player's id with a fixed suffix, so two bodies of the same player would
        // register under the same one.
        entity->RegisterInClient(m_playerId + "deadBody");
        // A failed registration switches the object off, which cancels the bootstrap.
        if (!IsRunning())
            co_return;
    }
    if (auto* source = GetComponent<ContextualActionSource>()) {
        // The source gets its renderer before it is enabled, so it does not start without the
        // model it highlights.
        RefreshHighlightRenderer();
        source->SetEnabled(true);
    }
    FinishInitBootstrap();
}

// Serves both the first build and the rebuild after clothes are looted. The helper dresses the
// model from m_equipment, so a slot cleaned beforehand is missing from the new one. Hair, beard
// and skin come from the main local player; without one the data keeps its defaults. Completion is
// reported through the callback, possibly before this method returns.
void DeadBodyInitBootstrap::BuildModel(std::function<void(bool)> callback) {
    InstantiatePlayerHelper* helper = m_instantiatePlayerHelper.Get();
    if (helper == nullptr) {
        // The body is lootable without a model.
        callback(true);
        return;
    }
    InstantiatePlayerData data;
    data.SetEquipmentInventory(m_equipment.get());
    if (const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer()) {
        data.SetHairIndex(main->HairIndex());
        data.SetBeardIndex(main->BeardIndex());
        data.SetHairColorIndex(main->HairColorIndex());
        data.SetSkinColorIndex(main->SkinColorIndex());
    }
    helper->CreatePlayer(gameObject(), data, m_survivorBones.Get(), m_visualParent.Get(), true,
                         std::move(callback));
}

// Reads the helper's current skinned mesh, so it is called again after a successful rebuild.
// Without a model builder the source gets a null renderer.
void DeadBodyInitBootstrap::RefreshHighlightRenderer() {
    auto* source = GetComponent<ContextualActionSource>();
    if (source == nullptr)
        return;
    const InstantiatePlayerHelper* helper = m_instantiatePlayerHelper.Get();
    source->SetRenderer(helper != nullptr ? helper->SkinnedMesh() : nullptr);
}

// The body shows one item at most. A filled main weapon slot wins; the usable item is considered
// only without one, and only if its definition is an equipable item, since that slot may hold
// things that can't be held.
void DeadBodyInitBootstrap::EquipWeapon() {
    InventorySlot* weapon = nullptr;
    if (m_equipment->GetSlot(InventorySlotType::MainWeapon, weapon) && weapon != nullptr &&
        !weapon->IsEmpty()) {
        SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(weapon->InventoryItemData(),
                                                                gameObject(), false);
        return;
    }
    InventorySlot* usable = nullptr;
    if (m_equipment->GetSlot(InventorySlotType::UsableItem, usable) && usable != nullptr &&
        !usable->IsEmpty() && dynamic_cast<const EquipableItemSO*>(usable->InventoryItem()))
        SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(usable->InventoryItemData(),
                                                                gameObject(), false);
}

platform::Vector3 DeadBodyInitBootstrap::GetFloorPosition(const platform::Vector3& position,
                                                          int floorLayer) const {
    platform::RaycastHit hit;
    // The ray starts 10 units above the position and runs 30 down, so it finds a floor from 10
    // above to 20 below. For a position at height 2 that is from 12 down to -18. A miss is logged
    // and gives the position back unchanged.
    if (platform::Physics::Raycast(position + platform::Vector3(0.0f, 10.0f, 0.0f),
                                   platform::Vector3(0.0f, -1.0f, 0.0f), hit, 30.0f, floorLayer))
        return hit.point;
    platform::Debug::LogError(platform::Format("[ERROR] No floor found in: {0} in area: {1}",
                                               Describe(position), ObjectName()));
    return position;
}

// Returns false without moving the body when the scene has no tagged object, so the caller can
// choose another place.
bool DeadBodyInitBootstrap::MoveToSafeSpawnPoint() {
    platform::GameObject* safe = platform::GameObject::FindWithTag(SAFE_SPAWN_POINT_TAG);
    if (safe == nullptr)
        return false;
    transform()->SetPosition(safe->transform()->position());
    return true;
}

// An empty string means the body may stay where it is; otherwise the text says which test failed
// first. The order is grid, then other objects in the cell, then obstacles. A scene without a
// GridManager counts as outside the grid.
std::string DeadBodyInitBootstrap::PlacementError() const {
    const platform::Vector3 position = transform()->position();
    GridManager* grid = GridManager::Instance();
    // Unsnapped: a body beyond the grid's edge must not be filed in an edge
    // cell it does not lie in.
    const GridCell* cell = grid != nullptr ? &grid->GetCell(position, false) : nullptr;
    if (cell == nullptr || cell->IsNull())
        return platform::Format("[ERROR] Dead body can't be placed outside the grid, position: {0}",
                                Describe(position));
    if (const auto* others = cell->GetList(GridLayerType::Other)) {
        for (IGridEntity* entity : *others) {
            platform::GameObject* object = entity != nullptr ? entity->SceneObject() : nullptr;
            // The body may already be listed in this cell, and it must not block itself.
            if (object != nullptr && object != gameObject())
                return platform::Format(
                    "[ERROR] Dead body can't be placed because the cell {0} is occupied by: {1}",
                    cell->ToString(), object->name());
        }
    }
    // The walkability tests wait for a path-finding graph; scenes without one
    // skip them.
    platform::RaycastHit hit;
    // The sphere's centre travels from 2 units above the position to 1 below. With its radius of
    // 0.5 it covers obstacles from 2.5 above to 1.5 below.
    if (platform::Physics::SphereCast(position + platform::Vector3(0.0f, 2.0f, 0.0f), 0.5f,
                                      platform::Vector3(0.0f, -1.0f, 0.0f), hit, 3.0f,
                                      m_obstaclesLayerMask)) {
        platform::GameObject* object = hit.gameObject();
        return platform::Format(
            "[ERROR] Dead body can't be placed in the position: {0} because it hits a physic "
            "object: {1}.",
            Describe(position), object != nullptr ? object->name() : std::string("?"));
    }
    return {};
}

// In the city the body goes to the safe spawn point without any placement test, or to the world
// origin if there is none. Elsewhere it keeps its position when PlacementError has no objection
// and falls back to the safe point when it has. Both branches return early with false if the safe
// point is missing, and the body is then not lowered to the floor.
bool DeadBodyInitBootstrap::TryToPlaceDeadBody() {
    if (CityInitBootstrap::Active() != nullptr) {
        if (!MoveToSafeSpawnPoint()) {
            transform()->SetPosition(platform::Vector3());
            platform::Debug::Log(
                "There isn't a gameObject with the tag: DeadBodySafeSpawnPoint in the scene");
            return false;
        }
    } else if (const std::string error = PlacementError(); !error.empty()) {
        if (!MoveToSafeSpawnPoint()) {
            platform::Debug::LogError(
                "There isn't a gameObject with the tag: DeadBodySafeSpawnPoint in the scene. "
                "Error: " +
                error);
            return false;
        }
        platform::Debug::LogWarning("[WARNING] Dead body was placed in the safe spawn point: " +
                                    error);
    }
    // Done last, so the floor is searched under the final position, whether that is the given one
    // or the safe point.
    transform()->SetPosition(GetFloorPosition(transform()->position(), m_floorLayerMask));
    return true;
}

void DeadBodyInitBootstrap::RememberGridCell() {
    // Cleared first, so each early return below leaves the body without a cell instead of with an
    // earlier one.
    m_hasGridCell = false;
    GridManager* grid = GridManager::Instance();
    if (grid == nullptr)
        return;
    const GridCell& cell = grid->GetCell(transform()->position(), true);
    if (cell.IsNull())
        return;
    m_hasGridCell = true;
    // Column and row are stored and not the cell itself; LiesInCellNoPlayerCovers looks the cell
    // up again to read its current mask.
    m_gridColumn = cell.GridX();
    m_gridRow = cell.GridY();
}

// Gives false when no cell was remembered or the grid is gone, so Update does not recycle a body
// whose surroundings it can't judge.
bool DeadBodyInitBootstrap::LiesInCellNoPlayerCovers() const {
    GridManager* grid = GridManager::Instance();
    if (!m_hasGridCell || grid == nullptr)
        return false;
    const GridCell& cell = grid->GetCell(m_gridColumn, m_gridRow, false);
    return !cell.IsNull() && cell.NearZoneMask() == 0;
}

void DeadBodyInitBootstrap::RecoveryItemsOnInventoryChanged(InventoryChangedReasons reason,
                                                            InventorySlot* /*affectedSlot*/) {
    // Other reasons are ignored, and so are changes arriving once recycling has released the
    // inventories.
    if (reason != InventoryChangedReasons::ItemRemoved || m_recoveryItems == nullptr ||
        m_equipment == nullptr)
        return;
    bool undressed = false;
    for (int i = 0; i < m_equipment->SlotCount(); ++i) {
        InventorySlot* slot = m_equipment->GetSlot(i);
        // A worn item stays on while the loot still holds one like it. If the loot has two equal
        // jackets, taking the first changes nothing and taking the second empties the chest slot.
        if (slot->IsEmpty() || HoldsItem(*m_recoveryItems, slot->InventoryItem()))
            continue;
        const InventorySlotType type = slot->SlotType();
        if (IsClothesSlot(type)) {
            slot->Clean();
            slot->SetParentInventory(m_equipment.get());
            undressed = true;
        } else if (type == InventorySlotType::UsableItem || type == InventorySlotType::MainWeapon) {
            EquipmentHelper* helper = m_equipmentHelper.Get();
            // Matches on the item data or on the definition, so a held weapon is still recognised
            // when its data object differs from the one in the slot.
            const auto shows = [&slot](const EquipableItem* held) {
                return held != nullptr && (held->ItemData() == slot->InventoryItemData() ||
                                           held->InventoryItemSo() == slot->InventoryItem());
            };
            // The weapon has to be unequipped before the slot is cleaned, because the comparison
            // reads the item from that slot.
            if (helper != nullptr && shows(helper->PrimaryItem()))
                SurvivorUtils::UnequipAndRecycleWeapon(gameObject(), false);
            else if (helper != nullptr && shows(helper->SecondaryItem()))
                SurvivorUtils::UnequipAndRecycleWeapon(gameObject(), true);
            slot->Clean();
            slot->SetParentInventory(m_equipment.get());
        }
    }
    // One rebuild after the loop covers all the slots emptied by this change. If it fails, the
    // highlight keeps the renderer it had.
    if (undressed)
        BuildModel([this](bool success) {
            if (success)
                RefreshHighlightRenderer();
        });

    SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    if (!m_recoveryItems->IsEmpty()) {
        if (main != nullptr) {
            PlayerDeadBodyData& record = main->PlayerDeadBodyData();
            // The body wears the record's equipment: what it lost, the record lost.
            ItemListPtr equipment;
            InventoryToData(m_equipment.get(), equipment);
            // The conversion may leave the list null; the record then gets an empty list, so its
            // readers find a list either way.
            record.SetEquipment(equipment != nullptr ? equipment : std::make_shared<ItemList>());
            ItemListPtr items;
            InventoryToData(m_recoveryItems, items);
            record.SetRecoveryItems(items != nullptr ? items : std::make_shared<ItemList>());
        }
        if (SaveGameManager* saves = SaveGameManager::Instance())
            saves->SaveGame(true, false, false, false);
    } else {
        // Emptying the body does not remove it at once. This flag lets Update recycle it later,
        // while the player's record is cleared right away.
        m_isEmpty = true;
        if (main != nullptr)
            main->PlayerDeadBodyData().ClearDeadBody();
    }
}

void DeadBodyInitBootstrap::Update() {
    // Until the bootstrap has finished, the inventories and the grid cell may not be set up, so
    // recycling is not considered.
    if (!HasFinished())
        return;
    if (!m_checkForRecycling.Update(platform::Time::deltaTime()))
        return;
    // Rewound whether or not the body can go, so a body that is still covered is checked again
    // after the next interval.
    m_checkForRecycling.Rewind(false);
    if (m_isEmpty && LiesInCellNoPlayerCovers())
        InitBootstrapRecycle(false);
}

void DeadBodyInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    // Disconnected before the inventories are released, so no loot change reaches the handler
    // halfway through. The loot pointer is merely cleared, because its component owns the
    // inventory.
    m_lootConnection.Disconnect();
    m_equipment.reset();
    m_recoveryItems = nullptr;
    m_playerId.clear();
    m_hasGridCell = false;
    // The base recycle may have taken the entity out of the registry already.
    if (auto* entity = GetComponent<ServerEntity>();
        entity != nullptr && entity->RegisteredInClient())
        entity->Recycle(recycleAllCall);
    if (gameObject() != nullptr)
        platform::Object::Destroy(gameObject());
}

// Spawns a body at this object's position from copies of the main player's equipment and the
// contents of the first bag. The player keeps everything. The loot starts with the equipment too,
// since whatever the body wears but the loot lacks would be stripped at the first removal. No
// callback is passed, so a failure shows only in the log.
void DeadBodyInitBootstrap::Test() {
    SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    if (main == nullptr || main->Equipment() == nullptr)
        return;
    Inventory* bag = nullptr;
    main->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    auto equipment = std::make_unique<Inventory>();
    equipment->CopyInventoryFrom(*main->Equipment());
    Inventory items;
    items.CopyInventoryFrom(*main->Equipment());
    if (bag != nullptr) {
        std::vector<const InventorySlot*> carried;
        for (const auto& slot : bag->GetSlots())
            carried.push_back(slot.get());
        items.AddItems(true, carried);
    }
    CreateDeadBody(std::move(equipment), items, main->PlayerId(), transform()->position(), {});
}

void DeadBodyInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    // Only the names are stored here; Awake looks the child objects up by them.
    reader.Optional("m_survivorBones", m_survivorBonesName);
    reader.Optional("m_visualParent", m_visualParentName);
    std::string key;
    // An absent or empty key is allowed and leaves the equipment's slot types as they came. A key
    // that loads nothing is reported as an error.
    if (reader.Optional("m_equipmentInventoryTemplate", key) && !key.empty()) {
        m_equipmentInventoryTemplate = platform::AssetDatabase::Load<InventorySO>(key);
        if (m_equipmentInventoryTemplate == nullptr)
            reader.Error("m_equipmentInventoryTemplate", "an inventory definition key");
    }
    reader.Optional("m_obstaclesLayerMask", m_obstaclesLayerMask);
    reader.Optional("m_floorLayerMask", m_floorLayerMask);
}

void DeadBodyInitBootstrap::Awake() {
    for (auto [name, target] : {std::pair{&m_survivorBonesName, &m_survivorBones},
                                std::pair{&m_visualParentName, &m_visualParent}}) {
        // An empty name or a child that isn't found leaves the reference unset, without an error.
        if (name->empty())
            continue;
        if (platform::Transform* child = transform()->Find(*name))
            *target = child->gameObject();
    }
    // Like a survivor without one, a body without a model builder is its own
    // model: it is lootable without a merged mesh.
    m_instantiatePlayerHelper = GetComponent<InstantiatePlayerHelper>();
    PeltoExtensionMethods::GetRequiredComponent(this, m_lootableInventory);
    // The helper is initialised only if it was found; it works with the animator helper and the
    // anchors of this same object.
    if (PeltoExtensionMethods::GetRequiredComponent(this, m_equipmentHelper))
        m_equipmentHelper->Initialize(GetComponent<HumanAnimatorHelper>(),
                                      GetComponent<ActorAnchorModule>(), nullptr);
}

void DeadBodyInitBootstrap::OnDestroy() {
    // The object can be destroyed without being recycled, and the handler must not outlive the
    // body it captured.
    m_lootConnection.Disconnect();
}

}  // namespace game
