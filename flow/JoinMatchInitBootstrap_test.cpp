// The join of a squad member's match without a game server: where a received
// mission record may send the player, the invitation built for a squad
// member's match, and a join that fails going back to the previous scene.
#include "flow/JoinMatchInitBootstrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/LoadingTestSupport.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/ui/UiTesting.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::SceneManager;

constexpr float kFrame = 0.05f;
constexpr const char* kNoScene =
    "Can't join to match because we don't have mission id neither a scene name";

class JoinMatchInitBootstrapTest : public testing::LoadingTest<platform::testkit::UiTest> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        m_forest.m_missionId = "m_forest";
        m_forest.m_missionType = MissionTypes::CampaignMission;
        m_forest.m_sceneName = "Forest Level";
        m_city.m_missionId = "m_city";
        m_city.m_missionType = MissionTypes::City;
        m_city.m_sceneName = "City";
        MissionDirectory::Initialize({&m_forest, &m_city});
        join = GameObject::Create("Persistent")->AddComponent<JoinMatchInitBootstrap>();
    }
    void TearDown() override {
        platform::Engine::Reset();
        MissionDirectory::Reset();
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        platform::Clock::UseSystemClock();
        UiTest::TearDown();
    }

    // The loading from "Home" with its screen, run to its end.
    LoadingInitBootstrap* Loader() {
        LoadingScreen::ResetOnInit();
        for (const char* name : {"Empty", "Home", "Admin", "Forest Level"})
            WriteScene(name);
        LoadingInitBootstrap* loader = StartLoadingFromHome();
        EXPECT_TRUE(
            loader != nullptr &&
            platform::Engine::RunUntil([loader] { return !loader->IsRunning(); }, 400, kFrame));
        return loader;
    }

    static std::shared_ptr<MissionData> Record(const std::string& missionId,
                                               const std::string& sceneName, int nightLevel) {
        auto mission = std::make_shared<MissionData>();
        mission->SetMissionId(missionId);
        mission->SetSceneName(sceneName);
        if (nightLevel >= 0) {
            mission->SetCurrentLevelIndex(nightLevel);
            std::shared_ptr<LevelConfigData> level;
            EXPECT_TRUE(mission->GetOrCreateLevelConfigData(nightLevel, true, level));
            level->SetIsDay(false);
        }
        return mission;
    }

    MissionConfig m_forest;
    MissionConfig m_city;
    JoinMatchInitBootstrap* join = nullptr;
};

TEST_F(JoinMatchInitBootstrapTest, AReceivedMissionMayOnlySendThePlayerToAKnownMissionLevel) {
    struct Case {
        std::string missionId;
        std::string sceneName;
        int nightLevel;     // -1: the record holds no level state
        const char* error;  // null: accepted
        bool isDay;
    };
    const std::string refused = "Can't join to match because the scene ";
    const Case cases[] = {
        {"m_forest", "Forest Level", 0, nullptr, false},
        {"m_forest", "Forest Level", -1, nullptr, true},
        {"m_forest", "", -1, kNoScene, true},
        {"", "", -1, kNoScene, true},
        {"m_forest", "Admin", -1, "Admin", true},
        {"m_forest", "Splash", -1, "Splash", true},
        {"m_forest", "Kicked Out Screen", -1, "Kicked Out Screen", true},
        {"m_forest", "../scenes/Admin", -1, "../scenes/Admin", true},
        {"m_forest", "Forest Level2", -1, "Forest Level2", true},
        {"m_city", "City", -1, "City", true},
        {"m_nowhere", "Forest Level", -1, "Forest Level", true},
        {"", "Forest Level", -1, "Forest Level", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionId + " / " + c.sceneName);
        LogCapture log;
        JoinMatchInitBootstrap::ReceivedMissionLoad load;
        std::string error;
        const bool accepted = JoinMatchInitBootstrap::PrepareReceivedMissionLoad(
            Record(c.missionId, c.sceneName, c.nightLevel), load, error);
        EXPECT_EQ(accepted, c.error == nullptr) << error;
        if (c.error == nullptr) {
            EXPECT_EQ(load.sceneName, c.sceneName);
            EXPECT_EQ(load.isDay, c.isDay);
            std::string missionId;
            EXPECT_TRUE(load.data.GetValue(LevelInitBootstrap::MISSION_ID_KEY, missionId));
            EXPECT_EQ(missionId, c.missionId);
        } else if (c.error == std::string(kNoScene)) {
            EXPECT_EQ(error, kNoScene);
        } else {
            EXPECT_EQ(error.rfind(refused + c.error + " isn't", 0), 0u) << error;
        }
        EXPECT_EQ(log.Contains(LogType::Error, "[ERROR] Can't find mission with id: m_nowhere"),
                  c.missionId == "m_nowhere");
    }
}

