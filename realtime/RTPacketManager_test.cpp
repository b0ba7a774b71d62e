// The packet manager's two directions: an encoded packet goes to the match
// under its op code only while the session is in a match, is counted and
// recorded, and received bytes reach the subscribed listeners only when the
// packet's asset accepts them.
#include <gtest/gtest.h>

#include <memory>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ShotPacketParameter.h"

using namespace game;
using platform::Vector3;

namespace {

class RecordingListener : public IRTPacketListener {
public:
    bool listening = true;
    std::vector<ShotPacketParameter> received;
    std::vector<const RTPacketParameter*> references;
    std::function<void()> onPacket;
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
        received.push_back(dynamic_cast<const ShotPacketParameter&>(parameter));
        references.push_back(&parameter);
        if (onPacket)
            onPacket();
    }
    bool IsListening() const override { return listening; }
};

// A creature's movement sync as the manager sees it: one entity id, which
// may change, and a log of the packets that reached it.
class EntityListener : public IRTEntityPacketListener {
public:
    EntityListener(std::string name, int id, std::vector<std::string>& log)
        : name(std::move(name)), id(id), log(log) {}
    std::string name;
    int id;
    std::vector<std::string>& log;
    std::function<void()> onPacket;
    mutable int idsAsked = 0;
    int GetEntityId() const override {
        ++idsAsked;
        return id;
    }
    bool IsListening() const override { return true; }
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
        log.push_back(
            name + ":" +
            std::to_string(dynamic_cast<const BaseMovementParameter&>(parameter).EntityId));
        if (onPacket)
            onPacket();
    }
};

// A packet of the test's own whose payload is whatever the parameter holds,
// to reach the size limits and the content checks.
struct RawParameter : RTPacketParameter {
    std::vector<uint8_t> bytes;
    std::string text;
};
class RawPacketSO : public RTPacketSO<RawParameter> {
public:
    explicit RawPacketSO(RTPacketContentType type)
        : RTPacketSO(RTOpCodes::PlayerMovement, type, "RawPacketSO") {}

protected:
    void WriteBytes(const RawParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override {
        writer.Write(std::span<const uint8_t>(parameter.bytes));
        json = parameter.text;
    }
    bool ReadBytes(std::span<const uint8_t>, const std::string&, RawParameter&,
                   std::string&) override {
        return true;
    }
};

struct Sent {
    RTOpCodes op;
    std::vector<uint8_t> payload;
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
        EngineTest::TearDown();
        platform::Clock::UseSystemClock();
    }
    // This device's manager stands in a match: what it sends goes to `wire`.
    void InMatch() {
        manager->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            wire.push_back({op, std::vector<uint8_t>(bytes.begin(), bytes.end())});
            return true;
        });
    }
    ShotPacketSO* ShotPacket() const {
        return dynamic_cast<ShotPacketSO*>(manager->GetRTPacket(RTOpCodes::Shot));
    }
    void ReceiveShot(const std::string& from = "peer-2") {
        manager->ReceivePacket(shot.ToBytes(), static_cast<int64_t>(RTOpCodes::Shot), from, true);
    }

    RTPacketManager* manager = nullptr;
    ShotPacketParameter shot;
    std::vector<Sent> wire;
};

}  // namespace

