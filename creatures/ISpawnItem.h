// What a spawn point makes: an object that tells whether its saved record
// says it was used up, and remembers the spawn point that made it.
#pragma once

#include <string_view>

namespace platform {
class GameObject;
}

namespace game {

class BaseSpawnPoint;
struct MatchEntityData;

class ISpawnItem {
public:
    virtual ~ISpawnItem() = default;
    // Whether the item (or its saved record) is used up, so the spawn point
    // makes nothing.
    virtual bool IsConsumed(const MatchEntityData& entityData) const = 0;
    virtual bool InUse() const = 0;
    virtual void Spawned(BaseSpawnPoint* spawnPoint, std::string_view localId) = 0;
    virtual platform::GameObject* GetGameObject() const = 0;
    virtual bool HasBeenSpawnedBySpawnPoint() const = 0;
};

}  // namespace game
