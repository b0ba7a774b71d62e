// The running mission level: its configuration and its saved state, which
// the level's networked world objects save their records into.
#pragma once

#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the level's initialisation steps (level pools, spawn points, the
// player's arrival) and its recycling when the level is left.
class LevelInitBootstrap : public platform::Component {
public:
    // The level being played; null outside mission levels.
    static LevelInitBootstrap* Active() { return s_active.Get(); }

    // The first one becomes the active level, and its saved state the store
    // of the networked entities; both are cleared when it goes.
    void Awake() override;
    void OnDestroy() override;

    // Not owned: a definition asset, alive for the whole run. Not const: the
    // loot code settles the level modes of its loot records.
    LevelConfigAsset* m_loadedLevelConfig = nullptr;
    LevelConfigData m_levelData;

private:
    static inline platform::Ref<LevelInitBootstrap> s_active;
};

}  // namespace game
