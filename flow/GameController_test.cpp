#include "flow/GameController.h"

#include <gtest/gtest.h>

#include "core/pools/PoolTestTypes.h"
#include "platform/scene/SceneManager.h"

using namespace game;
using namespace game::pools_test;

namespace {
class GameControllerTest : public PoolFixture {};
}  // namespace

// The flag the flow raises is the one the core library's pools read.
TEST_F(GameControllerTest, PoolsStopRefillingWhileTheGameIsTornDown) {
    Pool* pool = MakePool("Zombie", 2, "IncreasePool");
    ASSERT_NE(pool, nullptr);
    const int roots = platform::SceneManager::GetActiveScene().rootCount();
    GameController::SetIsDestroyed(true);
    EXPECT_TRUE(GameController::IsDestroyed());
    platform::Object::Destroy(pool->Instances()[0]->GetSceneObject());
    Frames(1);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), roots - 1);

    GameController::SetIsDestroyed(false);
    platform::Object::Destroy(pool->Instances()[1]->GetSceneObject());
    Frames(1);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), roots - 1)
        << "refilled once the start scene is back";
}