// A binary packet and a JSON one, each sent by this device's manager and
// read by a peer's: the payload goes out in its own form under its op code,
// is counted as the session counts it and arrives stamped with its sender
// and the server clock.
TEST_F(RTPacketManagerTest, BinaryAndJsonPacketsRoundTripThroughSendAndReceive) {
    ASSERT_EQ(RTPacketManager::Instance(), manager);
    InMatch();
    auto* peer = platform::GameObject::Create("Peer")->AddComponent<RTPacketManager>();
    RTClock* clock = platform::GameObject::Create("Clock")->AddComponent<RTClock>();

    const int32_t before = RTPacketManager::TotalBytesSent();
    ASSERT_TRUE(ShotPacket()->Send(shot));
    OverrideHealthPacketParameter health;
    health.EntityId = 42;
    health.Quantity = 55.5f;
    auto* healthPacket =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);
    ASSERT_NE(healthPacket, nullptr);
    EXPECT_EQ(healthPacket->ContentType(), RTPacketContentType::Json);
    EXPECT_EQ(ShotPacket()->ContentType(), RTPacketContentType::Bytes);
    ASSERT_TRUE(healthPacket->Send(health));

    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(wire[0].op, RTOpCodes::Shot);
    EXPECT_EQ(wire[0].payload, shot.ToBytes());
    const std::string text = health.ToJson().dump();
    EXPECT_EQ(wire[1].op, RTOpCodes::OverrideHealth);
    EXPECT_EQ(std::string(wire[1].payload.begin(), wire[1].payload.end()), text);
    EXPECT_EQ(RTPacketManager::TotalBytesSent() - before,
              static_cast<int32_t>(shot.ToBytes().size() + 2 * text.size()))
        << "binary by length, text by twice its characters";

    RecordingListener listener;
    peer->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    peer->ReceivePacket(wire[0].payload, static_cast<int64_t>(RTOpCodes::Shot), "peer-1", true);
    ASSERT_EQ(listener.received.size(), 1u);
    const ShotPacketParameter& got = listener.received[0];
    EXPECT_EQ(got.SenderPeerId, "peer-1");
    EXPECT_EQ(got.ReceivedDate, clock->ServerClock());
    EXPECT_EQ(got.ShooterId, 7);
    EXPECT_EQ(got.WeaponId, shot.WeaponId);
    EXPECT_EQ(got.ShotOrigin, shot.ShotOrigin);
    EXPECT_EQ(got.ShotDirection, shot.ShotDirection);

    platform::LogCapture log;
    peer->ReceivePacket(wire[1].payload, static_cast<int64_t>(RTOpCodes::OverrideHealth), "peer-1",
                        true);
    auto* peerHealth =
        dynamic_cast<OverrideHealthPacketSO*>(peer->GetRTPacket(RTOpCodes::OverrideHealth));
    EXPECT_EQ(peerHealth->Inbox().EntityId, 42);
    EXPECT_EQ(peerHealth->Inbox().Quantity, 55.5f);
    EXPECT_EQ(peerHealth->Inbox().SenderPeerId, "peer-1");
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Can't find the damage target with id 42"))
        << "the asset applied it";
}

// Joining, leaving or having no session at all: nothing is sent, counted,
// recorded or announced.
TEST_F(RTPacketManagerTest, OutsideAMatchNothingIsSentCountedOrRecorded) {
    int announced = 0;
    const int handle = RTPacketManager::DebugSubscribeToPacketSent(
        [&announced](const RTBasePacketSO&, const RTPacketManager::DebugPacket&) { ++announced; });
    const int32_t bytes = RTPacketManager::TotalBytesSent();
    const int position = RTPacketManager::DebugPacketsCount();
    OverrideHealthPacketParameter health;
    auto* healthPacket =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);

    EXPECT_FALSE(ShotPacket()->Send(shot)) << "no session";
    auto* session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
    ASSERT_NE(session->GetRTState(), RTState::InMatch);
    EXPECT_FALSE(session->SendMatchData(static_cast<int64_t>(RTOpCodes::Shot), shot.ToBytes()));
    EXPECT_FALSE(ShotPacket()->Send(shot)) << "a session outside a match";
    EXPECT_FALSE(healthPacket->Send(health));

    EXPECT_EQ(RTPacketManager::TotalBytesSent(), bytes);
    EXPECT_EQ(RTPacketManager::DebugPacketsCount(), position);
    EXPECT_EQ(announced, 0);
    RTPacketManager::DebugUnsubscribeToPacketSent(handle);
}

