#include "core/input/InputController.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/input/CustomTouchController.h"
#include "core/input/IAutoAimWeapon.h"
#include "core/input/IInputHud.h"
#include "core/input/IInputSurvivor.h"
#include "core/input/InputActions.h"
#include "platform/input/Input.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Screen.h"

using namespace game;
using platform::Vector2;
namespace ids = game::InputActions;

namespace {

// The HUD, the survivor, its player record and its weapon as the controller
// sees them (camera_hud's PlayerUI, player's Survivor and SurvivorPlayer and
// combat's RangedWeapon are the game's; player's InputControllerWiring_test
// plays them).
class TestHud : public platform::Component, public IInputHud {
public:
    bool IsHudActive() const override { return isActiveAndEnabled(); }
    bool IsRangedButtonActive() const override { return m_rangedButtonActive; }
    bool m_rangedButtonActive = true;
};

class TestRecord : public platform::Component, public IInputPlayerRecord {
public:
    bool UseSimpleControllers() const override { return m_simpleControls; }
    void SetUseSimpleControllers(bool value) override { m_simpleControls = value; }
    bool m_simpleControls = false;
};

class TestSurvivor : public platform::Component, public IInputSurvivor {
public:
    IInputPlayerRecord* InputPlayerRecord() const override { return m_record.Get(); }
    platform::Ref<TestRecord> m_record;
};

class TestWeapon : public platform::Component, public IAutoAimWeapon {
public:
    bool AnyAutoAimTargets(platform::Vector3 position,
                           const platform::Component* shooter) const override {
        m_askedFrom = position;
        m_askedFor = shooter;
        return m_targets;
    }
    bool m_targets = false;
    mutable platform::Vector3 m_askedFrom;
    mutable const platform::Component* m_askedFor = nullptr;
};

class InputControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Input::Reset();
        platform::Screen::Reset();
        m_input = &platform::Input::AddPlayer(0);
        m_hud = platform::GameObject::Create("HUD")->AddComponent<TestHud>();
        s_hud = m_hud;
        m_findHud.emplace(IInputHud::FindHook, []() -> IInputHud* { return s_hud.Get(); });
        m_player = platform::GameObject::Create("Player")->AddComponent<TestRecord>();
        platform::GameObject* body = platform::GameObject::Create("Survivor");
        m_survivor = body->AddComponent<TestSurvivor>();
        m_survivor->m_record = m_player;
        m_controller = body->AddComponent<InputController>();
        m_controller->Initialize(true, body->transform(), nullptr, 0);
    }
    void TearDown() override {
        m_findHud.reset();
        platform::Input::Reset();
        EngineTest::TearDown();
    }

    void SimpleControls(bool on) { m_player->SetUseSimpleControllers(on); }
    void Frame() { platform::Engine::RunFrame(kFrame); }
    void Press(int action) {
        m_input->SetButton(action, true);
        Frame();
    }
    void Release(int action) {
        m_input->SetButton(action, false);
        Frame();
    }

    static constexpr float kFrame = 0.02f;
    static inline platform::Ref<TestHud> s_hud;
    platform::InputPlayer* m_input = nullptr;
    TestHud* m_hud = nullptr;
    TestRecord* m_player = nullptr;
    TestSurvivor* m_survivor = nullptr;
    InputController* m_controller = nullptr;

private:
    std::optional<LoadTimeHook<IInputHud*()>::ScopedOverride> m_findHud;
};

enum class Reading { Held, Pressed, Released };

struct ButtonCase {
    int action;
    bool (InputController::*flag)() const;
    Reading reading;
};

