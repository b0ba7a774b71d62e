/*
 * Drives a real controller on the test engine and checks what it leaves in shared state: the
 * stored preferences, the active scene, the time scale, the log and the player registry.
 * MakeController builds the controller with the game initialisation and the loader beside it, and
 * Frames then moves time forward, so a test can tell what happens while the component is being
 * added from what needs a frame. Much of the observed state is static and outlives a test: the
 * preferences, the main local player, the remote configuration and the disconnect reason. The
 * fixture restores part of it, and tests that touch the rest put it back themselves. Loops that
 * build several controllers reset the engine between rounds, because a second live controller
 * would remove itself.
 */
#include "flow/GameController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/sequences/SequenceParam.h"
#include "actors/sequences/SequencePlayer.h"
#include "core/data/GenericDataContainer.h"
#include "core/pools/PoolTestTypes.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsInit.h"
#include "services/analytics/AnalyticsService.h"
#include "services/review/InAppReview.h"

using namespace game;
using namespace game::pools_test;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::PlayerPrefs;

namespace {
// Only the static teardown flag is tested with this fixture, so no controller is created; the base
// supplies MakePool and a scene to count roots in.
class GameControllerTest : public PoolFixture {};

// A controller on its own object, as the first scene holds it, with the
// game initialisation and the loader beside it.
class GameControllerFlowTest : public platform::testkit::EngineTest {
protected:
    // The data path has to point into the test's own folder before the preferences are reset,
    // because they are read back from a file there. Passing null and an empty list to
    // ChooseNewMainLocalPlayer clears the static main player an earlier test may have left.
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
    }
    // The engine goes down first, so the objects are gone before the static services they use are
    // reset. The preferences are reset while the data path is still set, and the time scale
    // returns to 1 because a test may end paused at 0.
    void TearDown() override {
        EngineTest::TearDown();
        AnalyticsInit::ResetForTests();
        AnalyticsService::ResetForTests();
        platform::RemoteConfig::Reset();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        platform::Time::SetTimeScale(1.0f);
    }

    // In the start scene unless told otherwise.
    GameController* MakeController(bool inStartScene = true) {
        // The scene must be active before the controller's first frame: Start compares against it
        // to choose between waiting for the developer mode and taking mode 2 at once.
        if (inStartScene)
            platform::SceneManager::SetActiveScene(
                platform::SceneManager::CreateScene(GameController::START_SCENE));
        GameObject* flow = GameObject::Create("Flow");
        m_init = flow->AddComponent<GameInitBootstrap>();
        m_loader = flow->AddComponent<LoadingInitBootstrap>();
        GameObject* go = GameObject::Create("Game Controller");
        // The controller is added last because adding it runs its Awake and OnEnable immediately,
        // while Start waits for the next frame. Components it should find on its own object must
        // therefore already be there.
        go->AddComponent<SequencePlayer>();
        go->AddComponent<ActorStateSwitcher>();
        return go->AddComponent<GameController>();
    }

    // Both pointers are non-owning and are replaced by each MakeController call. They are valid
    // only until the engine is reset.
    GameInitBootstrap* m_init = nullptr;
    LoadingInitBootstrap* m_loader = nullptr;
};
}  // namespace

// The flag the flow raises is the one the core library's pools read.
TEST_F(GameControllerTest, PoolsStopRefillingWhileTheGameIsTornDown) {
    // With R roots at the start, destroying the first instance while the flag is up leaves R - 1,
    // as nothing replaces it. Destroying the second with the flag down removes one root and
    // refills one, so the count stays R - 1; without the refill it would be R - 2.
    Pool* pool = MakePool("Zombie", 2, "IncreasePool");
    ASSERT_NE(pool, nullptr);
    const int roots = platform::SceneManager::GetActiveScene().rootCount();
    GameController::SetIsDestroyed(true);
    EXPECT_TRUE(GameController::IsDestroyed());
    platform::Object::Destroy(pool->Instances()[0]->GetSceneObject());
    // The frame lets the destruction, and any refill it would cause, take place before the roots
    // are counted.
    Frames(1);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), roots - 1);

    // Lowering the flag is part of the check and also the clean-up: it is static, so a raised flag
    // would stop refills in later pool tests.
    GameController::SetIsDestroyed(false);
    platform::Object::Destroy(pool->Instances()[1]->GetSceneObject());
    Frames(1);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().rootCount(), roots - 1)
        << "refilled once the start scene is back";
}

