// The squad window on the shipped window layout against the development
// server: a squad created through the window's create button, left through
// its leave button, and another player's squad joined by its id typed in the
// window; a mistyped id is refused with the party system's toast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_hud/PlayerLocationUI.h"
#include "core/pools/Prefabs.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartyMembersWorldMapMissionUI.h"
#include "online/PartySystem.h"
#include "online/PartySystemWindow.h"
#include "online/PartySystemWindowMemberInfoRow.h"
#include "online/SessionTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUITesting.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

const std::filesystem::path kSquadAssets = SURVIVOR_ASSETS_DIR;

using session_test::SocketSessionTest;

class PartySystemWindowOnServerTest : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        platform::Application::SetDataPath(kSquadAssets);
        platform::ObjectTemplate::SetTemplatesFolder(kSquadAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kSquadAssets / "definitions");
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        StartServer();
        ASSERT_FALSE(HasFatalFailure());
        m_session = SocketSession();
        ASSERT_NE(m_session, nullptr);

        // This device's player is the session's user.
        m_player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Ana", NakamaSessionManager::UserId(), 1, 0.0f, Teams::None);
        platform::GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
        platform::GameObject::Create("Parties")->AddComponent<PartySystem>();

        testing::TestGameUI ui = testing::BuildGameUI();
        platform::GameObject* toasts = platform::GameObject::Create("Toasts");
        toasts->transform()->SetParent(ui.root->transform(), false);
        ui.gameUI->SetInfoMessagesParent(toasts->transform());
        auto* manager = ui.root->AddComponent<ImportantInfoMessageManager>();
        manager->SetTemplates(Prefabs::Get("ToastMessage"), Prefabs::Get("ToastMessage"), nullptr);
        platform::GameObject* window =
            platform::Instantiate("PartySystemWindow", ui.WindowParent());
        platform::GameObject* waiting = platform::Instantiate("WaitingWindow", ui.WindowParent());
        ASSERT_TRUE(window != nullptr && waiting != nullptr) << "the shipped windows";
        m_window = window->GetComponent<PartySystemWindow>();
        m_waiting = waiting->GetComponent<Window>();
        ui.Start({m_window, waiting->GetComponent<Window>()});
        m_toasts = toasts->transform();
        platform::Engine::RunFrame(0.02f);
    }
    void TearDown() override {
        SocketSessionTest::TearDown();
        MissionDirectory::Reset();
        platform::Application::SetDataPath({});
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }

    // A tap on a shown, interactable button; false otherwise.
    static bool Tap(const platform::Component* button) {
        if (button == nullptr || !button->gameObject()->activeInHierarchy())
            return false;
        if (const auto* selectable = button->GetComponent<platform::Selectable>();
            selectable != nullptr && !selectable->interactable())
            return false;
        platform::EventSystem::Click(button->gameObject());
        platform::Engine::RunFrames(2, 0.02f);
        return true;
    }
    static bool Shown(const platform::GameObject* go) {
        return go != nullptr && go->activeInHierarchy();
    }
    static bool Shown(const platform::Component* c) {
        return c != nullptr && Shown(c->gameObject());
    }
    bool ToastShows(const std::string& text) const {
        for (int i = 0; i < m_toasts->childCount(); ++i)
            if (auto* toast = m_toasts->GetChild(i)->GetComponent<MessageTemplateUI>())
                if (toast->Text() != nullptr && toast->Text()->text() == text)
                    return true;
        return false;
    }
    // The window shows the squad `id` in its in-party state.
    bool ShowsSquad(const std::string& id) const {
        const PartySystemWindowInPartyState* inParty = m_window->InPartyState();
        return Shown(inParty->Parent()) && !Shown(m_window->JoinCreateState()->Parent()) &&
               inParty->SquadIdInputField()->text() == id;
    }
    // Bea's squad, created by her device; its id.
    std::string CreateSquadOf(SecondPlayer& bea) {
        std::string squad;
        bea.client->Rpc(bea.session, "create_squad",
                        R"({"squadName":")" + bea.session.UserId() +
                            R"(_squad","squadSize":4,"secondsToRemoveSquadIfEmpty":300})",
                        [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                            ASSERT_TRUE(e.Ok()) << e.message;
                            squad = nlohmann::json::parse(r.payload)["squad"]["id"];
                        });
        EXPECT_TRUE(Pump([&] {
            bea.client->DispatchCallbacks();
            return !squad.empty();
        }));
        return squad;
    }
    bool WaitingShown() const {
        const Window* waiting = m_window->JoinCreateState()->WaitingWindow();
        return waiting != nullptr && waiting->IsActive();
    }

    NakamaSessionManager* m_session = nullptr;
    SurvivorPlayer* m_player = nullptr;
    PartySystemWindow* m_window = nullptr;
    Window* m_waiting = nullptr;  // the shipped waiting window
    platform::Transform* m_toasts = nullptr;
};

