// The world-map scene's bootstrap: switches the gameplay UI to the world
// map's, opens the map's start connections for the main local player, shows
// the map's markers for them and lets the game save what changed before.
#pragma once

#include "flow/SceneInitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

class WorldMapInitBootstrap : public SceneInitBootstrap {
public:
    // The world-map scene's bootstrap while the world map runs (from a
    // finish without errors until it is recycled or destroyed), else null.
    static WorldMapInitBootstrap* Active() { return s_active.Get(); }

    // The world map ignores the scene-load data: always true.
    bool SetupContextFromLoadingData(const GenericDataContainer* dataContainer) override;

    void FinishInitBootstrap() override;
    void InitBootstrapRecycle(bool recycleAllCall) override;
    void OnDestroy() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    static inline platform::Ref<WorldMapInitBootstrap> s_active;
};

}  // namespace game