// No frame is run here, so the counting, the clearing and the flush to the file all have to happen
// while the controller is being added. An absent count gives 1 and a stored 4 gives 5.
TEST_F(GameControllerFlowTest, CountsTheRunsAndClearsThePerRunKeys) {
    struct Case {
        int storedSessions;  // -1: absent
        int expected;
    };
    for (const Case c : {Case{-1, 1}, Case{4, 5}}) {
        SCOPED_TRACE(c.storedSessions);
        // The preferences file survives the engine reset at the end of a round, so the first
        // round's count of 1 has to be removed before the next case.
        PlayerPrefs::DeleteAll();
        if (c.storedSessions >= 0)
            PlayerPrefs::SetInt("SessionNum", c.storedSessions);
        PlayerPrefs::SetInt("PLAYER_INVULNERABLE", 1);
        PlayerPrefs::SetInt("ShowedRateUsCurrentSession", 1);
        GameController* controller = MakeController();
        EXPECT_EQ(GameController::Instance(), controller);
        PlayerPrefs::ResetForTests();  // what was flushed to the file
        EXPECT_EQ(PlayerPrefs::GetInt("SessionNum"), c.expected);
        // The default of -1 separates a key that was written as 0 from one that is missing; with a
        // default of 0 both would pass.
        EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_INVULNERABLE", -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("ShowedRateUsCurrentSession", -1), 0);
        // Removes this round's controller, since otherwise the next one would find a live instance
        // and destroy its own object.
        platform::Engine::Reset();
    }
}

TEST_F(GameControllerFlowTest, ASecondControllerRemovesItsObject) {
    GameController* first = MakeController();
    GameObject* other = GameObject::Create("Other Controller");
    other->AddComponent<GameController>();
    // Destruction completes with the frame, so the object can be looked up by name only
    // afterwards.
    Frames(1);
    EXPECT_EQ(GameController::Instance(), first);
    EXPECT_EQ(GameObject::Find("Other Controller"), nullptr);
}

TEST_F(GameControllerFlowTest, StartsTheAdsOnceAndKeepsTheStoreReviewOfItsObject) {
    using platform::AdMediation;
    AdMediation::HoldInitialization(true);
    // Built by hand instead of through MakeController because the ads manager and the review
    // component must be on the object before the controller wakes.
    GameObject* go = GameObject::Create("Game Controller");
    go->AddComponent<ActorStateSwitcher>();
    go->AddComponent<AdsManager>();
    auto* review = go->AddComponent<InAppReview>();
    GameController* controller = go->AddComponent<GameController>();
    EXPECT_EQ(controller->InAppReview(), review);
    // The call is already counted without a frame because OnEnable runs as the component is added.
    // Only the event subscription waits, which is why the listener count is checked later.
    EXPECT_EQ(AdMediation::InitializeCalls(), 1);
    EXPECT_EQ(AdMediation::SdkKey(), AdsManager::SdkKey());
    EXPECT_TRUE(AdMediation::OnInterstitialLoadedEvent().Empty()) << "waits one frame for the SDK";

    GameObject::Create("Other Controller")->AddComponent<GameController>();
    Frames(2);
    EXPECT_EQ(AdMediation::InitializeCalls(), 1) << "a refused controller starts nothing";
    EXPECT_EQ(AdMediation::OnInterstitialLoadedEvent().Count(), 1u);
}

