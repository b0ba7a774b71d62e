// The scene's single pool of projectile instances, keyed by template name,
// and the only driver of their physics step. Pools never grow: with every
// instance of a template in flight, the oldest is taken back.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class BaseProjectile;

class ProjectileManager : public platform::Component {
public:
    static constexpr int COMMON_POOL_INITIAL_SIZE = 500;

    // The first manager created; null once it is destroyed.
    static ProjectileManager* Instance();

    // Creates the template's PoolQuantity instances under the manager,
    // inactive; a template already registered (by name) is left as it is.
    // The template is a prefab (core/pools/Prefabs).
    void RegisterProjectile(BaseProjectile* projectilePrefab);
    // The least recently used instance of the template, under the manager
    // and inactive until shot; one still in flight is recycled first, with a
    // warning. Null, with an error, for a template never registered.
    BaseProjectile* UseProjectile(const BaseProjectile* projectilePrefab);
    // Recycles (resetting the parent) and counts out a projectile still
    // active; nothing for one already recycled.
    void RecycleProjectile(BaseProjectile* projectileInstance);

    int ActiveCount() const { return m_activeCount; }
    // Every pooled instance, in pool-index order.
    const std::vector<platform::Ref<BaseProjectile>>& ProjectileInstances() const {
        return m_projectileInstances;
    }

    void Awake() override;
    void OnDestroy() override;
    // Steps every active instance, in pool order.
    void FixedUpdate() override;

private:
    using Ring = std::list<platform::Ref<BaseProjectile>>;

    std::vector<platform::Ref<BaseProjectile>> m_projectileInstances;
    std::unordered_map<std::string, Ring> m_projectileDictionary;
    int m_activeCount = 0;

    static inline platform::Ref<ProjectileManager> s_instance;
};

}  // namespace game
