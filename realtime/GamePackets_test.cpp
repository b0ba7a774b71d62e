// The packets that change game state on every device of a match (damage,
// revive, health override): what one device sends reaches the peer's copy of
// the entity through the packet managers and is applied there; a malformed
// payload is refused and changes nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameSession.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ConditionPacketParameter.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/InteractionPacketParameter.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"
#include "save/SerializationExt.h"

using namespace game;
using platform::Vector3;

namespace {

// Shared by both entities, as on two devices of one match. Its value fits one byte, which lets the
// tests spell its 16-bit form as {kServerId, 0}.
constexpr int kServerId = 5;

// One packet as it left the manager. The bytes are copied because the sender is handed a span,
// which owns nothing.
struct Sent {
    RTOpCodes op;
    std::vector<uint8_t> bytes;
};

// Two devices in one process: this device's manager (the instance every
// sender finds) hands what it sends to the wire; the peer's manager reads
// it. The peer's copy of the entity registers first, so the registry finds
// it for the packet's server id.
class GamePacketsTest : public platform::testkit::EngineTest {
protected:
    // The order matters: the manager created first is the one Instance() returns, so mine is made
    // before peer, and the sender is in place before a test sends anything.
    void SetUp() override {
        EngineTest::SetUp();
        mine = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        peer = platform::GameObject::Create("Peer packets")->AddComponent<RTPacketManager>();
        mine->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            wire.push_back({op, std::vector<uint8_t>(bytes.begin(), bytes.end())});
            return true;
        });
        copy = MakeTarget("Zombie copy", "zombie-copy");
        target = MakeTarget("Zombie", "zombie");
    }
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }
    BasicDamageTarget* MakeTarget(const char* name, const char* localId) {
        platform::GameObject* object = platform::GameObject::Create(name);
        auto* entity = object->AddComponent<ServerEntity>();
        entity->SetLocalId(localId);
        EXPECT_TRUE(entity->RegisterInClient(""));
        entity->SetServerId(kServerId);
        entity->SetIsManagedLocally(true);
        auto* damageTarget = object->AddComponent<BasicDamageTarget>();
        damageTarget->Initialize(100.0f);
        return damageTarget;
    }
    // The last sent packet as the peer receives it from `sender`.
    void Deliver(const std::string& sender = "peer-a") {
        // The packet stays on the wire after delivery, so a test can still count what was sent. A
        // failed ASSERT ends this helper alone, not the test that called it.
        ASSERT_FALSE(wire.empty());
        peer->ReceivePacket(wire.back().bytes, static_cast<int64_t>(wire.back().op), sender, true);
    }
    // A melee hit of `quantity` by a local doer, sent by this device's target.
    void Hit(float quantity, bool healthRemoved) {
        Damage damage(1, 9, DamageDoerTypes::LocalDamageDoer, DamageGroups::Zombie, Vector3(),
                      DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Slash,
                      DeathType::Ragdoll, AmputableOptionTypes::Explode, target, Vector3(0, 1, 0),
                      Vector3(0, 0, 1), quantity, quantity, AttackDirections::Right,
                      HitForceTypes::Light, FXHitIntensities::Heavy, DamageTypes::Melee,
                      DeathHitPresetTypes::RightToLeft, false, 0.0f, 0.5f);
        damage.SetHealthRemoved(healthRemoved);
        target->ApplyDamageFinal_(damage, false, false, false, true, false);
    }
    // The game server's copy of the last sent damage: "h" is the health it
    // settled on, left out when it does not know the target's health.
    void SettleOnServer(std::optional<float> serverHealth) {
        ASSERT_FALSE(wire.empty());
        // Works on the sent text itself, so the peer reads the sender's own record with nothing
        // but h changed. A missing h, not the 0 the sender wrote, stands for a health the server
        // does not know.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(
            std::string(wire.back().bytes.begin(), wire.back().bytes.end()));
        if (serverHealth)
            json["h"] = *serverHealth;
        else
            json.erase("h");
        const std::string text = json.dump();
        wire.back().bytes.assign(text.begin(), text.end());
    }

    RTPacketManager* mine = nullptr;
    RTPacketManager* peer = nullptr;
    std::vector<Sent> wire;
    BasicDamageTarget* target = nullptr;
    BasicDamageTarget* copy = nullptr;
};

}  // namespace

