// The saved state of the current mission level: the records of its networked
// world objects, so that a reloaded level does not make again what was
// already made, taken or used up.
#pragma once

#include <string_view>
#include <vector>

#include "realtime/ILocalEntityStorage.h"

namespace game {

// TODO: the level's random seed, its persistence in the save and the rest of
// the level state.
class LevelConfigData : public ILocalEntityStorage {
public:
    void CreateOrUpdateEntity(const MatchEntityData& entity) override;
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override;
    void RemoveEntity(std::string_view localId) override;

    // At most one record per local id, in the order first stored.
    const std::vector<MatchEntityData>& Entities() const { return m_entities; }

private:
    std::vector<MatchEntityData> m_entities;
};

}  // namespace game
