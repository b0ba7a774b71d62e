// An enemy that turns up when an interaction starts (a zombie bursting out
// of a wardrobe): drawn from weighted spawn items and created as a basic
// creature around the spawn position. Only the device that manages the
// user's entity spawns it, and in an online match only the host.
#pragma once

#include <string>

#include "creatures/SerializableSpawnItems.h"
#include "needs/ContextualActionTrigger.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class ContextualActionTriggerSpawnEnemy : public ContextualActionTrigger {
public:
    void InteractionWithSourceStarted(ContextualActionUser* user, IContextualActionTarget* target,
                                      ContextualActionSource* source) override;
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/,
                                       IContextualActionTarget* /*target*/,
                                       ContextualActionSource* /*source*/) override {}

    // Draws an entry and a spawn item of it; nothing when none is drawn.
    // The local id is the id name followed by the counter ("Npc0", "Npc1").
    void SpawnEnemy();
    int SpawnedCount() const { return m_spawnedEnemies; }

    SerializableSpawnItems& PossibleEnemies() { return m_possibleEnemies; }
    void SetSpawnPosition(platform::Transform* position) { m_spawnPosition = position; }
    void SetRandomPositionRadius(float radius) { m_randomPositionRadius = radius; }

    // The spawn table is initialised.
    void Start() override;
    // Fields "m_possibleEnemies" (object), "m_spawnPosition" (path),
    // "m_randomPositionRadius", "m_autoRecycle", "m_localIdName", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    SerializableSpawnItems m_possibleEnemies;
    platform::Ref<platform::Transform> m_spawnPosition;
    std::string m_spawnPositionPath;
    float m_randomPositionRadius = 0.0f;
    bool m_autoRecycle = false;
    std::string m_localIdName = "Npc";
    int m_spawnedEnemies = 0;
};

}  // namespace game