// Each op code is looked up by packet type, then the asset's own op code and content type are
// compared with the table. The content type is part of the agreement between devices: JSON text
// for some packets, plain bytes for others.
TEST_F(GamePacketsTest, EveryGamePacketIsRegisteredUnderItsOpCode) {
    ASSERT_EQ(RTPacketManager::Instance(), mine);
    struct Case {
        RTOpCodes opCode;
        const RTBasePacketSO* packet;
        RTPacketContentType contentType;
    };
    const Case cases[] = {
        {RTOpCodes::PlayerMovement,
         RTPacketManager::GetRTPacketOf<PlayerMovementPacketSO>(RTOpCodes::PlayerMovement),
         RTPacketContentType::Bytes},
        {RTOpCodes::Damage, RTPacketManager::GetRTPacketOf<EntityDamagePacketSO>(RTOpCodes::Damage),
         RTPacketContentType::Json},
        {RTOpCodes::Shot, RTPacketManager::GetRTPacketOf<ShotPacketSO>(RTOpCodes::Shot),
         RTPacketContentType::Bytes},
        {RTOpCodes::EntityInteraction,
         RTPacketManager::GetRTPacketOf<InteractionPacketSO>(RTOpCodes::EntityInteraction),
         RTPacketContentType::Json},
        {RTOpCodes::NPCMovement,
         RTPacketManager::GetRTPacketOf<NpcMovementPacketSO>(RTOpCodes::NPCMovement),
         RTPacketContentType::Bytes},
        {RTOpCodes::OverrideHealth,
         RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth),
         RTPacketContentType::Json},
        {RTOpCodes::Condition,
         RTPacketManager::GetRTPacketOf<ConditionPacketSO>(RTOpCodes::Condition),
         RTPacketContentType::Bytes},
        {RTOpCodes::Healing, RTPacketManager::GetRTPacketOf<RevivePacketSO>(RTOpCodes::Healing),
         RTPacketContentType::Bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.opCode));
        ASSERT_NE(c.packet, nullptr);
        EXPECT_EQ(c.packet->OpCode(), c.opCode);
        EXPECT_EQ(c.packet->ContentType(), c.contentType);
    }
    // The lookup checks the asset's type as well as the op code: Damage has a packet, but not a
    // RevivePacketSO, so the answer is null and callers must test for it.
    EXPECT_EQ(RTPacketManager::GetRTPacketOf<RevivePacketSO>(RTOpCodes::Damage), nullptr)
        << "an asset of another kind is not the packet asked for";
}

TEST_F(GamePacketsTest, ASentDamageReachesThePeersCopyAndReconcilesItsHealthWithTheServer) {
    struct Case {
        const char* name;
        std::optional<float> serverHealth;
        float expected;
        bool warns;
    };
    // The copy has 50 health and takes a hit of 20.
    const Case cases[] = {
        {"no server value: nothing to reconcile", std::nullopt, 30.0f, false},
        {"within the tolerance", 30.05f, 30.0f, false},
        {"out of sync by 0.2", 30.2f, 30.2f, true},
        {"the server settled on 25", 25.0f, 25.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copy->OverrideHealth(50.0f, true);
        wire.clear();
        Hit(20.0f, false);
        ASSERT_EQ(wire.size(), 1u);
        EXPECT_EQ(wire[0].op, RTOpCodes::Damage);
        EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f) << "the sender removed nothing";
        const nlohmann::json sent =
            nlohmann::json::parse(std::string(wire[0].bytes.begin(), wire[0].bytes.end()));
        EXPECT_EQ(sent["tid"], kServerId);
        EXPECT_EQ(sent["h"], 0) << "the server fills it in";

        SettleOnServer(c.serverHealth);
        platform::LogCapture log;
        Deliver();
        // The tolerance is far below the 0.05 gap, so a copy that wrongly took 30.05 would fail.
        EXPECT_NEAR(copy->GetHealth(), c.expected, 1e-4f);
        EXPECT_EQ(log.Contains(platform::LogType::Warning,
                               "[WARNING] Entity Zombie copy health is out sync."),
                  c.warns);
        EXPECT_FALSE(log.Contains(platform::LogType::Error, "[ERROR]"));
        EXPECT_EQ(wire.size(), 1u) << "a received damage is never sent again";
    }
}

