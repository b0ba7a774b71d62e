// A mission level's configuration: what its chests and bodies hold when they
// bring no loot of their own, and the level value the mission-config loot
// levels read.
#pragma once

#include "items/loot/LootOptions.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

// TODO: the level's scene, difficulty, spawns and the rest of its
// configuration; read from the level definition files.
class LevelConfigAsset : public platform::ScriptableObject {
public:
    // Shared by every chest of the level that uses it: its roll picker drifts
    // across them and the loot code may settle its level mode.
    LootOptions m_defaultChestLoot;
    LootOptions m_defaultEnemyLoot;
};

}  // namespace game
