// A terrain skin definition. What the level's storm needs of it so far: the
// switch of the current skin that allows storms.
#pragma once

#include "platform/core/RunState.h"

namespace game {

// TODO: the skin's textures, colours and post-processing table, once the
// render layer has textures and global shader values (platform/render).
class TerrainSkinSO {
public:
    TerrainSkinSO() = delete;

    // Set by the skin in use; a scene without a skin allows storms.
    static inline bool m_stormControllerOn = true;

private:
    // A new run starts without a skin (RunState, run by Engine::Reset).
    static inline const bool s_runStateReset =
        platform::RunState::Register([] { m_stormControllerOn = true; });
};

}  // namespace game