// No start scene is made active, so Start skips the wait and sets mode 2. The preference holds 1
// rather than 2, because it stores only whether the device is a tester's.
TEST_F(GameControllerFlowTest, AStartFromAnotherSceneIsATesterRunStartedAtOnce) {
    GameController* controller = MakeController(false);
    Frames(1);
    EXPECT_EQ(controller->DevMode(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("dev_mode"), 1);
    EXPECT_TRUE(m_init->HasFinished()) << "no pools to wait for: done in the first frame";
}

// The first scene's analytics start-up answers within the first frames on
// a device that is not on the remote tester list.
TEST_F(GameControllerFlowTest, TheAnalyticsStartUpTellsTheStartANormalDeviceAtOnce) {
    // An empty tester list matches no device, so the start-up's answer must be mode 1.
    platform::RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, "[]");
    LogCapture log;
    GameController* controller = MakeController();
    GameObject::Create("Analytics")->AddComponent<AnalyticsInit>();
    Frames(2);
    EXPECT_EQ(controller->DevMode(), 1) << "decided in the second frame";
    EXPECT_EQ(PlayerPrefs::GetInt("dev_mode", -1), 0);
    Frames(1);
    EXPECT_TRUE(m_init->HasFinished()) << "the wait saw it by the next frame";
    // The warning logged when the wait runs out contains these words, so their absence shows that
    // the answer came from the start-up and not from the time limit.
    EXPECT_FALSE(log.Contains("developer mode"));
}

TEST_F(GameControllerFlowTest, TheStartSceneWaitsForTheDeveloperModeBeforeTheInitialisation) {
    GameController* controller = MakeController();
    // No analytics component exists here, so nothing decides the mode and it stays 0. Checking
    // both HasFinished and IsRunning shows that the initialisation was not even begun.
    Frames(5);
    EXPECT_EQ(controller->DevMode(), 0);
    EXPECT_FALSE(m_init->HasFinished());
    EXPECT_FALSE(m_init->IsRunning());

    // The test takes the part of the analytics start-up. The waiting routine looks at the mode
    // once a frame, so one more frame is enough to start the initialisation.
    controller->SetDevMode(1);
    EXPECT_EQ(PlayerPrefs::GetInt("dev_mode", -1), 0);
    Frames(1);
    EXPECT_TRUE(m_init->HasFinished());
}

// An analytics client that never becomes ready, or a remote configuration
// that never answers its fetch: the analytics start-up never decides.
// Quarter-second frames keep the clock exact, so the limit itself is met.
TEST_F(GameControllerFlowTest, ADeveloperModeThatNeverComesCountsAsANormalDeviceAfterTheLimit) {
    struct Case {
        const char* name;
        platform::DependencyStatus readiness;
        platform::RemoteConfig::FetchAnswer fetch;
    };
    // Each case blocks a different stage: in the first the client does not become ready, although
    // a fetch would succeed; in the second the client is ready but the fetch gets no answer.
    const Case cases[] = {
        {"never ready", platform::DependencyStatus::UnavailableOther,
         platform::RemoteConfig::FetchAnswer::Success},
        {"fetch never ends", platform::DependencyStatus::Available,
         platform::RemoteConfig::FetchAnswer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset stands at the top of the round so that the second case does not meet the first
        // case's controller.
        platform::Engine::Reset();
        platform::AnalyticsClient::SetDependencyStatus(c.readiness);
        platform::RemoteConfig::SetFetchAnswer(c.fetch);
        platform::RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, "[]");
        GameController* controller = MakeController();
        LogCapture log;
        GameObject::Create("Analytics")->AddComponent<AnalyticsInit>();
        Frames(1, 0.25f);  // Start: the wait begins
        // 10 s at 0.25 s a frame is 40 frames, and 0.25 has an exact binary form, so the elapsed
        // time is exactly 10.0 here. The mode is still 0, so the limit must be exceeded, not just
        // reached; the next frame makes it 10.25 and the wait gives up.
        Frames(static_cast<int>(GameController::DEV_MODE_TIME_OUT / 0.25f), 0.25f);
        EXPECT_EQ(controller->DevMode(), 0) << "at exactly the limit";
        EXPECT_FALSE(m_init->HasFinished());
        Frames(1, 0.25f);
        EXPECT_EQ(controller->DevMode(), 1) << "just after";
        EXPECT_EQ(PlayerPrefs::GetInt("dev_mode", -1), 0);
        EXPECT_TRUE(m_init->HasFinished());
        EXPECT_TRUE(log.Contains(LogType::Warning, "The developer mode was not known"));
        // The analytics client is static and is not among the services this fixture's TearDown
        // resets, so its status has to be restored here for the tests that follow.
        platform::AnalyticsClient::Reset();
        platform::RemoteConfig::Reset();
    }
}