// A payload of MAX_PACKET_SIZE_BYTES or more is reported yet goes out; a
// binary payload beyond the asset's buffer, or empty where its kind needs
// one, does not go out at all.
TEST_F(RTPacketManagerTest, TheSizeLimitAndTheContentChecks) {
    InMatch();
    struct Case {
        const char* name;
        RTPacketContentType type;
        size_t bytes;
        size_t characters;
        bool sent;
        const char* error;  // empty: no error
    };
    const Case cases[] = {
        {"699 characters", RTPacketContentType::Json, 0, 699, true, ""},
        {"700 characters count 1400 bytes", RTPacketContentType::Json, 0, 700, true,
         "Packet PlayerMovement with size 1400 violates max size limit 1400"},
        {"a full buffer", RTPacketContentType::Bytes, 512, 0, true, ""},
        {"one byte past the buffer", RTPacketContentType::Bytes, 513, 0, false,
         "[ERROR] The buffer size 512 bytes for the packet RawPacketSO is to small. Current size "
         "packet size: 513"},
        {"no text", RTPacketContentType::Json, 4, 0, false,
         "The packet RawPacketSO if of type Json but the json is null or empty."},
        {"no bytes", RTPacketContentType::Bytes, 0, 9, false,
         "The packet RawPacketSO if of type Bytes but the byte array is null or has 0 length."},
        {"untyped text goes out even empty", RTPacketContentType::None, 3, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPacketSO packet(c.type);
        RawParameter parameter;
        parameter.bytes.assign(c.bytes, 0xAB);
        parameter.text.assign(c.characters, 'x');
        wire.clear();
        const int32_t before = RTPacketManager::TotalBytesSent();
        platform::LogCapture log;
        packet.Send(parameter);
        EXPECT_EQ(wire.size(), c.sent ? 1u : 0u);
        const int32_t counted = c.type == RTPacketContentType::Bytes
                                    ? static_cast<int32_t>(c.bytes)
                                    : static_cast<int32_t>(2 * c.characters);
        EXPECT_EQ(RTPacketManager::TotalBytesSent() - before, c.sent ? counted : 0);
        if (*c.error == '\0')
            EXPECT_TRUE(log.Entries().empty());
        else
            EXPECT_TRUE(log.Contains(platform::LogType::Error, c.error));
    }
}

// The last 50 sent packets are kept in a ring; every registered callback
// hears of each one, a callback registered twice twice.
TEST_F(RTPacketManagerTest, TheDiagnosticRingKeepsTheLastFiftyAndTellsItsCallbacks) {
    InMatch();
    std::vector<std::string> heard;
    const auto record = [&heard](const RTBasePacketSO& packet,
                                 const RTPacketManager::DebugPacket& sent) {
        heard.push_back(packet.Name() + " " + sent.ToString());
    };
    const int first = RTPacketManager::DebugSubscribeToPacketSent(record);
    const int second = RTPacketManager::DebugSubscribeToPacketSent(record);

    const int start = RTPacketManager::DebugPacketsCount();
    shot.ShooterId = 0;
    ASSERT_TRUE(ShotPacket()->Send(shot));
    ASSERT_EQ(heard.size(), 2u);
    const std::vector<uint8_t> firstBytes = shot.ToBytes();
    EXPECT_EQ(heard[0],
              "ShotPacketSO RTOpCodes: Shot, SizeInBytes: 33, DeliveryIntent: "
              "Unreliable, RtData: " +
                  platform::Base64::Encode(std::span<const uint8_t>(firstBytes)));
    EXPECT_EQ(heard[1], heard[0]);

    RTPacketManager::DebugUnsubscribeToPacketSent(first);
    for (int i = 1; i <= 50; ++i) {
        shot.ShooterId = i;
        ASSERT_TRUE(ShotPacket()->Send(shot));
    }
    EXPECT_EQ(heard.size(), 52u) << "one registration left for the 50 later sends";
    RTPacketManager::DebugUnsubscribeToPacketSent(second);
    ASSERT_TRUE(ShotPacket()->Send(shot));
    EXPECT_EQ(heard.size(), 52u);

    // 52 sends from `start`: the ring went round once and two more.
    EXPECT_EQ(RTPacketManager::DebugPacketsCount(), (start + 52) % 50);
    const auto& ring = RTPacketManager::DebugPackets();
    const auto shooterAt = [&ring](int position) {
        const auto& entry = ring[static_cast<size_t>(position % 50)];
        EXPECT_TRUE(entry.has_value());
        platform::BinaryReader reader(entry->m_bytes);
        return reader.ReadInt32();
    };
    EXPECT_EQ(shooterAt(start), 50) << "the 51st send replaced the first record";
    EXPECT_EQ(shooterAt(start + 1), 50);
    EXPECT_EQ(shooterAt(start + 2), 2);
    EXPECT_EQ(shooterAt(start + 49), 49);
}

TEST_F(RTPacketManagerTest, ListenersAreCalledOnceInOrderWhileSubscribedAndListening) {
    RecordingListener twice, deaf, gone, quitter, after;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &twice);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &twice);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &deaf);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &gone);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &quitter);
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &after);
    manager->UnsubscribeListener(RTOpCodes::Shot, &gone);
    manager->UnsubscribeListener(RTOpCodes::Shot, &gone);
    manager->UnsubscribeListener(RTOpCodes::Damage, &twice);  // never subscribed there
    deaf.listening = false;
    // Leaving in the middle of a delivery skips nobody after it.
    quitter.onPacket = [&] { manager->UnsubscribeListener(RTOpCodes::Shot, &quitter); };

    ReceiveShot();
    EXPECT_EQ(twice.received.size(), 1u);
    EXPECT_TRUE(deaf.received.empty());
    EXPECT_TRUE(gone.received.empty());
    EXPECT_EQ(quitter.received.size(), 1u);
    EXPECT_EQ(after.received.size(), 1u);

    deaf.listening = true;
    shot.ShooterId = 8;
    ReceiveShot();
    EXPECT_EQ(twice.received.size(), 2u);
    EXPECT_EQ(deaf.received.size(), 1u) << "listening again";
    EXPECT_EQ(quitter.received.size(), 1u);
    EXPECT_EQ(after.received.size(), 2u);
    // One inbox: a kept reference shows the latest packet.
    ASSERT_EQ(twice.references.size(), 2u);
    EXPECT_EQ(twice.references[0], twice.references[1]);
    EXPECT_EQ(dynamic_cast<const ShotPacketParameter*>(twice.references[0])->ShooterId, 8);
}

