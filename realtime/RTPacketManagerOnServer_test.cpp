// The packet manager against survivor-devserver over loopback: the game's
// session signs in and creates a private match, whose server relays every
// game packet to everyone in it, the sender included. A binary shot and a
// JSON health override go out through the session and come back through
// the session's match bytes to the listeners; nothing goes out before the
// session is in the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "player/SurvivorUtils.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"

namespace game {
namespace {

class HeardPackets : public IRTPacketListener {
public:
    std::vector<ShotPacketParameter> shots;
    std::vector<OverrideHealthPacketParameter> overrides;
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
        if (const auto* shot = dynamic_cast<const ShotPacketParameter*>(&parameter))
            shots.push_back(*shot);
        if (const auto* health = dynamic_cast<const OverrideHealthPacketParameter*>(&parameter))
            overrides.push_back(*health);
    }
    bool IsListening() const override { return true; }
};

class RTPacketManagerOnServerTest : public testing::MatchOnServerTest {};

TEST_F(RTPacketManagerOnServerTest, PacketsGoOutOnlyInAMatchAndComeBackToTheListeners) {
    platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    NakamaSessionManager* session = SignedInSession();
    ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
    auto* manager = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    HeardPackets heard;
    platform::Engine::RunFrame(0.02f);  // the manager starts listening to the session
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &heard);
    manager->SubscribeListenerOnce(RTOpCodes::OverrideHealth, &heard);
    auto* shotPacket = RTPacketManager::GetRTPacketOf<ShotPacketSO>(RTOpCodes::Shot);
    auto* healthPacket =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);
    ASSERT_NE(shotPacket, nullptr);
    ASSERT_NE(healthPacket, nullptr);

    ShotPacketParameter shot;
    shot.ShooterId = 4;
    shot.WeaponId = static_cast<ItemIds>(300);
    shot.ShotOrigin = platform::Vector3(1.0f, 2.0f, 3.0f);
    shot.ShotDirection = platform::Vector3(0.0f, 0.0f, 1.0f);
    shot.HasTarget = true;
    shot.TargetId = 11;
    shot.TargetOffset = platform::Vector3(0.0f, 1.0f, 0.0f);
    OverrideHealthPacketParameter health;
    health.EntityId = 11;
    health.Quantity = 37.5f;

    // Signed in, but not in a match yet.
    const int32_t before = RTPacketManager::TotalBytesSent();
    EXPECT_FALSE(shotPacket->Send(shot));
    EXPECT_FALSE(healthPacket->Send(health));
    EXPECT_EQ(RTPacketManager::TotalBytesSent(), before);

    bool created = false;
    session->CreatePrivateMatch("", "", nullptr, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);
    // Anything sent before the match would have come back by now.
    Pump([] { return false; }, 0.2);
    EXPECT_TRUE(heard.shots.empty());
    EXPECT_TRUE(heard.overrides.empty());

    platform::LogCapture log;
    ASSERT_TRUE(shotPacket->Send(shot));
    ASSERT_TRUE(healthPacket->Send(health));
    const std::string text = health.ToJson().dump();
    EXPECT_EQ(RTPacketManager::TotalBytesSent() - before,
              static_cast<int32_t>(shot.ToBytes().size() + 2 * text.size()));
    ASSERT_TRUE(Pump([&] { return !heard.shots.empty() && !heard.overrides.empty(); }));

    const std::string me = NakamaSessionManager::UserId();
    const ShotPacketParameter& back = heard.shots[0];
    EXPECT_EQ(back.SenderPeerId, me);
    EXPECT_EQ(back.ShooterId, 4);
    EXPECT_EQ(back.ShotOrigin, shot.ShotOrigin);
    EXPECT_TRUE(back.HasTarget);
    EXPECT_EQ(back.TargetId, 11);
    const OverrideHealthPacketParameter& settled = heard.overrides[0];
    EXPECT_EQ(settled.SenderPeerId, me);
    EXPECT_EQ(settled.EntityId, 11);
    EXPECT_EQ(settled.Quantity, 37.5f);
    EXPECT_EQ(settled.NewServerHealth, 37.5f) << "the server settled the requested health";
}

// A heal or refill in a match is asked of the server by the device that
// manages the target and applied only when the server's answer comes back;
// on a device that does not manage the target it does nothing.
TEST_F(RTPacketManagerOnServerTest, AHealthOverrideInAMatchIsAppliedWhenTheServersAnswerComesBack) {
    platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    NakamaSessionManager* session = SignedInSession();
    platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();
    platform::Engine::RunFrame(0.02f);
    bool created = false;
    session->CreatePrivateMatch("", "", nullptr, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);

    const auto make = [](const char* name, bool managedLocally) {
        platform::GameObject* object = platform::GameObject::Create(name);
        auto* entity = object->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(managedLocally);
        EXPECT_TRUE(entity->RegisterInClient(name));
        auto* target = object->AddComponent<BasicDamageTarget>();
        target->Initialize(100.0f);
        return target;
    };
    BasicDamageTarget* mine = make("mine", true);
    mine->GetServerEntity()->RegisterInServer("", false);
    ASSERT_TRUE(Pump([&] { return mine->GetServerEntity()->IsLinkedWithServer(); }));
    BasicDamageTarget* theirs = make("theirs", false);
    theirs->GetServerEntity()->SetServerId(900);

    const int32_t before = RTPacketManager::TotalBytesSent();
    SurvivorUtils::OnlineOverrideHealth(*theirs, 10.0f, false);
    EXPECT_EQ(RTPacketManager::TotalBytesSent(), before) << "not this device's to ask";
    EXPECT_FLOAT_EQ(theirs->GetHealth(), 100.0f);

    mine->OverrideHealth(20.0f, true);
    SurvivorUtils::OnlineOverrideHealth(*mine, 80.0f, false);
    EXPECT_GT(RTPacketManager::TotalBytesSent(), before);
    EXPECT_FLOAT_EQ(mine->GetHealth(), 20.0f) << "nothing before the answer";
    ASSERT_TRUE(Pump([&] { return mine->GetHealth() == 80.0f; }));
    EXPECT_FLOAT_EQ(mine->GetServerEntity()->ServerEntityData().health, 80.0f);
    EXPECT_FLOAT_EQ(theirs->GetHealth(), 100.0f);
}

}  // namespace
}  // namespace game
