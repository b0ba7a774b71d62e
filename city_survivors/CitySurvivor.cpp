/*
 * Takes a survivor from its scene description to a working actor: Deserialize stores paths and
 * settings, Awake turns the paths into objects, and Initialize binds a record, a place and health,
 * after which Update keeps the grid cell. Weapon loads share one route: UseWeapon raises
 * m_weaponLoadId, a routine waits for the loader, and EquipLoaded picks the slot from
 * m_weaponHided. The loader's callback compares its own id with the current one, so an object that
 * arrives under an old id is recycled. The commander-view calls and InstantMoveToPosition take and
 * release the same move lock through ToggleMovingPosition. Clothes add and take back stat
 * modifiers through a map keyed by stack id.
 */
#include "city_survivors/CitySurvivor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "city/CityGrid.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "combat/BasicDamageTarget.h"
#include "combat/FlagNames.h"
#include "core/errors/IRecyclable.h"
#include "core/grid/GridEntity.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolInstances.h"
#include "creatures/NPCMovementController.h"
#include "creatures/RichAIMovementHelper.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(CitySurvivor);

// Only stores the paths; the objects below are looked up in Awake, so this has to run first.
void CitySurvivor::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_renderer", m_rendererPath);
    reader.Optional("m_survivorBones", m_survivorBonesPath);
    reader.Optional("m_visualParent", m_visualParentPath);
    reader.Optional("m_commanderViewGameObject", m_commanderViewPath);
    reader.Optional("m_commanderSelectedGameObject", m_commanderSelectedPath);
    std::string defaultWeapon;
    if (reader.Optional("m_defaultWeapon", defaultWeapon)) {
        // An unknown name is reported and leaves m_defaultWeapon as it was. While that is None,
        // SwitchWeapon stows the own weapon and loads nothing for the hand.
        if (const std::optional<ItemIds> id = ParseItemIds(defaultWeapon))
            m_defaultWeapon = *id;
        else
            reader.Error("m_defaultWeapon", "unknown item \"" + defaultWeapon + "\"");
    }
    ReadFlagNames(reader, "m_doDamageTo", m_doDamageTo);
}

// An empty path means the part was not configured and gives null silently. A path that leads
// nowhere also gives null but is logged, so callers need only the null test.
platform::GameObject* CitySurvivor::FindChild(const std::string& path) const {
    if (path.empty())
        return nullptr;
    platform::Transform* found = transform()->Find(path);
    if (found == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor " + gameObject()->name() +
                                  " has no object " + path);
        return nullptr;
    }
    return found->gameObject();
}

void CitySurvivor::Awake() {
    m_allClothesStatsModifiers.reserve(CLOTHES_CAPACITY);
    m_survivorBones = FindChild(m_survivorBonesPath);
    m_visualParent = FindChild(m_visualParentPath);
    m_commanderViewGameObject = FindChild(m_commanderViewPath);
    m_commanderSelectedGameObject = FindChild(m_commanderSelectedPath);
    if (platform::GameObject* renderer = FindChild(m_rendererPath))
        m_renderer = renderer->GetComponent<platform::SkinnedMeshRenderer>();
    // Both markers start hidden; the commander-view calls turn them on later.
    for (const platform::Ref<platform::GameObject>& marker :
         {m_commanderViewGameObject, m_commanderSelectedGameObject}) {
        if (marker)
            marker->SetActive(false);
    }
    CacheComponents();
}

// Runs in Awake and again in Initialize, so a component added to the object between the two is
// still picked up.
void CitySurvivor::CacheComponents() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_actorStatModule = GetComponent<ActorStatModule>();
    m_npcMovementController = GetComponent<NPCMovementController>();
    m_richAiMovementHelper = GetComponent<RichAIMovementHelper>();
    m_survivorNPCBrain = GetComponent<SurvivorNPCBrain>();
    m_equipmentHelper = GetComponent<EquipmentHelper>();
    m_gridEntity = GetComponent<GridEntity>();
    m_collider = GetComponent<platform::Collider>();
    // A target given through SetMyDamageTarget is kept; the object's own one is fetched only while
    // none is set.
    if (!m_myDamageTarget)
        m_myDamageTarget = GetComponent<BasicDamageTarget>();
}

