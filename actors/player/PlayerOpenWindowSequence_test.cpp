// The open-window and intro sequences over a small game interface: its
// layers, the window manager and a directory of plain windows.
#include "actors/player/PlayerOpenWindowSequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/player/PlayerIntroSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/DragCamera.h"
#include "core/input/InputController.h"
#include "needs/VitalStatesController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTesting.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/RootMotionBypass.h"
#include "player/Survivor.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::GameObject;
using L = GameUILayerTypes;

// A window kind the directory lists; RateUsWindow is left out so that its
// opening fails.
constexpr WindowTypes kListed = WindowTypes::SkillTree;
// Goes through the default branch of OpenWindow, which is the path that reports false here.
constexpr WindowTypes kMissing = WindowTypes::RateUsWindow;

// Builds a working interface and one survivor that both sequences share, so a test can run them
// alone or overlapping. Each test gets a fresh set from SetUp.
class PlayerWindowSequencesTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* root = GameObject::Create("GameUI");
        // The root stays inactive until its layers, camera and window list are in place, so the
        // interface starts up complete and not half built.
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        // Canvases are numbered in list order: Floating 0, Gameplay 1, WindowLevel1 2 and
        // WindowLevel2 3.
        int order = 0;
        for (L type : {L::Floating, L::Gameplay, L::WindowLevel1, L::WindowLevel2}) {
            platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
            canvas->gameObject()->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, canvas, IsWindowLevel(type));
        }
        gameUI = root->AddComponent<GameUI>();
        gameUI->SetLayers(std::move(layers));
        gameUI->SetDragCamera(GameObject::Create("DragCamera")->AddComponent<DragCamera>());
        root->AddComponent<WindowManager>();
        GameObject* directoryObject = GameObject::Create("Directory");
        directoryObject->transform()->SetParent(root->transform(), false);
        auto* directory = directoryObject->AddComponent<WindowDirectory>();
        GameObject* windowObject = GameObject::Create("SkillTree");
        windowObject->transform()->SetParent(directoryObject->transform(), false);
        window = windowObject->AddComponent<Window>();
        window->SetWindowType(kListed);
        directory->SetWindows({window});
        root->SetActive(true);

        // No ConditionController is added, so the intro's Play skips clearing conditions in these
        // tests.
        survivor = GameObject::Create("Survivor");
        survivor->AddComponent<HumanControllerMovementSpeed>();
        movement = survivor->AddComponent<HumanController>();
        input = survivor->AddComponent<InputController>();
        // The tests take a toggled input as the free state, so it has to be on before a sequence
        // holds it.
        input->SetToggled(true);
        needs = survivor->AddComponent<VitalStatesController>();
        collider = survivor->AddComponent<platform::BoxCollider>();
        body = survivor->AddComponent<platform::Rigidbody>();
        // The root-motion component sits on a child because the intro searches the owner's
        // children for it.
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(survivor->transform(), false);
        rootMotion = model->AddComponent<RootMotionBypass>();
        // Without the local flag, Play would return before locking or opening anything.
        survivor->AddComponent<Survivor>()->SetIsLocalPlayer(true);

        // SetOwner looks components up only at the moment it's called, so both calls come after
        // the survivor is fully assembled. The sequences live on objects of their own, apart from
        // the survivor.
        openWindow = GameObject::Create("OpenWindow")->AddComponent<PlayerOpenWindowSequence>();
        openWindow->SetOwner(survivor);
        intro = GameObject::Create("Intro")->AddComponent<PlayerIntroSequence>();
        intro->SetOwner(survivor);
    }
    // Plays directly, with no SequencePlayer, so the result depends on the sequence alone.
    void Open(WindowTypes type) {
        auto param = std::make_shared<PlayerOpenWindowSequenceParam>();
        param->WindowType = type;
        openWindow->Play(1, param, nullptr);
    }
    bool Running(const BaseSequence* sequence) const {
        return sequence->RunningMode() != SequenceRunningModes::None;
    }
    // Reads whether the layer's object is active, not how transparent it is. A layer that is still
    // fading can therefore already count as shown.
    bool GameplayShown() {
        return gameUI->GetLayerByType(L::Gameplay)->Canvas()->gameObject()->activeSelf();
    }

    GameUI* gameUI = nullptr;
    Window* window = nullptr;
    GameObject* survivor = nullptr;
    HumanController* movement = nullptr;
    InputController* input = nullptr;
    VitalStatesController* needs = nullptr;
    platform::BoxCollider* collider = nullptr;
    platform::Rigidbody* body = nullptr;
    RootMotionBypass* rootMotion = nullptr;
    PlayerOpenWindowSequence* openWindow = nullptr;
    PlayerIntroSequence* intro = nullptr;
};