const ButtonCase kButtons[] = {
    {ids::Fire_Action, &InputController::FireButton, Reading::Held},
    {ids::Item1_Action, &InputController::ItemButton1, Reading::Pressed},
    {ids::Item2_Action, &InputController::ItemButton2, Reading::Pressed},
    {ids::Item3_Action, &InputController::ItemButton3, Reading::Pressed},
    {ids::Melee_Attack_Action, &InputController::AttackButton, Reading::Held},
    {ids::Reload_Action, &InputController::Reload, Reading::Pressed},
    {ids::Open_Shop_Action, &InputController::ShopButton, Reading::Pressed},
    {ids::Open_Inventory_Action, &InputController::InventoryButton, Reading::Pressed},
    {ids::Open_Craft_Action, &InputController::CraftingButton, Reading::Pressed},
    {ids::Auto_Mode_Action, &InputController::AutoButton, Reading::Pressed},
    {ids::Options_Action, &InputController::OptionsButton, Reading::Pressed},
    {ids::Contextual_Action, &InputController::ContextualActionButton, Reading::Released},
    {ids::Construction_Mode, &InputController::ConstructionButton, Reading::Pressed},
    {ids::City_Survivors_Management_Action, &InputController::CitySurvivorsManagementButton,
     Reading::Pressed},
    {ids::Roll, &InputController::RollButton, Reading::Pressed},
    {ids::Ranged_Attack_Action, &InputController::RangedButtonAutomatic, Reading::Held},
    {ids::Ranged_Attack_Action, &InputController::RangedButtonOneShot, Reading::Released},
    {ids::Open_Quest_Action, &InputController::QuestButton, Reading::Pressed},
};

TEST_F(InputControllerTest, EachButtonFlagFollowsItsActionForExactlyTheFramesItsReadingSays) {
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.action);
        // Down, still down, up, still up.
        const bool expected[4] = {
            c.reading != Reading::Released,
            c.reading == Reading::Held,
            c.reading == Reading::Released,
            false,
        };
        Press(c.action);
        EXPECT_EQ((m_controller->*c.flag)(), expected[0]);
        Frame();
        EXPECT_EQ((m_controller->*c.flag)(), expected[1]);
        Release(c.action);
        EXPECT_EQ((m_controller->*c.flag)(), expected[2]);
        Frame();
        EXPECT_EQ((m_controller->*c.flag)(), expected[3]);
    }
}

TEST_F(InputControllerTest, GatedButtonsStayFalseWhileTheirHudOrSectionIsBarred) {
    struct Gate {
        int action;
        bool (InputController::*flag)() const;
        PlayerUISectionType section;  // None: gated by the HUD
    };
    const Gate gates[] = {
        {ids::Fire_Action, &InputController::FireButton, PlayerUISectionType::None},
        {ids::Melee_Attack_Action, &InputController::AttackButton, PlayerUISectionType::None},
        {ids::Ranged_Attack_Action, &InputController::RangedButtonAutomatic,
         PlayerUISectionType::None},
        {ids::Open_Shop_Action, &InputController::ShopButton, PlayerUISectionType::Shop},
        {ids::Open_Inventory_Action, &InputController::InventoryButton,
         PlayerUISectionType::Inventory},
        {ids::Open_Craft_Action, &InputController::CraftingButton, PlayerUISectionType::Crafting},
        {ids::Options_Action, &InputController::OptionsButton, PlayerUISectionType::Options},
        {ids::Construction_Mode, &InputController::ConstructionButton,
         PlayerUISectionType::Construction},
        {ids::City_Survivors_Management_Action, &InputController::CitySurvivorsManagementButton,
         PlayerUISectionType::Survivors},
        {ids::Open_Quest_Action, &InputController::QuestButton, PlayerUISectionType::Quests},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.action);
        if (g.section == PlayerUISectionType::None)
            m_hud->SetEnabled(false);
        else
            m_controller->ToggleInputs(g.section, false);
        Press(g.action);
        EXPECT_FALSE((m_controller->*g.flag)());
        Release(g.action);

        if (g.section == PlayerUISectionType::None)
            m_hud->SetEnabled(true);
        else
            m_controller->ToggleInputs(g.section, true);
        Press(g.action);
        EXPECT_TRUE((m_controller->*g.flag)());
        Release(g.action);
    }
}

