// The survivor's input, read once per frame from the input mapping and turned
// into plain values the game polls: the movement and aim axes and the button
// flags, most of them true only in the frame of a press or release. HUD
// sections, windows and automatic play switch the reading off and on.
#pragma once

#include "core/errors/IRecyclable.h"
#include "core/input/PlayerUISectionType.h"
#include "core/timing/Timer.h"
#include "core/util/LoadTimeHook.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class InputPlayer;
class Transform;
}  // namespace platform

namespace game {

class IAutoAimWeapon;
class IInputPlayerRecord;

class InputController : public platform::Component, public IRecyclable {
public:
    // Seconds simple controls wait, standing still with targets near, before
    // aiming on their own.
    static constexpr float TIME_TO_AIM = 0.5f;
    // Passes a section's change to the city and the world-map menu
    // drop-downs that exist (camera_hud's).
    static inline LoadTimeHook<void(PlayerUISectionType section, bool toggle)> MenuDropdownsHook;

    InputController();

    // Once, when the survivor is set up. A local survivor reads the mapping's
    // player `playerId`; a remote one disables the controller. Takes the
    // survivor on its object (an IInputSurvivor) and its player record, and
    // forces the record's simple controls on.
    void Initialize(bool localPlayer, platform::Transform* survivorTransform,
                    platform::Camera* mainCamera, int playerId = 0);

    // Nested switch of the reading: each false needs a true before reading
    // resumes; a true with nothing to undo resumes at once. Switching off
    // clears the values.
    void ToggleInputExceptPauseButton(bool toggle);
    // Allows or bars one HUD section, after telling the menu drop-downs.
    void ToggleInputs(PlayerUISectionType section, bool toggle);
    // Zeroes the axes and clears the flags, except the one-shot ranged flag,
    // the aim-pressed flag, the crouch toggle and the roll cooldown.
    void CleanInputs();
    // The roll button is ignored for that many seconds.
    void SetRollCooldown(float seconds);
    // Actions 0 and 1 as the mapping gives them, without curves.
    platform::Vector2 GetRawMovementAxis() const;
    // The input on the ground plane, seen from the camera: forward is the
    // camera's flattened forward. Zero, with a warning, before Initialize.
    platform::Vector3 GetWorldAimDirection(platform::Vector2 input) const;
    platform::Vector3 GetWorldAimDirection() const { return GetWorldAimDirection(m_aimAxisInput); }
    void ToggleAutoAim(bool anyTargets) { m_anyTargets = anyTargets; }

    void Recycle(bool recycleAll) override;

    void Start() override;
    void Update() override;

    // Axes and aiming.
    platform::Vector2 MovementAxisInput() const { return m_movementAxisInput; }
    void SetMovementAxisInput(platform::Vector2 value) { m_movementAxisInput = value; }
    platform::Vector2 AimAxisInput() const { return m_aimAxisInput; }
    void SetAimAxisInput(platform::Vector2 value) { m_aimAxisInput = value; }
    bool AimAxisIsPressed() const { return m_aimAxisIsPressed; }
    void SetAimAxisIsPressed(bool value) { m_aimAxisIsPressed = value; }
    bool IsAiming() const { return m_isAiming; }
    void SetIsAiming(bool value) { m_isAiming = value; }
    bool IsMovementAxisInput() const { return m_isMovementAxisInput; }
    void SetIsMovementAxisInput(bool value) { m_isMovementAxisInput = value; }
    bool AnyUserInput() const { return m_anyUserInput; }
    void SetAnyUserInput(bool value) { m_anyUserInput = value; }

    // The crouch toggle, unless crouching is disabled.
    bool IsCrouching() const { return m_isCrouching && !m_disableCrouch; }
    void SetIsCrouching(bool value) { m_isCrouching = value; }
    bool DisableCrouch() const { return m_disableCrouch; }
    void SetDisableCrouch(bool value) { m_disableCrouch = value; }

    // Buttons.
    bool FireButton() const { return m_fireButton; }
    void SetFireButton(bool value) { m_fireButton = value; }
    bool AttackButton() const { return m_attackButton; }
    void SetAttackButton(bool value) { m_attackButton = value; }
    bool Reload() const { return m_reload; }
    void SetReload(bool value) { m_reload = value; }
    bool ItemButton1() const { return m_itemButton1; }
    void SetItemButton1(bool value) { m_itemButton1 = value; }
    bool ItemButton2() const { return m_itemButton2; }
    void SetItemButton2(bool value) { m_itemButton2 = value; }
    bool ItemButton3() const { return m_itemButton3; }
    void SetItemButton3(bool value) { m_itemButton3 = value; }
    bool InventoryButton() const { return m_inventoryButton; }
    void SetInventoryButton(bool value) { m_inventoryButton = value; }
    bool CraftingButton() const { return m_craftingButton; }
    void SetCraftingButton(bool value) { m_craftingButton = value; }
    bool CitySurvivorsManagementButton() const { return m_citySurvivorsManagementButton; }
    void SetCitySurvivorsManagementButton(bool value) { m_citySurvivorsManagementButton = value; }
    bool ConstructionButton() const { return m_constructionButton; }
    void SetConstructionButton(bool value) { m_constructionButton = value; }
    bool ShopButton() const { return m_shopButton; }
    void SetShopButton(bool value) { m_shopButton = value; }
    bool OptionsButton() const { return m_optionsButton; }
    void SetOptionsButton(bool value) { m_optionsButton = value; }
    bool QuestButton() const { return m_questButton; }
    void SetQuestButton(bool value) { m_questButton = value; }
    bool AutoButton() const { return m_autoButton; }
    void SetAutoButton(bool value) { m_autoButton = value; }
    bool ContextualActionButton() const { return m_contextualActionButton; }
    void SetContextualActionButton(bool value) { m_contextualActionButton = value; }
    bool RollButton() const { return m_rollButton; }
    void SetRollButton(bool value) { m_rollButton = value; }
    bool RangedButtonAutomatic() const { return m_rangedButtonAutomatic; }
    void SetRangedButtonAutomatic(bool value) { m_rangedButtonAutomatic = value; }
    bool RangedButtonOneShot() const { return m_rangedButtonOneShot; }
    void SetRangedButtonOneShot(bool value) { m_rangedButtonOneShot = value; }