// Follows a normal play from opening to closing, checking the locks at both ends and the held body
// in between.
TEST_F(PlayerWindowSequencesTest, ClosingTheWindowEndsTheSequenceInTheNextFrame) {
    Open(kListed);
    ASSERT_TRUE(window->IsOpened());
    EXPECT_EQ(openWindow->OpenedStep().GetWindow(), window);
    EXPECT_FALSE(movement->CanApplyMovement());
    EXPECT_FALSE(movement->CanApplyAim());
    EXPECT_FALSE(input->Toggled());

    // Gives the body sideways and downward speed so that both halves of the hold can be told
    // apart. The vertical check is only for below zero, because gravity may change the -3 during
    // the frame.
    body->SetVelocity(platform::Vector3(2.0f, -3.0f, 1.0f));
    Frames(1);
    EXPECT_EQ(body->velocity().x, 0.0f) << "held still";
    EXPECT_LT(body->velocity().y, 0.0f) << "but still falling";
    EXPECT_TRUE(Running(openWindow));

    // The step notices the closed window during the following update, hence the one frame before
    // the checks.
    window->Close(WindowCloseModes::CloseButton);
    Frames(1);
    EXPECT_FALSE(Running(openWindow));
    // Closing the window ends the step with Success, which doesn't count as a cancelled play.
    EXPECT_FALSE(openWindow->LastTimePlayedWasCancelled());
    EXPECT_TRUE(movement->CanApplyMovement());
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_TRUE(input->Toggled());
}

// The two cases end up unlocked by different routes: the remote one never takes the locks, while
// the failed opening takes them and gives them back inside Play.
TEST_F(PlayerWindowSequencesTest, ARemoteSurvivorOrAFailedOpeningLocksNothingAfterwards) {
    struct Case {
        const char* name;
        bool local;
        WindowTypes type;
        bool stillRunning;  // a remote copy runs without a step until replaced
    } cases[] = {
        {"remote survivor", false, kListed, true},
        {"window missing", true, kMissing, false},
    };
    // Both cases use the same survivor and sequence, so each has to leave them free for the next.
    for (const Case& c : cases) {
        survivor->GetComponent<Survivor>()->SetIsLocalPlayer(c.local);
        platform::LogCapture capture;
        Open(c.type);
        EXPECT_FALSE(window->IsOpened()) << c.name;
        EXPECT_EQ(Running(openWindow), c.stillRunning) << c.name;
        EXPECT_TRUE(movement->CanApplyMovement()) << c.name;
        EXPECT_TRUE(input->Toggled()) << c.name;
        // The 32 is the integer value of kMissing, as Play prints the type as a number.
        // Renumbering WindowTypes would change the expected text.
        EXPECT_EQ(capture.Contains("[ERROR] Opening the window 32 didn't succeed."),
                  c.type == kMissing)
            << c.name;
        // Stops the remote play that is still running. In the second case the sequence has already
        // ended, so this call returns at once, and movement must stay unlocked in both.
        openWindow->End(SequenceEndModes::Overriden);
        EXPECT_TRUE(movement->CanApplyMovement()) << c.name;
    }
}

