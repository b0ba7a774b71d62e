// The bootstrap of one scene (a mission level, the city, the world map):
// each scene holds one, reachable while the scene lives, and the
// scene-and-player initialisation hands it the scene-load data before it
// starts it.
#pragma once

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

class GenericDataContainer;

class SceneInitBootstrap : public InitBootstrap {
public:
    // The current scene's bootstrap, or null.
    static SceneInitBootstrap* Instance() { return s_instance.Get(); }

    // The first scene bootstrap becomes Instance and connects the entity
    // registry to the session; a second one logs and destroys its whole
    // scene object. Derived bootstraps call both base
    // handlers from their own.
    void Awake() override;
    void OnDestroy() override;

    // Takes the run's context from the scene-load data, which may be null
    // or empty; true when the bootstrap could take it.
    virtual bool SetupContextFromLoadingData(const GenericDataContainer* dataContainer) = 0;

private:
    static inline platform::Ref<SceneInitBootstrap> s_instance;
};

}  // namespace game