TEST_F(InputControllerTest, NestedSwitchOffsNeedAsManySwitchOnsAndClearTheFlags) {
    m_input->SetButton(ids::Fire_Action, true);
    m_input->SetAxis(ids::Move_Horizontal_Action, 1.0f);
    Frame();
    ASSERT_TRUE(m_controller->FireButton());

    m_controller->ToggleInputExceptPauseButton(false);
    m_controller->ToggleInputExceptPauseButton(false);
    EXPECT_FALSE(m_controller->FireButton());
    EXPECT_EQ(m_controller->MovementAxisInput(), Vector2::zero());

    m_controller->ToggleInputExceptPauseButton(true);
    Frame();
    EXPECT_FALSE(m_controller->Toggled());
    EXPECT_FALSE(m_controller->FireButton());

    m_controller->ToggleInputExceptPauseButton(true);
    Frame();
    EXPECT_TRUE(m_controller->FireButton());
    EXPECT_FLOAT_EQ(m_controller->MovementAxisInput().x, 1.0f);

    // With nothing to undo a switch-on takes effect at once, and does not
    // bank a spare one for the next switch-off.
    m_controller->ToggleInputExceptPauseButton(true);
    EXPECT_TRUE(m_controller->Toggled());
    m_controller->ToggleInputExceptPauseButton(false);
    EXPECT_FALSE(m_controller->Toggled());
}

TEST_F(InputControllerTest, RollButtonIsIgnoredUntilTheCooldownRunsOut) {
    m_controller->SetRollCooldown(0.1f);
    EXPECT_FLOAT_EQ(m_controller->RollCooldownProgress(), 0.0f);
    // The roll button goes down every other frame throughout.
    bool held = false;
    float lastProgress = 0.0f;
    for (int frame = 0;; ++frame) {
        ASSERT_LT(frame, 50);
        held = !held;
        m_input->SetButton(ids::Roll, held);
        Frame();
        if (!m_controller->RollInCooldown())
            break;
        EXPECT_FALSE(m_controller->RollButton());
        EXPECT_GE(m_controller->RollCooldownProgress(), lastProgress);
        EXPECT_LE(m_controller->RollCooldownProgress(), 1.0f + 1e-5f);
        lastProgress = m_controller->RollCooldownProgress();
    }
    EXPECT_GT(lastProgress, 0.75f);
    // The frame that ends the cooldown reads the button already.
    EXPECT_EQ(m_controller->RollButton(), held);
    EXPECT_EQ(m_controller->RollCooldownProgress(), 0.0f);  // a finished cooldown, not NaN
    if (held)
        Release(ids::Roll);
    Press(ids::Roll);
    EXPECT_TRUE(m_controller->RollButton());
}

TEST_F(InputControllerTest, CrouchAndAimingCancelEachOtherByWhichCameSecond) {
    SimpleControls(false);
    m_input->SetAxis(ids::Aim_Horizontal_Action, 1.0f);
    Frame();
    ASSERT_TRUE(m_controller->IsAiming());
    Press(ids::Crouch_Action);
    EXPECT_TRUE(m_controller->IsCrouching());
    EXPECT_FALSE(m_controller->IsAiming());
    m_input->SetAxis(ids::Aim_Horizontal_Action, 0.0f);
    Release(ids::Crouch_Action);
    ASSERT_TRUE(m_controller->IsCrouching());
    m_input->SetAxis(ids::Aim_Horizontal_Action, 1.0f);
    Frame();
    EXPECT_TRUE(m_controller->IsAiming());
    EXPECT_FALSE(m_controller->IsCrouching());
}

TEST_F(InputControllerTest, SimpleControlsAimAfterWaitingStillWithTargetsNear) {
    ASSERT_TRUE(m_player->UseSimpleControllers());  // forced on by Initialize
    m_controller->ToggleAutoAim(true);
    platform::Engine::RunFrames(24, kFrame);
    EXPECT_FALSE(m_controller->IsAiming());
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_TRUE(m_controller->IsAiming());

    m_input->SetAxis(ids::Move_Vertical_Action, 1.0f);
    Frame();
    EXPECT_FALSE(m_controller->IsAiming());
    m_input->SetAxis(ids::Move_Vertical_Action, 0.0f);
    platform::Engine::RunFrames(24, kFrame);
    EXPECT_FALSE(m_controller->IsAiming());  // the wait started again

    m_hud->m_rangedButtonActive = false;
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_FALSE(m_controller->IsAiming());
}