TEST_F(PartySystemWindowOnServerTest, ASquadIsCreatedLeftAndAnotherJoinedThroughTheWindow) {
    SecondPlayer bea = ConnectSecondPlayer("bea-device-0001", "bea");
    ASSERT_NE(bea.socket, nullptr);
    Window* opened = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenPartySystemWindow(opened));
    ASSERT_EQ(opened, m_window);
    PartySystemWindowJoinCreateState* joinCreate = m_window->JoinCreateState();
    PartySystemWindowInPartyState* inParty = m_window->InPartyState();
    ASSERT_TRUE(Pump([&] {
        return Shown(joinCreate->Parent()) && !PartySystem::Instance()->IsBuildingParty();
    }));

    // A mistyped id, with path characters that stay in the id: the party
    // system's toast, the waiting window closes.
    // The waiting window shows while the request runs; the server may answer
    // within the tap's own frames, so its closing is what tells it showed.
    Window* waiting = m_waiting;
    ASSERT_NE(waiting, nullptr);
    int waitingClosed = 0;
    platform::ScopedConnection closed =
        waiting->Closed.Connect([&waitingClosed](Window*, WindowCloseModes) { ++waitingClosed; });
    joinCreate->SquadIdInputField()->SetText("no-such-squad/../../account");
    ASSERT_TRUE(Tap(joinCreate->JoinSquadButton()));
    platform::Transform* title = waiting->transform()->Find("Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<platform::Text>()->text(), "Contacting the server")
        << "the waiting window's title is shipped";
    ASSERT_TRUE(Pump([&] { return waitingClosed > 0 && !WaitingShown(); })) << "a request ran";
    EXPECT_TRUE(ToastShows(VantorLocalization::Get(PartySystem::JOIN_SQUAD_ERROR)));
    EXPECT_TRUE(Shown(joinCreate->Parent()));

    // Create: the squad group is the player's own, and the window shows it.
    ASSERT_TRUE(Tap(joinCreate->CreateSquadButton()));
    ASSERT_TRUE(Pump([&] {
        return PartySystem::Instance()->ActiveParty().has_value() &&
               ShowsSquad(PartySystem::Instance()->ActiveParty()->GetId());
    })) << "the created squad";
    EXPECT_FALSE(WaitingShown());
    const Party created = *PartySystem::Instance()->ActiveParty();
    EXPECT_EQ(created.Group().name, NakamaSessionManager::UserId() + "_squad");
    EXPECT_EQ(inParty->LeaderName()->text(), inParty->Row(0)->PlayerName()->text());
    EXPECT_TRUE(inParty->Row(0)->UsedBy(NakamaSessionManager::UserId()));
    EXPECT_TRUE(Shown(inParty->Row(0)->SquadLeaderText())) << "the creator leads";
    EXPECT_FALSE(Shown(inParty->Row(1)->gameObject()));
    if (created.GetMaxNumberOfMembers() > 1) {
        EXPECT_EQ(inParty->PlayersQuantity()->text(),
                  "1/" + std::to_string(created.GetMaxNumberOfMembers()));
    }

    // Leave: the superadmin's squad goes, and the window offers to create or
    // join again.
    ASSERT_TRUE(Tap(inParty->ExitSquadButton()));
    ASSERT_TRUE(Pump([&] { return Shown(joinCreate->Parent()); })) << "the squad ended";
    EXPECT_FALSE(Shown(inParty->Parent()));
    EXPECT_EQ(joinCreate->SquadIdInputField()->text(), "");

    // Bea's squad, joined by its id typed in the window.
    const std::string beaSquad = CreateSquadOf(bea);
    ASSERT_FALSE(beaSquad.empty());
    joinCreate->SquadIdInputField()->SetText(beaSquad);
    ASSERT_TRUE(Tap(joinCreate->JoinSquadButton()));
    ASSERT_TRUE(Pump([&] {
        return ShowsSquad(beaSquad) && inParty->Row(1)->gameObject()->activeSelf();
    })) << "Bea's squad";
    EXPECT_EQ(inParty->PlayersQuantity()->text(), "2/4");
    const bool beaFirst = inParty->Row(0)->UsedBy(bea.session.UserId());
    const PartySystemWindowMemberInfoRow* beas = inParty->Row(beaFirst ? 0 : 1);
    const PartySystemWindowMemberInfoRow* mine = inParty->Row(beaFirst ? 1 : 0);
    EXPECT_TRUE(beas->UsedBy(bea.session.UserId()));
    EXPECT_TRUE(mine->UsedBy(NakamaSessionManager::UserId()));
    EXPECT_EQ(inParty->LeaderName()->text(), beas->PlayerName()->text());
    EXPECT_TRUE(Shown(beas->SquadLeaderImage()));
    EXPECT_FALSE(Shown(mine->SquadLeaderText())) << "only the creator leads";
    EXPECT_FALSE(Shown(mine->SquadLeaderImage()));
    // Only the mistyped id's refusal is an error.
    for (const auto& entry : m_log.Entries())
        if (entry.type == platform::LogType::Error &&
            entry.message.find("no-such-squad") == std::string::npos)
            ADD_FAILURE() << "logged: " << entry.message;
}

