// The session-managed match messages: the client tick's batches and merges,
// the immediate sends and their checks, and the traffic counters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/SessionTestSupport.h"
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

// A session in a private match on the development server: what the tick
// sends is recorded on its way to the socket, and what the server module
// answers comes back through the session's events.
class SessionMatchTickTest : public session_test::SocketSessionTest {
protected:
    NakamaSessionManager* InMatchSession() {
        StartServer();
        NakamaSessionManager* session = SocketSession();
        int created = -1;
        session->CreatePrivateMatch("cGxheWVy", "bWlzc2lvbg==", nullptr,
                                    [&created](bool ok) { created = ok; });
        EXPECT_TRUE(Pump([&] { return created >= 0; }));
        EXPECT_EQ(created, 1);
        session->SetMatchSender([this, session](int64_t op, std::span<const uint8_t> payload) {
            m_sent.emplace_back(op, std::string(payload.begin(), payload.end()));
            return session->ActiveSocket()->SendMatchData(session->ActiveMatch()->matchId, op,
                                                          payload);
        });
        session->OnEntityData.Subscribe(
            this, [this](const MatchEntityData& e) { m_records.push_back(e); });
        session->OnEntityRemoved.Subscribe(this, [this](int id) { m_removed.push_back(id); });
        // The server's greeting (players, host, mission) comes first.
        EXPECT_TRUE(Pump([&] { return !session->MatchMissionConfig64().empty(); }));
        return session;
    }
    // One tick falls due on the next frame, and only one.
    void Tick() {
        m_unscaled += 0.05;
        platform::Engine::RunFrame(0.02f);
    }
    // The messages sent since the last call.
    std::vector<std::pair<int64_t, std::string>> Sent() { return std::exchange(m_sent, {}); }
    // Frames until `count` records have come back.
    bool AwaitRecords(size_t count) {
        return Pump([&] { return m_records.size() >= count; });
    }

    std::vector<std::pair<int64_t, std::string>> m_sent;
    std::vector<MatchEntityData> m_records;
    std::vector<int> m_removed;
};

using SentList = std::vector<std::pair<int64_t, std::string>>;