// A packet whose sender id equals the session's user is this device's own hit coming back. The
// flag in the record decides what is left to do: not removed, 50 - 20 = 30; already removed, the
// 50 stays, as a second subtraction would count the hit twice. The comparison with h is made
// either way, 50.05 passing and 45 replacing the 50.
TEST_F(GamePacketsTest, TheEchoOfThisDevicesOwnHitRemovesHealthOnlyWhenItHadNotAlready) {
    platform::GameSession session;
    ASSERT_TRUE(platform::GameSession::Restore("h.eyJ1aWQiOiJ1MSIsImV4cCI6NDAwMDAwMDAwMH0.s", "",
                                               session));  // user "u1"
    // The session has to be in place before the delivery, as a sender id can be recognised as this
    // device's own only against a known user.
    platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>()->SetSession(
        session);
    struct Case {
        const char* name;
        bool healthRemoved;
        std::optional<float> serverHealth;
        float expected;
        const char* warning;
    };
    // The target has 50 health and takes a hit of 20.
    const Case cases[] = {
        {"not removed yet: removed once", false, 30.0f, 30.0f, nullptr},
        {"already removed, in sync", true, 50.05f, 50.0f, nullptr},
        {"already removed, off by 5", true, 45.0f, 45.0f, "Remove Health: False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copy->OverrideHealth(50.0f, true);
        Hit(20.0f, c.healthRemoved);
        SettleOnServer(c.serverHealth);
        platform::LogCapture log;
        Deliver("u1");
        EXPECT_NEAR(copy->GetHealth(), c.expected, 1e-4f);
        EXPECT_EQ(log.Contains(platform::LogType::Warning, "health is out sync"),
                  c.warning != nullptr);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(platform::LogType::Warning, c.warning));
        }
    }
}

// Two kinds of failure: a well-formed damage with an unknown target is decoded and then reported
// by the packet, while a malformed one is refused with the manager's own message. The copy's 100
// health holds through both.
TEST_F(GamePacketsTest, ADamageForAnUnknownTargetOrAMalformedOneChangesNothing) {
    {
        EntityDamagePacketParameter stray;
        Damage damage;
        stray.SetData(damage);  // no target: "tid" -1
        platform::LogCapture log;
        peer->ReceivePacket(stray.ToBytes(), static_cast<int64_t>(RTOpCodes::Damage), "peer-a",
                            true);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] EntityDamagePacketSO: Can't find the damage target "
                                 "with id -1"));
    }
    Hit(20.0f, false);
    const std::string good(wire.back().bytes.begin(), wire.back().bytes.end());
    nlohmann::json badHealth = nlohmann::json::parse(good);
    badHealth["h"] = "25";
    nlohmann::json badRecord = nlohmann::json::parse(good);
    badRecord["b64"] = "AAAA";
    // An empty payload and a cut-off object are no JSON, an array is JSON of the wrong shape, a
    // health as text has the wrong type, and "AAAA" is good Base64 for just 3 bytes, too short for
    // a record.
    const std::string cases[] = {"", "{\"tid\": 5", "[1, 2]", badHealth.dump(), badRecord.dump()};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        platform::LogCapture log;
        peer->ReceivePacket(std::vector<uint8_t>(text.begin(), text.end()),
                            static_cast<int64_t>(RTOpCodes::Damage), "peer-a", true);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Packet of op code 2 from peer-a refused: "));
        EXPECT_FLOAT_EQ(copy->GetHealth(), 100.0f);
    }
}

TEST_F(GamePacketsTest, WithoutAPacketManagerADamageIsReportedAndStillAppliedLocally) {
    platform::GameObject::DestroyImmediate(mine->gameObject());
    platform::GameObject::DestroyImmediate(peer->gameObject());
    ASSERT_EQ(RTPacketManager::Instance(), nullptr);
    platform::LogCapture log;
    Hit(20.0f, false);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Damage Packet not found in: Zombie"));
}

TEST_F(GamePacketsTest, ARevivePacketRevivesThePeersDeadCopy) {
    auto* revive = RTPacketManager::GetRTPacketOf<RevivePacketSO>(RTOpCodes::Healing);
    ASSERT_NE(revive, nullptr);
    RevivePacketParameter request;
    request.SetData(kServerId);
    ASSERT_TRUE(revive->Send(request));
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].op, RTOpCodes::Healing);
    // The payload is the id as two bytes, low byte first: 5 becomes 5, 0.
    EXPECT_EQ(wire[0].bytes, (std::vector<uint8_t>{kServerId, 0}));

    // The copy has to be dead first, or there would be nothing to revive and the checks after
    // delivery would prove nothing.
    copy->OverrideHealth(0.0f, false);
    ASSERT_TRUE(copy->IsDead());
    Deliver();
    EXPECT_FALSE(copy->IsDead());
    EXPECT_FLOAT_EQ(copy->GetHealth(), BasicDamageTarget::HEALTH_WHEN_REVIVED * 100.0f);

    platform::LogCapture log;
    // An id no entity has: the packet is sent and decoded as usual, and the receiver logs the
    // unknown target.
    request.SetData(77);
    revive->Send(request);
    Deliver();
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Target with server Id 77 not found!"));
    // Three bytes where the id takes two: a payload that is too long is refused, not cut to size.
    peer->ReceivePacket(std::vector<uint8_t>{1, 2, 3}, static_cast<int64_t>(RTOpCodes::Healing),
                        "peer-a", true);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Packet of op code 8 from peer-a refused: "));
}