TEST_F(PartySystemWindowOnServerTest, TravelToAMemberWhoPlaysAnUnlockedMissionJoinsHerMatch) {
    // A mission whose node this player has reached.
    MissionConfig mission;
    mission.m_missionId = "MissionOfTheSquad";
    mission.m_missionType = MissionTypes::CampaignMission;
    mission.m_sceneName = "Squad Level";
    mission.m_worldMapNodeIndex = 7;
    MissionDirectory::Initialize({&mission});
    m_player->UserMissionConnectionData().AddConnection(ConnectionData(0, 7), false);
    platform::GameObject::Create("Join")->AddComponent<JoinMatchInitBootstrap>();

    SecondPlayer bea = ConnectSecondPlayer("bea-device-0002", "bea");
    ASSERT_NE(bea.socket, nullptr);
    const std::string beaSquad = CreateSquadOf(bea);
    ASSERT_FALSE(beaSquad.empty());
    Window* opened = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenPartySystemWindow(opened));
    PartySystemWindowJoinCreateState* joinCreate = m_window->JoinCreateState();
    PartySystemWindowInPartyState* inParty = m_window->InPartyState();
    ASSERT_TRUE(Pump([&] {
        return Shown(joinCreate->Parent()) && !PartySystem::Instance()->IsBuildingParty();
    }));
    joinCreate->SquadIdInputField()->SetText(beaSquad);
    ASSERT_TRUE(Tap(joinCreate->JoinSquadButton()));
    ASSERT_TRUE(Pump([&] { return ShowsSquad(beaSquad) && Shown(inParty->Row(1)); }));
    PartySystemWindowMemberInfoRow* beas =
        inParty->Row(inParty->Row(0)->UsedBy(bea.session.UserId()) ? 0 : 1);
    ASSERT_TRUE(beas->UsedBy(bea.session.UserId()));

    // Bea's device publishes that she plays the mission in her match; the
    // squad follows her status and her row shows it.
    OnlinePlayerStatusData status;
    status.m_playerLevel = 9;
    status.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
    status.m_currentMissionId = mission.m_missionId;
    status.m_matchId = "match-of-bea";
    bool published = false;
    bea.socket->UpdateStatus(OnlinePlayerStatusController::GetStatusString(status),
                             [&](const platform::GameServerError& e) { published = e.Ok(); });
    ASSERT_TRUE(Pump([&] {
        bea.client->DispatchCallbacks();
        return published && beas->PlayerLevel()->text() == "9";
    })) << "Bea's status on her row";

    ASSERT_TRUE(Tap(beas->TravelButton()));
    const JoinMatchInitBootstrap* join = JoinMatchInitBootstrap::Instance();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->Invite().m_matchId, "match-of-bea") << "the join goes to Bea's match";
    EXPECT_EQ(join->Invite().m_senderId, bea.session.UserId());
}