TEST_F(JoinMatchInitBootstrapTest, ASquadMembersMatchIsJoinedWithAnInvitationValidForFiveMinutes) {
    GameObject::Create("Session")->AddComponent<NakamaSessionManager>()->SetAutoConnect(false);
    const platform::DateTime built = platform::Clock::UtcNow();
    LogCapture log;
    ASSERT_TRUE(JoinMatchInitBootstrap::JoinToPrivateMatch("match-7", "u-bo", "Bo"));
    const MatchInvite& invite = join->Invite();
    EXPECT_EQ(invite.m_matchId, "match-7");
    EXPECT_EQ(invite.m_senderId, "u-bo");
    EXPECT_EQ(invite.m_sender, "Bo");
    EXPECT_TRUE(invite.m_fakeInvite);
    EXPECT_EQ(invite.m_expiryDate, built.AddMinutes(5));

    // Six minutes later it has expired, yet accepting it still joins (and
    // fails here only for the missing socket).
    platform::Clock::Advance(platform::TimeSpan::FromMinutes(6));
    EXPECT_TRUE(invite.HasExpired());
    int accepted = -1;
    invite.Accept([&accepted](bool ok) { accepted = ok; });
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(log.Contains(LogType::Error, "Invite has expired"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Socket not connected!"));

    // An invitation from another player that has expired is refused before
    // anything starts.
    join->InitBootstrapRecycle(true);
    const MatchInvite stale("Cy", "u-cy", "match-8", platform::Clock::UtcNow().AddSeconds(-1));
    EXPECT_FALSE(JoinMatchInitBootstrap::JoinToPrivateMatch(stale));
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "Can't join to match because match invitation has expired. "
                             "Invitation: " +
                                 stale.ToString()));
    EXPECT_FALSE(join->IsRunning());
    EXPECT_FALSE(JoinMatchInitBootstrap::JoiningMatch());
}

TEST_F(JoinMatchInitBootstrapTest, AJoinThatFailsGoesBackToTheSceneThePlayerWasIn) {
    LoadingInitBootstrap* loader = Loader();
    ASSERT_NE(loader, nullptr);
    GameObject::Create("Session")->AddComponent<NakamaSessionManager>()->SetAutoConnect(false);
    std::vector<std::string> loaded;
    auto connection = SceneManager::sceneLoaded().Connect(
        [&loaded](platform::Scene scene, platform::LoadSceneMode) {
            loaded.push_back(scene.name());
        });
    ASSERT_TRUE(JoinMatchInitBootstrap::JoinToPrivateMatch("match-7", "u-bo", "Bo"));
    EXPECT_TRUE(JoinMatchInitBootstrap::JoiningMatch());
    ASSERT_TRUE(platform::Engine::RunUntil([this] { return !join->IsRunning(); }, 400, kFrame));
    EXPECT_FALSE(JoinMatchInitBootstrap::JoiningMatch());
    // No socket: the accept step fails and names the invitation.
    EXPECT_NE(join->InitErrors().ToString().find("Accept match invitation failed: " +
                                                 join->Invite().ToString()),
              std::string::npos)
        << join->InitErrors().ToString();
    ASSERT_TRUE(platform::Engine::RunUntil([loader] { return !loader->IsRunning(); }, 400, kFrame));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "Empty", "Home"}));
    EXPECT_FALSE(loader->StoppedOnErrors());
}

}  // namespace
}  // namespace game
