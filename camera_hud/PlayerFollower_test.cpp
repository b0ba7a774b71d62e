/*
 * Runs engine frames and checks where the follower ends up, with a target that moves between
 * frames and with none at all.
 */
#include "camera_hud/PlayerFollower.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class PlayerFollowerTest : public platform::testkit::EngineTest {};

TEST_F(PlayerFollowerTest, FollowsTheTargetHeldInsideItsRectangle) {
    struct Case {
        Vector3 target;
        Vector3 expected;
    };
    // The rectangle spans x 0 to 10 and z 0 to 20. The first target is past the x maximum and
    // below the z minimum, the second inside, the third the other way round.
    const Case cases[] = {
        {{15.0f, 2.0f, -5.0f}, {10.0f, 2.0f, 0.0f}},
        {{3.0f, 1.0f, 4.0f}, {3.0f, 1.0f, 4.0f}},
        {{-1.0f, -3.0f, 25.0f}, {0.0f, -3.0f, 20.0f}},
    };
    GameObject* player = GameObject::Create("Player");
    auto* follower = GameObject::Create("Follower")->AddComponent<PlayerFollower>();
    follower->SetBounds({0.0f, 0.0f, 10.0f, 20.0f});
    follower->SetTarget(player->transform());
    for (const Case& c : cases) {
        player->transform()->SetPosition(c.target);
        platform::Engine::RunFrame(0.02f);
        const Vector3 at = follower->transform()->position();
        EXPECT_FLOAT_EQ(at.x, c.expected.x);
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
        EXPECT_FLOAT_EQ(at.z, c.expected.z);
    }
}

TEST_F(PlayerFollowerTest, StaysWhereItIsWithoutATarget) {
    auto* follower = GameObject::Create("Follower")->AddComponent<PlayerFollower>();
    follower->transform()->SetPosition({4.0f, 5.0f, 6.0f});
    // The object stands outside this rectangle, so a clamp applied without a target would pull it
    // to 1, 1.
    follower->SetBounds({0.0f, 0.0f, 1.0f, 1.0f});
    platform::Engine::RunFrame(0.02f);
    EXPECT_FLOAT_EQ(follower->transform()->position().x, 4.0f);
    EXPECT_FLOAT_EQ(follower->transform()->position().z, 6.0f);
}

}  // namespace
}  // namespace game
