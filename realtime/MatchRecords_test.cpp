// The match's plain records: the player record's JSON form, the entity
// record's JSON form, and the invitation's expiry and acceptance.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "realtime/EntityDataRequest.h"
#include "realtime/MatchBandwidthStatistics.h"
#include "realtime/MatchEntityDataJson.h"
#include "realtime/MatchEntityDelta.h"
#include "realtime/MatchInvite.h"
#include "realtime/RTPlayerData.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Each key is taken on its own: one that is absent or of the wrong kind leaves its field at the
// default and does not stop the others. A document that is not an object, such as the array in the
// last case, yields a default record instead of an error.
TEST(RTPlayerDataTest, ReadsOnlyTheKeysPresentWithAValueOfTheirKind) {
    struct Case {
        const char* json;
        RTPlayerData expected;
    };
    auto record = [](std::string id, std::string name, std::string base64, int elo, bool online) {
        RTPlayerData r;
        r.m_userId = std::move(id);
        r.m_displayName = std::move(name);
        r.m_configBase64 = std::move(base64);
        r.m_elo = elo;
        r.m_isConnected = online;
        return r;
    };
    const Case cases[] = {
        {R"({"id": "u1"})", record("u1", "", "", 0, false)},
        {R"({"id": "u2", "name": "Ann", "base64": "AAE=", "elo": 7, "online": true})",
         record("u2", "Ann", "AAE=", 7, true)},
        // Values of the wrong kind, and a rating that does not fit, change nothing.
        {R"({"id": 5, "name": null, "elo": "7", "online": 1})", record("", "", "", 0, false)},
        {R"({"elo": 4294967296})", record("", "", "", 0, false)},
        {R"({"elo": -3, "extra": true})", record("", "", "", -3, false)},
        {R"(["id", "u1"])", record("", "", "", 0, false)},
    };
    for (const Case& c : cases) {
        const RTPlayerData read(nlohmann::json::parse(c.json));
        EXPECT_EQ(read.m_userId, c.expected.m_userId) << c.json;
        EXPECT_EQ(read.m_displayName, c.expected.m_displayName) << c.json;
        EXPECT_EQ(read.m_configBase64, c.expected.m_configBase64) << c.json;
        EXPECT_EQ(read.m_elo, c.expected.m_elo) << c.json;
        EXPECT_EQ(read.m_isConnected, c.expected.m_isConnected) << c.json;
        // Neither flag has a key in the JSON, so both must still hold their defaults after
        // reading, whatever the case supplied.
        EXPECT_FALSE(read.m_isHost);
        EXPECT_FALSE(read.m_waitingForPlayerData);
    }
}

TEST(RTPlayerDataTest, ItsDictionaryListsTheFiveKeysInOrderAndReadsBack) {
    RTPlayerData player;
    player.m_userId = "u9";
    // The quotation marks make the writer escape and the reader unescape; a plain name would pass
    // without either.
    player.m_displayName = "Bo \"B\"";
    player.m_configBase64 = "AQID";
    player.m_elo = 1;
    player.m_isConnected = true;
    // Set so that its absence from the text below means something: the host flag stays on this
    // device, and the record read back has it false.
    player.m_isHost = true;
    const std::string text = player.ToDict().dump();
    // Comparing the whole text pins the order of the keys as well as their values.
    EXPECT_EQ(text, R"({"id":"u9","name":"Bo \"B\"","base64":"AQID","elo":1,"online":true})");
    const RTPlayerData back(nlohmann::json::parse(text));
    EXPECT_EQ(back.m_displayName, player.m_displayName);
    EXPECT_FALSE(back.m_isHost);
}

// The sample floats have exact binary forms, so the trip through text cannot change them and the
// comparison at the end can be exact.
TEST(MatchEntityDataJsonTest, WritesEveryFieldInOrderAndReadsItBack) {
    MatchEntityData entity;
    entity.id = 12;
    entity.localId = "crate_3";
    entity.state = 2;
    entity.type = ItemIds::None;
    entity.health = 37.5f;
    entity.x = 1.25f;
    entity.y = -2.0f;
    entity.z = 3.5f;
    entity.th = 90.0f;
    entity.base64 = "AAE=";
    entity.overrideData = true;
    // The ordered form keeps keys as they were inserted, while plain nlohmann::json sorts them by
    // name. The reader below is given the sorted kind, so it must find its keys by name and not by
    // position.
    const nlohmann::ordered_json json = MatchEntityDataToJson(entity);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "localId", "state", "type", "health", "x", "y",
                                              "z", "th", "base64", "overrideData"}));
    // The item type travels as its name, not as the number behind the enumerator.
    EXPECT_EQ(json["type"], "None");
    EXPECT_EQ(json["overrideData"], true);

    MatchEntityData back;
    ASSERT_TRUE(MatchEntityDataFromJson(nlohmann::json::parse(json.dump()), back));
    EXPECT_EQ(back.ToString(), entity.ToString());
    // The entity's text leaves this flag out, so equal texts prove nothing about it and it needs
    // its own check.
    EXPECT_TRUE(back.overrideData);
}

