// A place in a mission level where one item (a creature, a chest, a pickup)
// is spawned; numbered with the level's objects, its index names the entity
// it makes in the saved level state.
#pragma once

#include "creatures/ILevelObject.h"
#include "platform/object/Component.h"

namespace game {

class GameItemSO;

class BaseSpawnPoint : public platform::Component, public ILevelObject {
public:
    void Initialize(int index, const MissionConfig* missionConfig, MissionData* missionData,
                    LevelConfigData* levelConfigData) override;
    bool IsInitialized() const override { return m_initialized; }
    // The index the level gave it; -1 before.
    int Index() const { return m_index; }
    LevelConfigData* LevelData() const { return m_levelConfigData; }

    // Runs the trigger for the survivors already inside it. Nothing to do
    // until spawn points have a trigger volume of their own.
    void CheckTriggerWithPlayer() {}
    // Automatic play leaves the point alone.
    virtual bool IgnoreForAutoplay() const { return false; }

    // "m_itemToSpawn" (optional): the key of an item definition.
    void Deserialize(platform::JsonReader& reader) override;

    // The item this point spawns; not owned (a definition asset), may be null.
    const GameItemSO* m_itemToSpawn = nullptr;

private:
    int m_index = -1;
    bool m_initialized = false;
    LevelConfigData* m_levelConfigData = nullptr;
};

}  // namespace game