// Works with a null record too: the name and the look then stay as they are, while position,
// health, AI and the Damage stat are still set up. Needs the object's components, so
// CacheComponents runs before the target, brain and stats are used.
void CitySurvivor::Initialize(game::CitySurvivorData* citySurvivorData,
                              const platform::Vector3& position) {
    if (citySurvivorData != nullptr && !citySurvivorData->Name().empty())
        gameObject()->SetName(citySurvivorData->Name());
    transform()->SetPosition(position);
    m_citySurvivorData = citySurvivorData;
    // A free actor of the scene may come without its item: the record names it.
    if (m_citySurvivorSO == nullptr && citySurvivorData != nullptr) {
        if (const ItemDatabase* database = ItemDatabase::Instance())
            m_citySurvivorSO =
                database->GetItem<game::CitySurvivorSO>(citySurvivorData->CitySurvivorItemID());
    }
    // The look needs the survivor's item, a renderer and a record together; with one of them
    // absent the renderer is left alone.
    const NPCSurvivorSkinConfigsSO* looks =
        m_citySurvivorSO != nullptr ? m_citySurvivorSO->NpcSurvivorSkinConfigsSO() : nullptr;
    if (looks != nullptr && m_renderer && citySurvivorData != nullptr)
        looks->ApplySkin(*m_renderer, citySurvivorData->SkinConfigData());
    CacheComponents();
    if (BasicDamageTarget* target = m_myDamageTarget.Get())
        target->Initialize(MAX_HEALTH);
    if (SurvivorNPCBrain* brain = m_survivorNPCBrain.Get())
        brain->ToggleAI(true);
    // The stat is looked up once and kept, so ModifyWeaponDamage costs no search per hit. Without
    // a stat module it is null and the damage is 0.
    ActorStatModule* stats = m_actorStatModule.Get();
    m_damageStat = stats != nullptr ? stats->GetActorStat(ActorStatTypes::Damage, false) : nullptr;
    // Set last: from here on Update may use the grid entity.
    m_initialized = true;
}

void CitySurvivor::Update() {
    if (m_initialized && m_gridEntity)
        m_gridEntity->CheckGridPosition();
}

void CitySurvivor::OnDestroy() {
    // The stale loads find a newer id and recycle their objects.
    ++m_weaponLoadId;
    m_weaponLoading = false;
    // The city keeps its commander-view items by address.
    if (CityManager* city = CityManager::Instance())
        city->RemoveCityItem(this);
}

// ToggleMovingPosition does nothing unless the lock is held. If it is, the survivor is put on a
// grid node and its AI is switched on again as part of the release.
void CitySurvivor::Disable() {
    m_inUse = false;
    m_citySurvivorData = nullptr;
    ToggleMovingPosition(false);
    m_initialized = false;
}

// The lock is a flag, not a counter: locking twice needs one release, and a call that does not
// change the state returns before touching the position or the components.
void CitySurvivor::ToggleMovingPosition(bool toggle) {
    if (m_isLooked == toggle)
        return;
    m_isLooked = toggle;
    using LockAction = BaseMovementController::LockAction;
    if (toggle) {
        if (SurvivorNPCBrain* brain = m_survivorNPCBrain.Get())
            brain->ToggleAI(false);
        if (NPCMovementController* movement = m_npcMovementController.Get())
            movement->ToggleAll(LockAction::Lock);
        if (RichAIMovementHelper* helper = m_richAiMovementHelper.Get())
            helper->SetEnabled(false);
        return;
    }
    // The grid's node under the survivor: the path graph's nodes are the
    // grid's.
    const platform::Vector3 at = transform()->position();
    // Floor picks the cell that holds the position, so 3.7 cells along an axis gives node 3. Just
    // outside the grid, -0.2 cells gives -1, which the clamp below turns into 0.
    const CityGridNode node{
        static_cast<int>(std::floor(at.x / CityGrid::NODE_SIZE)),
        static_cast<int>(std::floor(at.z / CityGrid::NODE_SIZE)),
    };
    CityGridNode clamped = node;
    // GRID_SIZE - 1 is the last valid index, so a survivor dropped beyond an edge lands on the
    // border node.
    clamped.m_x = std::clamp(clamped.m_x, 0, CityGrid::GRID_SIZE - 1);
    clamped.m_z = std::clamp(clamped.m_z, 0, CityGrid::GRID_SIZE - 1);
    // The position is corrected before brain, movement and path following come back, so that they
    // resume from a grid node and not from the spot where the drag ended.
    transform()->SetPosition(CityGrid::GetNodePosition(clamped));
    if (SurvivorNPCBrain* brain = m_survivorNPCBrain.Get())
        brain->ToggleAI(true);
    if (NPCMovementController* movement = m_npcMovementController.Get())
        movement->ToggleAll(LockAction::Unlock);
    if (RichAIMovementHelper* helper = m_richAiMovementHelper.Get())
        helper->SetEnabled(true);
}

