#include "core/input/InputController.h"

#include <algorithm>
#include <limits>

#include "core/input/IAutoAimWeapon.h"
#include "core/input/IInputHud.h"
#include "core/input/IInputSurvivor.h"
#include "core/input/InputActions.h"
#include "core/input/InputDevice.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace game {

REGISTER_COMPONENT(InputController);

namespace {

using platform::Vector2;
using platform::Vector3;
namespace ids = InputActions;

// The share of the screen width that mouse aiming maps to a full aim axis.
constexpr float kMouseAimScreenFraction = 0.3f;
// The squared curved axis length above which a stick counts as user input.
constexpr float kUserInputSqrThreshold = 0.01f;

Vector3 FlattenedDirection(Vector3 v) {
    v.y = 0.0f;
    return v.normalized();
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

InputController::InputController()
    : m_sensitivityCurveMove(platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)),
      m_sensitivityCurveAim(platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {}

void InputController::Initialize(bool localPlayer, platform::Transform* /*survivorTransform*/,
                                 platform::Camera* mainCamera, int playerId) {
    m_toggled = true;
    m_localPlayer = localPlayer;
    if (localPlayer) {
        m_hasInputSystemPlayer = true;
        m_inputSystemPlayerId = playerId;
    } else {
        SetEnabled(false);
    }
    IInputSurvivor* survivor = GetComponent<IInputSurvivor>();
    m_currentSurvivor = dynamic_cast<platform::Component*>(survivor);
    m_currentPlayer =
        survivor ? dynamic_cast<platform::Component*>(survivor->InputPlayerRecord()) : nullptr;
    m_mainCamera = mainCamera;
    if (IInputPlayerRecord* player = CurrentPlayer())
        player->SetUseSimpleControllers(true);
    m_initialized = true;
}

platform::InputPlayer* InputController::InputSystemPlayer() const {
    return m_hasInputSystemPlayer ? platform::Input::GetPlayer(m_inputSystemPlayerId) : nullptr;
}

void InputController::ToggleInputExceptPauseButton(bool toggle) {
    if (!toggle) {
        ++m_toggledCounter;
        m_toggled = false;
        CleanInputs();
        return;
    }
    if (m_toggledCounter > 0) {
        --m_toggledCounter;
        if (m_toggledCounter == 0)
            m_toggled = true;
    } else {
        m_toggled = true;
    }
}

void InputController::ToggleInputs(PlayerUISectionType section, bool toggle) {
    MenuDropdownsHook(section, toggle);
    switch (section) {
        case PlayerUISectionType::Movement:
            m_canMove = toggle;
            break;
        case PlayerUISectionType::Crafting:
            m_canOpenCrafting = toggle;
            platform::Debug::Log(std::string("Toggle Crafting Button: ") + BoolText(toggle));
            break;
        case PlayerUISectionType::Construction:
            m_canOpenConstruction = toggle;
            break;
        case PlayerUISectionType::Survivors:
            m_canOpenSurvivorManagement = toggle;
            break;
        case PlayerUISectionType::Quests:
            m_canOpenQuests = toggle;
            platform::Debug::Log(std::string("Toggle Quest Button: ") + BoolText(toggle));
            break;
        case PlayerUISectionType::Inventory:
            m_canOpenInventory = toggle;
            break;
        case PlayerUISectionType::Options:
            m_canOpenOptions = toggle;
            break;
        case PlayerUISectionType::Shop:
            m_canOpenShop = toggle;
            break;
        default:
            break;
    }
}

void InputController::CleanInputs() {
    m_movementAxisInput = Vector2::zero();
    m_aimAxisInput = Vector2::zero();
    m_fakeInput = false;
    m_isAiming = false;
    m_isMovementAxisInput = false;
    m_fireButton = false;
    m_reload = false;
    m_itemButton1 = false;
    m_itemButton2 = false;
    m_itemButton3 = false;
    m_inventoryButton = false;
    m_craftingButton = false;
    m_citySurvivorsManagementButton = false;
    m_attackButton = false;
    m_contextualActionButton = false;
    m_rollButton = false;
    m_rangedButtonAutomatic = false;
    m_optionsButton = false;
    m_questButton = false;
    m_autoButton = false;
    m_shopButton = false;
    m_constructionButton = false;
}

void InputController::SetRollCooldown(float seconds) {
    m_rollCooldown.SetTime(seconds);
    m_rollInCooldown = true;
}

float InputController::RollCooldownProgress() const {
    // A finished cooldown resets the timer to no length, whose raw progress
    // is 0 / 0.
    if (m_rollCooldown.Duration() <= 0.0f)
        return 0.0f;
    // The timer overruns by up to a frame before the next frame resets it.
    return platform::Mathf::Clamp01(m_rollCooldown.GetProgress());
}

IAutoAimWeapon* InputController::WeaponEquipped() const {
    return platform::ComponentCast<IAutoAimWeapon>(m_weaponEquipped.Get());
}

void InputController::SetWeaponEquipped(IAutoAimWeapon* weapon) {
    m_weaponEquipped = dynamic_cast<platform::Component*>(weapon);
}

Vector2 InputController::GetRawMovementAxis() const {
    const platform::InputPlayer* player = InputSystemPlayer();
    if (player == nullptr)
        return Vector2::zero();
    return {player->GetAxis(ids::Move_Horizontal_Action),
            player->GetAxis(ids::Move_Vertical_Action)};
}

Vector3 InputController::GetWorldAimDirection(Vector2 input) const {
    if (!m_initialized) {
        platform::Debug::LogWarning(
            "[WARNING] GetWorldAimDirection can calculate direction because InputController "
            "isn't initialized");
        return Vector3::zero();
    }
    // Without a camera the view is taken as looking along the world's axes.
    const platform::Camera* camera = m_mainCamera.Get();
    const Vector3 forward =
        FlattenedDirection(camera ? camera->transform()->forward() : Vector3::forward());
    const Vector3 right =
        FlattenedDirection(camera ? camera->transform()->right() : Vector3::right());
    Vector3 result = forward * input.y + right * input.x;
    result.y = 0.0f;
    return result;
}

void InputController::Recycle(bool /*recycleAll*/) {
    CleanInputs();
    m_hasInputSystemPlayer = false;
    m_toggled = false;
    m_wasAiming = false;
    m_fixedMousePosition = Vector2::zero();
}

void InputController::SetSensitivityCurves(platform::AnimationCurve move,
                                           platform::AnimationCurve aim) {
    m_sensitivityCurveMove = std::move(move);
    m_sensitivityCurveAim = std::move(aim);
}

void InputController::SetJoystickDeadZone(float deadZone, bool useDeadZone) {
    m_joystickDeadZone = deadZone;
    m_useJoystickDeadZone = useDeadZone;
}

void InputController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_joystickDeadZone", m_joystickDeadZone);
    reader.Optional("m_tabletDeadZoneScale", m_tabletDeadZoneScale);
    reader.Optional("m_useJoystickDeadZone", m_useJoystickDeadZone);
}

void InputController::Start() {
    if (InputDevice::IsLargeScreenDeviceHook())
        m_joystickDeadZone *= m_tabletDeadZoneScale;
}

Vector2 InputController::Curved(Vector2 axis, bool movement) const {
    const platform::AnimationCurve& curve =
        movement ? m_sensitivityCurveMove : m_sensitivityCurveAim;
    return axis * curve.Evaluate(axis.magnitude());
}

Vector2 InputController::ApplyDeadZones(Vector2 axis, bool movement) {
    const Vector2 result = Curved(axis, movement);
    if (movement)
        m_isMovementAxisInput = axis.magnitude() > 0.0f;
    return result;
}

bool InputController::UserInputTest(const platform::InputPlayer& player) const {
    if (player.GetAnyButtonDown())
        return true;
    const Vector2 move = m_canMove ? Curved({player.GetAxis(ids::Move_Horizontal_Action),
                                             player.GetAxis(ids::Move_Vertical_Action)},
                                            true)
                                   : Vector2::zero();
    const Vector2 aim = Curved(
        {player.GetAxis(ids::Aim_Horizontal_Action), player.GetAxis(ids::Aim_Vertical_Action)},
        false);
    return move.sqrMagnitude() > kUserInputSqrThreshold ||
           aim.sqrMagnitude() > kUserInputSqrThreshold;
}

IInputPlayerRecord* InputController::CurrentPlayer() const {
    return platform::ComponentCast<IInputPlayerRecord>(m_currentPlayer.Get());
}

bool InputController::UseSimpleControllers() const {
    const IInputPlayerRecord* player = CurrentPlayer();
    return player != nullptr && player->UseSimpleControllers();
}

bool InputController::IsHudActive() const {
    const IInputHud* hud = IInputHud::Instance();
    return hud != nullptr && hud->IsHudActive();
}

void InputController::Update() {
    platform::InputPlayer* player = InputSystemPlayer();
    if (!m_localPlayer || player == nullptr)
        return;

    m_anyUserInput = UserInputTest(*player);
    if (m_autoplayMode && m_anyUserInput)
        m_autoplayMode = false;
    if (m_autoplayMode || m_fakeInput || !m_initialized)
        return;

    if (m_rollInCooldown) {
        if (m_rollCooldown.HasFinished()) {
            m_rollCooldown.Reset();
            m_rollInCooldown = false;
        } else {
            m_rollCooldown.Update(platform::Time::deltaTime());
        }
    }

    if (!m_toggled)
        return;

    const bool wasCrouching = IsCrouching();
    m_movementAxisInput = {player->GetAxis(ids::Move_Horizontal_Action),
                           player->GetAxis(ids::Move_Vertical_Action)};

    if (player->GetButton(ids::Aiming_Mouse_Action)) {
        const Vector2 mouse = platform::Input::mousePosition();
        if (!m_wasAiming) {
            m_wasAiming = true;
            m_fixedMousePosition = mouse;
        }
        const float range = static_cast<float>(platform::Screen::width()) * kMouseAimScreenFraction;
        Vector2 aim = (mouse - m_fixedMousePosition) / range;
        if (aim.sqrMagnitude() > 1.0f)
            aim = aim.normalized();
        m_aimAxisInput = aim;
    } else {
        m_wasAiming = false;
        m_fixedMousePosition = Vector2::zero();
        m_aimAxisInput = {player->GetAxis(ids::Aim_Horizontal_Action),
                          player->GetAxis(ids::Aim_Vertical_Action)};
        m_movementAxisInput = ApplyDeadZones(m_movementAxisInput, true);
        m_aimAxisInput = ApplyDeadZones(m_aimAxisInput, false);
        m_aimAxisIsPressed = std::max(player->GetAxisTimeActive(ids::Aim_Vertical_Action),
                                      player->GetAxisTimeActive(ids::Aim_Horizontal_Action)) > 0.0f;
    }

    const bool wasAiming = m_isAiming;
    UpdateAiming(*player, wasCrouching);
    ReadButtons(*player);

    if (m_isCrouching && !m_disableCrouch && m_isAiming) {
        if (wasAiming && !wasCrouching)
            m_isAiming = false;  // crouch was pressed while aiming
        else if (wasCrouching && !wasAiming)
            m_isCrouching = false;  // aiming started while crouched
    }
}

void InputController::UpdateAiming(const platform::InputPlayer& player, bool wasCrouching) {
    if (!UseSimpleControllers()) {
        m_isAiming = m_aimAxisInput.sqrMagnitude() > std::numeric_limits<float>::denorm_min();
        return;
    }
    if (player.GetButton(ids::Ranged_Attack_Action)) {
        m_isAiming = true;
        aimTimer = 0.0f;
        return;
    }
    if (const IAutoAimWeapon* weapon = WeaponEquipped())
        m_anyTargets = weapon->AnyAutoAimTargets(transform()->position(), m_currentSurvivor.Get());
    const IInputHud* hud = IInputHud::Instance();
    const bool rangedButtonActive = hud != nullptr && hud->IsRangedButtonActive();
    if (m_movementAxisInput == Vector2::zero() && !wasCrouching && m_anyTargets &&
        rangedButtonActive) {
        aimTimer += platform::Time::deltaTime();
        if (aimTimer >= TIME_TO_AIM)
            m_isAiming = true;
    } else {
        m_isAiming = false;
        aimTimer = 0.0f;
    }
}

void InputController::ReadButtons(const platform::InputPlayer& player) {
    const bool hud = IsHudActive();
    m_fireButton = hud && player.GetButton(ids::Fire_Action);
    m_attackButton = hud && player.GetButton(ids::Melee_Attack_Action);
    if (player.GetButtonDown(ids::Crouch_Action))
        m_isCrouching = !IsCrouching();
    m_itemButton1 = player.GetButtonDown(ids::Item1_Action);
    m_itemButton2 = player.GetButtonDown(ids::Item2_Action);
    m_itemButton3 = player.GetButtonDown(ids::Item3_Action);
    m_shopButton = m_canOpenShop && player.GetButtonDown(ids::Open_Shop_Action);
    m_autoButton = player.GetButtonDown(ids::Auto_Mode_Action);
    m_reload = player.GetButtonDown(ids::Reload_Action);
    m_contextualActionButton = player.GetButtonUp(ids::Contextual_Action);
    m_rollButton = !m_rollInCooldown && player.GetButtonDown(ids::Roll);
    m_rangedButtonAutomatic = hud && player.GetButton(ids::Ranged_Attack_Action);
    m_rangedButtonOneShot = hud && player.GetButtonUp(ids::Ranged_Attack_Action);
    m_questButton = m_canOpenQuests && player.GetButtonDown(ids::Open_Quest_Action);
    m_craftingButton = m_canOpenCrafting && player.GetButtonDown(ids::Open_Craft_Action);
    m_constructionButton = m_canOpenConstruction && player.GetButtonDown(ids::Construction_Mode);
    m_citySurvivorsManagementButton =
        m_canOpenSurvivorManagement && player.GetButtonDown(ids::City_Survivors_Management_Action);
    m_inventoryButton = m_canOpenInventory && player.GetButtonDown(ids::Open_Inventory_Action);
    m_optionsButton = m_canOpenOptions && player.GetButtonDown(ids::Options_Action);
}

}  // namespace game
