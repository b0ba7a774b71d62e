// The match creation against a session that is signed in but whose socket
// never connects: the conditions of the automatic creation, the refusal of a
// second request, and every way a creation fails back to a running game.
#include "flow/CreateMatchInitBootstrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/GameConfig.h"
#include "flow/LevelInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/PartySystem.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "save/ProgressRecords.h"
#include "ui/popups/PopupsTestSupport.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// Ten frames make one second, so the frame counts in the tests below read as tenths of a second:
// 90 frames are 9 s.
constexpr float kFrame = 0.1f;

class CreateMatchInitBootstrapTest : public testing::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The clock stands at a fixed UTC moment, so no result depends on the day the test runs.
        // TearDown gives the system clock back.
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        waiting = AddWindow<Window>(WindowTypes::WaitingServerWindow, "Waiting");
        // The window has to be added before it can be handed to the popup system here. The tests
        // keep the pointer to see it open and close.
        Start({waiting});

        // The creation sits on one object with its neighbours. The static calls of
        // CreateMatchInitBootstrap have to resolve to this very component, which is why the tests
        // compare their result with this pointer.
        GameObject* persistent = GameObject::Create("Persistent");
        creation = persistent->AddComponent<CreateMatchInitBootstrap>();
        persistent->AddComponent<MultiplayerGameController>();
        party = persistent->AddComponent<PartySystem>();
        player = persistent->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Ann", "u-ann", 1, 0.0f, Teams::None);
        UseMode(AutoMatchCreationModes::Always);
    }
    // The active config, the time scale and the clock are static state that would leak into the
    // next test, so each is put back here. The base fixture goes last, the reverse of SetUp.
    void TearDown() override {
        platform::Engine::Reset();
        GameConfig::ResetActiveGameConfig();
        platform::Time::SetTimeScale(1.0f);
        platform::Clock::UseSystemClock();
        PopupTest::TearDown();
    }

    // The mode goes in through the JSON reader as the number of the enumerator, the same form a
    // config file has. A failed ASSERT leaves only this helper, not the test that called it.
    static void UseMode(AutoMatchCreationModes mode) {
        std::string error;
        auto config = GameConfig::FromJson(
            "{ \"m_autoMatchCreationMode\": " + std::to_string(static_cast<int>(mode)) + " }",
            error);
        ASSERT_TRUE(config.has_value()) << error;
        GameConfig::SetActiveGameConfig(*config);
    }

    // A signed-in session in Ready whose socket stays closed.
    NakamaSessionManager* ReadySession() {
        // Connecting and the socket are switched off before the state is set by hand, so Ready is
        // reached here without a sign-in being run.
        auto* session = GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetAutoConnect(false);
        session->Settings().m_openSocket = false;
        session->SetState(SessionState::Ready);
        platform::GameSession signedIn;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(testing::SignedInTestSession("u-ann", 3600, signedIn));
        session->SetSession(signedIn);
        return session;
    }

    // A level that has run (and failed: it has no mission definition) and is
    // the active level.
    LevelInitBootstrap* FinishedLevel() {
        LogCapture quiet;
        GameObject* go = GameObject::Create("Level");
        // The spawn point generator is added first, so it is already on the object when the level
        // component arrives.
        go->AddComponent<RandomSpawnPointGenerator>();
        auto* level = go->AddComponent<LevelInitBootstrap>();
        level->StartInit(nullptr);
        // Up to 20 frames, or 2 s, are given to the start-up. Finished says only that it has
        // ended, which a failed start-up satisfies too.
        platform::Engine::RunUntil([level] { return level->HasFinished(); }, 20, kFrame);
        EXPECT_TRUE(level->HasFinished());
        return level;
    }

    // True once the creation has stopped within the frame budget, whether it succeeded or failed;
    // callers read InitErrors for the outcome. The default of 200 frames is 20 s, twice the
    // ten-second limit.
    bool RunCreation(int maxFrames = 200) {
        return platform::Engine::RunUntil([this] { return !creation->IsRunning(); }, maxFrames,
                                          kFrame);
    }

    Window* waiting = nullptr;
    CreateMatchInitBootstrap* creation = nullptr;
    PartySystem* party = nullptr;
    SurvivorPlayer* player = nullptr;
};