// A device without an advertising id: the comparison runs after its own wait
// of 60 s of game time, and the controller's limit holds off meanwhile, so
// the start-up decides, once.
TEST_F(GameControllerFlowTest, ADeviceWithoutAnAdvertisingIdIsDecidedByTheStartUpAfterItsWait) {
    platform::RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, "[]");
    platform::AdvertisingId::SetFailure("no store services");
    GameController* controller = MakeController();
    LogCapture log;
    GameObject::Create("Analytics")->AddComponent<AnalyticsInit>();
    // 4 * 59 = 236 frames of 0.25 s are 59 s, far beyond the controller's 10 s limit but short of
    // the start-up's 60 s wait. Mode 0 at this point shows that the limit is held off. The 8
    // frames after it bring the clock to 61 s.
    Frames(4 * 59, 0.25f);
    EXPECT_EQ(controller->DevMode(), 0);
    EXPECT_FALSE(m_init->HasFinished());
    Frames(4 * 2, 0.25f);
    EXPECT_EQ(controller->DevMode(), 1);
    EXPECT_TRUE(m_init->HasFinished());
    EXPECT_TRUE(log.Contains("myIDFA: none"));
    EXPECT_FALSE(log.Contains(LogType::Warning, "The developer mode was not known"));
    // The failure is static and the fixture does not clear it, so without this line later tests
    // would also run without an advertising id.
    platform::AdvertisingId::Reset();
}

TEST_F(GameControllerFlowTest, PlayersGetLocalIndicesInOrderAndLeaveTheRegistryDestroyed) {
    GameController* controller = MakeController();
    SurvivorPlayer* a = controller->RegisterNewPlayer(true, "A", "a", 1, 0.0f, Teams::TeamA);
    SurvivorPlayer* b = controller->RegisterNewPlayer(false, "B", "b", 1, 0.0f, Teams::TeamA);
    SurvivorPlayer* c = controller->RegisterNewPlayer(false, "C", "c", 1, 0.0f, Teams::TeamB);
    // A hard stop, because the lines below dereference all three pointers.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->PlayerLocalIndex(), 0);
    EXPECT_EQ(b->PlayerLocalIndex(), 1);
    EXPECT_EQ(c->PlayerLocalIndex(), 2);
    EXPECT_EQ(a->gameObject(), controller->gameObject());
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), a);

    SurvivorPlayer* found = nullptr;
    EXPECT_TRUE(controller->GetPlayerByLocalIndex(2, found));
    EXPECT_EQ(found, c);

    controller->UnregisterPlayer("b");
    controller->UnregisterPlayer("c");
    // The registry and the component list are checked separately: the records must leave both, and
    // the components are gone only once the frame has completed their destruction.
    Frames(1);
    EXPECT_EQ(controller->PlayersCount(), 1);
    EXPECT_EQ(controller->Players(), std::vector<SurvivorPlayer*>{a});
    EXPECT_EQ(controller->gameObject()->GetComponents<SurvivorPlayer>().size(), 1u);
    EXPECT_FALSE(controller->GetPlayerById("b", found));
    // The variable still held C from the lookup above, so this shows that a failed lookup writes
    // null instead of leaving the old pointer, which would now point to a destroyed record.
    EXPECT_EQ(found, nullptr);
}

// Indices stay unique when a player leaves from the middle of the registry.
TEST_F(GameControllerFlowTest, ANewPlayerTakesTheIndexALeavingPlayerFreed) {
    GameController* controller = MakeController();
    controller->RegisterNewPlayer(true, "A", "a", 1, 0.0f, Teams::None);
    controller->RegisterNewPlayer(false, "B", "b", 1, 0.0f, Teams::None);
    SurvivorPlayer* c = controller->RegisterNewPlayer(false, "C", "c", 1, 0.0f, Teams::None);
    // A, B and C hold 0, 1 and 2. After B leaves, two players remain, so an index taken from the
    // count would be 2 and collide with C. The lowest free one is 1 for D, and then 3 for E. No
    // frame runs in between, so the index is free as soon as the player is unregistered.
    controller->UnregisterPlayer("b");
    SurvivorPlayer* d = controller->RegisterNewPlayer(false, "D", "d", 1, 0.0f, Teams::None);
    EXPECT_EQ(d->PlayerLocalIndex(), 1);
    SurvivorPlayer* found = nullptr;
    ASSERT_TRUE(controller->GetPlayerByLocalIndex(2, found));
    EXPECT_EQ(found, c);
    EXPECT_EQ(
        controller->RegisterNewPlayer(false, "E", "e", 1, 0.0f, Teams::None)->PlayerLocalIndex(),
        3);
}