// Reading is lenient about keys and strict about values: an unknown key such as "q" is passed over
// and a missing one is no error, but one unusable value refuses the whole record.
TEST(MatchEntityDataJsonTest, MissingKeysKeepTheDefaultsAndValuesOfTheWrongKindAreRefused) {
    MatchEntityData read;
    ASSERT_TRUE(
        MatchEntityDataFromJson(nlohmann::json::parse(R"({"localId": "a", "q": 1})"), read));
    EXPECT_EQ(read.ToString(), [] {
        MatchEntityData expected;
        expected.localId = "a";
        return expected.ToString();
    }());
    // A type without a name travels as its number.
    ASSERT_TRUE(MatchEntityDataFromJson(nlohmann::json::parse(R"({"type": "0"})"), read));
    EXPECT_EQ(read.type, ItemIds::None);

    // Two of these have the right kind and fail on range alone: 3000000000 is above 2147483647,
    // the largest 32-bit signed integer, and 1e300 is far above the largest float, about 3.4e38.
    // The last is valid JSON but not an object.
    for (const char* bad : {R"({"id": "12"})", R"({"health": "full"})", R"({"id": 3000000000})",
                            R"({"type": "NoSuchItem"})", R"({"x": 1e300})", R"([1, 2])"}) {
        MatchEntityData entity;
        EXPECT_FALSE(MatchEntityDataFromJson(nlohmann::json::parse(bad), entity)) << bad;
    }
}

// There are two writers for one format, one building a document and one appending straight to a
// string. A field added to one must be added to the other at the same place, or this comparison
// fails.
TEST(MatchEntityDataJsonTest, TheTextWriterGivesTheSameObjectAndEscapesTexts) {
    MatchEntityData entity(7);
    // A quotation mark, a backslash, a line feed and a bare control character: JSON forbids all of
    // them unescaped inside a string, and parsing the text below would fail if one slipped
    // through.
    entity.localId = "door \"3\"\\\n\x01";
    // A tenth has no exact binary form. Widened to double it is about 0.10000000149, so the two
    // writers may print different digits for the same float.
    entity.health = 0.1f;
    entity.x = -2.5f;
    entity.th = 359.99f;
    entity.base64 = "AAE=";
    entity.overrideData = true;
    std::string text;
    AppendMatchEntityDataJson(text, entity);
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
    const nlohmann::ordered_json document = MatchEntityDataToJson(entity);
    // Equal sizes are required first because the loop tests just one of its two iterators for the
    // end.
    ASSERT_EQ(parsed.size(), document.size());
    for (auto a = parsed.begin(), b = document.begin(); a != parsed.end(); ++a, ++b) {
        EXPECT_EQ(a.key(), b.key());
        // The text writer keeps the float's shortest form; the document its double.
        if (a->is_number_float())
            EXPECT_EQ(a->get<float>(), b->get<float>()) << a.key();
        else
            EXPECT_EQ(*a, *b) << a.key();
    }
    MatchEntityData back;
    ASSERT_TRUE(MatchEntityDataFromJson(nlohmann::json::parse(text), back));
    EXPECT_EQ(back.ToString(), entity.ToString());
    EXPECT_EQ(back.health, 0.1f);

    // JSON has no notation for NaN, so the number writer falls back to null to keep the text
    // parseable.
    std::string nan;
    AppendJsonNumber(nan, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan, "null");
}

