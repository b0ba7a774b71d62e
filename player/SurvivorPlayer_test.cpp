#include "player/SurvivorPlayer.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

class SurvivorPlayerTest : public platform::testkit::EngineTest {
protected:
    SurvivorPlayer* Register(int index, const char* id, bool local = true) {
        platform::LogCapture quiet;
        auto* player = m_controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(local, index, id, id, 1, 0.0f, Teams::None);
        return player;
    }

    void SetUp() override {
        EngineTest::SetUp();
        m_controller = platform::GameObject::Create("Game Controller");
    }

    platform::GameObject* m_controller = nullptr;
};

}  // namespace

TEST_F(SurvivorPlayerTest, TheFirstPlayerSetUpIsTheMainLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), a);
    EXPECT_TRUE(a->IsMainLocalPlayer());
    EXPECT_FALSE(b->IsMainLocalPlayer());
}

TEST_F(SurvivorPlayerTest, TheMainRolePassesToTheFirstOtherLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* remote = Register(1, "R", false);
    SurvivorPlayer* c = Register(2, "C");
    SurvivorPlayer::ChooseNewMainLocalPlayer(a, {a, remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), c);
    EXPECT_FALSE(a->IsMainLocalPlayer());
    EXPECT_TRUE(c->IsMainLocalPlayer());

    SurvivorPlayer::ChooseNewMainLocalPlayer(c, {remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr) << "no other local player";
    SurvivorPlayer* d = Register(3, "D");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), d) << "the next one set up takes the role";
}

TEST_F(SurvivorPlayerTest, ADestroyedMainPlayerLeavesTheRoleFree) {
    SurvivorPlayer* a = Register(0, "A");
    platform::Object::DestroyImmediate(a);
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr);
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), b);
}

TEST_F(SurvivorPlayerTest, AnEmptyIdIsStoredAsTheLocalPlayerId) {
    SurvivorPlayer* a = Register(0, "A");
    a->SetPlayerId("");
    EXPECT_EQ(a->PlayerId(), "LOCAL_PLAYER_ID");
    a->SetPlayerId("user-7");
    EXPECT_EQ(a->PlayerId(), "user-7");
}