// Two devices in one squad, as their players see it: this device creates
// the squad in the window, Bea's device joins it by its id and this player
// hears it, follows Bea's status and sees her in her mission, on her row and
// on that mission's world-map marker; Bea, a member, cannot kick the leader;
// the leader leaves and the squad is gone, and Bea is told.
TEST_F(PartySystemWindowOnServerTest, ASecondDeviceJoinsIsSeenInItsMissionAndHearsTheSquadEnd) {
    // The shipped missions, which the rows and markers name.
    MissionDirectory::Initialize();
    SecondPlayer bea = ConnectSecondPlayer("bea-device-0002", "bea");
    ASSERT_NE(bea.socket, nullptr);
    std::vector<platform::ApiNotification> beaHeard;
    bea.socket->OnNotification.Subscribe(
        this, [&beaHeard](const platform::ApiNotification& n) { beaHeard.push_back(n); });
    auto pumpBoth = [&](const std::function<bool()>& done) {
        return Pump([&] {
            bea.client->DispatchCallbacks();
            return done();
        });
    };
    Window* opened = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenPartySystemWindow(opened));
    PartySystemWindowJoinCreateState* joinCreate = m_window->JoinCreateState();
    PartySystemWindowInPartyState* inParty = m_window->InPartyState();
    ASSERT_TRUE(Pump([&] {
        return Shown(joinCreate->Parent()) && !PartySystem::Instance()->IsBuildingParty();
    }));

    // Created through the window: the player's own squad group, marked as a
    // squad in its metadata.
    ASSERT_TRUE(Tap(joinCreate->CreateSquadButton()));
    ASSERT_TRUE(Pump([&] { return PartySystem::Instance()->ActiveParty().has_value(); }));
    const Party created = *PartySystem::Instance()->ActiveParty();
    EXPECT_EQ(created.Group().name, NakamaSessionManager::UserId() + "_squad");
    const nlohmann::json metadata = nlohmann::json::parse(created.Group().metadata, nullptr, false);
    ASSERT_TRUE(metadata.is_object()) << created.Group().metadata;
    EXPECT_EQ(metadata.value("groupType", ""), "Squad");
    EXPECT_EQ(created.Group().creatorId, NakamaSessionManager::UserId());

    // Bea joins by the id: the leader's device hears it with a toast and
    // follows her.
    bool joined = false;
    bea.client->JoinGroup(bea.session, created.GetId(), [&](const platform::GameServerError& e) {
        EXPECT_TRUE(e.Ok()) << e.message;
        joined = true;
    });
    ASSERT_TRUE(pumpBoth([&] { return joined; }));
    ASSERT_TRUE(pumpBoth([&] {
        return ToastShows(VantorLocalization::Get(PartySystem::PLAYER_JOIN_SQUAD)) &&
               PartySystem::Instance()->ActiveParty() &&
               PartySystem::Instance()->ActiveParty()->GetNumberOfMembers() == 2 &&
               inParty->Row(1)->gameObject()->activeSelf();
    })) << "the join is heard";

    // Bea plays Mission1 at level 7: her status reaches the leader's device,
    // her row and the mission's marker.
    OnlinePlayerStatusData status;
    status.m_playerId = bea.session.UserId();
    status.m_playerLevel = 7;
    status.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
    status.m_currentMissionId = "Mission1";
    bool published = false;
    bea.socket->UpdateStatus(OnlinePlayerStatusController::GetStatusString(status),
                             [&](const platform::GameServerError& e) {
                                 EXPECT_TRUE(e.Ok()) << e.message;
                                 published = true;
                             });
    const PartySystemWindowMemberInfoRow* beas = nullptr;
    ASSERT_TRUE(pumpBoth([&] {
        OnlinePlayerStatusData known;
        beas = inParty->Row(0)->UsedBy(bea.session.UserId()) ? inParty->Row(0) : inParty->Row(1);
        return published &&
               OnlinePlayerStatusController::GetPlayerStatus(bea.session.UserId(), known) &&
               known.GamePlace() == PlayerGamePlaces::InWorldMapMission &&
               beas->PlayerLevel()->text() == "7";
    })) << "Bea's status on her row";
    const MissionConfig* mission1 = nullptr;
    ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", mission1));
    platform::Transform* location = beas->LocationUI()->transform()->Find("Text");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetComponent<platform::Text>()->text(),
              VantorLocalization::Get(mission1->m_sceneInfo.LevelNameKey()));
    platform::GameObject* markerObject = platform::Instantiate("PartyMembersWorldMapMissionUI");
    ASSERT_NE(markerObject, nullptr);
    auto* marker = markerObject->GetComponent<PartyMembersWorldMapMissionUI>();
    ASSERT_NE(marker, nullptr);
    marker->Initialize(mission1);
    Pump([] { return true; });
    EXPECT_TRUE(Shown(marker->OnePlayerState())) << "Mission1's marker shows who plays it";
    EXPECT_EQ(marker->PlayerName()->text(), beas->PlayerName()->text());

    // A member may not kick the leader: the server refuses, nobody leaves.
    bool kickAnswered = false;
    bea.client->KickGroupUsers(bea.session, created.GetId(), {NakamaSessionManager::UserId()},
                               [&](const platform::GameServerError& e) {
                                   EXPECT_FALSE(e.Ok()) << "a member's kick is refused";
                                   kickAnswered = true;
                               });
    ASSERT_TRUE(pumpBoth([&] { return kickAnswered; }));
    int members = -1;
    m_session->GetGroupMembers(created.GetId(),
                               [&](bool ok, std::optional<std::vector<platform::GroupUser>> list) {
                                   members = ok && list ? static_cast<int>(list->size()) : 0;
                               });
    ASSERT_TRUE(Pump([&] { return members >= 0; }));
    EXPECT_EQ(members, 2);

    // The leader leaves through the window: the squad is deleted, and Bea
    // hears it.
    ASSERT_TRUE(Tap(inParty->ExitSquadButton()));
    ASSERT_TRUE(pumpBoth([&] {
        for (const platform::ApiNotification& n : beaHeard)
            if (n.subject == PartySystem::SQUAD_REMOVED && n.code == 2 &&
                n.senderId == NakamaSessionManager::UserId())
                return Shown(joinCreate->Parent());
        return false;
    })) << "Bea is told the squad was removed";
    bool listed = false;
    size_t beaGroups = 99;
    bea.client->ListUserGroups(
        bea.session, bea.session.UserId(), -1, 10, "",
        [&](const platform::GameServerError& e, const platform::UserGroupList& l) {
            EXPECT_TRUE(e.Ok()) << e.message;
            beaGroups = l.userGroups.size();
            listed = true;
        });
    ASSERT_TRUE(pumpBoth([&] { return listed; }));
    EXPECT_EQ(beaGroups, 0u) << "the squad is gone";
    bea.socket->OnNotification.Unsubscribe(this);
    MissionDirectory::Reset();
    for (const auto& entry : m_log.Entries())
        if (entry.type == platform::LogType::Error)
            ADD_FAILURE() << "logged: " << entry.message;
}

}  // namespace
}  // namespace game
