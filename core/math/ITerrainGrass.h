// The terrain's grass as the ground query sees it (presentation's
// TerrainManager implements it and tells where to find it): terrain ground
// is grass where the terrain's grass mask says so.
#pragma once

#include "core/util/LoadTimeHook.h"

namespace game {

class ITerrainGrass {
public:
    // The scene's terrain; null when there is none.
    static inline LoadTimeHook<ITerrainGrass*()> FindHook;
    static ITerrainGrass* Instance() { return FindHook(); }

    virtual ~ITerrainGrass() = default;
    // Whether grass grows at the world position; false without a mask.
    virtual bool GetIsGrass(float x, float z) const = 0;
};

}  // namespace game