void CitySurvivor::ToggleCommanderViewMode(bool toggle, bool /*isNew*/) {
    if (toggle) {
        m_isInCommanderMode = true;
        if (m_commanderViewGameObject)
            m_commanderViewGameObject->SetActive(true);
        return;
    }
    // Tested before the flag is cleared below, since only a survivor in commander mode has its
    // lock released here. A lock taken outside that mode stays.
    if (m_isInCommanderMode)
        ToggleMovingPosition(false);
    m_isInCommanderMode = false;
    if (m_commanderViewGameObject)
        m_commanderViewGameObject->SetActive(false);
    // The selection marker goes too, so leaving the view needs no separate deselect.
    if (m_commanderSelectedGameObject)
        m_commanderSelectedGameObject->SetActive(false);
}

// Shares m_isInCommanderMode with the view mode. After a deselect the flag is false, and
// ToggleCommanderViewMovingPosition ignores requests until a select or a new entry into the view
// sets it again.
void CitySurvivor::ToggleCommanderActive(bool toggle) {
    if (!toggle && m_isInCommanderMode)
        ToggleMovingPosition(false);
    m_isInCommanderMode = toggle;
    if (m_commanderSelectedGameObject)
        m_commanderSelectedGameObject->SetActive(toggle);
}

void CitySurvivor::ToggleCommanderViewMovingPosition(bool toggle) {
    if (m_isInCommanderMode)
        ToggleMovingPosition(toggle);
}

// The lock is taken first because releasing one that is not held returns early, and then the
// position would not be moved onto a node. With the lock already held the first call does nothing,
// and the last one still releases it.
void CitySurvivor::InstantMoveToPosition(const platform::Vector3& position) {
    ToggleMovingPosition(true);
    transform()->SetPosition(position);
    ToggleMovingPosition(false);
}

bool CitySurvivor::IsLoadingWeapon() const {
    return m_weaponLoading;
}

// An id without an equipable item answers false before returning and leaves a running load alone,
// because the load id is not raised on this path.
void CitySurvivor::UseWeapon(ItemIds weaponId, WeaponCallback callback) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const auto* item = database != nullptr ? database->GetItem<EquipableItemSO>(weaponId) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Item with id {0} doesn't exist in the ItemDatabase or it isn't an equipable "
            "item.",
            ToString(weaponId)));
        if (callback)
            callback(false);
        return;
    }
    UseWeapon(std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f),
              std::move(callback));
}

void CitySurvivor::UseWeapon(const InventoryItemDataPtr& itemData, WeaponCallback callback) {
    // Stopping the routine does not recall its request to the loader. Raising the id below is what
    // makes that request's callback recycle its object.
    if (m_useWeaponCoroutine)
        StopCoroutine(m_useWeaponCoroutine);
    m_useWeaponCoroutine = {};
    const uint32_t loadId = ++m_weaponLoadId;
    // Set before the routine starts, since the routine itself clears it when it has its answer.
    m_weaponLoading = true;
    m_useWeaponCoroutine = StartCoroutine(UseWeaponRoutine(itemData, callback, loadId));
    // An empty handle alone does not prove that nothing ran. Had the routine finished inside
    // StartCoroutine, it would have cleared m_weaponLoading and answered already, and its callback
    // might have asked for another weapon under a new id. The two further tests keep the callback
    // from running twice.
    if (!m_useWeaponCoroutine && m_weaponLoadId == loadId && m_weaponLoading) {
        // An inactive survivor runs no routine: it answers at once.
        m_weaponLoading = false;
        if (callback)
            callback(false);
    }
}

namespace {
// What one weapon load answered; shared with the loader's callback, which
// may outlive the routine.
struct CitySurvivorWeaponLoad {
    // Kept apart from the object, because a load may end without one and the wait must still stop.
    bool m_answered = false;
    // Empty when there was nothing to load or the loader came back with null; EquipLoaded then
    // answers false.
    platform::Ref<platform::GameObject> m_object;
};
}  // namespace

