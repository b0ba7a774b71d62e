#include "creatures/GenericSpawnPoint.h"

#include "core/errors/IRecyclable.h"
#include "core/pools/ICreatePoolInfo.h"
#include "core/pools/IPoolInstance.h"
#include "core/pools/PoolManager.h"
#include "creatures/ISpawnItem.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(GenericSpawnPoint);

namespace {

platform::Component* FindSpawnItem(platform::GameObject* object) {
    for (platform::Component* component : object->GetComponents<platform::Component>()) {
        if (dynamic_cast<ISpawnItem*>(component) != nullptr)
            return component;
    }
    return nullptr;
}

}  // namespace

ISpawnItem* GenericSpawnPoint::SpawnedItem() const {
    return dynamic_cast<ISpawnItem*>(m_spawnedItem.Get());
}

void GenericSpawnPoint::SpawnPointTriggered(const Survivors& nearSurvivors,
                                            LevelConfigData* /*levelConfigData*/) {
    if (nearSurvivors.empty())
        return;
    if (platform::GameObject* networked = FindNetworkedObject()) {
        TakeInstance(networked, true);
        return;
    }
    if (m_isLoadingAsset)
        return;
    const auto* poolInfo = dynamic_cast<const ICreatePoolInfo*>(m_itemToSpawn);
    if (poolInfo == nullptr) {
        platform::Debug::LogError("The spawn point: " + ToString() +
                                  " doesn't know how to create an item.");
        return;
    }
    // Already out: nothing more to place.
    if (InUse())
        return;
    PoolManager* pools = PoolManager::Instance();
    platform::GameObject* instance = nullptr;
    if (pools != nullptr && pools->GetPool(poolInfo->GetPoolId()) != nullptr &&
        pools->GetInstance(poolInfo->GetPoolId(), false, instance) && instance != nullptr) {
        TakeInstance(instance, false);
        return;
    }
    m_isLoadingAsset = true;
    platform::Ref<GenericSpawnPoint> self = this;
    poolInfo->LoadInstance(
        [self](bool success, IPoolInstance* loaded) {
            GenericSpawnPoint* point = self.Get();
            platform::GameObject* object =
                success && loaded != nullptr ? loaded->GetSceneObject() : nullptr;
            if (point == nullptr)
                return;
            point->m_isLoadingAsset = false;
            if (object != nullptr && point->isActiveAndEnabled())
                point->TakeInstance(object, false);
            else
                point->DisableSpawnPoint();
        },
        true);
}

void GenericSpawnPoint::TakeInstance(platform::GameObject* instance, bool alreadySpawned) {
    platform::Component* item = FindSpawnItem(instance);
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] {0} needs a component which implements: {1}. This entity can't be used in "
            "a: {2}",
            instance->name(), "ISpawnItem", "GenericSpawnPoint"));
        return;
    }
    m_spawnedItem = item;
    if (IsConsumed(m_levelConfigData)) {
        RecycleSpawnedItem();
        return;
    }
    if (alreadySpawned)
        return;
    instance->transform()->SetPositionAndRotation(transform()->position(), GetRotation());
    instance->SetActive(true);
    if (auto* grid = instance->GetComponent<GridEntity>())
        grid->CheckGridPosition();
    SpawnedItem()->Spawned(this, GetLocalId());
}

bool GenericSpawnPoint::IsConsumed(LevelConfigData* levelConfigData) {
    const ISpawnItem* item = SpawnedItem();
    if (item == nullptr) {
        platform::Debug::LogError(
            "[ERROR] m_spawnedItem can't be null. We don't know if the entity is consumed.");
        return false;
    }
    const platform::GameObject* object = item->GetGameObject();
    if (const ServerEntity* entity =
            object != nullptr ? object->GetComponent<ServerEntity>() : nullptr) {
        const MatchEntityData& own = NakamaSessionManager::IsOnlineMatch()
                                         ? entity->ServerEntityData()
                                         : entity->LocalEntityData();
        if (item->IsConsumed(own))
            return true;
    }
    // In a match, the record the match sent for an object this device has
    // not made yet is its last word.
    MatchEntityData pending;
    if (GetPendingMatchEntityData(pending))
        return item->IsConsumed(pending);
    MatchEntityData saved;
    return GetSavedEntityData(levelConfigData != nullptr ? levelConfigData : m_levelConfigData,
                              saved) &&
           item->IsConsumed(saved);
}

bool GenericSpawnPoint::InUse() const {
    const ISpawnItem* item = SpawnedItem();
    return item != nullptr && item->InUse();
}

void GenericSpawnPoint::RecycleSpawnedItem() {
    ISpawnItem* item = SpawnedItem();
    m_spawnedItem = nullptr;
    if (item == nullptr)
        return;
    if (auto* recyclable = dynamic_cast<IRecyclable*>(item))
        recyclable->Recycle(false);
}

void GenericSpawnPoint::DisableSpawnPoint() {
    BaseSpawnPoint::DisableSpawnPoint();
    RecycleSpawnedItem();
}

}  // namespace game