    // State.
    bool RollInCooldown() const { return m_rollInCooldown; }
    void SetRollInCooldown(bool value) { m_rollInCooldown = value; }
    // 0 to 1 over the cooldown (never past 1); 0 when no cooldown runs.
    float RollCooldownProgress() const;
    bool ShootWithAimAxis() const { return m_shootWithAimAxis; }
    void SetShootWithAimAxis(bool value) { m_shootWithAimAxis = value; }
    bool FakeInput() const { return m_fakeInput; }
    void SetFakeInput(bool value) { m_fakeInput = value; }
    bool AutoplayMode() const { return m_autoplayMode; }
    void SetAutoplayMode(bool value) { m_autoplayMode = value; }
    bool Initialized() const { return m_initialized; }
    void SetInitialized(bool value) { m_initialized = value; }
    bool Toggled() const { return m_toggled; }
    void SetToggled(bool value) { m_toggled = value; }
    bool LocalPlayer() const { return m_localPlayer; }
    // The equipped ranged weapon, or null; set by the aiming controller.
    IAutoAimWeapon* WeaponEquipped() const;
    void SetWeaponEquipped(IAutoAimWeapon* weapon);
    bool UseJoystickDeadZone() const { return m_useJoystickDeadZone; }
    float JoystickDeadZone() const { return m_joystickDeadZone; }

    // Axis length to factor; both ease in and out from (0, 0) to (1, 1)
    // unless set.
    void SetSensitivityCurves(platform::AnimationCurve move, platform::AnimationCurve aim);
    void SetJoystickDeadZone(float deadZone, bool useDeadZone);

    // Fields: "m_joystickDeadZone", "m_tabletDeadZoneScale",
    // "m_useJoystickDeadZone", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The mapping's player, looked up each time so that a reset mapping
    // never leaves a dangling player; null when there is none.
    platform::InputPlayer* InputSystemPlayer() const;
    // The axis times its curve's factor at the axis length.
    platform::Vector2 Curved(platform::Vector2 axis, bool movement) const;
    platform::Vector2 ApplyDeadZones(platform::Vector2 axis, bool movement);
    bool UserInputTest(const platform::InputPlayer& player) const;
    IInputPlayerRecord* CurrentPlayer() const;
    bool UseSimpleControllers() const;
    bool IsHudActive() const;
    void UpdateAiming(const platform::InputPlayer& player, bool wasCrouching);
    void ReadButtons(const platform::InputPlayer& player);

    platform::AnimationCurve m_sensitivityCurveMove;
    platform::AnimationCurve m_sensitivityCurveAim;
    float m_joystickDeadZone = 0.1f;
    float m_tabletDeadZoneScale = 0.675f;
    bool m_useJoystickDeadZone = false;

    bool m_localPlayer = false;
    bool m_toggled = false;
    int m_toggledCounter = 0;

    bool m_hasInputSystemPlayer = false;
    int m_inputSystemPlayerId = 0;
    platform::Ref<platform::Camera> m_mainCamera;

    bool m_wasAiming = false;
    platform::Vector2 m_fixedMousePosition;
    bool m_isCrouching = false;
    bool m_disableCrouch = false;

    // An IInputPlayerRecord, an IInputSurvivor and an IAutoAimWeapon.
    platform::Ref<platform::Component> m_currentPlayer;
    platform::Ref<platform::Component> m_currentSurvivor;
    platform::Ref<platform::Component> m_weaponEquipped;
    bool m_anyTargets = false;

    Timer m_rollCooldown;
    bool m_rollInCooldown = false;

    bool m_canOpenInventory = true;
    bool m_canOpenShop = true;
    bool m_canOpenQuests = true;
    bool m_canOpenConstruction = true;
    bool m_canOpenCrafting = true;
    bool m_canOpenSurvivorManagement = true;
    bool m_canOpenOptions = true;
    bool m_canMove = true;

    float aimTimer = 0.0f;

    platform::Vector2 m_movementAxisInput;
    platform::Vector2 m_aimAxisInput;
    bool m_aimAxisIsPressed = false;
    bool m_isAiming = false;
    bool m_isMovementAxisInput = false;
    bool m_anyUserInput = false;

    bool m_fireButton = false;
    bool m_attackButton = false;
    bool m_reload = false;
    bool m_itemButton1 = false;
    bool m_itemButton2 = false;
    bool m_itemButton3 = false;
    bool m_inventoryButton = false;
    bool m_craftingButton = false;
    bool m_citySurvivorsManagementButton = false;
    bool m_constructionButton = false;
    bool m_shopButton = false;
    bool m_optionsButton = false;
    bool m_questButton = false;
    bool m_autoButton = false;
    bool m_contextualActionButton = false;
    bool m_rollButton = false;
    bool m_rangedButtonAutomatic = false;
    bool m_rangedButtonOneShot = false;

    bool m_shootWithAimAxis = false;
    bool m_fakeInput = false;
    bool m_autoplayMode = false;
    bool m_initialized = false;
};

}  // namespace game