// The key hq is the health asked for and h the one the server settled on. When present h wins, 40
// over 60; without it hq is taken; and the result is held to the target's maximum, 500 becoming
// 100.
TEST_F(GamePacketsTest, AHealthOverrideTakesTheServersHealth) {
    auto* override =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);
    ASSERT_NE(override, nullptr);
    OverrideHealthPacketParameter request;
    request.EntityId = kServerId;
    request.Quantity = 60.0f;
    request.IsRevive = true;
    ASSERT_TRUE(override->Send(request));
    const std::string text(wire.back().bytes.begin(), wire.back().bytes.end());
    // The exact text is compared, so key order and number forms count too: the revive flag goes
    // out as 1, and h as 0 until the server has put its value there.
    EXPECT_EQ(text, R"({"id":5,"hq":60.0,"h":0,"rv":1})");

    struct Case {
        const char* name;
        std::string json;
        float expected;
    };
    const Case cases[] = {
        {"the server settled on 40", R"({"id":5,"hq":60.0,"h":40.0,"rv":1})", 40.0f},
        {"a copy the server did not settle", R"({"id":5,"hq":60.0,"rv":0})", 60.0f},
        {"clamped to the maximum", R"({"id":5,"hq":500,"h":500,"rv":0})", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty sender id stands for the server; the refusals below name it so in their log
        // line.
        peer->ReceivePacket(std::vector<uint8_t>(c.json.begin(), c.json.end()),
                            static_cast<int64_t>(RTOpCodes::OverrideHealth), "", true);
        EXPECT_FLOAT_EQ(copy->GetHealth(), c.expected);
    }

    copy->OverrideHealth(30.0f, true);
    // An id as text, an absent hq, a null h and an id beyond the 32-bit maximum of 2147483647 are
    // each refused. The null differs from an absent key: leaving h out is allowed, but an h that
    // is there must be a number.
    const std::string refused[] = {"not json", R"({"id":"5","hq":1,"rv":0})", R"({"id":5,"rv":0})",
                                   R"({"id":5,"hq":1,"h":null,"rv":0})",
                                   R"({"id":5000000000,"hq":1,"rv":0})"};
    for (const std::string& json : refused) {
        SCOPED_TRACE(json);
        platform::LogCapture log;
        peer->ReceivePacket(std::vector<uint8_t>(json.begin(), json.end()),
                            static_cast<int64_t>(RTOpCodes::OverrideHealth), "", true);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Packet of op code 6 from the server refused: "));
        EXPECT_FLOAT_EQ(copy->GetHealth(), 30.0f);
    }
    platform::LogCapture log;
    // Well formed, so it is not refused like the ones above; the packet itself reports the unknown
    // id.
    const std::string unknown = R"({"id":77,"hq":1,"h":1,"rv":0})";
    peer->ReceivePacket(std::vector<uint8_t>(unknown.begin(), unknown.end()),
                        static_cast<int64_t>(RTOpCodes::OverrideHealth), "", true);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[ERROR] OverrideHealthPacketSO: Can't find the damage target with id 77"));
}