// Only the decision to start is checked, not how the creation ends, so no session is set up here.
TEST_F(CreateMatchInitBootstrapTest, TheAutomaticCreationFollowsTheModeTheSquadAndTheLevel) {
    struct Case {
        AutoMatchCreationModes mode;
        bool inSquad;
        bool levelFinished;
        bool alreadyCreating;
        bool creates;
    };
    // Each refusing row breaks one condition and keeps the others favourable. None refuses even
    // with a squad and a finished level, Party needs the squad, Always does without it, and the
    // last two rows fail on the level and on a creation in progress.
    const Case cases[] = {
        {AutoMatchCreationModes::None, true, true, false, false},
        {AutoMatchCreationModes::Party, false, true, false, false},
        {AutoMatchCreationModes::Party, true, true, false, true},
        {AutoMatchCreationModes::Always, false, true, false, true},
        {AutoMatchCreationModes::Always, false, false, false, false},
        {AutoMatchCreationModes::Always, false, true, true, false},
    };
    LevelInitBootstrap* level = FinishedLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.inSquad ? " in squad" : "") +
                     (c.levelFinished ? "" : " level running") +
                     (c.alreadyCreating ? " creating" : ""));
        LogCapture log;
        UseMode(c.mode);
        // An empty Party is enough to count as being in a squad; nullopt clears what the previous
        // row left.
        party->SetActiveParty(c.inSquad ? std::optional<Party>(Party()) : std::nullopt);
        // A level created but not yet built is the active one until it finishes.
        LevelInitBootstrap* building = nullptr;
        if (!c.levelFinished) {
            // The finished level goes at once, without a frame being run, so that the unbuilt one
            // is the active level when the next assertion looks.
            platform::Object::DestroyImmediate(level->gameObject());
            GameObject* go = GameObject::Create("Building Level");
            go->AddComponent<RandomSpawnPointGenerator>();
            building = go->AddComponent<LevelInitBootstrap>();
            ASSERT_EQ(LevelInitBootstrap::Active(), building);
        }
        // The running creation comes from the private request, so the automatic call that follows
        // meets one it did not start.
        if (c.alreadyCreating) {
            ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
        }
        CreateMatchInitBootstrap* started = nullptr;
        EXPECT_EQ(CreateMatchInitBootstrap::CreateSeamlessMatchIfNeeded(started), c.creates);
        // In the last row a creation is running and yet the out parameter must stay null: it
        // reports what this call started, not what exists.
        EXPECT_EQ(started, c.creates ? creation : nullptr);
        EXPECT_EQ(CreateMatchInitBootstrap::IsCreatingMatch(), c.creates || c.alreadyCreating);
        // Back to an idle creation and a finished level for the next case.
        creation->InitBootstrapRecycle(true);
        // The next row needs a finished level again. Without it the last row would be refused
        // because of the level, and would prove nothing about the creation already running.
        if (building != nullptr) {
            platform::Object::DestroyImmediate(building->gameObject());
            level = FinishedLevel();
        }
    }
}

TEST_F(CreateMatchInitBootstrapTest, ASecondRequestWhileOneRunsGetsNoneAndItsErrorLine) {
    ReadySession();
    ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
    EXPECT_TRUE(CreateMatchInitBootstrap::IsCreatingMatch());
    // The capture opens after the first request, so the error line found below can come only from
    // the second.
    LogCapture log;
    EXPECT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] There is a match currently being created."));
    // The refusal must leave the first creation untouched.
    EXPECT_TRUE(creation->IsRunning());
}

TEST_F(CreateMatchInitBootstrapTest, ARequestNeverAnsweredEndsAfterTenSecondsWithTheGameRunning) {
    ReadySession();
    FinishedLevel();
    LogCapture log;
    ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
    // Two frames, 0.2 s, are enough for the warning, the waiting window and the pause to appear.
    platform::Engine::RunFrames(2, kFrame);
    // The socket never connected, so the request is never even sent.
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] Invalid Real Time State None"));
    EXPECT_TRUE(waiting->IsOpened());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);

    // 2 + 90 frames are 9.2 s, just short of the limit; the 40 frames allowed afterwards reach
    // 13.2 s. The time scale is 0 meanwhile, so the timeout must not count scaled time.
    platform::Engine::RunFrames(90, kFrame);
    EXPECT_TRUE(creation->IsRunning()) << "ended before ten seconds";
    ASSERT_TRUE(RunCreation(40));
    const ErrorRegistry& errors = creation->InitErrors();
    ASSERT_TRUE(errors.HasErrors());
    // Only the fixed part of the message is searched for, since the mission follows it.
    EXPECT_NE(errors.ToString().find(
                  "Timeout in Init Bootstrap. Context: Create match request Mission: "),
              std::string::npos)
        << errors.ToString();
    EXPECT_FALSE(waiting->IsOpened());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    // The creation can be asked for again.
    EXPECT_FALSE(CreateMatchInitBootstrap::IsCreatingMatch());
}

// No session exists at all here, so the creation ends on its server check and not on the request's
// timeout; the error text tells the two apart. 95 frames are 9.5 s, and 20 more reach 11.5 s.
TEST_F(CreateMatchInitBootstrapTest, WithoutASignedInServerTheCreationGivesUpAfterTenSeconds) {
    ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
    platform::Engine::RunFrames(95, kFrame);
    EXPECT_TRUE(creation->IsRunning()) << "gave up before ten seconds";
    ASSERT_TRUE(RunCreation(20));
    EXPECT_NE(creation->InitErrors().ToString().find(
                  "Server must be initialized and the user must be logged in order to create a "
                  "match."),
              std::string::npos)
        << creation->InitErrors().ToString();
    EXPECT_FALSE(waiting->IsOpened());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