// Checks every component right after Play without a frame in between, since the hold has to take
// effect immediately. That includes the interface, which is hidden with a fade time of zero.
TEST_F(PlayerWindowSequencesTest, TheIntroHoldsTheSurvivorAndGivesItAllBack) {
    intro->Play(1, std::make_shared<SequenceParam>(SequenceTypes::Intro), nullptr);
    EXPECT_FALSE(GameplayShown());
    EXPECT_FALSE(input->Toggled());
    EXPECT_TRUE(needs->Pause());
    EXPECT_TRUE(rootMotion->AutoApplyRootMotionMovement());
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(body->isKinematic());
    Frames(3);
    EXPECT_TRUE(Running(intro)) << "no steps: it runs until stopped";

    intro->End(SequenceEndModes::Overriden);
    EXPECT_TRUE(input->Toggled());
    EXPECT_FALSE(needs->Pause());
    EXPECT_FALSE(rootMotion->AutoApplyRootMotionMovement());
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(body->isKinematic());
    // Sixty frames of 0.05 s make 3 s, well past the one-second fade that End asks for.
    Frames(60, 0.05f);  // the interface fades back over a second
    EXPECT_TRUE(GameplayShown());
}

// Overlaps two holds on the same input. After both plays there are two; ending the intro leaves
// one, and closing the window removes the last.
TEST_F(PlayerWindowSequencesTest, InputComesBackOnlyWhenEveryHolderHasLetGo) {
    intro->Play(1, std::make_shared<SequenceParam>(SequenceTypes::Intro), nullptr);
    // The window opens after the intro starts because the intro's Play closes all windows.
    Open(kListed);
    intro->End(SequenceEndModes::Overriden);
    EXPECT_FALSE(input->Toggled()) << "the window still holds it";
    window->Close(WindowCloseModes::CloseButton);
    Frames(1);
    EXPECT_FALSE(Running(openWindow));
    EXPECT_TRUE(input->Toggled());
}

// Runs the intro through the survivor and the state switcher, with the sequence built from a
// template and not by hand.
TEST_F(PlayerWindowSequencesTest, TheSurvivorsIntroTogglePlaysAndStopsTheIntro) {
    WriteFile("templates/Intro.json", R"({ "name": "Intro", "components": [
        { "type": "PlayerIntroSequence", "sequenceType": "Intro",
          "sequencePriority": "Priority7" } ] })");
    WriteFile("templates/IntroActor.json", R"({ "name": "IntroActor", "components": [
        { "type": "SequencePlayer", "sequenceTemplates": ["Intro"] },
        { "type": "ActorStateSwitcher" } ] })");
    GameObject* actor = platform::Instantiate("IntroActor");
    ASSERT_NE(actor, nullptr);
    // These are added before Initialize so that the intro can find the input when it looks up its
    // owner's components. The actor has no collider, body or vital states, and Play and End skip
    // those.
    auto* actorInput = actor->AddComponent<InputController>();
    actorInput->SetToggled(true);
    auto* actorSurvivor = actor->AddComponent<Survivor>();
    auto* switcher = actor->GetComponent<ActorStateSwitcher>();
    switcher->Initialize(actor);

    actorSurvivor->ToggleIntroMode(true);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::Intro);
    EXPECT_FALSE(actorInput->Toggled());
    // Stopping has to return the switcher to None as well as free the input, or the actor would
    // remain in the intro state.
    actorSurvivor->ToggleIntroMode(false);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::None);
    EXPECT_TRUE(actorInput->Toggled());

    // Capturing starts only now, so messages logged during the setup and the first play can't
    // satisfy the check.
    platform::LogCapture capture;
    // A second stop finds no intro running and must report that, naming the actor.
    actorSurvivor->ToggleIntroMode(false);
    EXPECT_TRUE(
        capture.Contains("[ERROR] There isn't an intro sequence running in player: IntroActor"));
}

}  // namespace
}  // namespace game