TEST_F(SessionMatchTickTest, EachTickSendsItsBatchesInOrderAndTheServerAppliesThem) {
    NakamaSessionManager* session = InMatchSession();
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);

    // Registered and removed in one tick: only the removal goes; a data
    // request in the same tick finds the record registered before it.
    MatchEntityData crate;
    crate.localId = "crate-a";
    crate.health = 50.0f;
    crate.type = ItemIds::None;
    MatchEntityData dropped;
    dropped.localId = "crate-b";
    // The requests are queued first and still go last; the change of an
    // entity the server does not know is dropped there. Requests by two local
    // ids without a server id both go out.
    session->RequestMatchEntityData(-1, "crate-a");
    session->RequestMatchEntityData(-1, "crate-z");
    MatchEntityDelta unknown;
    unknown.Init(999);
    unknown.SetState(1);
    session->ModifyMatchEntity(unknown);
    session->RegisterMatchEntity(&crate);
    session->RegisterMatchEntity(&dropped);
    session->UnregisterMatchEntity(&dropped);
    Tick();
    EXPECT_EQ(
        Sent(),
        (SentList{{-3, R"([{"id":-1,"localId":"crate-a","state":-1,"type":"None","health":50,)"
                       R"("x":0,"y":0,"z":0,"th":-1,"base64":"","overrideData":false}])"},
                  {-4, "[-1]"},
                  {-5, R"([{"id":999,"st":1}])"},
                  {-9, R"([{"serverId":-1,"localId":"crate-a"},)"
                       R"({"serverId":-1,"localId":"crate-z"}])"}}));
    ASSERT_TRUE(AwaitRecords(2));
    EXPECT_EQ(m_records[0].localId, "crate-a");
    const int id = m_records[0].id;
    EXPECT_GT(id, 0);
    EXPECT_EQ(m_records[1].id, id);
    Tick();
    EXPECT_TRUE(Sent().empty()) << "the queues were emptied";

    // Changes by one source merge; another source stays its own object; a
    // later request for the same server id replaces the earlier one.
    struct Change {
        int source;
        float deltaHealth;
        int state;  // -1: not set
    };
    for (const Change& c : {Change{7, -10.0f, -1}, Change{7, -5.0f, -1}, Change{-1, 0.0f, 2}}) {
        MatchEntityDelta delta;
        delta.Init(c.source, id);
        delta.SetDeltaHealth(c.deltaHealth);
        if (c.state >= 0)
            delta.SetState(c.state);
        session->ModifyMatchEntity(delta);
    }
    session->RequestMatchEntityData(id, "x");
    session->RequestMatchEntityData(id, "crate-a");
    m_records.clear();
    Tick();
    const std::string target = std::to_string(id);
    EXPECT_EQ(Sent(), (SentList{{-5, "[{\"id\":" + target + ",\"src\":7,\"dh\":-15},{\"id\":" +
                                         target + ",\"st\":2}]"},
                                {-9, "[{\"serverId\":" + target + ",\"localId\":\"crate-a\"}]"}}));
    ASSERT_TRUE(AwaitRecords(2));
    for (const MatchEntityData& record : m_records) {
        EXPECT_EQ(record.health, 35.0f);
        EXPECT_EQ(record.state, 2);
    }

    // A change too small to count sends no "dh"; an absolute health drops the
    // changes before it and later ones add to it; the transform and payload
    // travel as set.
    MatchEntityDelta tiny;
    tiny.Init(id);
    tiny.SetDeltaHealth(0.00005f);
    session->ModifyMatchEntity(tiny);
    MatchEntityDelta other;
    other.Init(3, id);
    other.SetDeltaHealth(20.0f);
    session->ModifyMatchEntity(other);
    MatchEntityDelta absolute;
    absolute.Init(3, id);
    absolute.SetHealth(80.0f);
    absolute.SetTransform({1.5f, 0.0f, -2.0f, 90.0f});
    absolute.SetBase64("AAE=");
    session->ModifyMatchEntity(absolute);
    MatchEntityDelta after;
    after.Init(3, id);
    after.SetDeltaHealth(-5.0f);
    session->ModifyMatchEntity(after);
    m_records.clear();
    Tick();
    EXPECT_EQ(Sent(), (SentList{{-5, "[{\"id\":" + target + "},{\"id\":" + target +
                                         ",\"src\":3,\"sh\":80,\"b64\":\"AAE=\",\"tr\":{\"x\":1.5,"
                                         "\"y\":0,\"z\":-2,\"w\":90},\"dh\":-5}]"}}));
    ASSERT_TRUE(AwaitRecords(1));
    EXPECT_EQ(m_records[0].health, 75.0f);
    EXPECT_EQ(m_records[0].x, 1.5f);
    EXPECT_EQ(m_records[0].z, -2.0f);
    EXPECT_EQ(m_records[0].th, 90.0f);
    EXPECT_EQ(m_records[0].base64, "AAE=");

    // A removal followed by a registration cancels the removal; a real
    // removal comes back in "removed".
    crate.id = id;
    session->UnregisterMatchEntity(&crate);
    session->RegisterMatchEntity(&crate);
    Tick();
    const SentList cancelled = Sent();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].first, -3);
    session->UnregisterMatchEntity(&crate);
    Tick();
    EXPECT_EQ(Sent(), (SentList{{-4, "[" + target + "]"}}));
    ASSERT_TRUE(Pump([&] { return !m_removed.empty(); }));
    EXPECT_EQ(m_removed, (std::vector<int>{id}));

    // The counters: doubled text lengths, except the deltas.
    const BandwidthStatistics deltas =
        session->MatchStats().GetStatsForOpCode(static_cast<int64_t>(RTOpCodes::ModifyEntities));
    EXPECT_EQ(deltas.m_sent, 3);
    EXPECT_EQ(session->MatchStats().MatchId(), session->ActiveMatch()->matchId);
    EXPECT_EQ(session->MatchStats()
                  .GetStatsForOpCode(static_cast<int64_t>(RTOpCodes::UnregisterEntities))
                  .m_sentBytes,
              2 * (4 + 2 + static_cast<int>(target.size())));  // "[-1]" and "[id]"
}