TEST_F(GameControllerFlowTest, DuplicateAndUnknownIdsAreRefusedAndChangeNothing) {
    GameController* controller = MakeController();
    ASSERT_NE(controller->RegisterNewPlayer(true, "A", "a", 1, 0.0f, Teams::None), nullptr);
    LogCapture log;
    // The second call differs in name and level, so the name check at the end would reveal a
    // refused registration that had still overwritten the first record.
    EXPECT_EQ(controller->RegisterNewPlayer(true, "A again", "a", 3, 0.0f, Teams::None), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Player with Id: a already exist in the player list. Can't "
                             "be added in GameController."));
    controller->UnregisterPlayer("z");
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] Player with Id: z not found. Can't be removed from GameController."));
    EXPECT_EQ(controller->PlayersCount(), 1);
    EXPECT_EQ(controller->Players()[0]->PlayerName(), "A");
}

TEST_F(GameControllerFlowTest, TheMainRolePassesToAnotherLocalPlayerBeforeRemoval) {
    GameController* controller = MakeController();
    SurvivorPlayer* first = controller->RegisterNewPlayer(true, "A", "a", 1, 0.0f, Teams::None);
    // The remote player sits between the two local ones in registration order, so a hand-over that
    // simply took the next player would pick the wrong one.
    controller->RegisterNewPlayer(false, "Remote", "r", 1, 0.0f, Teams::None);
    SurvivorPlayer* second = controller->RegisterNewPlayer(true, "B", "b", 1, 0.0f, Teams::None);
    ASSERT_TRUE(first->IsMainLocalPlayer());
    controller->UnregisterPlayer("a");
    EXPECT_TRUE(second->IsMainLocalPlayer());
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), second);
    EXPECT_EQ(controller->GetMainLocalPlayer(), second);

    controller->UnregisterAllPlayers();
    Frames(1);
    EXPECT_EQ(controller->PlayersCount(), 0);
    EXPECT_TRUE(controller->gameObject()->GetComponents<SurvivorPlayer>().empty());
    // Capturing starts only now, so the expected error can come only from the lookup below and not
    // from the removals.
    LogCapture log;
    EXPECT_EQ(controller->GetMainLocalPlayer(), nullptr);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] GetLocalPlayer : There is no local player referenced in GameController"));
}

TEST_F(GameControllerFlowTest, CountsTheLivingOrTheDeadOfATeam) {
    GameController* controller = MakeController();
    SurvivorPlayer* p = controller->RegisterNewPlayer(true, "P", "p", 1, 0.0f, Teams::TeamA);
    controller->RegisterNewPlayer(false, "Q", "q", 1, 0.0f, Teams::TeamA);
    controller->RegisterNewPlayer(false, "R", "r", 1, 0.0f, Teams::TeamB);
    SurvivorPlayer* dead = controller->RegisterNewPlayer(false, "D", "d", 1, 0.0f, Teams::TeamB);
    // The living are now P and Q in TeamA and R in TeamB, and D is the one dead player, in TeamB.
    dead->SetHealthNormalized(0.0f);
    struct Case {
        bool alive;
        Teams team;
        const SurvivorPlayer* ignore;
        int expected;
    };
    // Teams::None matches every team: ignoring P leaves Q and R alive, which gives 2, and D dead,
    // which gives 1. In the last row the only dead player of TeamB is the ignored one, so the
    // result is 0.
    const Case cases[] = {
        {true, Teams::None, p, 2},        {true, Teams::None, nullptr, 3},
        {true, Teams::TeamA, nullptr, 2}, {true, Teams::TeamB, nullptr, 1},
        {false, Teams::None, p, 1},       {false, Teams::TeamA, nullptr, 0},
        {false, Teams::TeamB, dead, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.alive << " team " << static_cast<int>(c.team));
        EXPECT_EQ(controller->GetPlayersOfTeam(c.alive, c.team, c.ignore), c.expected);
    }
}

