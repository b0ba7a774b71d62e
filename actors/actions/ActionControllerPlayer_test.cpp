/*
 * Checks the player together with the container, the actions and the step helper, inside a small
 * engine scene. The fixture sets up a container, an actor named Zombie with a player, and a
 * template whose action ends itself after a chosen number of frames. A typical test sets that
 * number in the parameter record, asks the player for a play, and then lets frames pass or stops
 * the action by hand. The results compared are mainly the action's state, the player's running
 * count, the returned registry and the captured log.
 */
#include "actors/actions/ActionControllerPlayer.h"

#include <gtest/gtest.h>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/StepAction.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

struct CountingParameter : ActionControllerParameter {
    int steps = 1;
    void Recycle(bool) override { steps = 1; }
};

// Ends itself after its record's number of frames; counts the frames it ran.
class CountingAction : public GenericActionController<CountingParameter> {
public:
    int m_configured = 0;  // a template value, to see that copies carry it
    int framesRun = 0;

    void Deserialize(platform::JsonReader& reader) override {
        reader.Optional("configured", m_configured);
    }
    void Update() override {
        // The count runs on over plays, since nothing sets it back to 0. With steps at 3, frames
        // one and two go on and the third ends the action as completed.
        ++framesRun;
        if (framesRun >= Parameter()->steps)
            Stop(false);
    }
};
REGISTER_COMPONENT(CountingAction);

class ActionControllerPlayerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene needs a container because CreateAction gives null without one.
        GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();
        actor = GameObject::Create("Zombie");
        player = actor->AddComponent<ActionControllerPlayer>();
        WriteFile("templates/Counting.json",
                  R"({ "name": "Counting", "components": [
                       { "type": "CountingAction", "configured": 7 } ] })");
        tmpl = platform::ObjectTemplate::Load("Counting");
        parameter.Executer = actor;
    }

    GameObject* actor = nullptr;
    ActionControllerPlayer* player = nullptr;
    std::shared_ptr<const platform::ObjectTemplate> tmpl;
    CountingParameter parameter;
};

TEST_F(ActionControllerPlayerTest, RunsOneActionAtATimeAndReportsThePassedOverRequest) {
    auto* first = player->CreateAction<CountingAction>(*tmpl);
    auto* second = player->CreateAction<CountingAction>(*tmpl);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    parameter.steps = 3;

    EXPECT_FALSE(player->PlayAction(first, parameter).HasErrors());
    EXPECT_TRUE(first->IsRunning());
    // The first action still runs, so the second never reaches Play: one error in the registry,
    // its state untouched, its component still disabled.
    ErrorRegistry& refused = player->PlayAction(second, parameter);
    int count = 0;
    EXPECT_TRUE(
        refused.HasErrors(ActionControllerPlayer::ACTION_ALREADY_RUNNING_ERROR.Code, count));
    EXPECT_EQ(count, 1);
    EXPECT_NE(refused.Context().find("Counting"), std::string::npos) << refused.Context();
    EXPECT_EQ(second->CurrentState(), ActionStates::NeverPlayed);
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(player->RunningActions(), 1);

    // Three frames match steps = 3; on the third the action stops itself and the count goes from 1
    // to 0.
    Frames(3);
    EXPECT_EQ(first->CurrentState(), ActionStates::Completed);
    EXPECT_EQ(first->framesRun, 3) << "per-frame work only while running";
    EXPECT_EQ(player->RunningActions(), 0);
    EXPECT_FALSE(player->PlayAction(second, parameter).HasErrors()) << "free again";
    EXPECT_TRUE(second->IsRunning());
}

TEST_F(ActionControllerPlayerTest, PlayWithoutExecuterIsRefusedAndLogged) {
    auto* action = player->CreateAction<CountingAction>(*tmpl);
    CountingParameter noExecuter;
    // The capture has to exist before the request, since the error is logged during it.
    LogCapture log;
    ErrorRegistry& errors = player->PlayAction(action, noExecuter);
    ASSERT_EQ(errors.ErrorCount(), 1);
    EXPECT_EQ(errors.GetError(0).Code, 0);
    EXPECT_EQ(errors.GetError(0).Description, "Executer can't be null");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] Code: 0, Description: Executer can't be null"));
    // The checks come before the running count is raised, so a refused play leaves the player
    // free.
    EXPECT_EQ(player->RunningActions(), 0);
    EXPECT_EQ(action->CurrentState(), ActionStates::NeverPlayed);
    EXPECT_FALSE(action->enabled());
}

