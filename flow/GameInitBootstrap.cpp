#include "flow/GameInitBootstrap.h"

#include "core/pools/PoolManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GameInitBootstrap);

void GameInitBootstrap::Awake() {
    if (!s_instance)
        s_instance = this;
}

void GameInitBootstrap::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

platform::Routine GameInitBootstrap::StartInitRoutine() {
    if (PoolManager* pools = PoolManager::Instance())
        pools->CreateDefaultPools();
    co_await platform::WaitUntil([] {
        const PoolManager* pools = PoolManager::Instance();
        return pools == nullptr || pools->PoolsAreReady();
    });
    FinishInitBootstrap();
}

}  // namespace game
