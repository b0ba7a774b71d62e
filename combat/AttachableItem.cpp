/*
 * Turns a held item into an object standing in the world. The one-argument Spawn derives a pose
 * from the ground below the item and a parent from the grid, then hands both to the five-argument
 * Spawn, which can also be called directly with a ready pose, as for a wall. That one instantiates
 * the template, poses and parents it, offers it to the parent's handler and only then activates
 * and initialises it, so the order of these steps matters. Hide acts on the item's own parts, and
 * neither Spawn calls it.
 */
#include "combat/AttachableItem.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatTypes.h"
#include "combat/IAttachableObject.h"
#include "combat/IAttachmentHandler.h"
#include "core/grid/GridCell.h"
#include "core/grid/GridManager.h"
#include "core/pools/Prefabs.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(AttachableItem);

using platform::Quaternion;
using platform::Vector3;

void AttachableItem::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_placedObject", m_objectToSpawn);
    // Reads into the same field as the older key above, so the newer key comes last and wins when
    // both are present.
    reader.Optional("m_objectToSpawn", m_objectToSpawn);
    reader.Optional("m_hideOnSpawn", m_hideAfterSpawning);
    reader.Optional("m_hideAfterSpawning", m_hideAfterSpawning);
    reader.Optional("m_canBeWallMounted", m_canBeWallMounted);
    reader.Optional("m_canBeAttachedToNPCs", m_canBeAttachedToNPCs);
    reader.Optional("m_canBePlacedInWater", m_canBePlacedInWater);
}

bool AttachableItem::GetPreparationTime(float& seconds) const {
    ActorStatModule* stats = GetActorStatModule();
    const ActorStat* stat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::PreparationTime, false) : nullptr;
    // On false, `seconds` keeps whatever the caller had in it.
    if (stat == nullptr)
        return false;
    seconds = stat->TotalValue();
    return true;
}

void AttachableItem::GetSpawnPoint(Vector3& point, Vector3& normal) const {
    point = transform()->position();
    normal = Vector3::up();
    platform::RaycastHit hit;
    // Starting above the item also catches ground slightly higher than it. Held at y 1, the ray
    // runs from 1.25 down to -1.25, and a flat floor at 0 gives a point at 0.025. The offset goes
    // along world up, not along the normal.
    if (platform::Physics::Raycast(point + Vector3::up() * GROUND_TEST_HEIGHT, Vector3::down(), hit,
                                   GROUND_TEST_LENGTH, LAYER_MASK_GROUND)) {
        point = hit.point + Vector3::up() * GROUND_OFFSET;
        normal = hit.normal;
    }
}

platform::Transform* AttachableItem::FindParentObjectInFloor(const Vector3& position) {
    GridManager* grid = GridManager::Instance();
    if (grid == nullptr)
        return nullptr;
    const GridCell& cell = grid->GetCell(position, true);
    if (cell.IsNull() || cell.IsEmpty())
        return nullptr;
    const std::vector<IGridEntity*>* others = cell.GetList(GridLayerType::Other);
    if (others == nullptr)
        return nullptr;
    // The first building that has a scene object wins; entities of other types in the cell are
    // passed over.
    for (IGridEntity* entity : *others) {
        if (entity == nullptr || !entity->IsComponent() || entity->Type() != EntityType::Building)
            continue;
        if (platform::GameObject* object = entity->SceneObject())
            return object->transform();
    }
    return nullptr;
}

bool AttachableItem::ExecuteAttachmentScripts(platform::GameObject* object) {
    // The parent is read from the object itself, so SetParent has to come first; an object at the
    // root yields false.
    platform::Transform* parent = object != nullptr ? object->transform()->parent() : nullptr;
    IAttachmentHandler* handler =
        parent != nullptr ? parent->gameObject()->GetComponent<IAttachmentHandler>() : nullptr;
    return handler != nullptr && handler->Attach(object, -1);
}

platform::GameObject* AttachableItem::Spawn(Survivor* survivor) {
    Vector3 point;
    Vector3 normal;
    GetSpawnPoint(point, normal);
    platform::Transform* parent = FindParentObjectInFloor(point);
    Quaternion rotation = Quaternion::identity();
    if (survivor != nullptr) {
        Vector3 away = point - survivor->transform()->position();
        // Dropping the height difference keeps the heading level, however far the item is above
        // the survivor's origin.
        away.y = 0.0f;
        if (away.magnitude() < 1e-5f)
            away = Vector3::zero();
        rotation = Quaternion::LookRotation(away, normal);
    }
    return Spawn(survivor, point, rotation, false, parent);
}

platform::GameObject* AttachableItem::Spawn(Survivor* survivor, const Vector3& position,
                                            const Quaternion& rotation, bool isWallMounted,
                                            platform::Transform* attachParent) {
    // An item with no template id returns here silently, while an id that yields no object is
    // logged below.
    if (m_objectToSpawn.empty())
        return nullptr;
    platform::GameObject* prefab = Prefabs::Get(m_objectToSpawn);
    platform::GameObject* placed = prefab != nullptr ? Prefabs::Instantiate(prefab) : nullptr;
    if (placed == nullptr) {
        platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                  " has no placed object to spawn: '" + m_objectToSpawn + "'");
        return nullptr;
    }
    placed->transform()->SetPositionAndRotation(position, rotation);
    // `true` keeps the world pose set just above, so the parenting itself does not shift the
    // object.
    if (attachParent != nullptr)
        placed->transform()->SetParent(attachParent, true);
    const bool managed = ExecuteAttachmentScripts(placed);
    placed->SetActive(true);
    if (IAttachableObject* attachable = placed->GetComponent<IAttachableObject>()) {
        // Init has to run before the save below, because a placed object may register its
        // networked entity inside Init.
        attachable->SetStats(GetActorStatModule());
        attachable->Init(survivor, isWallMounted);
        attachable->SetIsManaged(managed);
        // Only the placing device records the object in the level: the
        // others receive it as the entity's own state.
        ServerEntity* entity = placed->GetComponent<ServerEntity>();
        if (survivor != nullptr && survivor->IsLocalPlayer() &&
            LevelInitBootstrap::Active() != nullptr && entity != nullptr)
            entity->SaveLocalEntityState(ServerEntities::LocalEntityStorage());
    }
    return placed;
}

void AttachableItem::Hide(bool hide) {
    m_isHidden = hide;
    // A path that finds no part is skipped, and the hidden flag is set even when the list is
    // empty.
    for (const std::string& path : m_hideAfterSpawning) {
        if (platform::Transform* part = transform()->Find(path))
            part->gameObject()->SetActive(!hide);
    }
}

}  // namespace game
