// The store of a level's local entity records (the level's saved state):
// networked world objects write their record into it when they change and
// read it back when they register again after a reload.
#pragma once

#include <string_view>

#include "realtime/MatchEntityData.h"

namespace game {

class ILocalEntityStorage {
public:
    virtual ~ILocalEntityStorage() = default;
    // Replaces the record with the same local id, or adds it.
    virtual void CreateOrUpdateEntity(const MatchEntityData& entity) = 0;
    // A copy of the record with that local id; false when none.
    virtual bool GetEntity(std::string_view localId, MatchEntityData& entity) const = 0;
    virtual void RemoveEntity(std::string_view localId) = 0;
};

}  // namespace game
