#include "creatures/NPCSpawnPoint.h"

#include "combat/DamageTarget.h"
#include "combat/NPCDamageTarget.h"
#include "creatures/NpcInitBootstrap.h"
#include "flow/InitBootstrap.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/AttachableEntity.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/ProgressRecords.h"

namespace game {

REGISTER_COMPONENT(NPCSpawnPoint);

namespace {

bool IsMatchGuest() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return false;
    return !NpcInitBootstrap::ShouldBeManagedLocally(
        {NakamaSessionManager::IsReady(), session->GetRTState(), session->IsHost()});
}

}  // namespace

void NPCSpawnPoint::SpawnPointTriggered(const Survivors& nearSurvivors,
                                        LevelConfigData* levelConfigData) {
    if (IsConsumed(levelConfigData) || nearSurvivors.empty())
        return;
    TryToSpawnNpc();
}

void NPCSpawnPoint::TryToSpawnNpc() {
    // A second trigger while the creature is being created would make a
    // second one under the same local id; it is ignored instead.
    if (IsMatchGuest() || InUse() || m_isLoadingAsset || m_itemToSpawn == nullptr)
        return;
    m_npcLocalId = GetLocalId();
    if (platform::GameObject* networked = FindNetworkedObject()) {
        m_npc = networked;
        return;
    }
    m_isLoadingAsset = true;
    platform::Ref<NPCSpawnPoint> self = this;
    NpcInitBootstrap::CreateBasicNpc(m_itemToSpawn->ItemTemplate(), GetLocalId(),
                                     transform()->position(), GetRotation(), true,
                                     [self](bool success, InitBootstrap* bootstrap) {
                                         if (NPCSpawnPoint* point = self.Get())
                                             point->NpcCreated(success, bootstrap);
                                         else if (success && bootstrap != nullptr)
                                             bootstrap->InitBootstrapRecycle(false);
                                     });
}

void NPCSpawnPoint::NpcCreated(bool success, InitBootstrap* bootstrap) {
    m_isLoadingAsset = false;
    if (!success || bootstrap == nullptr)
        return;
    platform::GameObject* npc = bootstrap->gameObject();
    m_npc = npc;
    if (auto* target = npc->GetComponent<NPCDamageTarget>())
        target->SetItemDefinition(m_itemToSpawn);
    m_options.ApplyOptions(this, npc);
    // Deactivated while the creature was on its way: it goes straight back.
    if (!isActiveAndEnabled())
        DisableSpawnPoint();
    AttachPending(npc);
}

void NPCSpawnPoint::Attach(platform::GameObject* obj) {
    if (obj == nullptr)
        return;
    obj->SetActive(false);
    obj->transform()->SetPosition(transform()->position());
    m_attachments.emplace_back(obj);
}

void NPCSpawnPoint::AttachPending(platform::GameObject* npc) {
    // The items go onto the hardpoints of the creature that was made for
    // them, even when it was recycled again at once; one the creature has no
    // hardpoint for stays switched off at the point.
    for (const auto& attachment : m_attachments)
        AttachableEntity::TryToAttachNow(attachment.Get(), npc);
    m_attachments.clear();
}

void NPCSpawnPoint::Deserialize(platform::JsonReader& reader) {
    BaseSpawnPoint::Deserialize(reader);
    reader.Object(
        "m_options", [this](platform::JsonReader& options) { m_options.Deserialize(options); },
        false);
}

bool NPCSpawnPoint::IsConsumed(LevelConfigData* levelConfigData) {
    if (!IsKilled(levelConfigData))
        return false;
    const MissionData* mission = GetMissionData();
    if (mission != nullptr && mission->RemoteMissionData())
        return true;
    MatchEntityData record;
    return GetSavedEntityData(levelConfigData, record) && record.base64.empty();
}

platform::GameObject* NPCSpawnPoint::Npc() const {
    platform::GameObject* npc = m_npc.Get();
    if (npc == nullptr || !npc->activeSelf())
        return nullptr;
    // A pooled object keeps no trace of an earlier owner but its id.
    if (const auto* bootstrap = npc->GetComponent<NpcInitBootstrap>())
        return bootstrap->LocalId() == m_npcLocalId ? npc : nullptr;
    if (const auto* entity = npc->GetComponent<ServerEntity>())
        return entity->LocalId() == m_npcLocalId ? npc : nullptr;
    return npc;
}

bool NPCSpawnPoint::IsKilled(LevelConfigData* levelConfigData) {
    platform::GameObject* npc = Npc();
    if (npc != nullptr && npc->activeInHierarchy()) {
        if (const DamageTarget* target = npc->GetComponent<DamageTarget>())
            return target->IsDead();
    }
    // In a match the match's last word on a creature this device has no
    // object for is its pending record; the level's saved record only
    // speaks for what happened before.
    MatchEntityData record;
    const std::string& localId = GetLocalId();
    if (!localId.empty() && NakamaSessionManager::IsOnlineMatch() &&
        ServerEntities::GetPendingEntityDataByLocalId(localId, record))
        return record.DiedInRecord();
    return GetSavedEntityData(levelConfigData, record) && record.DiedInRecord();
}

bool NPCSpawnPoint::InUse() const {
    return Npc() != nullptr;
}

bool NPCSpawnPoint::IsCompatibleWithItem(const GameItemSO* spawnItem) const {
    if (spawnItem == nullptr)
        return false;
    const ItemCategories category = spawnItem->Category();
    return category == ItemCategories::CommonZombies ||
           category == ItemCategories::UncommonZombies ||
           category == ItemCategories::SpecialZombies;
}

void NPCSpawnPoint::DisableSpawnPoint() {
    BaseSpawnPoint::DisableSpawnPoint();
    platform::GameObject* npc = Npc();
    m_npc = nullptr;
    if (npc == nullptr)
        return;
    if (auto* bootstrap = npc->GetComponent<InitBootstrap>())
        bootstrap->InitBootstrapRecycle(false);
}

}  // namespace game
