/*
 * Drives a gate through its public methods and checks its state, the error it reports and which of
 * its helper objects are active. Place builds a closed gate with unlock Shortcut1 and level 5, and
 * leaves its entity and helper objects in the fixture's pointers for the tests to read. SetUp
 * prepares a level 3 player and a mission on node 6, the node under which unlocks are stored and
 * looked up. Time is advanced by hand with Engine::RunFrame and RunFrames, so a delay is tested by
 * the number of frames run.
 */
#include "needs/GateDoorController.h"

#include <gtest/gtest.h>

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using Result = InteractiveEntity::InteractionResult;
using State = GateDoorController::GateSate;

class GateDoorControllerTest : public platform::testkit::EngineTest {
protected:
    // The base set-up comes first because the data path is built from the fixture's Root().
    // Preferences are reset before the player is created, so the player starts from none left by
    // an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        SurvivorPlayer::Init();
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "", 3, 0.0f, Teams::None);
        m_mission.m_worldMapNodeIndex = 6;
    }
    void TearDown() override {
        SurvivorPlayer::Init();
        EngineTest::TearDown();
    }
    // The object stays inactive while the setters run, so Awake comes at SetActive(true) and finds
    // the unlock type set; on an active object it would run inside AddComponent with the type
    // still None and log an error. The entity is added before the gate because Awake binds it.
    // Each call overwrites the fixture's pointers, so they belong to the gate placed last.
    GateDoorController* Place() {
        GameObject* go = GameObject::Create("Gate");
        go->SetActive(false);
        m_entity = go->AddComponent<InteractiveEntity>();
        m_blocking = GameObject::Create("Blocking");
        m_activation = GameObject::Create("Activation");
        m_icon = GameObject::Create("Icon");
        auto* gate = go->AddComponent<GateDoorController>();
        gate->SetUnlockType(MissionUnlockTypes::Shortcut1);
        gate->SetPlayerLevelToUnlock(5);
        gate->SetParts(nullptr, nullptr, m_activation, m_blocking, m_icon);
        go->SetActive(true);
        platform::Engine::RunFrame(0.02f);  // Start: closed
        return gate;
    }
    // The survivor gets a player record of its own, so the level the gate compares is the one
    // passed here and not the 3 of m_player.
    Survivor* SurvivorOfLevel(int level) {
        auto* player = GameObject::Create("Other")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(false, 1, "Other", "", level, 0.0f, Teams::None);
        auto* survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
        survivor->SetPlayer(player);
        return survivor;
    }

    SurvivorPlayer* m_player = nullptr;
    MissionConfig m_mission;
    InteractiveEntity* m_entity = nullptr;
    GameObject* m_blocking = nullptr;
    GameObject* m_activation = nullptr;
    GameObject* m_icon = nullptr;
};