TEST_F(RTPacketManagerTest, ASubscriptionToAnOpCodeWithoutAPacketIsRefused) {
    RecordingListener listener;
    struct Case {
        RTOpCodes opCode;
        const char* error;
    };
    const Case cases[] = {
        {RTOpCodes::PlayerGoesToBackground,
         "[ERROR] Op Code: PlayerGoesToBackground isn't registered in the packet manager."},
        {RTOpCodes::PlayerHeartbeat,
         "[ERROR] Op Code: PlayerHeartbeat isn't registered in the packet manager."},
        {RTOpCodes::SystemMessage,
         "[ERROR] Op Code: SystemMessage isn't registered in the packet manager."},
        {static_cast<RTOpCodes>(77), "[ERROR] Op Code: 77 isn't registered in the packet manager."},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        manager->SubscribeListenerOnce(c.opCode, &listener);
        EXPECT_TRUE(log.Contains(platform::LogType::Error, c.error)) << c.error;
        manager->UnsubscribeListener(c.opCode, &listener);
    }
}

TEST_F(RTPacketManagerTest, APacketThatIsNotReceivedIsNeitherDecodedNorDelivered) {
    RecordingListener listener;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    ReceiveShot("peer-1");
    ShotPacket()->SetEnableReceive(false);
    shot.ShooterId = 99;
    ReceiveShot("peer-9");
    EXPECT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(ShotPacket()->Inbox().ShooterId, 7) << "not decoded";
    EXPECT_EQ(ShotPacket()->Inbox().SenderPeerId, "peer-1");

    ShotPacket()->SetEnableReceive(true);
    ShotPacket()->SetEnableSend(false);
    InMatch();
    EXPECT_FALSE(ShotPacket()->Send(shot));
    EXPECT_TRUE(wire.empty());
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
        manager->ReceivePacket(c.payload, static_cast<int64_t>(RTOpCodes::Shot), "peer-2", true);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Packet of op code 3 from peer-2 refused: "));
        EXPECT_TRUE(listener.received.empty());
    }
    ReceiveShot();
    EXPECT_EQ(listener.received.size(), 1u) << "the next good packet gets through";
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
        manager->ReceivePacket(bytes, opCode, "peer-4", true);
        EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_TRUE(listener.received.empty());
    manager->ReceivePacket(bytes, static_cast<int64_t>(RTOpCodes::Shot), "peer-4", true);
    EXPECT_EQ(listener.received.size(), 1u) << "the shot's own op code still gets through";
}

