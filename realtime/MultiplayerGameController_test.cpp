// The configuration blobs a match is created with: the player's look and
// equipment, and the mission record with the match options.
#include "realtime/MultiplayerGameController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "flow/LevelConfigData.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "save/SerializablePlayerData.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

class MultiplayerGameControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller =
            platform::GameObject::Create("Multiplayer")->AddComponent<MultiplayerGameController>();
    }
    MultiplayerGameController* controller = nullptr;
};

TEST_F(MultiplayerGameControllerTest, APlayerBlobIsTheEquipmentListThenTheFiveLookBytes) {
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetIsMale(false);
    player->SetSkinColorIndex(3);
    player->SetHairColorIndex(1);
    player->SetHairIndex(0);
    player->SetBeardIndex(2);
    platform::BinaryWriter expected;
    const ItemList none;
    SerializationExt::WriteEquipment(expected, &none);
    for (uint8_t b : {0, 3, 1, 0, 2})
        expected.Write(b);
    const std::string blob = controller->GetPlayerConfigBase64(*player);
    EXPECT_EQ(blob, platform::Base64::Encode(expected.Data()));

    // Only the low 8 bits of an index travel.
    player->SetIsMale(true);
    player->SetBeardIndex(258);
    RTPlayerData remote;
    remote.m_userId = "u2";
    remote.m_displayName = "Cy";
    remote.m_configBase64 = controller->GetPlayerConfigBase64(*player);
    const SerializablePlayerData record = controller->ConfigToPlayer(remote);
    EXPECT_EQ(record.PlayerId(), "u2");
    EXPECT_EQ(record.PlayerName(), "Cy");
    EXPECT_EQ(record.Level(), 1);
    EXPECT_TRUE(record.IsMale());
    EXPECT_EQ(record.SkinColorIndex(), 3);
    EXPECT_EQ(record.HairColorIndex(), 1);
    EXPECT_EQ(record.HairIndex(), 0);
    EXPECT_EQ(record.BeardIndex(), 2);
}

TEST_F(MultiplayerGameControllerTest, AnUnreadablePlayerBlobStillGivesThePlayerWithTheDefaultLook) {
    const SerializablePlayerData defaults;
    for (const char* blob : {"%%%", "AA=="}) {
        LogCapture log;
        RTPlayerData remote;
        remote.m_userId = "u3";
        remote.m_displayName = "Di";
        remote.m_configBase64 = blob;
        const SerializablePlayerData record = controller->ConfigToPlayer(remote);
        EXPECT_EQ(record.PlayerId(), "u3");
        EXPECT_EQ(record.SkinColorIndex(), defaults.SkinColorIndex());
        EXPECT_EQ(record.IsMale(), defaults.IsMale());
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 std::string("[ERROR] Can't deserialize player config. Player: Di "
                                             "u3 base64: ") +
                                     blob))
            << blob;
    }
}

TEST_F(MultiplayerGameControllerTest, AMissionBlobCarriesTheMissionAndTheCreatorsOptions) {
    EXPECT_EQ(controller->GetMissionConfigBase64(nullptr), "AAE=");

    auto mission = std::make_shared<MissionData>();
    mission->SetMissionId("m_forest");
    mission->SetSceneName("Forest Level");
    mission->SetCurrentLevelIndex(1);
    std::shared_ptr<LevelConfigData> level;
    ASSERT_TRUE(mission->GetOrCreateLevelConfigData(1, true, level));
    level->SetIsDay(false);
    MultiplayerOptionsSO noAuthority;
    noAuthority.m_multiplayerOptions.m_useAuthoritativeDamage = false;
    controller->m_devMultiplayerOptions = &noAuthority;
    controller->m_releaseMultiplayerOptions = &noAuthority;
    const std::string blob = controller->GetMissionConfigBase64(mission.get());
    EXPECT_FALSE(controller->m_selectedOptions.m_useAuthoritativeDamage);
    EXPECT_FALSE(controller->m_selectedOptions.m_remoteOptions);

    std::shared_ptr<MissionData> received;
    MultiplayerOptions options;
    ASSERT_TRUE(controller->Base64ToMission(blob, received, options));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->MissionId(), "m_forest");
    EXPECT_EQ(received->SceneName(), "Forest Level");
    EXPECT_EQ(received->CurrentLevelIndex(), 1);
    ASSERT_EQ(received->LevelsData().size(), 2u);
    EXPECT_FALSE(received->LevelsData()[1]->IsDay());
    EXPECT_FALSE(options.m_useAuthoritativeDamage);
    EXPECT_TRUE(options.m_remoteOptions);
}

