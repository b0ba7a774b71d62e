// What a spawn area may change about the points it hands out: the loot of
// its loot points and the wandering and level of its creatures. A record is
// applied to the object a point created and can take over another record's
// settings (an area modifier's over the point's own).
#pragma once

#include <memory>

#include "items/loot/LootOptions.h"

namespace platform {
class GameObject;
class JsonReader;
}  // namespace platform

namespace game {

class BaseSpawnPoint;

class SpawnPointOptions {
public:
    virtual ~SpawnPointOptions() = default;
    virtual void ApplyOptions(BaseSpawnPoint* spawnPoint, platform::GameObject* spawned) = 0;
    // Records of another kind are ignored.
    virtual void OverrideOptions(const SpawnPointOptions& newOptions) = 0;
};

class LootSpawnPointOptions : public SpawnPointOptions {
public:
    // Shared with every record that took this one over.
    LootOptions& GetLootOptions() { return *m_lootOptions; }
    const std::shared_ptr<LootOptions>& SharedLootOptions() const { return m_lootOptions; }

    void ApplyOptions(BaseSpawnPoint* /*spawnPoint*/, platform::GameObject* /*spawned*/) override {}
    // Takes over the other record's loot options object (shared, not copied).
    void OverrideOptions(const SpawnPointOptions& newOptions) override;

    // "m_lootOptions" (LootOptions), optional.
    void Deserialize(platform::JsonReader& reader);

private:
    std::shared_ptr<LootOptions> m_lootOptions = std::make_shared<LootOptions>();
};

class NpcSpawnPointOptions : public SpawnPointOptions {
public:
    float Wander() const { return m_wanderProbability; }
    void SetWander(float probability) { m_wanderProbability = probability; }
    // Shared with every record that took this one over.
    SerializableAdaptableLevel& AdaptableLevel() { return *m_adaptableLevel; }
    const std::shared_ptr<SerializableAdaptableLevel>& SharedAdaptableLevel() const {
        return m_adaptableLevel;
    }

    // For a creature with an NpcInitBootstrap: its level setting is
    // overridden with this one; one value drawn from the engine's stream
    // seeded with the point's seed lets it wander when it is at most the
    // wander probability; its brain's spawn position becomes its position.
    void ApplyOptions(BaseSpawnPoint* spawnPoint, platform::GameObject* spawned) override;
    // Copies the wander probability and takes over the level object.
    void OverrideOptions(const SpawnPointOptions& newOptions) override;

    // "m_wanderProbability" (0 to 1), "m_adaptableLevel", both optional.
    void Deserialize(platform::JsonReader& reader);

private:
    float m_wanderProbability = 0.0f;
    std::shared_ptr<SerializableAdaptableLevel> m_adaptableLevel =
        std::make_shared<SerializableAdaptableLevel>();
};

}  // namespace game
