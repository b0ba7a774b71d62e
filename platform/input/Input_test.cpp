#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

class InputTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
};

struct ScriptedSource : InputSource {
    void Poll() override {
        ++polls;
        Input::GetPlayer(0)->SetButton(4, polls == 2);
    }
    int polls = 0;
};

TEST_F(InputTest, ButtonEdgesHoldForExactlyOneFrame) {
    InputPlayer& player = Input::AddPlayer(0);
    struct Step {
        bool raw;
        bool held, down, up;
        float timeActive;
    };
    const Step steps[] = {
        {true, true, true, false, 0.1f},   {true, true, false, false, 0.2f},
        {false, false, false, true, 0.0f}, {false, false, false, false, 0.0f},
        {true, true, true, false, 0.1f},
    };
    for (const Step& step : steps) {
        player.SetButton(7, step.raw);
        Engine::RunFrame(0.1f);
        EXPECT_EQ(player.GetButton(7), step.held);
        EXPECT_EQ(player.GetButtonDown(7), step.down);
        EXPECT_EQ(player.GetButtonUp(7), step.up);
        EXPECT_NEAR(player.GetButtonTimeActive(7), step.timeActive, 1e-5f);
    }
}

TEST_F(InputTest, AxesAreHeldButDoNotCountAsButtonPresses) {
    InputPlayer& player = Input::AddPlayer(0);
    player.SetAxis(0, -0.5f);
    Engine::RunFrame(0.25f);
    EXPECT_FLOAT_EQ(player.GetAxis(0), -0.5f);
    EXPECT_TRUE(player.GetButtonDown(0));
    EXPECT_FALSE(player.GetAnyButtonDown());
    EXPECT_FLOAT_EQ(player.GetAxisTimeActive(0), 0.25f);

    player.SetButton(5, true);
    Engine::RunFrame(0.25f);
    EXPECT_TRUE(player.GetAnyButtonDown());
    EXPECT_FLOAT_EQ(player.GetAxis(5), 1.0f);
    EXPECT_FLOAT_EQ(player.GetAxisTimeActive(0), 0.5f);
    Engine::RunFrame(0.25f);
    EXPECT_FALSE(player.GetAnyButtonDown());
}

TEST_F(InputTest, SourcesArePolledInTheInputPhaseAndLeaveWhenDestroyed) {
    Input::AddPlayer(0);
    {
        ScriptedSource source;
        Input::AddSource(&source);
        Input::AddSource(&source);
        Engine::RunFrame(0.02f);
        EXPECT_FALSE(Input::GetPlayer(0)->GetButton(4));
        Engine::RunFrame(0.02f);
        EXPECT_TRUE(Input::GetPlayer(0)->GetButtonDown(4));
        EXPECT_EQ(source.polls, 2);
    }
    Engine::RunFrame(0.02f);  // the destroyed source is not polled
    EXPECT_TRUE(Input::GetPlayer(0)->GetButton(4));
}

TEST_F(InputTest, UnknownPlayersAreNullAndTheSystemPlayerAlwaysExists) {
    EXPECT_EQ(Input::GetPlayer(3), nullptr);
    EXPECT_NE(Input::GetPlayer(Input::SYSTEM_PLAYER_ID), nullptr);
    InputPlayer* added = &Input::AddPlayer(3);
    EXPECT_EQ(Input::GetPlayer(3), added);
    EXPECT_EQ(&Input::AddPlayer(3), added);
}

TEST_F(InputTest, TouchJoystickFeedsItsAxesOnlyWhileEnabled) {
    InputPlayer& player = Input::AddPlayer(0);
    auto* joystick = GameObject::Create("Stick")->AddComponent<TouchJoystick>();
    joystick->SetAxisActions(0, 0, 1);
    joystick->Touch(3, {3.0f, 4.0f});
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(joystick->HasPointer());
    EXPECT_NEAR(player.GetAxis(0), 0.6f, 1e-5f);
    EXPECT_NEAR(player.GetAxis(1), 0.8f, 1e-5f);

    joystick->SetEnabled(false);
    Engine::RunFrame(0.02f);
    EXPECT_FLOAT_EQ(player.GetAxis(0), 0.0f);

    joystick->Release();
    EXPECT_FALSE(joystick->HasPointer());
    EXPECT_EQ(joystick->HandlePosition(), joystick->RestPosition());
}

TEST_F(InputTest, TouchesBeginMoveRestAndEndOneFrameAfterRelease) {
    struct Step {
        bool held;
        Vector2 position;
        TouchPhase phase;
        Vector2 delta;
    };
    const Step steps[] = {
        {true, {10, 20}, TouchPhase::Began, {0, 0}},
        {true, {15, 18}, TouchPhase::Moved, {5, -2}},
        {true, {15, 18}, TouchPhase::Stationary, {0, 0}},
        {false, {15, 18}, TouchPhase::Ended, {0, 0}},
    };
    for (const Step& step : steps) {
        if (step.held)
            Input::SetTouch(7, step.position);
        else
            Input::ReleaseTouch(7);
        Engine::RunFrame(0.02f);
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 7);
        EXPECT_EQ(t.phase, step.phase);
        EXPECT_EQ(t.position, step.position);
        EXPECT_EQ(t.deltaPosition, step.delta);
    }
    Engine::RunFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    Input::SetTouch(8, {1, 1});
    Input::ReleaseTouch(8);
    Engine::RunFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0) << "a tap between two frames is never seen";
}

