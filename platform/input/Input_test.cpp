#include "platform/input/Input.h"

#include <gtest/gtest.h>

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

}  // namespace