// A source field still at its default means "not supplied" and must not overwrite the target. The
// target therefore starts with a value other than the default in the fields the cases watch, so
// that a wrong overwrite shows in its text.
TEST(MatchEntityDataTest, CopyingIgnoringDefaultsTakesOnlyWhatTheSourceCarries) {
    MatchEntityData target;
    target.id = 4;
    target.localId = "crate";
    target.state = 2;
    target.health = 30.0f;
    target.x = 1.0f;
    target.y = 2.0f;
    target.z = 3.0f;
    target.th = 45.0f;
    target.base64 = "AQ==";
    struct Case {
        const char* what;
        void (*set)(MatchEntityData&);
        const char* expected;  // the target's text after the copy
    };
    // Health counts as absent within 0.01 of -1: -1.005 is 0.005 away and the 30 stays, -0.98 is
    // 0.02 away and replaces it. A position is judged as a whole: z at 0.02 is enough to bring x
    // and y along as 0, while x at 0.005 is too near zero and leaves 1, 2, 3 in place.
    const Case cases[] = {
        {"the defaults", [](MatchEntityData&) {},
         "id: 4, localId: crate, state: 2, type: None, health: 30, x: 1, y: 2, z: 3, th: 45, "
         "base64: AQ=="},
        {"health within 0.01 of -1", [](MatchEntityData& e) { e.health = -1.005f; },
         "id: 4, localId: crate, state: 2, type: None, health: 30, x: 1, y: 2, z: 3, th: 45, "
         "base64: AQ=="},
        {"health past 0.01 of -1", [](MatchEntityData& e) { e.health = -0.98f; },
         "id: 4, localId: crate, state: 2, type: None, health: -0.98, x: 1, y: 2, z: 3, th: 45, "
         "base64: AQ=="},
        {"one coordinate moves all three", [](MatchEntityData& e) { e.z = 0.02f; },
         "id: 4, localId: crate, state: 2, type: None, health: 30, x: 0, y: 0, z: 0.02, th: 45, "
         "base64: AQ=="},
        {"a position within 0.01 of zero", [](MatchEntityData& e) { e.x = 0.005f; },
         "id: 4, localId: crate, state: 2, type: None, health: 30, x: 1, y: 2, z: 3, th: 45, "
         "base64: AQ=="},
        {"every field",
         [](MatchEntityData& e) {
             e.id = 9;
             e.localId = "b";
             // Zero is a real value for state, health and angle, so it replaces 2, 30 and 45. The
             // position is left alone here, which is why the expected text still has 1, 2, 3.
             e.state = 0;
             e.health = 0.0f;
             e.th = 0.0f;
             e.base64 = "Ag==";
             e.overrideData = true;
         },
         "id: 9, localId: b, state: 0, type: None, health: 0, x: 1, y: 2, z: 3, th: 0, "
         "base64: Ag=="},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so no case sees what an earlier one wrote.
        MatchEntityData into = target;
        MatchEntityData source;
        c.set(source);
        into.CopyFromIgnoringDefaultFields(source);
        EXPECT_EQ(into.ToString(), c.expected) << c.what;
        // This copy does not carry the override flag over, even from the last case, whose source
        // sets it; the plain CopyFrom below does.
        EXPECT_FALSE(into.overrideData) << c.what;
    }
    MatchEntityData copy;
    MatchEntityData source = target;
    source.overrideData = true;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.ToString(), target.ToString());
    EXPECT_TRUE(copy.overrideData);
}

// Either identifier is enough by itself: an entity may be known by its local id before it has a
// server id.
TEST(MatchEntityDataTest, ARecordHasDataWithAServerIdOrALocalId) {
    MatchEntityData local;
    local.localId = "a";
    EXPECT_TRUE(local.HasDataSet());
    EXPECT_TRUE(MatchEntityData(3).HasDataSet());
    // The id is wider than a signed 16-bit number, in which 65535 would turn into -1.
    EXPECT_EQ(MatchEntityData(65535).id, 65535);
    EXPECT_FALSE(MatchEntityData().HasDataSet());
    EXPECT_FALSE(MatchEntityData::DEFAULT_ENTITY.HasDataSet());
    EXPECT_EQ(MatchEntityData::DEFAULT_ENTITY.ToString(), MatchEntityData().ToString());
}