TEST_F(InputControllerTest, SimpleControlsAskTheEquippedWeaponForTargetsInReach) {
    m_controller->transform()->SetPosition({1.0f, 0.0f, 2.0f});
    auto* weapon = platform::GameObject::Create("Rifle")->AddComponent<TestWeapon>();
    m_controller->SetWeaponEquipped(weapon);
    EXPECT_EQ(m_controller->WeaponEquipped(), weapon);

    platform::Engine::RunFrames(30, kFrame);
    EXPECT_FALSE(m_controller->IsAiming());
    EXPECT_EQ(weapon->m_askedFrom, platform::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(weapon->m_askedFor, m_survivor) << "the survivor is the shooter";
    weapon->m_targets = true;
    platform::Engine::RunFrames(30, kFrame);
    EXPECT_TRUE(m_controller->IsAiming());

    // Without a weapon the last answer stands.
    m_controller->SetWeaponEquipped(nullptr);
    EXPECT_EQ(m_controller->WeaponEquipped(), nullptr);
    weapon->m_targets = false;
    platform::Engine::RunFrames(5, kFrame);
    EXPECT_TRUE(m_controller->IsAiming());
}

TEST_F(InputControllerTest, UserInputEndsAutomaticPlayAndIsReadInTheSameFrame) {
    m_controller->SetAutoplayMode(true);
    // The default curve at length 0.2 gives 0.2 x 0.104: far below 0.01 squared.
    m_input->SetAxis(ids::Move_Horizontal_Action, 0.2f);
    Frame();
    EXPECT_TRUE(m_controller->AutoplayMode());
    EXPECT_EQ(m_controller->MovementAxisInput(), Vector2::zero());

    m_input->SetAxis(ids::Move_Horizontal_Action, 1.0f);
    Frame();
    EXPECT_FALSE(m_controller->AutoplayMode());
    EXPECT_FLOAT_EQ(m_controller->MovementAxisInput().x, 1.0f);
    EXPECT_TRUE(m_controller->IsMovementAxisInput());
}

TEST_F(InputControllerTest, MouseAimingFullyAtThreeTenthsOfTheScreenWidth) {
    platform::Screen::SetResolution(1000, 500);
    platform::Input::SetMousePosition({100.0f, 100.0f});
    m_input->SetButton(ids::Aiming_Mouse_Action, true);
    Frame();
    EXPECT_EQ(m_controller->AimAxisInput(), Vector2::zero());
    for (float dx : {150.0f, 300.0f, 900.0f}) {
        platform::Input::SetMousePosition({100.0f + dx, 100.0f});
        Frame();
        EXPECT_FLOAT_EQ(m_controller->AimAxisInput().x, dx >= 300.0f ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(m_controller->AimAxisInput().y, 0.0f);
    }
}

TEST_F(InputControllerTest, WorldAimDirectionBeforeInitializeIsZeroWithAWarning) {
    auto* fresh = platform::GameObject::Create("Other")->AddComponent<InputController>();
    platform::LogCapture capture;
    EXPECT_EQ(fresh->GetWorldAimDirection({1.0f, 0.0f}), platform::Vector3::zero());
    EXPECT_TRUE(capture.Contains("GetWorldAimDirection can calculate direction"));
    EXPECT_EQ(m_controller->GetWorldAimDirection({0.0f, 1.0f}), platform::Vector3::forward());
}

TEST_F(InputControllerTest, OneFingerSlidingOntoTheOtherJoystickDrivesOnlyTheFirst) {
    auto* left = platform::GameObject::Create("Left")->AddComponent<platform::TouchJoystick>();
    auto* right = platform::GameObject::Create("Right")->AddComponent<platform::TouchJoystick>();
    auto* touch = platform::GameObject::Create("Touch")->AddComponent<CustomTouchController>();
    touch->SetJoysticks(left, right);

    left->Touch(7, {0.5f, 0.0f});
    Frame();
    EXPECT_EQ(touch->FirstJoystick(), FirstTouchedJoystick::Left);
    right->Touch(7, {-0.5f, 0.0f});
    Frame();
    EXPECT_TRUE(left->HasPointer());
    EXPECT_FALSE(right->HasPointer());
    EXPECT_EQ(right->Value(), Vector2::zero());
    EXPECT_EQ(right->HandlePosition(), right->RestPosition());

    // Two fingers are left alone.
    right->Touch(8, {-0.5f, 0.0f});
    Frame();
    EXPECT_TRUE(left->HasPointer());
    EXPECT_TRUE(right->HasPointer());

    right->SetEnabled(false);
    Frame();
    EXPECT_FALSE(right->HasPointer());
    left->Release();
    Frame();
    EXPECT_EQ(touch->FirstJoystick(), FirstTouchedJoystick::None);
}

}  // namespace
