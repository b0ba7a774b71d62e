// The multiplayer game controller against survivor-devserver over loopback:
// this device has the shipped mission level loaded and joins a match that
// another device created; a third device joins after it. The level's players
// follow the match: each remote player is made from its player blob, the
// host mark follows the server's host, and a player who leaves takes only
// itself out of the level, with one toast.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTPlayerData.h"
#include "realtime/RtPlayerHeartbeatController.h"
#include "realtime/ServerEntities.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

class MultiplayerGameControllerOnServerTest : public testing::MissionOnServerTest {
protected:
    // Every toast shown while frames are pumped is noted, however soon it
    // goes.
    void AfterFrame() override { NoteToasts(); }
    void NoteToasts() {
        ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance();
        platform::Transform* area = toasts != nullptr ? toasts->MessageParent() : nullptr;
        if (area == nullptr)
            return;
        for (int i = 0; i < area->childCount(); ++i) {
            platform::Transform* child = area->GetChild(i);
            auto* toast = child->GetComponent<MessageTemplateUI>();
            if (toast == nullptr || toast->Text() == nullptr ||
                !m_seenToasts.insert(child->gameObject()->GetInstanceID()).second)
                continue;
            m_toasts.push_back(toast->Text()->GetUnfixedText());
        }
    }
    int ToastsWith(const std::string& text) const {
        int count = 0;
        for (const std::string& toast : m_toasts)
            count += toast.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // The device's record (-8) with its display name and player blob.
    static void SendRecord(testing::OtherDevice& d, const std::string& name,
                           const std::string& blob) {
        RTPlayerData record;
        record.m_userId = d.session.UserId();
        record.m_displayName = name;
        record.m_elo = 1;
        record.m_configBase64 = blob;
        record.m_isConnected = true;
        d.Send(-8, record.ToDict().dump());
    }
    static SurvivorPlayer* Registered(const std::string& userId) {
        SurvivorPlayer* player = nullptr;
        GameController* game = GameController::Instance();
        return game != nullptr && game->GetPlayerById(userId, player) ? player : nullptr;
    }

    std::set<int> m_seenToasts;
    std::vector<std::string> m_toasts;
};

TEST_F(MultiplayerGameControllerOnServerTest,
       RemotePlayersComeFromTheirBlobsAndOneWhoLeavesTakesOnlyItself) {
    NakamaSessionManager* session = SignedInSession();
    ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();
    LevelInitBootstrap* level = nullptr;
    {
        platform::LogCapture quiet;
        level = BuildMission1();
    }
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    MultiplayerGameController* controller = MultiplayerGameController::Instance();
    ASSERT_NE(controller, nullptr) << "the shipped gameplay objects hold the controller";
    const std::string me = NakamaSessionManager::UserId();
    SurvivorPlayer* local = Registered(me);
    if (local == nullptr)
        local = GameController::Instance()->RegisterNewPlayer(true, "Me", me, 1, 0.0f, Teams::None);
    ASSERT_NE(local, nullptr);

    // The players' looks travel in their blobs.
    auto* look = platform::GameObject::Create("Look")->AddComponent<SurvivorPlayer>();
    look->SetIsMale(false);
    look->SetSkinColorIndex(3);
    look->SetHairColorIndex(1);
    look->SetHairIndex(0);
    look->SetBeardIndex(2);
    const std::string femaleBlob = controller->GetPlayerConfigBase64(*look);
    look->SetIsMale(true);
    look->SetSkinColorIndex(1);
    const std::string maleBlob = controller->GetPlayerConfigBase64(*look);

    // Alpha creates the match; this device and then Bravo join it.
    platform::LogCapture log;
    testing::OtherDevice& alpha = ConnectDevice("alpha-device-0001");
    CreateMatch(alpha, "Alpha", femaleBlob);
    ASSERT_FALSE(HasFatalFailure());
    const std::string alphaId = alpha.session.UserId();
    bool joined = false;
    session->JoinMatch(alpha.matchId, [&joined](bool ok) { joined = ok; });
    ASSERT_TRUE(Pump([&] { return joined && session->GetRTState() == RTState::InMatch; }));
    // As the join does: this device's own record, so the list names it.
    RTPlayerData mine;
    mine.m_userId = me;
    mine.m_displayName = "Me";
    mine.m_elo = 1;
    mine.m_isConnected = true;
    session->SendRTPlayerData(mine);
    ASSERT_TRUE(Pump([&] { return Registered(alphaId) != nullptr; }))
        << "the creator's record makes its player here";
    ASSERT_TRUE(Pump([&] { return !controller->PlayersBeingCreated(); }));
    SurvivorPlayer* alphaPlayer = Registered(alphaId);
    EXPECT_FALSE(alphaPlayer->IsLocalPlayer());
    EXPECT_EQ(alphaPlayer->PlayerName(), "Alpha");
    EXPECT_FALSE(alphaPlayer->IsMale());
    EXPECT_EQ(alphaPlayer->SkinColorIndex(), 3);
    EXPECT_EQ(alphaPlayer->HairColorIndex(), 1);
    EXPECT_EQ(alphaPlayer->BeardIndex(), 2);
    EXPECT_TRUE(alphaPlayer->IsHost()) << "the creator hosts";
    EXPECT_FALSE(local->IsHost());
    EXPECT_EQ(ToastsWith("Alpha is joining the game"), 1);

    testing::OtherDevice& bravo = ConnectDevice("bravo-device-0002");
    Join(bravo, alpha.matchId);
    ASSERT_FALSE(HasFatalFailure());
    SendRecord(bravo, "Bravo", maleBlob);
    const std::string bravoId = bravo.session.UserId();
    ASSERT_TRUE(Pump([&] { return Registered(bravoId) != nullptr; }));
    ASSERT_TRUE(Pump([&] { return !controller->PlayersBeingCreated(); }));
    EXPECT_TRUE(Registered(bravoId)->IsMale());
    EXPECT_EQ(Registered(bravoId)->SkinColorIndex(), 1);
    EXPECT_FALSE(Registered(bravoId)->IsHost());
    EXPECT_EQ(ToastsWith("Bravo is joining the game"), 1);

    // The host leaves: only its player goes, with one toast, and the host's
    // part passes to this device, the next to have joined.
    bool left = false;
    alpha.socket->LeaveMatch(alpha.matchId,
                             [&left](const platform::GameServerError&) { left = true; });
    ASSERT_TRUE(Pump([&] { return left && Registered(alphaId) == nullptr; }));
    ASSERT_TRUE(Pump([&] { return session->IsHost(); }));
    Settle();
    ASSERT_NE(Registered(bravoId), nullptr) << "a player still in the match stays";
    EXPECT_EQ(ToastsWith("Alpha left the game"), 1);
    EXPECT_EQ(ToastsWith("left the game"), 1);
    EXPECT_EQ(ToastsWith("Bravo is joining the game"), 1) << "Bravo is not made again";
    EXPECT_TRUE(local->IsHost());
    EXPECT_FALSE(Registered(bravoId)->IsHost());
    // A record of Alpha's survivor that its device sent before leaving comes
    // after the leave: Alpha is not made again, and nothing is an error.
    {
        platform::LogCapture late;
        MatchEntityData record;
        record.id = 900;
        record.localId = alphaId;
        record.type = ItemIds::SurvivorPlayerMale;
        ServerEntities::EntityModificationReceivedFromServer(record);
        Settle();
        EXPECT_EQ(Registered(alphaId), nullptr);
        EXPECT_FALSE(late.Contains(platform::LogType::Error, "[ERROR]"));
        EXPECT_EQ(ToastsWith("Alpha is joining the game"), 1);
    }

    // Leaving the match takes every remote player out.
    bool done = false;
    session->LeaveMatch([&done](bool) { done = true; });
    ASSERT_TRUE(Pump([&] { return done && Registered(bravoId) == nullptr; }));
    EXPECT_EQ(ToastsWith("Bravo left the game"), 1);
    EXPECT_NE(Registered(me), nullptr);

    // Joining another match forgets this one's list: a join that waits for
    // the list to name its player must not take the old list for the answer.
    testing::OtherDevice& charlie = ConnectDevice("charlie-device-0003");
    CreateMatch(charlie, "Charlie", maleBlob);
    ASSERT_FALSE(HasFatalFailure());
    bool listedAtJoin = true;
    joined = false;
    session->JoinMatch(charlie.matchId, [&](bool ok) {
        joined = ok;
        listedAtJoin = session->GetMatchPlayer(me) != nullptr;
    });
    ASSERT_TRUE(Pump([&] { return joined; }));
    EXPECT_FALSE(listedAtJoin);
}

// Alpha creates the match and Bravo joins before this device: when Alpha
// leaves, the host passes to Bravo, and this device marks Bravo's survivor.
TEST_F(MultiplayerGameControllerOnServerTest, TheHostPassingBetweenTwoOtherPlayersMovesTheMark) {
    NakamaSessionManager* session = SignedInSession();
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();
    {
        platform::LogCapture quiet;
        ASSERT_NE(BuildMission1(), nullptr);
    }
    ASSERT_FALSE(HasFatalFailure());
    MultiplayerGameController* controller = MultiplayerGameController::Instance();
    ASSERT_NE(controller, nullptr);
    const std::string me = NakamaSessionManager::UserId();
    SurvivorPlayer* local = Registered(me);
    if (local == nullptr)
        local = GameController::Instance()->RegisterNewPlayer(true, "Me", me, 1, 0.0f, Teams::None);
    ASSERT_NE(local, nullptr);
    const std::string blob = controller->GetPlayerConfigBase64(*local);

    platform::LogCapture log;
    testing::OtherDevice& alpha = ConnectDevice("alpha-host-0001");
    CreateMatch(alpha, "Alpha", blob);
    ASSERT_FALSE(HasFatalFailure());
    testing::OtherDevice& bravo = ConnectDevice("bravo-next-0002");
    Join(bravo, alpha.matchId);
    ASSERT_FALSE(HasFatalFailure());
    SendRecord(bravo, "Bravo", blob);
    bool joined = false;
    session->JoinMatch(alpha.matchId, [&joined](bool ok) { joined = ok; });
    ASSERT_TRUE(Pump([&] { return joined && session->GetRTState() == RTState::InMatch; }));
    RTPlayerData mine;
    mine.m_userId = me;
    mine.m_displayName = "Me";
    mine.m_elo = 1;
    mine.m_isConnected = true;
    session->SendRTPlayerData(mine);
    const std::string alphaId = alpha.session.UserId();
    const std::string bravoId = bravo.session.UserId();
    ASSERT_TRUE(Pump([&] {
        return Registered(alphaId) != nullptr && Registered(bravoId) != nullptr &&
               !controller->PlayersBeingCreated();
    }));
    EXPECT_TRUE(Registered(alphaId)->IsHost());
    EXPECT_FALSE(Registered(bravoId)->IsHost());

    bool left = false;
    alpha.socket->LeaveMatch(alpha.matchId,
                             [&left](const platform::GameServerError&) { left = true; });
    ASSERT_TRUE(Pump([&] {
        return left && Registered(alphaId) == nullptr && session->HostUserId() == bravoId;
    }));
    Settle();
    ASSERT_NE(Registered(bravoId), nullptr);
    EXPECT_TRUE(Registered(bravoId)->IsHost());
    EXPECT_FALSE(local->IsHost());
    EXPECT_FALSE(session->IsHost());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// What the heartbeat component sends, by op code and text.
struct SentMessage {
    int64_t opCode;
    std::string text;
    bool operator==(const SentMessage&) const = default;
};

TEST_F(MultiplayerGameControllerOnServerTest,
       TheHeartbeatGoesOutEveryTenSecondsOfGameTimeInAMatch) {
    NakamaSessionManager* session = SignedInSession();
    ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
    const std::string me = NakamaSessionManager::UserId();
    platform::LogCapture quiet;
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Me", me, 1, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    platform::GameObject* body = platform::GameObject::Create("Survivor");
    auto* survivor = body->AddComponent<Survivor>();
    survivor->SetIsLocalPlayer(true);
    survivor->SetPlayer(player);
    body->AddComponent<RtPlayerHeartbeatController>();

    std::vector<SentMessage> sent;
    session->SetMatchSender([&sent](int64_t op, std::span<const uint8_t> payload) {
        if (op == 9 || op == 10)
            sent.push_back({op, std::string(payload.begin(), payload.end())});
        return true;
    });
    const SentMessage heartbeat{10, me};
    const SentMessage background{9, me};
    auto frames = [](int count) {
        for (int i = 0; i < count; ++i)
            platform::Engine::RunFrame(0.1f);
    };

    // Outside a match nothing goes out, however long the survivor plays.
    frames(150);
    EXPECT_TRUE(sent.empty());

    // The ten seconds already played send the first one as the match starts.
    bool created = false;
    session->CreatePrivateMatch("", "", nullptr, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);
    frames(1);
    EXPECT_EQ(sent, std::vector<SentMessage>{heartbeat});

    // The next one after ten more seconds, not before.
    sent.clear();
    frames(95);
    EXPECT_TRUE(sent.empty());
    frames(10);
    EXPECT_EQ(sent, std::vector<SentMessage>{heartbeat});

    // A paused game sends none.
    sent.clear();
    platform::Time::SetTimeScale(0.0f);
    frames(150);
    EXPECT_TRUE(sent.empty());
    platform::Time::SetTimeScale(1.0f);

    // The background is told once; coming back sends a heartbeat at once.
    platform::Engine::SetApplicationPaused(true);
    platform::Engine::SetApplicationPaused(true);
    frames(150);
    EXPECT_EQ(sent, std::vector<SentMessage>{background});
    platform::Engine::SetApplicationPaused(false);
    EXPECT_EQ(sent, (std::vector<SentMessage>{background, heartbeat}));
}

}  // namespace
}  // namespace game