TEST_F(GameControllerFlowTest, TheWorldMapLoadKeepsTheCallersKeys) {
    // The loader accepts only scenes on the build list, so the file must exist for the loading to
    // start.
    WriteFile("scenes/World Map.json", R"({"objects": []})");
    GameController* controller = MakeController(false);
    Frames(1);
    GenericDataContainer data;
    // Without a running level the controller would add 0 under this key. The caller's 7 is already
    // present, so the addition is refused with an error log and 7 reaches the loader.
    data.RegisterKeyValue("LAST_SCENE", 7);
    LogCapture log;
    controller->LoadWorldMap(&data);
    EXPECT_TRUE(log.Contains(LogType::Error, "Duplicated key: LAST_SCENE"));
    EXPECT_TRUE(m_loader->IsRunning());
    int lastScene = 0;
    ASSERT_TRUE(m_loader->SceneData().GetValue("LAST_SCENE", lastScene));
    EXPECT_EQ(lastScene, 7);
    // Starts at a value other than the expected one, so that reading None proves GetValue wrote
    // it.
    MissionTypes type = MissionTypes::Ftue;
    EXPECT_TRUE(m_loader->SceneData().GetValue("LAST_SCENE_MISSION_TYPE", type))
        << "stored although it is the default";
    EXPECT_EQ(type, MissionTypes::None);
    EXPECT_EQ(m_loader->SceneToLoad(), "World Map");

    // A loading already running refuses the next one.
    controller->LoadCity();
    EXPECT_EQ(m_loader->SceneToLoad(), "World Map");
}

TEST_F(GameControllerFlowTest, AResetSaveGoesToTheCityOrBackToTheTutorial) {
    for (const bool ftueCompleted : {true, false}) {
        SCOPED_TRACE(ftueCompleted);
        // The loader takes only scenes on the build list.
        WriteFile("scenes/City.json", R"({"objects": []})");
        WriteFile("scenes/FTUE Level.json", R"({"objects": []})");
        GameController* controller = MakeController(false);
        LogCapture log;
        controller->OnResetSave(ftueCompleted);
        EXPECT_EQ(m_loader->SceneToLoad(), ftueCompleted ? "City" : "FTUE Level");
        bool noMission = false;
        // The key goes along only with the tutorial level. The return value of GetValue tells
        // whether it is present, so it must be the opposite of ftueCompleted.
        EXPECT_EQ(m_loader->SceneData().GetValue("NoMission", noMission), !ftueCompleted);
        platform::Engine::Reset();
    }
}

TEST_F(GameControllerFlowTest, PausingStopsScaledTimeAndResettingRestartsIt) {
    WriteFile("scenes/Kicked Out Screen.json", R"({"objects": [ {"name": "Kicked"} ]})");
    GameController* controller = MakeController(false);
    LogCapture log;
    controller->TogglePause(true);
    EXPECT_TRUE(controller->IsPaused());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Log, "Toggle Pause: True"));

    // The game is still paused at this point, so the time scale has to go from 0 back to 1. No
    // frame follows before the active scene is read, because this load bypasses the bootstrap and
    // is complete when the call returns.
    controller->ResetGame(DisconnectedType::Maintenance);
    EXPECT_EQ(GameController::DisconnectedType(), DisconnectedType::Maintenance);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Kicked Out Screen");
    EXPECT_EQ(GameController::Instance(), controller) << "kept across the load";
    // The reason is static and TearDown leaves it alone, so it is put back by hand.
    GameController::SetDisconnectedType(DisconnectedType::None);
}

TEST_F(GameControllerFlowTest, AStateTheSwitcherRefusesIsLoggedAndReportedFalse) {
    GameController* controller = MakeController(false);
    LogCapture log;
    BaseSequence* sequence = nullptr;
    // The parameters are not null and the object has a switcher, so the false comes from the
    // switcher's own refusal and not from the null checks before it. Only the start of the message
    // is compared, since the rest depends on how the parameters print themselves.
    EXPECT_FALSE(controller->GenericStateChange(
        std::make_shared<SequenceParam>(SequenceTypes::WorldMap), false, sequence));
    EXPECT_EQ(sequence, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't change GameController state to WorldMap Parameters: "));
}