TEST_F(MultiplayerGameControllerTest, AMissionlessBlobIsTheFlagAndTheChosenAssetsDamageSwitch) {
    MultiplayerOptionsSO authoritative;
    MultiplayerOptionsSO local;
    local.m_multiplayerOptions.m_useAuthoritativeDamage = false;
    struct Case {
        const MultiplayerOptionsSO* asset;  // the one this build chooses
        const char* blob;
        bool authoritativeDamage;
    };
    const Case cases[] = {
        {&authoritative, "AAE=", true},
        {&local, "AAA=", false},
        {nullptr, "AAE=", true},  // no asset: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blob);
        controller->m_devMultiplayerOptions = VantorDebug::IsDebug() ? c.asset : nullptr;
        controller->m_releaseMultiplayerOptions = VantorDebug::IsDebug() ? nullptr : c.asset;
        controller->m_selectedOptions.m_remoteOptions = true;
        EXPECT_EQ(controller->GetMissionConfigBase64(nullptr), c.blob);
        EXPECT_EQ(controller->SelectedOptions().UseAuthoritativeDamage(), c.authoritativeDamage);
        EXPECT_FALSE(controller->SelectedOptions().m_remoteOptions);

        std::shared_ptr<MissionData> mission;
        MultiplayerOptions received;
        ASSERT_TRUE(controller->Base64ToMission(c.blob, mission, received));
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->MissionId(), MissionData().MissionId());
        EXPECT_EQ(received.UseAuthoritativeDamage(), c.authoritativeDamage);
        EXPECT_TRUE(received.m_remoteOptions);
    }
}

TEST_F(MultiplayerGameControllerTest, ABlobThatIsNotABase64MissionGivesNoMission) {
    for (const char* blob : {"not base64!", "", "AQ=="}) {
        LogCapture log;
        std::shared_ptr<MissionData> mission = std::make_shared<MissionData>();
        MultiplayerOptions options;
        EXPECT_FALSE(controller->Base64ToMission(blob, mission, options)) << blob;
        EXPECT_EQ(mission, nullptr);
        EXPECT_TRUE(log.Contains(
            LogType::Error, "[ERROR] Can't deserialize mission config in base 64. Exception: "));
    }
    // Without a mission the record keeps its defaults.
    std::shared_ptr<MissionData> mission;
    MultiplayerOptions options;
    ASSERT_TRUE(controller->Base64ToMission("AAA=", mission, options));
    EXPECT_EQ(mission->MissionId(), MissionData().MissionId());
    EXPECT_TRUE(mission->SceneName().empty());
    EXPECT_FALSE(options.m_useAuthoritativeDamage);
}

// The controller over a session whose match messages the test feeds by hand
// (no socket, no match joined).
class MultiplayerPlayersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetAutoConnect(false);
        game = platform::GameObject::Create("Game")->AddComponent<GameController>();
        platform::GameObject::Create("Multiplayer")->AddComponent<MultiplayerGameController>();
        platform::Engine::RunFrame(0.02f);
    }
    // The three players in the level and in the session's list, all online.
    void Populate() {
        game->UnregisterAllPlayers();
        ASSERT_NE(game->RegisterNewPlayer(true, "Me", "u-me", 1, 0.0f, Teams::None), nullptr);
        for (const char* id : {"u2", "u3"})
            ASSERT_NE(game->RegisterNewPlayer(false, id, id, 1, 0.0f, Teams::None), nullptr);
        session->ProcessRealtimeMatchMessageJson(ServerDictionary::parse(R"({"players": [
            {"id": "u-me", "name": "Me", "elo": 1, "online": true},
            {"id": "u2", "name": "u2", "elo": 1, "online": true},
            {"id": "u3", "name": "u3", "elo": 1, "online": true}]})"));
    }
    void TearDown() override {
        platform::Engine::Reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> PlayerIds() const {
        std::vector<std::string> ids;
        for (SurvivorPlayer* player : game->Players())
            ids.push_back(player->PlayerId());
        return ids;
    }

    NakamaSessionManager* session = nullptr;
    GameController* game = nullptr;
};

TEST_F(MultiplayerPlayersTest, ALeaveOrKickOfARemotePlayerTakesOnlyThatPlayerOut) {
    platform::MatchPresenceEvent leave;
    leave.leaves.emplace_back();
    leave.leaves.back().userId = "u2";
    struct Case {
        const char* name;
        std::function<void()> event;
        std::vector<std::string> stay;
    };
    const std::vector<Case> cases = {
        {"presence leave", [&] { session->ProcessMatchPresence(leave); }, {"u-me", "u3"}},
        {"list says offline",
         [&] {
             session->ProcessRealtimeMatchMessageJson(ServerDictionary::parse(R"({"players": [
                {"id": "u-me", "name": "Me", "elo": 1, "online": true},
                {"id": "u2", "name": "u2", "elo": 1, "online": false},
                {"id": "u3", "name": "u3", "elo": 1, "online": true}]})"));
         },
         {"u-me", "u3"}},
        {"remote kick",
         [&] {
             session->ProcessRealtimeMatchMessageJson(
                 ServerDictionary::parse(R"({"kickedPlayer": "u2"})"));
         },
         {"u-me", "u3"}},
        // This device's own kick ends its part in the match: every remote
        // player goes.
        {"local kick",
         [&] {
             session->ProcessRealtimeMatchMessageJson(
                 ServerDictionary::parse(R"({"kickedPlayer": "u-me"})"));
         },
         {"u-me"}},
        // The session's state is looked at once a frame, so a leave the server
        // answered within the frame goes from the match straight back to the
        // connected socket, without the leaving state in between.
        {"own leave answered within a frame",
         [&] { session->OnRTStateChanged.Invoke(RTState::SocketConnected, RTState::InMatch); },
         {"u-me"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture quiet;
        Populate();
        ASSERT_EQ(PlayerIds(), (std::vector<std::string>{"u-me", "u2", "u3"}));
        c.event();
        EXPECT_EQ(PlayerIds(), c.stay);
    }
}

}  // namespace
}  // namespace game