// Takes the stack and the callback by value: the routine lives on across frames, when the caller's
// own variables may be gone.
platform::Routine CitySurvivor::UseWeaponRoutine(InventoryItemDataPtr itemData,
                                                 WeaponCallback callback, uint32_t loadId) {
    // A null stack or an item that is not equipable gives a null definition. The load then counts
    // as answered without an object, so the caller hears false by the usual way.
    const auto* definition =
        itemData != nullptr
            ? dynamic_cast<const EquipableItemSO*>(itemData->ItemAndQuantity().InventoryItem())
            : nullptr;
    AssetLoader* loader = definition != nullptr ? AssetLoader::Instance() : nullptr;
    auto load = std::make_shared<CitySurvivorWeaponLoad>();
    if (loader != nullptr) {
        platform::Ref<CitySurvivor> self(this);
        loader->LoadSceneObject(
            &definition->ItemTemplate(),
            [load, self, loadId](platform::GameObject* object) {
                // A superseded load (or a survivor gone) leaves no stray weapon.
                if (!self || self->m_weaponLoadId != loadId) {
                    RecycleWeaponObject(object);
                    return;
                }
                load->m_answered = true;
                load->m_object = object;
            },
            true);
    } else {
        load->m_answered = true;
    }
    while (!load->m_answered)
        co_await platform::NextFrame{};
    // The loading state is cleared before the callback runs. The callback then sees
    // IsLoadingWeapon as false, and a UseWeapon made from it does not try to stop the routine it
    // is called from.
    m_weaponLoading = false;
    m_useWeaponCoroutine = {};
    const bool equipped = EquipLoaded(load->m_object.Get(), itemData);
    if (!equipped)
        RecycleWeaponObject(load->m_object.Get());
    if (callback)
        callback(equipped);
}

// Touches nothing on the item until both the item and the equipment helper are known to exist, so
// on false the caller can recycle the object as it came.
bool CitySurvivor::EquipLoaded(platform::GameObject* object, const InventoryItemDataPtr& itemData) {
    EquipableItem* item = object != nullptr ? object->GetComponent<EquipableItem>() : nullptr;
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    if (item == nullptr || equipment == nullptr)
        return false;
    // A kinematic body is not driven by forces or gravity, so physics does not pull the weapon
    // away from its holder.
    if (platform::Rigidbody* body = item->VisualRigidbody())
        body->SetIsKinematic(true);
    item->SetData(itemData);
    item->SetOwner(this);
    const bool isDefault = itemData->ItemAndQuantity().InventoryItem() != nullptr &&
                           itemData->ItemAndQuantity().InventoryItem()->Id() == m_defaultWeapon;
    // The second argument picks the secondary slot. With m_weaponHided set, an own weapon gives
    // true and is stowed, while the default one gives false and goes to the hand; with it clear,
    // both go to the hand.
    equipment->EquipItem(item, !isDefault && m_weaponHided);
    return true;
}

// Tries the pool component first, then the item's own recycling, and destroys the object only if
// it has neither. Null is accepted, so a failed load needs no test at the caller.
void CitySurvivor::RecycleWeaponObject(platform::GameObject* object) {
    if (object == nullptr)
        return;
    if (auto* pooled = object->GetComponent<PoolInstanceComponent>()) {
        pooled->Recycle(false);
        return;
    }
    // The cast of a null pointer is null as well, so an object without an EquipableItem falls
    // through to Destroy.
    if (auto* recyclable = object->GetComponent<EquipableItem>();
        dynamic_cast<IRecyclable*>(recyclable) != nullptr) {
        dynamic_cast<IRecyclable*>(recyclable)->Recycle(false);
        return;
    }
    platform::Object::Destroy(object);
}

void CitySurvivor::RemoveWeapon() {
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    if (equipment == nullptr)
        return;
    // Fetched before the slot is emptied, since the object is still needed for recycling
    // afterwards.
    EquipableItem* item = m_weaponHided ? equipment->SecondaryItem() : equipment->PrimaryItem();
    if (item == nullptr)
        return;
    if (m_weaponHided)
        equipment->UnequipSecondaryItem();
    else
        equipment->UnequipPrimaryItem();
    RecycleWeaponObject(item->gameObject());
}