// Add folds a newer change into a queued one. Fields the newer change did not set keep the queued
// value, which is how state 3 lasts through both merges below.
TEST(MatchEntityDeltaTest, MergingKeepsTheLatestValuesAndRestartsHealthChangesAtAnAbsoluteHealth) {
    MatchEntityDelta queued;
    // With two arguments the source comes first, then the target; the one-argument form further
    // down gives just the target.
    queued.Init(7, 12);
    queued.SetDeltaHealth(10.0f);
    queued.SetState(3);

    MatchEntityDelta absolute;
    absolute.Init(12);
    absolute.SetHealth(50.0f);
    absolute.SetDeltaHealth(4.0f);
    absolute.SetTransform({1.0f, 2.0f, 3.0f, 90.0f});
    // The absolute health voids the queued change of 10 and also the 4 that came in the same
    // delta, so the pending change is 0 and not 14 or 4.
    queued.Add(absolute);
    EXPECT_EQ(queued.Source(), 7);  // a later change without a source keeps it
    EXPECT_TRUE(queued.SetHealth());
    EXPECT_EQ(queued.Health(), 50.0f);
    EXPECT_EQ(queued.DeltaHealth(), 0.0f);

    MatchEntityDelta later;
    // The target 99 differs on purpose, to show that the merge ignores it.
    later.Init(8, 99);
    later.SetDeltaHealth(-5.0f);
    later.SetBase64("AAE=");
    queued.Add(later);
    EXPECT_EQ(queued.Target(), 12);  // never moved by a merge
    EXPECT_EQ(queued.Source(), 8);
    EXPECT_EQ(queued.Health(), 50.0f);
    // Changes after an absolute health add up again: 0 plus -5, to be applied on top of the 50
    // that is still set.
    EXPECT_EQ(queued.DeltaHealth(), -5.0f);
    EXPECT_TRUE(queued.SetState());
    EXPECT_EQ(queued.State(), 3);
    EXPECT_TRUE(queued.SetBase64());
    EXPECT_EQ(queued.Base64(), "AAE=");
    EXPECT_TRUE(queued.SetTransform());
    EXPECT_EQ(queued.Transform().w, 90.0f);
    EXPECT_EQ(queued.ToString(),
              "m_source: 8, m_target: 12, m_base64: AAE=, m_deltaHealth: -5, m_health: 50, "
              "m_state: 3, m_setState: True, m_setHealth: True, m_setBase64: True, "
              "m_setTransform: True, m_transform: (1.00, 2.00, 3.00, 90.00)");

    queued.Reset();
    MatchEntityDelta blank;
    // Reset leaves the source at -1, so the blank delta is given the same source before the texts
    // are compared.
    blank.m_source = -1;
    EXPECT_EQ(queued.ToString(), blank.ToString());
}

// The source is part of the key: changes to one target from two sources stay apart, while a repeat
// from the same source is merged into the entry already queued.
TEST(MatchEntityDeltaTest, TheQueueMergesByTargetAndSourceInFirstQueuedOrderAndKeepsItsStorage) {
    MatchEntityDeltaMap map;
    auto change = [](int source, int target, float health) {
        MatchEntityDelta d;
        d.Init(source, target);
        d.SetDeltaHealth(health);
        return d;
    };
    // Later rounds reuse the cleared map. A key left over from an earlier round would show as a
    // wrong size, a wrong order or a doubled health.
    for (int round = 0; round < 3; ++round) {
        // Enough keys to grow the table; every key twice.
        for (int pass = 0; pass < 2; ++pass) {
            for (int target = 0; target < 100; ++target) {
                map.Queue(change(7, target, 1.0f));
                map.Queue(change(-1, target, 2.0f));
            }
        }
        ASSERT_EQ(map.size(), 200u);
        // Entries keep the order of first queueing, two per target. Entry 5 is target 2 from
        // source -1, and its two changes of 2 add up to 4; entry 4 is the same target from source
        // 7 with 1 + 1 = 2.
        for (size_t i = 0; i < map.size(); ++i) {
            const MatchEntityDelta& d = map.Deltas()[i];
            EXPECT_EQ(d.Target(), static_cast<int>(i / 2));
            EXPECT_EQ(d.Source(), i % 2 == 0 ? 7 : -1);
            EXPECT_EQ(d.DeltaHealth(), i % 2 == 0 ? 2.0f : 4.0f);
        }
        map.clear();
        EXPECT_TRUE(map.empty());
    }
}

// A default request uses -1 and an empty text for "no id", and both keys are written all the same.
TEST(EntityDataRequestTest, ItsJsonHasTheServerIdAndTheLocalId) {
    EXPECT_EQ(EntityDataRequest().ToJson().dump(), R"({"serverId":-1,"localId":""})");
    EXPECT_EQ(EntityDataRequest(5, "b").ToJson().dump(), R"({"serverId":5,"localId":"b"})");
}

