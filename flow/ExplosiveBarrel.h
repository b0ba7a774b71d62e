// A barrel in a mission level that blows up when destroyed and stays
// destroyed in the level's saved state.
#pragma once

#include <string_view>

#include "core/errors/IRecyclable.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/ISpawnItem.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/IDestroyableEntityBehaviour.h"

namespace game {

class BasicDamageTarget;
class Damage;
class ExplosionController;
class GenericAutoRecycleController;
class ServerEntity;

class ExplosiveBarrel : public platform::Component,
                        public IDestroyableEntityBehaviour,
                        public ISpawnItem,
                        public IRecyclable {
public:
    float m_explosionDamage = 100.0f;
    float m_maxHealth = 1.0f;

    // Registers the server entity in the client under the local id (unless
    // already registered) and in the match (unless linked).
    void EntityRegistration(std::string_view localId);
    // The killed handler: the blast, the saved destroyed state when a level
    // is active, then the barrel's object goes inactive.
    void Explode(const Damage& damage);

    bool StateHasChanged() const override;
    float GetHealth() const override;
    // A negative health deactivates the barrel; other values change nothing.
    void SetHealthFromDataSource(float health) override;
    float GetMaxHealth() const override { return m_maxHealth; }

    bool IsConsumed(const MatchEntityData& entityData) const override;
    bool InUse() const override;
    void Spawned(BaseSpawnPoint* spawnPoint, std::string_view localId) override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    bool HasBeenSpawnedBySpawnPoint() const override { return static_cast<bool>(m_spawnPoint); }

    // Inactive, no spawn point; back to its pool unless everything is being
    // recycled.
    void Recycle(bool recycleAll) override;

    // "m_explosionDamage", "m_maxHealth" (optional).
    void Deserialize(platform::JsonReader& reader) override;
    // Fetches the four required components (a missing one is logged).
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Ref<BaseSpawnPoint> m_spawnPoint;
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Ref<ExplosionController> m_explosionController;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<GenericAutoRecycleController> m_autoRecycleController;
};

}  // namespace game
