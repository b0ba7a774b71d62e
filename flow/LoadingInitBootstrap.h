// The scene change: while it runs, the current scene's content is on its way
// out and the next one is loading, so scene objects wait before they start.
#pragma once

#include <string>

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

// TODO: the steps "Recycle Current Scene" and "Load Empty Scene" and the
// loading screen; so far the pools are prepared and the scene is loaded.
class LoadingInitBootstrap : public InitBootstrap {
public:
    // The registered loader, or null.
    static LoadingInitBootstrap* Instance() { return s_instance.Get(); }

    // The scene the next run loads, replacing the loaded scenes.
    void SetSceneToLoad(std::string sceneName) { m_sceneToLoad = std::move(sceneName); }
    const std::string& SceneToLoad() const { return m_sceneToLoad; }

    // The first one registers itself.
    void Awake() override;
    void OnDestroy() override;

protected:
    // Cancelled (code 0) when the scene is missing or fails to load.
    platform::Routine StartInitRoutine() override;

private:
    std::string m_sceneToLoad;

    static inline platform::Ref<LoadingInitBootstrap> s_instance;
};

}  // namespace game
