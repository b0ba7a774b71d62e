// The session-managed match messages: the client tick's batches and merges,
// the immediate sends and their checks, and the traffic counters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

class SessionMatchSendsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetAutoConnect(false);
        session->SetMatchSender([this](int64_t op, std::span<const uint8_t> payload) {
            sent.emplace_back(op, std::string(payload.begin(), payload.end()));
            return true;
        });
    }
    void TearDown() override {
        platform::Engine::Reset();
        EngineTest::TearDown();
    }

    NakamaSessionManager* session = nullptr;
    std::vector<std::pair<int64_t, std::string>> sent;
};

TEST_F(SessionMatchSendsTest, OutsideAMatchNothingIsSentAndNegativeOpCodesAreRefused) {
    LogCapture log;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(session->SendRTBytes(bytes, 3), 0);
    EXPECT_EQ(session->SendRTJson("{}", 3), 0);
    EXPECT_EQ(session->SendRTMessage("hi"), 0);
    session->TerminateMatch();
    session->RequestFullMatchState();
    session->PlayerGoesToBackground("u-me");
    session->SendRTPlayerData(RTPlayerData());
    MatchEntityData entity(4);
    session->RegisterMatchEntity(&entity);
    MatchEntityDelta delta;
    delta.Init(4);
    delta.SetState(1);
    session->ModifyMatchEntity(delta);
    session->MultiplayerTick();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(log.Contains(LogType::Error, "Negative op codes"));

    for (int64_t op : {-1, -3, -9}) {
        LogCapture refused;
        EXPECT_EQ(session->SendRTBytes(bytes, op), 0);
        EXPECT_EQ(session->SendRTJson("[]", op), 0);
        EXPECT_EQ(refused.Count(LogType::Error), 2u) << op;
        EXPECT_TRUE(refused.Contains(
            LogType::Error,
            "[ERROR] Negative op codes are reserved for internally managed message types"));
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(SessionMatchSendsTest, ADataRequestNeedsAServerIdOrALocalId) {
    LogCapture log;
    session->RequestMatchEntityData(-1, "");
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Can't request match entity data from server without serverId and localId"));
}

TEST_F(SessionMatchSendsTest, ReceivedMatchStatesAreCountedByOpCode) {
    auto state = [](int64_t op, const std::string& payload) {
        platform::MatchData data;
        data.opCode = op;
        data.data.assign(payload.begin(), payload.end());
        return data;
    };
    session->ProcessMatchState(state(-2, "hello"));
    session->ProcessMatchState(state(3, "abc"));
    session->ProcessMatchState(state(3, "de"));
    session->ProcessMatchState(state(-1, "{}"));
    const MatchBandwidthStatistics& stats = session->MatchStats();
    EXPECT_EQ(stats.Stats().m_received, 4);
    EXPECT_EQ(stats.Stats().m_receivedBytes, 12);
    EXPECT_EQ(stats.GetStatsForOpCode(3).m_received, 2);
    EXPECT_EQ(stats.GetStatsForOpCode(3).m_receivedBytes, 5);
    EXPECT_EQ(stats.GetStatsForOpCode(-2).m_receivedBytes, 5);
    EXPECT_EQ(stats.Stats().m_sent, 0);
}

}  // namespace
}  // namespace game
