// The game's one-time start-up: the steps that run once per app run before
// any scene's content may start (default pools first).
#pragma once

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the scene-and-player initialisation that follows the default pools.
class GameInitBootstrap : public InitBootstrap {
public:
    // The registered start-up, or null.
    static GameInitBootstrap* Instance() { return s_instance.Get(); }

    // The first one registers itself.
    void Awake() override;
    void OnDestroy() override;

protected:
    // "Create Default Pools": the pool manager's default pools, waiting frame
    // by frame until they are ready.
    platform::Routine StartInitRoutine() override;

private:
    static inline platform::Ref<GameInitBootstrap> s_instance;
};

}  // namespace game