// The doer id travels in 16 bits. The unknown doer, -1, has all bits set and reads back as 65535,
// so code that compares a received doer with -1 will not match.
TEST_F(GamePacketsTest, AConditionFromAnUnknownDoerArrivesWithTheDoers16BitId) {
    auto* condition = RTPacketManager::GetRTPacketOf<ConditionPacketSO>(RTOpCodes::Condition);
    ASSERT_NE(condition, nullptr);
    ConditionPacketParameter change;
    const platform::DateTime endsAt = SerializationExt::REF_DATE.AddSeconds(100.0);
    change.SetData(ConditionTypes::Bleeding, ConditionPacketModes::Add, -1, kServerId, endsAt);
    ASSERT_TRUE(condition->Send(change));
    ASSERT_EQ(wire.back().bytes.size(), 14u);
    Deliver();
    // The static lookup answers from mine; the inbox to inspect is the peer's, so the asset is
    // fetched from that manager and cast.
    const auto* peerCondition =
        dynamic_cast<ConditionPacketSO*>(peer->GetRTPacket(RTOpCodes::Condition));
    ASSERT_NE(peerCondition, nullptr);
    EXPECT_EQ(peerCondition->Inbox().DamageDoerId(), 65535);
    EXPECT_EQ(peerCondition->Inbox().TargetId(), kServerId);
    EXPECT_EQ(peerCondition->Inbox().EndsAtUtc(), endsAt);
}

