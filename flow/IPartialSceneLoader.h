// What the splash asks of the scene loader: a loading started before its
// target is known, shown behind a loading screen of the caller's choice, and
// continued into the target once the start-up has decided it. The loader
// registers itself as the one the splash uses.
#pragma once

#include <string_view>

namespace game {

class GenericDataContainer;
class LoadingScreen;

class IPartialSceneLoader {
public:
    // The registered loader, or null.
    static IPartialSceneLoader* Instance() { return s_instance; }
    // The loader registers on creation and clears itself (null) when it goes.
    static void SetInstance(IPartialSceneLoader* loader) { s_instance = loader; }

    // The screen the next loading shows instead of the default one.
    virtual void SetCustomLoadingScreenForNextLoading(LoadingScreen* loadingScreen) = 0;
    // Starts a loading whose target comes later: it waits for the game
    // initialisation, tears the current scene down and waits in "Empty".
    virtual void StartPartialLoading() = 0;
    // True once the partial loading waits for its target.
    virtual bool WaitingToContinuePartialLoading() const = 0;
    // Loads the target with a copy of the data (which may be null).
    virtual void ContinuePartialLoading(std::string_view sceneName,
                                        const GenericDataContainer* dataContainer) = 0;

protected:
    ~IPartialSceneLoader() = default;

private:
    static inline IPartialSceneLoader* s_instance = nullptr;
};

}  // namespace game