TEST_F(ActionControllerPlayerTest, CancelledStopEndsOnceAndHandlersHearOnePlay) {
    auto* action = player->CreateAction<CountingAction>(*tmpl);
    int ended = 0;
    ActionController* heard = nullptr;
    // As first argument, the address of the counter is only a key for the subscription.
    action->RegisterEndCallback(&ended, [&](ActionController* a) {
        ++ended;
        heard = a;
    });
    // No frame passes in this test, and 100 steps would be far off anyway, so only the Stop calls
    // end the action.
    parameter.steps = 100;
    player->PlayAction(action, parameter);
    action->Stop(true);
    // The second call meets an action that is already cancelled and returns at once, so the
    // handler is heard once.
    action->Stop(true);
    EXPECT_EQ(action->CurrentState(), ActionStates::Cancelled);
    EXPECT_EQ(player->RunningActions(), 0);
    EXPECT_FALSE(action->enabled());
    EXPECT_EQ(action->Parameter(), nullptr) << "the record is forgotten";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(heard, action);

    // The handler is not added again, so this play ends unheard and the counter stays at 1.
    player->PlayAction(action, parameter);
    action->Stop(false);
    EXPECT_EQ(ended, 1) << "every stop drops the handlers";
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
}

TEST_F(ActionControllerPlayerTest, ActionMadeByHandIsRegisteredAtItsFirstPlayWithAWarning) {
    // Takes index 0, so the hand-made action gets index 1 on registration.
    auto* made = player->CreateAction<CountingAction>(*tmpl);
    GameObject* loose = GameObject::Create("LooseAction");
    auto* byHand = loose->AddComponent<CountingAction>();
    EXPECT_FALSE(byHand->HasPlayerSetup());
    EXPECT_FALSE(byHand->enabled()) << "an action is disabled from its creation";

    LogCapture log;
    EXPECT_FALSE(player->PlayAction(byHand, parameter).HasErrors());
    byHand->Stop(false);
    // The first request registered the action, so this one finds a player set and adds no second
    // warning.
    player->PlayAction(byHand, parameter);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Action: LooseAction must be registered before being used. Call "
                             "ActionControllerPlayer.CreateAction instead of creating your "
                             "instance by your own"));
    EXPECT_EQ(made->PlayerInstanceIndex(), 0);
    EXPECT_EQ(byHand->PlayerInstanceIndex(), 1);
    EXPECT_EQ(byHand->Player(), player);
    EXPECT_TRUE(byHand->IsRunning());
}

TEST_F(ActionControllerPlayerTest, RecyclingThePlayerCancelsTheRunningAction) {
    auto* action = player->CreateAction<CountingAction>(*tmpl);
    parameter.steps = 100;
    player->PlayAction(action, parameter);
    // Starts with a null entry to show that the list is emptied first.
    std::vector<ActionController*> playing{nullptr};
    EXPECT_TRUE(player->GetPlayingActions(true, playing));
    EXPECT_EQ(playing, std::vector<ActionController*>{action});

    // Recycling reaches the action through the registered list; its stop lowers the count to 0 and
    // leaves nothing to list.
    player->Recycle(false);
    EXPECT_EQ(action->CurrentState(), ActionStates::Cancelled);
    EXPECT_EQ(player->RunningActions(), 0);
    EXPECT_FALSE(player->GetPlayingActions(true, playing));
}

TEST_F(ActionControllerPlayerTest, CopiesLiveUnderTheContainerAndCarryTheTemplateValues) {
    auto* copy = player->CreateAction<CountingAction>(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), ActionContainer::Instance()->transform());
    EXPECT_EQ(copy->m_configured, 7);

    auto* own = player->CreateActionWithoutNewObject<CountingAction>(*tmpl);
    // The base class is asked for here; the template's CountingAction passes the class test as
    // well.
    auto* ownToo = player->CreateActionWithoutNewObject<ActionController>(*tmpl);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ownToo, nullptr);
    EXPECT_EQ(own->m_configured, 7);
    EXPECT_FALSE(own->enabled());
    EXPECT_EQ(own->gameObject()->name(), "Actions");
    EXPECT_EQ(own->transform()->parent(), actor->transform());
    EXPECT_EQ(ownToo->gameObject(), own->gameObject()) << "one Actions object";
    EXPECT_EQ(actor->transform()->childCount(), 1);
    // All three actions share one numbering, wherever they were placed: 0 for the copy, then 1 and
    // 2 on the Actions object.
    EXPECT_EQ(own->PlayerInstanceIndex(), 1);
    EXPECT_EQ(ownToo->PlayerInstanceIndex(), 2);
}