TEST_F(RTPacketManagerTest, TheSessionsMatchBytesReachTheManager) {
    auto* session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
    // The manager woke before the session: it starts listening in Start.
    Frames(1);
    RecordingListener listener;
    manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
    platform::MatchData state;
    state.opCode = static_cast<int64_t>(RTOpCodes::Shot);
    state.data = shot.ToBytes();
    state.presence.userId = "peer-3";
    session->ProcessMatchState(state);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].SenderPeerId, "peer-3");
}

// Creature movement goes by entity id: a packet reaches its entity's
// listeners and the listeners that stand for no entity, in subscription
// order, and nobody else; a packet of an entity nobody here stands for is
// dropped without a word. Ids that change (a creature linked or recycled
// after it subscribed) and listeners that leave during a delivery are
// followed from the next packet on.
TEST_F(RTPacketManagerTest, MovementReachesOnlyTheListenersOfItsEntity) {
    std::vector<std::string> log;
    EntityListener seven("seven", 7, log), eightA("eightA", 8, log), eightB("eightB", 8, log),
        unlinked("unlinked", -1, log);
    struct Overseer : IRTPacketListener {
        std::vector<std::string>& log;
        explicit Overseer(std::vector<std::string>& log) : log(log) {}
        void PacketReceivedFromServer(const RTPacketParameter& parameter) override {
            log.push_back(
                "overseer:" +
                std::to_string(dynamic_cast<const BaseMovementParameter&>(parameter).EntityId));
        }
        bool IsListening() const override { return true; }
    } overseer(log);
    for (IRTPacketListener* listener :
         std::initializer_list<IRTPacketListener*>{&eightB, &seven, &overseer, &unlinked, &eightA})
        manager->SubscribeListenerOnce(RTOpCodes::NPCMovement, listener);

    NPCMovementParameter sample;
    sample.SecondsSincePreviousSent = 0.1f;
    const auto receive = [&](int id) {
        log.clear();
        sample.EntityId = id;
        platform::BinaryWriter writer;
        sample.Serialize(writer);
        platform::LogCapture capture;
        manager->ReceivePacket(writer.Data(), static_cast<int64_t>(RTOpCodes::NPCMovement), "host",
                               true);
        EXPECT_TRUE(capture.Entries().empty());
        return log;
    };
    using Log = std::vector<std::string>;
    EXPECT_EQ(receive(8), (Log{"eightB:8", "overseer:8", "eightA:8"}));
    EXPECT_EQ(receive(7), (Log{"seven:7", "overseer:7"}));
    EXPECT_EQ(receive(99), (Log{"overseer:99"})) << "an unknown entity";

    // The unlinked creature is bound to 99, and the seventh one recycled
    // and bound again to 12.
    unlinked.id = 99;
    seven.id = 12;
    EXPECT_EQ(receive(99), (Log{"overseer:99", "unlinked:99"}));
    EXPECT_EQ(receive(7), (Log{"overseer:7"}));
    EXPECT_EQ(receive(12), (Log{"seven:12", "overseer:12"}));
    EXPECT_EQ(receive(12), (Log{"seven:12", "overseer:12"})) << "from the rebuilt index";

    // One of the eights dies and takes the other out of the match while
    // the packet is handed round.
    eightB.onPacket = [&] {
        manager->UnsubscribeListener(RTOpCodes::NPCMovement, &eightB);
        manager->UnsubscribeListener(RTOpCodes::NPCMovement, &eightA);
    };
    EXPECT_EQ(receive(8), (Log{"eightB:8", "overseer:8"}));
    EXPECT_EQ(receive(8), (Log{"overseer:8"}));
    EXPECT_EQ(receive(99), (Log{"overseer:99", "unlinked:99"}));
    EXPECT_EQ(receive(12), (Log{"seven:12", "overseer:12"}));
}