void CitySurvivor::SwitchWeapon(bool hide) {
    if (m_weaponHided == hide)
        return;
    // Stored even if there is no equipment helper yet, as EquipLoaded reads it for weapons that
    // arrive later.
    m_weaponHided = hide;
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    if (equipment == nullptr)
        return;
    // Both items are remembered first, because the two slots are emptied next and one of the items
    // goes back in.
    EquipableItem* primary = equipment->PrimaryItem();
    EquipableItem* secondary = equipment->SecondaryItem();
    equipment->UnequipPrimaryItem();
    equipment->UnequipSecondaryItem();
    if (hide && primary != nullptr) {
        equipment->EquipItem(primary, true);
        // This load takes time, so the hand stays empty until the default weapon arrives. It also
        // supersedes a load still under way.
        if (m_defaultWeapon != ItemIds::None)
            UseWeapon(m_defaultWeapon);
    } else if (!hide && secondary != nullptr) {
        equipment->EquipItem(secondary, false);
    }
}

void CitySurvivor::OnEquipNewWeapon(bool success) {
    if (success && m_weaponHided) {
        // Cleared so that SwitchWeapon does not return early for an unchanged state and goes
        // through the stowing steps again.
        m_weaponHided = false;
        SwitchWeapon(true);
    }
}

// A stack already in the map is logged and keeps its first modifiers, so wearing it twice does not
// count its stats twice.
void CitySurvivor::UseCloth(const InventoryItemDataPtr& clothesItemData) {
    ActorStatModule* stats = m_actorStatModule.Get();
    const auto* clothes =
        clothesItemData != nullptr
            ? dynamic_cast<const ClothesSO*>(clothesItemData->ItemAndQuantity().InventoryItem())
            : nullptr;
    if (stats == nullptr || clothes == nullptr)
        return;
    if (m_allClothesStatsModifiers.contains(clothesItemData->Id())) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Already exist stat modifiers for an clothe item: {0}",
                             clothesItemData->ToString()));
        return;
    }
    // The entry is made here and filled in place below, so the map holds the very modifiers that
    // RemoveCloth hands back.
    std::vector<ActorStatModifierPtr>& modifiers =
        m_allClothesStatsModifiers[clothesItemData->Id()];
    modifiers.reserve(clothes->SerializableActorStatsList().size());
    clothes->GenerateClothesStatModifiers(*stats, true, modifiers);
}

void CitySurvivor::RemoveCloth(const InventoryItemData& clothesItemData) {
    ActorStatModule* stats = m_actorStatModule.Get();
    const auto* clothes =
        dynamic_cast<const ClothesSO*>(clothesItemData.ItemAndQuantity().InventoryItem());
    const auto found = m_allClothesStatsModifiers.find(clothesItemData.Id());
    if (stats == nullptr || clothes == nullptr || found == m_allClothesStatsModifiers.end()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] There aren't any modifiers for clothes item: {0}",
                             clothesItemData.ToString()));
        return;
    }
    // The list stored by UseCloth is passed with false to take its modifiers off. The entry is
    // erased only afterwards, because the call still reads it.
    clothes->GenerateClothesStatModifiers(*stats, false, found->second);
    m_allClothesStatsModifiers.erase(found);
}

// The pointer leads into the map and holds until RemoveCloth erases that stack; adding other
// clothes does not move it.
const std::vector<ActorStatModifierPtr>* CitySurvivor::ClothesModifiers(
    const std::string& stackId) const {
    const auto found = m_allClothesStatsModifiers.find(stackId);
    return found != m_allClothesStatsModifiers.end() ? &found->second : nullptr;
}

// Without a damage target the survivor counts as not alive.
bool CitySurvivor::IsAlive() const {
    const BasicDamageTarget* target = m_myDamageTarget.Get();
    return target != nullptr && !target->IsDead();
}

// Gives -1 both without a ServerEntity and when the entity has no server id to give.
int32_t CitySurvivor::GetEntityId() const {
    int serverId = -1;
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->TryToGetServerId(serverId) ? serverId : -1;
}

float CitySurvivor::ModifyWeaponDamage(float /*weaponDamage*/) const {
    return m_damageStat != nullptr ? m_damageStat->TotalValue() : 0.0f;
}

platform::Collider* CitySurvivor::GetCollider() const {
    return m_collider.Get();
}

// Feet at (4, 0, 7) give an origin of (4, 1.5, 7); the height is added along the world's up axis,
// whatever the survivor's rotation.
platform::Vector3 CitySurvivor::GetDamageOrigin() const {
    return transform()->position() + platform::Vector3(0.0f, DAMAGE_ORIGIN_HEIGHT, 0.0f);
}

DamageGroups CitySurvivor::GetMyDamageGroup() const {
    const BasicDamageTarget* target = m_myDamageTarget.Get();
    return target != nullptr ? target->DamageGroup() : DamageGroups{};
}

}  // namespace game
