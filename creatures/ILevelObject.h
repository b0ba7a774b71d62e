// An object of a mission level that the level bootstrap numbers and binds to
// the level's mission and saved state before play: a stable index per object
// lets the entity ids derived from it match the saved level state.
#pragma once

namespace game {

class LevelConfigData;
class MissionConfig;
class MissionData;

class ILevelObject {
public:
    virtual void Initialize(int index, const MissionConfig* missionConfig, MissionData* missionData,
                            LevelConfigData* levelConfigData) = 0;
    virtual bool IsInitialized() const = 0;

protected:
    ~ILevelObject() = default;
};

}  // namespace game