TEST_F(SessionMatchTickTest, NothingIsSentWhileTheServerRestartsOrOutsideAMatch) {
    NakamaSessionManager* session = InMatchSession();
    MatchEntityDelta delta;
    delta.Init(1);
    delta.SetState(4);
    session->ModifyMatchEntity(delta);
    session->SetState(SessionState::ServerRestarting);
    Tick();
    Tick();
    EXPECT_TRUE(Sent().empty());
    session->SetState(SessionState::Ready);
    Tick();
    EXPECT_EQ(Sent(), (SentList{{-5, R"([{"id":1,"st":4}])"}}));

    // The next tick waits for the client tick rate: 10 a second here.
    session->Settings().m_clientTickRate = 10;
    Tick();
    session->ModifyMatchEntity(delta);
    for (int i = 0; i < 3; ++i) {
        m_unscaled += 0.03;
        platform::Engine::RunFrame(0.02f);
    }
    EXPECT_TRUE(Sent().empty());
    m_unscaled += 0.02;
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(Sent().size(), 1u);

    bool left = false;
    session->LeaveMatch([&left](bool) { left = true; });
    ASSERT_TRUE(Pump([&] { return left; }));
    session->ModifyMatchEntity(delta);
    session->RequestMatchEntityData(3, "");
    EXPECT_EQ(session->SendRTMessage("hello"), 0);
    Tick();
    Tick();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SessionMatchTickTest, ImmediateSendsGoOutAtOnceAndTheServerAnswersThem) {
    NakamaSessionManager* session = InMatchSession();
    const std::string me = NakamaSessionManager::UserId();
    std::vector<std::string> bytes;
    session->OnRTBytes.Subscribe(
        this, [&bytes](const std::vector<uint8_t>& payload, int64_t op, const std::string& from) {
            bytes.push_back(std::to_string(op) + ":" + std::string(payload.begin(), payload.end()) +
                            ":" + from);
        });
    // Op 10 (a heartbeat) travels unchecked: a shot (3) must be a real one.
    const std::vector<uint8_t> packet = {'p', 'k'};
    EXPECT_EQ(session->SendRTBytes(packet, 10), 2);
    // Op 2 without a damage: the server relays it as it is (an op 4 must be
    // a real interaction request).
    EXPECT_EQ(session->SendRTJson(R"({"a":1})", 2), 14);
    EXPECT_EQ(session->SendRTMessage("hi"), 4);
    session->PlayerGoesToBackground(me);
    EXPECT_EQ(Sent(), (SentList{{10, "pk"}, {2, R"({"a":1})"}, {-2, "hi"}, {9, me}}));
    // Game packets come back to every device, the sender included.
    ASSERT_TRUE(Pump([&] { return bytes.size() >= 3; }));
    EXPECT_EQ(bytes,
              (std::vector<std::string>{"10:pk:" + me, "2:{\"a\":1}:" + me, "9:" + me + ":" + me}));
    const BandwidthStatistics background = session->MatchStats().GetStatsForOpCode(9);
    EXPECT_EQ(background.m_sentBytes, 2 * static_cast<int>(me.size()));

    // The player record goes at once; a name that is not valid UTF-8 goes
    // with a replacement character.
    RTPlayerData record;
    record.m_userId = me;
    record.m_displayName = "Ash\xff";
    record.m_configBase64 = "Yg==";
    record.m_elo = 1;
    record.m_isConnected = true;
    session->SendRTPlayerData(record);
    EXPECT_EQ(Sent(), (SentList{{-8, "{\"id\":\"" + me +
                                         "\",\"name\":\"Ash\xEF\xBF\xBD\",\"base64\":\"Yg==\","
                                         "\"elo\":1,\"online\":true}"}}));
    ASSERT_TRUE(Pump([&] {
        const RTPlayerData* mine = session->GetMatchPlayer(me);
        return mine != nullptr && mine->m_displayName == "Ash\xEF\xBF\xBD";
    }));

    // A full-state request is answered with the match's state.
    m_records.clear();
    MatchEntityData tree;
    tree.localId = "tree-1";
    session->RegisterMatchEntity(&tree);
    Tick();
    ASSERT_TRUE(AwaitRecords(1));
    m_records.clear();
    session->RequestFullMatchState();
    EXPECT_EQ(Sent().back(), (std::pair<int64_t, std::string>{-7, " "}));
    ASSERT_TRUE(AwaitRecords(1));
    EXPECT_EQ(m_records[0].localId, "tree-1");
    EXPECT_EQ(session->HostUserId(), me);

    // The host ends the match: the server's -6 takes the device out of it.
    session->TerminateMatch();
    EXPECT_EQ(Sent().back(), (std::pair<int64_t, std::string>{-6, " "}));
    ASSERT_TRUE(Pump([&] { return session->GetRTState() == RTState::SocketConnected; }));
    EXPECT_FALSE(session->CanRejoinMatch());
    EXPECT_TRUE(m_log.Contains("<color=green>Match Terminated</color>"));
}

}  // namespace
}  // namespace game
