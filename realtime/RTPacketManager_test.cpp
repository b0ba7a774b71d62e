// The packet manager's two directions: a packet's bytes go to the match
// under its op code, and received bytes reach the subscribed listeners only
// when the packet's reader accepts them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ShotPacketParameter.h"

using namespace game;
using platform::Vector3;

namespace {

class RecordingListener : public IRTPacketListener {
public:
    bool listening = true;
    std::vector<ShotPacketParameter> received;
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
        received.push_back(dynamic_cast<const ShotPacketParameter&>(parameter));
    }
    bool IsListening() const override { return listening; }
};

class RTPacketManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow(platform::DateTime::FromUnixTimeMilliseconds(1'700'000'000'000));
        manager = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        shot.ShooterId = 7;
        shot.WeaponId = static_cast<ItemIds>(300);
        shot.ShotOrigin = Vector3(1.0f, 2.0f, -1.0f);
        shot.ShotDirection = Vector3(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    ShotPacketSO* ShotPacket() const {
        return dynamic_cast<ShotPacketSO*>(manager->GetRTPacket(RTOpCodes::Shot));
    }

    RTPacketManager* manager = nullptr;
    ShotPacketParameter shot;
};

}  // namespace

TEST_F(RTPacketManagerTest, ASentShotTravelsUnderItsOpCodeAndReachesEveryListenerOnce) {
    ASSERT_EQ(RTPacketManager::Instance(), manager);
    ASSERT_NE(ShotPacket(), nullptr);
    EXPECT_EQ(manager->GetRTPacket(RTOpCodes::None), nullptr);

    std::vector<std::pair<RTOpCodes, std::vector<uint8_t>>> sent;
    manager->SetSender([&sent](RTOpCodes op, std::span<const uint8_t> bytes) {
        sent.emplace_back(op, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return true;
    });
    EXPECT_TRUE(ShotPacket()->Send(shot));
    ShotPacket()->SetSendEnabled(false);
    EXPECT_FALSE(ShotPacket()->Send(shot)) << "sending disabled";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, RTOpCodes::Shot);
    EXPECT_EQ(sent[0].second, shot.ToBytes());

    RecordingListener twice, deaf, gone;
    deaf.listening = false;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &twice);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &twice);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &deaf);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &gone);
    manager->UnsubscribeListener(RTOpCodes::Shot, &gone);
    manager->ReceiveBytes(sent[0].second, static_cast<int64_t>(RTOpCodes::Shot), "peer-2");
    // Another op code is another reader's.
    manager->ReceiveBytes(sent[0].second, 5, "peer-2");

    ASSERT_EQ(twice.received.size(), 1u);
    EXPECT_TRUE(deaf.received.empty());
    EXPECT_TRUE(gone.received.empty());
    const ShotPacketParameter& got = twice.received[0];
    EXPECT_EQ(got.SenderId, "peer-2");
    EXPECT_EQ(got.ReceivedAt, platform::Clock::UtcNow());
    EXPECT_EQ(got.ShooterId, 7);
    EXPECT_EQ(got.WeaponId, shot.WeaponId);
    EXPECT_EQ(got.ShotOrigin, shot.ShotOrigin);
    EXPECT_EQ(got.ShotDirection, shot.ShotDirection);
}

TEST_F(RTPacketManagerTest, AMalformedShotIsRefusedWithAnErrorAndReachesNobody) {
    RecordingListener listener;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    std::vector<uint8_t> good = shot.ToBytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a length of no layout", std::vector<uint8_t>(40, 0)},
        {"a multishot layout for a single-shot weapon", std::vector<uint8_t>(37, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        manager->ReceiveBytes(c.payload, static_cast<int64_t>(RTOpCodes::Shot), "peer-2");
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Packet of op code 3 from peer-2 refused: "));
        EXPECT_TRUE(listener.received.empty());
    }
}

// Any 64-bit op code may arrive from the server: one without a packet of its
// own, the session's negative ones included, is dropped without a word and
// reaches no listener, however far outside the known codes it lies.
TEST_F(RTPacketManagerTest, AnOpCodeWithoutAPacketIsDroppedQuietly) {
    RecordingListener listener;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    const std::vector<uint8_t> bytes = shot.ToBytes();
    for (const int64_t opCode :
         {int64_t{0}, int64_t{-3}, int64_t{11}, int64_t{9999}, int64_t{3} + (int64_t{1} << 32),
          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(opCode);
        platform::LogCapture log;
        manager->ReceiveBytes(bytes, opCode, "peer-4");
        EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_TRUE(listener.received.empty());
    manager->ReceiveBytes(bytes, static_cast<int64_t>(RTOpCodes::Shot), "peer-4");
    EXPECT_EQ(listener.received.size(), 1u) << "the shot's own op code still gets through";
}

TEST_F(RTPacketManagerTest, WithoutAMatchTheSessionTakesNothingAndItsBytesReachTheManager) {
    auto* session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
    const std::vector<uint8_t> bytes = shot.ToBytes();
    EXPECT_FALSE(session->SendMatchData(static_cast<int64_t>(RTOpCodes::Shot), bytes));
    EXPECT_FALSE(ShotPacket()->Send(shot)) << "no match, nothing sent";

    // The manager woke before the session: it starts listening in Start.
    Frames(1);
    RecordingListener listener;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    platform::MatchData state;
    state.opCode = static_cast<int64_t>(RTOpCodes::Shot);
    state.data = bytes;
    state.presence.userId = "peer-3";
    session->ProcessMatchState(state);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].SenderId, "peer-3");
}
