#include "flow/LoadingInitBootstrap.h"

#include <memory>

#include "core/pools/PoolManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(LoadingInitBootstrap);

void LoadingInitBootstrap::Awake() {
    if (!s_instance)
        s_instance = this;
}

void LoadingInitBootstrap::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

platform::Routine LoadingInitBootstrap::StartInitRoutine() {
    if (PoolManager* pools = PoolManager::Instance())
        pools->PrepareForLoading();
    std::shared_ptr<platform::AsyncOperation> load =
        platform::SceneManager::LoadSceneAsync(m_sceneToLoad);
    if (!load) {
        CancelInitBootstrap(0, "Can't load the scene: " + m_sceneToLoad);
        co_return;
    }
    auto loaded = platform::WaitUntil::Owning([load] { return load->isDone(); });
    co_await std::move(loaded);
    if (!load->succeeded()) {
        CancelInitBootstrap(0, "The scene: " + m_sceneToLoad + " failed to load");
        co_return;
    }
    FinishInitBootstrap();
}

}  // namespace game
