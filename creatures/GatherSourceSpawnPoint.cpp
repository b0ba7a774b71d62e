#include "creatures/GatherSourceSpawnPoint.h"

#include "flow/InitBootstrap.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "needs/BaseGatherSource.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/MatchEntityData.h"

namespace game {

REGISTER_COMPONENT(GatherSourceSpawnPoint);

void GatherSourceSpawnPoint::SpawnPointTriggered(const Survivors& nearSurvivors,
                                                 LevelConfigData* levelConfigData) {
    m_lastLevelConfig = levelConfigData;
    m_hasLastLevelConfig = true;
    if (IsConsumed(levelConfigData)) {
        m_error = true;
        return;
    }
    // A trigger while the source is still being made would make a second one
    // under the same local id.
    if (InUse() || m_isLoadingAsset || nearSurvivors.empty())
        return;
    if (platform::GameObject* networked = FindNetworkedObject()) {
        m_gatherSource = networked->GetComponent<BaseGatherSource>();
        return;
    }
    CreateGatherSource();
}

void GatherSourceSpawnPoint::CreateGatherSource() {
    m_isLoadingAsset = true;
    if (m_itemToSpawn == nullptr || !m_itemToSpawn->ItemTemplate().RuntimeKeyIsValid()) {
        platform::Debug::LogError("[ERROR] Invalid runtime key for " + gameObject()->name());
        return;
    }
    platform::Ref<GatherSourceSpawnPoint> self = this;
    GatherSourceInitBootstrap::CreateGatherSource(
        m_itemToSpawn->ItemTemplate(), GetLocalId(), position(), GetRotation(), this,
        [self](bool success, InitBootstrap* bootstrap) {
            if (GatherSourceSpawnPoint* point = self.Get())
                point->GatherSourceCreated(success, bootstrap);
            else if (success && bootstrap != nullptr)
                bootstrap->InitBootstrapRecycle(false);
        });
}

void GatherSourceSpawnPoint::GatherSourceCreated(bool success, InitBootstrap* bootstrap) {
    m_isLoadingAsset = false;
    if (!success || bootstrap == nullptr) {
        m_error = true;
        return;
    }
    m_gatherSource = bootstrap->GetComponent<BaseGatherSource>();
    // Deactivated while the source was on its way: it goes straight back.
    if (!isActiveAndEnabled())
        DisableSpawnPoint();
}

BaseGatherSource* GatherSourceSpawnPoint::GatherSource() const {
    BaseGatherSource* source = m_gatherSource.Get();
    return source != nullptr && source->gameObject()->activeSelf() ? source : nullptr;
}

bool GatherSourceSpawnPoint::InUse() const {
    return GatherSource() != nullptr;
}

bool GatherSourceSpawnPoint::ConsumedIn(const LevelConfigData* levelConfigData) const {
    if (const BaseGatherSource* source = GatherSource())
        return source->Consumed();
    constexpr int completed = static_cast<int>(InteractionStates::InteractionCompleted);
    // In a match the match's last word on a source this device has no
    // object for is its pending record; the level's saved record only
    // speaks for what happened before.
    MatchEntityData record;
    if (GetPendingMatchEntityData(record))
        return record.state == completed;
    return GetSavedEntityData(levelConfigData, record) && record.state == completed;
}

bool GatherSourceSpawnPoint::IsConsumed(LevelConfigData* levelConfigData) {
    return ConsumedIn(levelConfigData);
}

bool GatherSourceSpawnPoint::IsConsumedLocal() const {
    if (!m_hasLastLevelConfig)
        return false;
    // Once used up, always used up: the answer is kept.
    if (!m_isConsumedLocal)
        m_isConsumedLocal = ConsumedIn(m_lastLevelConfig);
    return m_isConsumedLocal;
}

bool GatherSourceSpawnPoint::IgnoreForAutoplay() const {
    if (IsConsumedLocal())
        return true;
    return NearZoneMask() != 0 || m_error;
}

bool GatherSourceSpawnPoint::IsCompatibleWithItem(const GameItemSO* spawnItem) const {
    if (spawnItem == nullptr)
        return false;
    const ItemCategories category = spawnItem->Category();
    return category == ItemCategories::Resources || category == ItemCategories::GatherSource;
}

void GatherSourceSpawnPoint::DisableSpawnPoint() {
    BaseSpawnPoint::DisableSpawnPoint();
    BaseGatherSource* source = GatherSource();
    m_gatherSource = nullptr;
    if (source == nullptr)
        return;
    if (auto* bootstrap = source->GetComponent<InitBootstrap>())
        bootstrap->InitBootstrapRecycle(false);
}

}  // namespace game
