// The match's plain records: the player record's JSON form, the entity
// record's JSON form, and the invitation's expiry and acceptance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "realtime/MatchEntityDataJson.h"
#include "realtime/MatchInvite.h"
#include "realtime/RTPlayerData.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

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
        EXPECT_FALSE(read.m_isHost);
        EXPECT_FALSE(read.m_waitingForPlayerData);
    }
}

TEST(RTPlayerDataTest, ItsDictionaryListsTheFiveKeysInOrderAndReadsBack) {
    RTPlayerData player;
    player.m_userId = "u9";
    player.m_displayName = "Bo \"B\"";
    player.m_configBase64 = "AQID";
    player.m_elo = 1;
    player.m_isConnected = true;
    player.m_isHost = true;
    const std::string text = player.ToDict().dump();
    EXPECT_EQ(text, R"({"id":"u9","name":"Bo \"B\"","base64":"AQID","elo":1,"online":true})");
    const RTPlayerData back(nlohmann::json::parse(text));
    EXPECT_EQ(back.m_displayName, player.m_displayName);
    EXPECT_FALSE(back.m_isHost);
}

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
    const nlohmann::ordered_json json = MatchEntityDataToJson(entity, true);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "localId", "state", "type", "health", "x", "y",
                                              "z", "th", "base64", "overrideData"}));
    EXPECT_EQ(json["type"], "None");
    EXPECT_EQ(json["overrideData"], true);

    MatchEntityData back;
    ASSERT_TRUE(MatchEntityDataFromJson(nlohmann::json::parse(json.dump()), back));
    EXPECT_EQ(back.ToString(), entity.ToString());
}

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

    for (const char* bad : {R"({"id": "12"})", R"({"health": "full"})", R"({"id": 3000000000})",
                            R"({"type": "NoSuchItem"})", R"({"x": 1e300})", R"([1, 2])"}) {
        MatchEntityData entity;
        EXPECT_FALSE(MatchEntityDataFromJson(nlohmann::json::parse(bad), entity)) << bad;
    }
}

class MatchInviteTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    static NakamaSessionManager* AddSession() {
        auto* session =
            platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetAutoConnect(false);
        return session;
    }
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
        LogCapture log;
        const MatchInvite invite = Invite(c.minutesLeft, c.fake);
        EXPECT_EQ(invite.HasExpired(), c.expired);
        int answer = -1;
        invite.Accept([&answer](bool ok) { answer = ok; });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(log.Contains(LogType::Error, "Invite has expired"), !c.joined)
            << c.minutesLeft << " " << c.fake;
        EXPECT_EQ(log.Contains(LogType::Error, "[ERROR] Socket not connected!"), c.joined)
            << c.minutesLeft << " " << c.fake;
    }
}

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