TEST_F(InputTest, TwoFingersKeepTheOrderTheyWentDownIn) {
    Input::SetTouch(4, {100, 100});
    Engine::RunFrame(0.02f);
    Input::SetTouch(2, {300, 100});
    Input::SetTouch(4, {90, 100});
    Engine::RunFrame(0.02f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The previous positions follow from the deltas, as a pinch reads them.
    EXPECT_EQ(Input::GetTouch(0).position - Input::GetTouch(0).deltaPosition, Vector2(100, 100));
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseUntilItIsLifted) {
    Input::SetMousePosition({5, 5});
    Input::SetTouch(0, {40, 60});
    Engine::RunFrame(0.02f);
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 60));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::SetTouch(1, {500, 500});  // a second finger does not take the mouse
    Input::SetTouch(0, {45, 60});
    Engine::RunFrame(0.02f);
    EXPECT_EQ(Input::mousePosition(), Vector2(45, 60));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::ReleaseTouch(0);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the finger left down did not start alone";
    EXPECT_EQ(Input::mousePosition(), Vector2(45, 60));
}

TEST_F(InputTest, MouseButtonsHaveFrameEdgesAndTheWheelCountsForOneFrame) {
    Input::SetMouseButton(1, true);
    Input::SetMouseButton(7, true);  // no such button
    Input::SetMouseScrollDelta({0, -2});
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));

    Input::SetMouseButton(1, false);
    Input::SetMouseScrollDelta({0, std::numeric_limits<float>::quiet_NaN()});
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2()) << "a turn lasts one frame; NaN is ignored";
}

TEST_F(InputTest, KeysHaveFrameEdgesAndNoneIsNeverHeld) {
    struct Step {
        bool raw;
        bool held, down, up;
    };
    const Step steps[] = {
        {true, true, true, false},
        {true, true, false, false},
        {false, false, false, true},
        {false, false, false, false},
    };
    for (const Step& step : steps) {
        Input::SetKey(KeyCode::M, step.raw);
        Input::SetKey(KeyCode::None, true);
        Engine::RunFrame(0.02f);
        EXPECT_EQ(Input::GetKey(KeyCode::M), step.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::M), step.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::M), step.up);
        EXPECT_FALSE(Input::GetKey(KeyCode::N)) << "a key never set";
        EXPECT_FALSE(Input::GetKey(KeyCode::None));
    }
}

TEST_F(InputTest, AnEngineResetLetsGoOfFingersAndButtons) {
    Input::SetTouch(0, {1, 1});
    Input::SetMouseButton(2, true);
    Input::SetKey(KeyCode::Return, true);
    Engine::RunFrame(0.02f);
    Engine::Reset();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

}  // namespace

namespace {

TEST_F(InputTest, NonInteractableControlsLetGoAndIgnoreFingers) {
    InputPlayer& player = Input::AddPlayer(0);
    auto* joystick = GameObject::Create("Stick")->AddComponent<TouchJoystick>();
    joystick->SetAxisActions(0, 0, 1);
    auto* button = GameObject::Create("Button")->AddComponent<TouchButton>();
    button->SetButtonAction(0, 2);

    joystick->Touch(1, {1.0f, 0.0f});
    button->Press(2);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(player.GetButton(2));
    EXPECT_FLOAT_EQ(player.GetAxis(0), 1.0f);

    joystick->SetInteractable(false);
    button->SetInteractable(false);
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(player.GetButton(2));
    EXPECT_FLOAT_EQ(player.GetAxis(0), 0.0f);
    EXPECT_EQ(joystick->HandlePosition(), joystick->RestPosition());

    joystick->Touch(1, {1.0f, 0.0f});
    button->Press(2);
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(player.GetButton(2));
    EXPECT_FALSE(joystick->HasPointer());
}

TEST_F(InputTest, ButtonReturnsToItsDefaultPlaceAndDisabledReleasesItsAction) {
    InputPlayer& player = Input::AddPlayer(0);
    auto* button = GameObject::Create("Button")->AddComponent<TouchButton>();
    button->SetButtonAction(0, 5);
    button->SetDefaultPosition({10.0f, 20.0f});
    button->SetPosition({50.0f, 60.0f});
    button->Press(4);
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(player.GetButton(5));

    button->SetEnabled(false);
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(player.GetButton(5));
    EXPECT_FALSE(button->IsPressed());

    button->ReturnToDefaultPosition();
    EXPECT_EQ(button->Position(), Vector2(10.0f, 20.0f));
}

}  // namespace