TEST_F(ActionControllerPlayerTest, MakingAnActionThatCannotBeMadeLeavesNothingBehind) {
    // A template without components: the first way builds a copy and removes it, the second finds
    // no entry to build from. Each logs one error, which makes two.
    WriteFile("templates/Empty.json", R"({ "name": "Empty" })");
    auto empty = platform::ObjectTemplate::Load("Empty");
    LogCapture log;
    EXPECT_EQ(player->CreateAction(*empty), nullptr);
    EXPECT_EQ(player->CreateActionWithoutNewObject<CountingAction>(*empty), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    // The second way stops before it would make the Actions object, so the actor has no child.
    EXPECT_EQ(actor->transform()->childCount(), 0);

    // The immediate form runs OnDestroy at once, so the container is unregistered by the next
    // line.
    platform::Object::DestroyImmediate(ActionContainer::Instance()->gameObject());
    EXPECT_EQ(ActionContainer::Instance(), nullptr);
    log.Clear();
    EXPECT_EQ(player->CreateAction(*tmpl), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "There is no ActionContainer"));
    // The rejected copy was handed to Destroy rather than DestroyImmediate, so a frame passes
    // before the search for leftovers.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Empty"), nullptr);
    EXPECT_EQ(GameObject::Find("Counting"), nullptr);
}

TEST_F(ActionControllerPlayerTest, ErrorContextNamesActionExecuterAndRecord) {
    auto* action = player->CreateAction<CountingAction>(*tmpl);
    ErrorRegistry registry;
    action->SetupCanBePlayedErrorContext(parameter, registry);
    EXPECT_EQ(
        registry.Context(),
        "Error playing action: Counting with executer: Zombie. Parameters: CountingParameter");
    action->SetupCanBePlayedErrorContext(CountingParameter{}, registry);
    EXPECT_EQ(registry.Context(),
              "Error playing action: Counting with NULL executer. Parameters: CountingParameter");
}

TEST_F(ActionControllerPlayerTest, DestroyingThePlayerDestroysItsActions) {
    platform::Ref<CountingAction> copy = player->CreateAction<CountingAction>(*tmpl);
    platform::Ref<CountingAction> own = player->CreateActionWithoutNewObject<CountingAction>(*tmpl);
    // Only the second action sits below the actor; the first lives under the container and goes
    // because the player's OnDestroy destroys it.
    platform::Object::Destroy(actor);
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(own);
}

TEST_F(ActionControllerPlayerTest, DestroyingARunningActionFreesItsPlayer) {
    auto* doomed = player->CreateAction<CountingAction>(*tmpl);
    auto* next = player->CreateAction<CountingAction>(*tmpl);
    parameter.steps = 100;
    int ended = 0;
    doomed->RegisterEndCallback(&ended, [&](ActionController*) { ++ended; });
    player->PlayAction(doomed, parameter);
    // Destruction reaches Stop(true) through OnDestroy, so the handler is called and the player's
    // count falls from 1 to 0.
    platform::Object::Destroy(doomed->gameObject());
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(player->RunningActions(), 0);
    EXPECT_FALSE(player->PlayAction(next, parameter).HasErrors());
    std::vector<ActionController*> playing;
    EXPECT_TRUE(player->GetPlayingActions(true, playing));
    // The destroyed action's reference is empty and passed over; next is the one entry.
    EXPECT_EQ(playing.size(), 1u);
}

TEST_F(ActionControllerPlayerTest, TheFirstContainerStaysTheInstanceUntilItIsDestroyed) {
    ActionContainer* first = ActionContainer::Instance();
    auto* second = GameObject::Create("Second")->AddComponent<ActionContainer>();
    EXPECT_EQ(ActionContainer::Instance(), first);
    platform::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(ActionContainer::Instance(), first);
    platform::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(ActionContainer::Instance(), nullptr);
}

// A step that plays its action: without a player, or refused by it, the
// step ends with an error and says why; else the action runs.
TEST_F(ActionControllerPlayerTest, AStepsActionPlaysOrEndsTheStepWithAnError) {
    auto* busy = player->CreateAction<CountingAction>(*tmpl);
    auto* action = player->CreateAction<CountingAction>(*tmpl);
    ASSERT_NE(busy, nullptr);
    ASSERT_NE(action, nullptr);
    parameter.steps = 5;
    struct Case {
        const char* name;
        bool withPlayer;
        bool busy;
        bool plays;
        const char* logged;
    };
    const Case cases[] = {
        {"no player", false, false, false, "[ERROR] Swing needs an ActionControllerPlayer"},
        {"another action runs", true, true, false, "[ERROR] Errors Found: 1"},
        {"free", true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the second case starts the other action, so the step's request is the one passed
        // over.
        if (c.busy) {
            ASSERT_FALSE(player->PlayAction(busy, parameter).HasErrors());
        }
        SequenceStepBase step;
        step.SetName("Swing");
        LogCapture log;
        EXPECT_EQ(PlayStepAction(step, c.withPlayer ? player : nullptr, action, parameter),
                  c.plays);
        EXPECT_EQ(action->IsRunning(), c.plays);
        EXPECT_EQ(step.LastEndMode(), c.plays ? SequenceEndModes::None : SequenceEndModes::Error);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        }
        // Six frames for five steps let whichever action ran finish, so the next case starts with
        // a free player.
        Frames(parameter.steps + 1);
    }
}

}  // namespace