// Sizes are in bytes and times in seconds. The 3072 bytes out and 1024 in make 4096, or 4 KB; from
// the start at 100 to 220 is two minutes, which gives 2 KB per minute.
TEST(MatchBandwidthStatisticsTest, CountsByOpCodeAndReportsTheRate) {
    MatchBandwidthStatistics stats;
    stats.Init("m1", 100.0);
    stats.MessageOut(-5, 3072);
    stats.MessageIn(3, 1024);
    // A message without a body still counts as a message.
    stats.MessageIn(3, 0);
    EXPECT_EQ(stats.MatchId(), "m1");
    EXPECT_EQ(stats.Stats().TotalBytes(), 4096);
    EXPECT_EQ(stats.Stats().MessageCount(), 3);
    EXPECT_DOUBLE_EQ(stats.Stats().KbPerMin(220.0), 2.0);
    // No time has passed at the start, and the rate is reported as 0 instead of dividing by zero.
    EXPECT_EQ(stats.Stats().KbPerMin(100.0), 0.0);
    EXPECT_EQ(stats.GetStatsForOpCode(3).m_received, 2);
    EXPECT_EQ(stats.GetStatsForOpCode(3).m_matchStart, 100.0);
    EXPECT_EQ(stats.GetStatsForOpCode(-9).MessageCount(), 0);
    EXPECT_EQ(stats.Dict().size(), 2u);  // the look-up above stored nothing
    EXPECT_EQ(stats.ToString(220.0),
              "[Overview]: Count: 3, Sent: 3.0 KB, Received: 1.0 KB\n"
              "KB/min: 2.0\n"
              "OpCode [ModifyEntities]: Count: 1, Sent: 3.0 KB, Received: 0.0 KB\n"
              "OpCode [Shot]: Count: 2, Sent: 0.0 KB, Received: 1.0 KB\n");
    // An op code without a name is listed by its number.
    stats.MessageOut(42, 1);
    EXPECT_NE(stats.ToString(220.0).find("OpCode [42]: Count: 1"), std::string::npos);

    // A second Init starts over, so totals and per-code entries of the previous match must not
    // leak into the next.
    stats.Init("m2", 300.0);
    EXPECT_EQ(stats.MatchId(), "m2");
    EXPECT_EQ(stats.Stats().MessageCount(), 0);
    EXPECT_TRUE(stats.Dict().empty());
}

// The clock is pinned to a fixed moment, so whether an invitation has expired depends on the
// offset a test gives and not on when the test runs.
class MatchInviteTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        platform::Engine::Reset();
        // The clock is shared by the whole process; left pinned, it would leak into the tests that
        // run afterwards.
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    static NakamaSessionManager* AddSession() {
        auto* session =
            platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        // Without a connection the session exists but has no socket, which lets a join attempt be
        // recognised by the error it logs.
        session->SetAutoConnect(false);
        return session;
    }
    // A negative number of minutes gives an invitation that has already run out.
    static MatchInvite Invite(double minutesLeft, bool fake) {
        return MatchInvite("Ann", "u-ann", "match-1",
                           platform::Clock::UtcNow().AddMinutes(minutesLeft), fake);
    }
};

TEST_F(MatchInviteTest, ItsTextNamesEachField) {
    const MatchInvite invite = Invite(1, false);
    EXPECT_EQ(invite.ToString(),
              "m_sender: Ann, m_senderId: u-ann, m_matchId: match-1, "
              "m_expiryDate: " +
                  invite.m_expiryDate.ToString());
}

TEST_F(MatchInviteTest, OnlyAnExpiredInvitationFromAnotherPlayerIsRefusedOnAccept) {
    AddSession();
    struct Case {
        double minutesLeft;
        bool fake;
        bool expired;
        // The accept went on to join (and failed there: no socket).
        bool joined;
    };
    const Case cases[] = {
        {2, false, false, true},
        {-1, false, true, false},
        {-1, true, true, true},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, since the same two messages are looked for every time.
        LogCapture log;
        const MatchInvite invite = Invite(c.minutesLeft, c.fake);
        EXPECT_EQ(invite.HasExpired(), c.expired);
        // Neither true nor false, so a callback that did not run stays distinguishable from one
        // that reported failure.
        int answer = -1;
        invite.Accept([&answer](bool ok) { answer = ok; });
        // Every case ends in false, refused or joined, so the answer cannot tell the paths apart;
        // the logged errors below do.
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(log.Contains(LogType::Error, "Invite has expired"), !c.joined)
            << c.minutesLeft << " " << c.fake;
        EXPECT_EQ(log.Contains(LogType::Error, "[ERROR] Socket not connected!"), c.joined)
            << c.minutesLeft << " " << c.fake;
    }
}

// No session is added here. The invitation is neither late nor bound by its expiry, so the missing
// session is the one reason left for the failure, and both callbacks must have run before the
// calls return.
TEST_F(MatchInviteTest, WithoutASessionAcceptAndRejectReportFailure) {
    const MatchInvite invite = Invite(1, true);
    int accepted = -1;
    int rejected = -1;
    invite.Accept([&accepted](bool ok) { accepted = ok; });
    invite.Reject([&rejected](bool ok) { rejected = ok; });
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(rejected, 0);
}

}  // namespace
}  // namespace game