// The index finds an entity whether the match's ids lie close together (a
// table by id) or far apart (a search), and finds nobody for an id between,
// below or above them.
TEST_F(RTPacketManagerTest, MovementFindsItsEntityAmongCloseAndScatteredIds) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::vector<int> strangers;
    };
    const Case cases[] = {
        {"ids in sequence", {100, 101, 102, 104}, {99, 103, 105, 0}},
        {"ids far apart", {3, 40000, 65535}, {2, 4, 39999, 65534, 70000}},
    };
    NPCMovementParameter sample;
    sample.SecondsSincePreviousSent = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        std::vector<std::unique_ptr<EntityListener>> listeners;
        for (int id : c.ids) {
            listeners.push_back(std::make_unique<EntityListener>("e", id, log));
            manager->SubscribeListenerOnce(RTOpCodes::NPCMovement, listeners.back().get());
        }
        const auto receive = [&](int id) {
            log.clear();
            sample.EntityId = id;
            manager->DeliverPacketToListeners(RTOpCodes::NPCMovement, sample);
            return log;
        };
        for (int id : c.ids)
            EXPECT_EQ(receive(id), std::vector<std::string>{"e:" + std::to_string(id)}) << id;
        for (int id : c.strangers)
            EXPECT_TRUE(receive(id).empty()) << id;
        for (const auto& listener : listeners)
            manager->UnsubscribeListener(RTOpCodes::NPCMovement, listener.get());
    }
}

// A listener that takes another out while a packet is handed round, then
// hands that one's packet on itself (a creature's death reaching its
// neighbour): the inner delivery neither reaches the one taken out nor asks
// it anything (it may be gone by then).
TEST_F(RTPacketManagerTest, AListenerTakenOutDuringADeliveryIsNotReachedByANestedOne) {
    std::vector<std::string> log;
    EntityListener five("five", 5, log), six("six", 6, log);
    manager->SubscribeListenerOnce(RTOpCodes::NPCMovement, &five);
    manager->SubscribeListenerOnce(RTOpCodes::NPCMovement, &six);
    NPCMovementParameter toSix;
    toSix.EntityId = 6;
    int asked = 0;
    five.onPacket = [&] {
        manager->UnsubscribeListener(RTOpCodes::NPCMovement, &six);
        asked = six.idsAsked;
        manager->DeliverPacketToListeners(RTOpCodes::NPCMovement, toSix);
    };
    NPCMovementParameter toFive;
    toFive.EntityId = 5;
    manager->DeliverPacketToListeners(RTOpCodes::NPCMovement, toSix);
    ASSERT_EQ(log, std::vector<std::string>{"six:6"}) << "the index is built";
    log.clear();
    manager->DeliverPacketToListeners(RTOpCodes::NPCMovement, toFive);
    EXPECT_EQ(log, std::vector<std::string>{"five:5"});
    EXPECT_EQ(six.idsAsked, asked);
}
