#include "combat/AttachableItem.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatTypes.h"
#include "combat/IAttachableObject.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(AttachableItem);

using platform::Quaternion;
using platform::Vector3;

void AttachableItem::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_canBeWallMounted", m_canBeWallMounted);
    reader.Optional("m_canBeAttachedToNPCs", m_canBeAttachedToNPCs);
    reader.Optional("m_canBePlacedInWater", m_canBePlacedInWater);
    reader.Optional("m_placedObject", m_placedObject);
    reader.Optional("m_groundSpawnPoint", m_groundSpawnPoint);
    reader.Optional("m_hideOnSpawn", m_hideOnSpawn);
}

bool AttachableItem::GetPreparationTime(float& seconds) const {
    ActorStatModule* stats = GetActorStatModule();
    const ActorStat* stat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::PreparationTime, false) : nullptr;
    if (stat == nullptr)
        return false;
    seconds = stat->TotalValue();
    return true;
}

platform::GameObject* AttachableItem::Spawn(Survivor* survivor) {
    const platform::Transform* point =
        m_groundSpawnPoint.empty() ? nullptr : transform()->Find(m_groundSpawnPoint);
    const Vector3 position = point != nullptr ? point->position() : transform()->position();
    Vector3 away =
        survivor != nullptr ? position - survivor->transform()->position() : transform()->forward();
    away.y = 0.0f;
    const Quaternion rotation =
        away.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(away) : Quaternion::identity();
    return MakePlacedObject(survivor, position, rotation, false, nullptr);
}

platform::GameObject* AttachableItem::Spawn(Survivor* survivor, const Vector3& position,
                                            const Quaternion& rotation, bool isWallMounted,
                                            platform::Transform* attachParent) {
    return MakePlacedObject(survivor, position, rotation, isWallMounted, attachParent);
}

platform::GameObject* AttachableItem::MakePlacedObject(Survivor* survivor, const Vector3& position,
                                                       const Quaternion& rotation,
                                                       bool isWallMounted,
                                                       platform::Transform* attachParent) {
    platform::GameObject* prefab = m_placedObject.empty() ? nullptr : Prefabs::Get(m_placedObject);
    platform::GameObject* placed = prefab != nullptr ? Prefabs::Instantiate(prefab) : nullptr;
    if (placed == nullptr) {
        platform::Debug::LogError("[ERROR] " + gameObject()->name() +
                                  " has no placed object to spawn: '" + m_placedObject + "'");
        return nullptr;
    }
    placed->transform()->SetPositionAndRotation(position, rotation);
    if (attachParent != nullptr)
        placed->transform()->SetParent(attachParent, true);
    if (IAttachableObject* attachable = placed->GetComponent<IAttachableObject>()) {
        attachable->SetStats(GetActorStatModule());
        attachable->Init(survivor, isWallMounted);
    }
    // TODO: for a local player in a level, the new entity's local state goes
    // into the level data once placed objects have their networked entity
    // (AttachableEntity, realtime/).
    return placed;
}

void AttachableItem::Hide(bool hide) {
    m_isHidden = hide;
    for (const std::string& path : m_hideOnSpawn) {
        if (platform::Transform* part = transform()->Find(path))
            part->gameObject()->SetActive(!hide);
    }
}

}  // namespace game