// The JSON is written in full, but the receiver keeps just the sender's id and leaves the rest of
// the checked inbox fields at their defaults. Code that needs the outcome must not look for it in
// the inbox.
TEST_F(GamePacketsTest, AnInteractionGoesOutAsJsonAndIsDecodedIntoNothing) {
    auto* interaction =
        RTPacketManager::GetRTPacketOf<InteractionPacketSO>(RTOpCodes::EntityInteraction);
    ASSERT_NE(interaction, nullptr);
    struct Case {
        const char* name;
        bool withLocalIdAndRecord;
        const char* json;
    };
    // Values that were not set are written as null, not left out. The local id contains quotes, so
    // escaping is tested in both places where the id appears.
    const Case cases[] = {
        {"only the ids", false, R"({"id":4,"lid":null,"uid":2,"st":1,"ed":null})"},
        {"with the local id and the record", true,
         R"({"id":4,"lid":"door-\"1\"","uid":2,"st":2,"ed":{"id":4,"localId":"door-\"1\"",)"
         R"("state":3,"type":"None","health":-1,"x":0,"y":0,"z":0,"th":-1,"base64":"",)"
         R"("overrideData":false}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionPacketParameter request;
        request.EntityId = 4;
        request.UserEntityId = 2;
        request.State = c.withLocalIdAndRecord ? InteractionStates::InteractionCompleted
                                               : InteractionStates::Interacting;
        if (c.withLocalIdAndRecord) {
            request.EntityLocalId = "door-\"1\"";
            MatchEntityData record(4);
            record.localId = request.EntityLocalId;
            record.state = 3;
            request.EntityData = record;
        }
        ASSERT_TRUE(interaction->Send(request));
        const std::string text(wire.back().bytes.begin(), wire.back().bytes.end());
        EXPECT_EQ(text, c.json);
        // Equality with a handwritten literal would also hold for text that is no JSON, so the
        // parser is asked as well.
        EXPECT_TRUE(nlohmann::json::accept(text));
    }

    const auto* peerInteraction =
        dynamic_cast<InteractionPacketSO*>(peer->GetRTPacket(RTOpCodes::EntityInteraction));
    ASSERT_NE(peerInteraction, nullptr);
    // The last packet on the wire is the full one, with local id and record, so an inbox still at
    // its defaults shows that they were dropped and not merely absent.
    Deliver();
    EXPECT_EQ(peerInteraction->Inbox().EntityId, -1) << "the outcome comes as modifications";
    EXPECT_EQ(peerInteraction->Inbox().State, InteractionStates::None);
    EXPECT_FALSE(peerInteraction->Inbox().EntityData.has_value());
    EXPECT_EQ(peerInteraction->Inbox().SenderPeerId, "peer-a");
}

// The health the server settled on is what the entity's match record keeps;
// an entity this device has not made yet keeps it in its pending record and
// is later made with it.
TEST_F(GamePacketsTest, TheServersHealthGoesIntoTheRecordOrThePendingRecord) {
    // A record for an id that no entity here holds: the registry keeps it as pending, which the
    // ASSERT below confirms.
    MatchEntityData pendingRecord(12);
    pendingRecord.localId = "not-made-yet";
    pendingRecord.health = 100.0f;
    ServerEntities::FakeEntityModification(pendingRecord);
    ASSERT_NE(ServerEntities::GetPendingEntityByServerId(12), nullptr);

    // One real damage packet serves as the pattern; the rows change just its target id and server
    // health.
    Hit(20.0f, false);
    nlohmann::json damage =
        nlohmann::json::parse(std::string(wire.back().bytes.begin(), wire.back().bytes.end()));
    struct Case {
        const char* name;
        RTOpCodes op;
        int targetId;
        float serverHealth;
        float copyHealth;  // the made copy's health after the packet
    };
    // The rows build on each other, as the copy is not reset. 100 - 20 = 80 is corrected to 25,
    // the override sets 60, and the two packets for id 12 must leave the copy at that 60 while the
    // pending record moves to 70 and then 35.
    const Case cases[] = {
        {"damage to the made copy", RTOpCodes::Damage, kServerId, 25.0f, 25.0f},
        {"override of the made copy", RTOpCodes::OverrideHealth, kServerId, 60.0f, 60.0f},
        {"damage to a pending entity", RTOpCodes::Damage, 12, 70.0f, 60.0f},
        {"override of a pending entity", RTOpCodes::OverrideHealth, 12, 35.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        if (c.op == RTOpCodes::Damage) {
            damage["tid"] = c.targetId;
            damage["h"] = c.serverHealth;
            text = damage.dump();
        } else {
            // The hq of 1 differs from h, so the health found afterwards can only be the server's.
            text = nlohmann::json{{"id", c.targetId}, {"hq", 1}, {"h", c.serverHealth}, {"rv", 0}}
                       .dump();
        }
        platform::LogCapture log;
        peer->ReceivePacket(std::vector<uint8_t>(text.begin(), text.end()),
                            static_cast<int64_t>(c.op), "peer-a", true);
        EXPECT_FALSE(log.Contains(platform::LogType::Error, "[ERROR]"));
        EXPECT_NEAR(copy->GetHealth(), c.copyHealth, 1e-4f);
        if (c.targetId == kServerId) {
            EXPECT_FLOAT_EQ(copy->GetServerEntity()->ServerEntityData().health, c.serverHealth);
        } else {
            EXPECT_FLOAT_EQ(
                ServerEntities::GetPendingEntityByServerId(12)->m_matchEntityData.health,
                c.serverHealth);
        }
    }
}

// The developer tools' ghost copies decode a packet without applying it.
TEST_F(GamePacketsTest, AGhostReceiptDecodesWithoutApplying) {
    // The packets come from mine, yet the entity registry is shared, so applying one would reach
    // the copy all the same and the checks at the end would notice.
    auto* damagePacket = RTPacketManager::GetRTPacketOf<EntityDamagePacketSO>(RTOpCodes::Damage);
    auto* overridePacket =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);
    auto* revivePacket = RTPacketManager::GetRTPacketOf<RevivePacketSO>(RTOpCodes::Healing);
    // Dead, with health 0: a revive or an override to 60 that was applied after all would bring
    // the copy back to life.
    copy->OverrideHealth(0.0f, false);
    ASSERT_TRUE(copy->IsDead());

    Hit(20.0f, false);
    SettleOnServer(50.0f);
    // The result points at what was decoded, or is null when the payload is refused, hence the
    // ASSERT before use.
    const EntityDamagePacketParameter* damage =
        damagePacket->ReceiveForGhost(wire.back().bytes, "peer-a");
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->TargetId(), kServerId);
    EXPECT_EQ(damage->ServerHealth(), 50.0f);

    const std::string text = R"({"id":5,"hq":60.0,"h":60.0,"rv":1})";
    const OverrideHealthPacketParameter* health =
        overridePacket->ReceiveForGhost(std::vector<uint8_t>(text.begin(), text.end()), "peer-a");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->NewServerHealth, 60.0f);

    const RevivePacketParameter* revive =
        revivePacket->ReceiveForGhost(std::vector<uint8_t>{kServerId, 0}, "peer-a");
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->TargetId(), kServerId);

    EXPECT_TRUE(copy->IsDead()) << "nothing was applied";
    // The match record is untouched as well: the server healths 50 and 60 did not reach it.
    EXPECT_FLOAT_EQ(copy->GetServerEntity()->ServerEntityData().health,
                    MatchEntityData::DEFAULT_HEALTH);

    // The next ordinary receipt applies again.
    peer->ReceivePacket(std::vector<uint8_t>{kServerId, 0},
                        static_cast<int64_t>(RTOpCodes::Healing), "peer-a", true);
    EXPECT_FALSE(copy->IsDead());

    platform::LogCapture log;
    // One byte is too short for the 16-bit id: null comes back, and the error is logged under the
    // packet's own name, as no manager took part.
    EXPECT_EQ(revivePacket->ReceiveForGhost(std::vector<uint8_t>{1}, "peer-a"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] RevivePacketSO: "));
}
