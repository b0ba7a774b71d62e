#include "core/pools/PoolInstances.h"

#include <string>

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/IEntityRecycler.h"
#include "core/pools/Pool.h"
#include "core/util/PeltoExtensionMethods.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SceneObjectPoolInstance);
REGISTER_COMPONENT(GenericEntityPoolInstance);
REGISTER_COMPONENT(ParticlePoolInstance);

void PoolInstanceComponent::SetOriginalName(std::string_view originalName) {
    m_originalName = originalName;
}

void PoolInstanceComponent::ResetToOriginalName() {
    gameObject()->SetName(m_originalName);
}

void PoolInstanceComponent::InstanceDestroyed() {
    if (m_pool != nullptr)
        m_pool->InstanceDestroyed(this);
}

void PoolInstanceComponent::OnDestroy() {
    InstanceDestroyed();
}

bool PoolInstanceComponent::CanBeRecycled() const {
    return m_recycleLock <= 0 && IsFree();
}

bool SceneObjectPoolInstance::IsFree() const {
    return !gameObject()->activeSelf();
}

void SceneObjectPoolInstance::Recycle(bool /*recycleAll*/) {
    gameObject()->SetActive(false);
}

void GenericEntityPoolInstance::Awake() {
    IEntityRecycler* recycler = nullptr;
    PeltoExtensionMethods::GetRequiredComponent(this, recycler, "GenericAutoRecycleController");
    m_autoRecycleController = dynamic_cast<platform::Component*>(recycler);
    PeltoExtensionMethods::GetRequiredComponent(this, m_gridEntity);
}

bool GenericEntityPoolInstance::IsFree() const {
    if (!gameObject()->activeSelf())
        return true;
    const GridEntity* entity = m_gridEntity.Get();
    if (!GridManager::Exists() || entity == nullptr)
        return false;
    const GridCell& cell =
        GridManager::Instance()->GetCell(entity->GridX(), entity->GridY(), false);
    return !cell.IsNull() && !cell.IsEmpty() && cell.NearZoneMask() == 0;
}

void GenericEntityPoolInstance::Recycle(bool recycleAll) {
    if (!CanBeRecycled()) {
        platform::Debug::LogWarning("[WARNING] Entity: " + std::string(gameObject()->name()) +
                                    " can't be recycled.");
        return;
    }
    if (!recycleAll) {
        if (auto* recycler =
                platform::ComponentCast<IEntityRecycler>(m_autoRecycleController.Get()))
            recycler->RecycleEntityNow(false);
    }
    gameObject()->SetActive(false);
}

void ParticlePoolInstance::Awake() {
    PeltoExtensionMethods::GetRequiredComponent(this, m_particleSystem);
}

bool ParticlePoolInstance::IsFree() const {
    const platform::ParticleSystem* system = m_particleSystem.Get();
    // A missing system can never run again, so the instance is free.
    return !gameObject()->activeInHierarchy() || system == nullptr || !system->isEmitting() ||
           !system->isPlaying();
}

void ParticlePoolInstance::Recycle(bool /*recycleAll*/) {
    platform::ParticleSystem* system = m_particleSystem.Get();
    if (system == nullptr)
        return;
    system->Stop(true);
    system->gameObject()->SetActive(false);
}

}  // namespace game
