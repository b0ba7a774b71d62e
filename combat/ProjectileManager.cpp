/*
 * Builds projectiles up front, lends them out in rotation and steps those in flight. Each instance
 * sits in two containers: the flat vector, which fixes its index and step order, and its
 * template's ring, whose front is the next to be lent. Lending moves the front to the back and
 * leaves shooting to the caller; recycling leaves the ring's order alone. The active count follows
 * lending and recycling and is recounted by each physics step that runs.
 */
#include "combat/ProjectileManager.h"

#include "platform/physics/Physics.h"

#include "combat/BaseProjectile.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ProjectileManager);

ProjectileManager* ProjectileManager::Instance() {
    return s_instance.Get();
}

void ProjectileManager::Awake() {
    // A later manager does not displace the first, and OnDestroy clears the reference only for the
    // one that holds it.
    if (!s_instance)
        s_instance = this;
    m_projectileInstances.reserve(COMMON_POOL_INITIAL_SIZE);
}

void ProjectileManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void ProjectileManager::RegisterProjectile(BaseProjectile* projectilePrefab) {
    if (projectilePrefab == nullptr)
        return;
    const std::string key = projectilePrefab->gameObject()->name();
    const auto [entry, inserted] = m_projectileDictionary.try_emplace(key);
    if (!inserted)
        return;
    Ring& ring = entry->second;
    for (int i = 0; i < projectilePrefab->PoolQuantity(); ++i) {
        platform::GameObject* object =
            Prefabs::Instantiate(projectilePrefab->gameObject(), transform());
        BaseProjectile* instance =
            object != nullptr ? object->GetComponent<BaseProjectile>() : nullptr;
        if (instance == nullptr) {
            if (object != nullptr)
                platform::Object::Destroy(object);
            return;
        }
        instance->RecycleProjectile(false);
        // Read before the append, so the index equals the slot in the vector. Indices run on
        // across templates: after a first pool of 10, the next template starts at 10.
        const int index = static_cast<int>(m_projectileInstances.size());
        instance->SetPoolIndex(index);
        instance->SetOriginalPrefabName(key);
        object->SetName(object->name() + std::to_string(index));
        m_projectileInstances.emplace_back(instance);
        ring.emplace_back(instance);
    }
}

BaseProjectile* ProjectileManager::UseProjectile(const BaseProjectile* projectilePrefab) {
    if (projectilePrefab == nullptr)
        return nullptr;
    const std::string& name = projectilePrefab->gameObject()->name();
    const auto found = m_projectileDictionary.find(name);
    if (found == m_projectileDictionary.end() || found->second.empty()) {
        platform::Debug::LogError("[ERROR] Projectile not registered: " + name);
        return nullptr;
    }
    Ring& ring = found->second;
    // Instances destroyed from outside (with their scene) are dropped.
    while (!ring.empty() && !ring.front())
        ring.pop_front();
    if (ring.empty())
        return nullptr;
    BaseProjectile* instance = ring.front().Get();
    if (instance->Active()) {
        platform::Debug::LogWarning("[WARNING] No enough space for projectile: " + name +
                                    ". A live projectile will be recycled");
        // The manager's own recycle lowers the count, so with the increment below a full pool of
        // 10 goes 10, 9, 10.
        RecycleProjectile(instance);
    }
    ++m_activeCount;
    // splice relinks the node without copying it, so front becomes most recently used.
    ring.splice(ring.end(), ring, ring.begin());
    instance->transform()->SetParent(transform());
    return instance;
}

void ProjectileManager::RecycleProjectile(BaseProjectile* projectileInstance) {
    // This guard keeps a second recycle of the same instance from lowering the count twice.
    if (projectileInstance == nullptr || !projectileInstance->Active())
        return;
    projectileInstance->RecycleProjectile(true);
    --m_activeCount;
}

void ProjectileManager::FixedUpdate() {
    if (m_activeCount < 1)
        return;
    const float step = platform::Time::fixedDeltaTime();
    int active = 0;
    // The projectiles' rays test colliders that nothing moves during this
    // loop (hits only queue damage), so the world is synced once for all of
    // them rather than once per ray.
    platform::Physics::SyncTransforms();
    const bool autoSync = platform::Physics::autoSyncTransforms();
    platform::Physics::SetAutoSyncTransforms(false);
    // Indexed: a step may hand out or recycle instances, never add any.
    for (size_t i = 0; i < m_projectileInstances.size(); ++i) {
        BaseProjectile* projectile = m_projectileInstances[i].Get();
        if (projectile == nullptr || !projectile->Active())
            continue;
        // Counted before its step, so a projectile that ends during this pass is still in the
        // stored count and drops out at the next one.
        ++active;
        projectile->CustomFixedUpdate(step);
    }
    platform::Physics::SetAutoSyncTransforms(autoSync);
    m_activeCount = active;
}

}  // namespace game