TEST_F(GateDoorControllerTest, OnlyASurvivorBelowTheGateLevelGetsTheLevelError) {
    GateDoorController* gate = Place();
    // One gate serves the cases in this order. Level 5 against 5 shows that the limit is
    // inclusive, and coming after the failing level 2 it also shows that the earlier error does
    // not linger.
    const struct {
        const char* what;
        GameObject* who;
        bool error;
    } cases[] = {{"no survivor", GameObject::Create("Crate"), false},
                 {"level 2 of 5", SurvivorOfLevel(2)->gameObject(), true},
                 {"level 5 of 5", SurvivorOfLevel(5)->gameObject(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ErrorRegistry& errors = gate->CheckForErrorsBeforeTriggered(c.who);
        ASSERT_EQ(errors.HasErrors(), c.error);
        if (c.error) {
            EXPECT_EQ(errors.GetError(0).Code, 0);
        }
    }
    EXPECT_TRUE(gate->CanBeInteracted(nullptr));
    EXPECT_TRUE(gate->BindWithContextualActionSource(ContextualActionTypes::ShortcutGate));
    EXPECT_FALSE(gate->BindWithContextualActionSource(ContextualActionTypes::RepairKeyLock));
}

TEST_F(GateDoorControllerTest, ACompletionOpensAfterTheDelayAndTheGateOpensOnlyOnce) {
    GateDoorController* gate = Place();
    EXPECT_TRUE(m_blocking->activeSelf());
    EXPECT_FALSE(m_activation->activeSelf());
    gate->OnInteractionResult(Result::RemotePlayerCompletedInteraction, 1, 2);
    EXPECT_EQ(gate->CurrentGateState(), State::Opening);
    EXPECT_TRUE(m_activation->activeSelf());
    EXPECT_FALSE(m_icon->activeSelf());
    EXPECT_TRUE(m_blocking->activeSelf()) << "still closing the way while it opens";
    EXPECT_FALSE(gate->CanBeInteracted(nullptr));
    // 100 frames of 0.02 s make 2.0 s, just past the 1.8 s of
    // TIME_TO_DISABLE_ANIMATOR_AFTER_DOOR_OPEN.
    platform::Engine::RunFrames(100, 0.02f);
    EXPECT_EQ(gate->CurrentGateState(), State::Opened);
    EXPECT_FALSE(m_blocking->activeSelf());
    EXPECT_FALSE(gate->OpenInstant()) << "an open gate does not open again";
    EXPECT_FALSE(
        m_player->UserUnlockData().PlayerHasUnlockInLevel(6, MissionUnlockTypes::Shortcut1))
        << "a squad member's opening is not this player's unlock";

    // Closing is instant, so its effects are checked without running a frame. The second Close is
    // refused because the gate is closed by then.
    EXPECT_TRUE(gate->Close());
    EXPECT_EQ(gate->CurrentGateState(), State::Closed);
    EXPECT_TRUE(m_blocking->activeSelf());
    EXPECT_FALSE(gate->Close());
    // This depends on the Close above, since an opened gate refuses to open. No frame runs before
    // the check, which separates this path from the delayed one.
    gate->OnInteractionResult(Result::InteractionOccurredInThePast, -1, -1);
    EXPECT_EQ(gate->CurrentGateState(), State::Opened) << "a past interaction opens at once";
}

TEST_F(GateDoorControllerTest, AGateOpenedBeforeOpensAtSetUpOnlyInThePlayersOwnMission) {
    // The unlock exists for both cases, so the record's remote flag alone decides the outcome.
    // Node 6 has to match the mission passed to Initialize.
    m_player->UserUnlockData().AddUnlockInLevel(6, MissionUnlockTypes::Shortcut1);
    const struct {
        const char* what;
        bool remote;
        State state;
    } cases[] = {{"own mission record", false, State::Opened},
                 {"a squad member's record", true, State::Closed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GateDoorController* gate = Place();
        MissionData record;
        record.SetRemoteMissionData(c.remote);
        gate->Initialize(0, &m_mission, &record, nullptr);
        EXPECT_TRUE(gate->IsInitialized());
        EXPECT_EQ(gate->CurrentGateState(), c.state);
        // The entity is completed exactly when the gate opened, and the blocking object stays
        // active exactly when it did not.
        EXPECT_EQ(m_entity->ClientState() == InteractionStates::InteractionCompleted, !c.remote);
        EXPECT_EQ(m_blocking->activeSelf(), c.remote);
    }
}

// No unlock type is set and the object is active from the start, so Awake logs during AddComponent
// and no frame is needed. The capture must therefore exist before the gate is added.
TEST_F(GateDoorControllerTest, AGateWithoutUnlockTypeIsLogged) {
    platform::LogCapture log;
    GameObject* go = GameObject::Create("Gate");
    go->AddComponent<InteractiveEntity>();
    go->AddComponent<GateDoorController>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The door: Gate can't be of type unlock None"));
}

}  // namespace
}  // namespace game
