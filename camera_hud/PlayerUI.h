// The gameplay HUD of the main local survivor: the screen joysticks, the
// melee, ranged and contextual-action buttons, the equipment buttons, the
// survivor panel, the armour figure, the autoplay and crouch indicators, the
// relief and remote-trigger buttons, the notification pips and the window
// buttons. It is the play scenes' gameplay UI and a scene singleton; its
// sections switch on and off with the input sections they stand for.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/IInputHud.h"
#include "core/input/PlayerUISectionType.h"
#include "items/inventory/InventoryTypes.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "player/EquipmentHelper.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/WindowTypes.h"
#include "world_map/GameUIBase.h"

namespace platform {
class TouchController;
}  // namespace platform

namespace game {

class ActiveSkillButtonUI;
class ArmorStatusUI;
class AutoplayAI;
class ContextualActionSource;
class ContextualActionUser;
class EquipmentUIButton;
class HumanController;
class InputController;
class InventoryItemSO;
class InventorySlot;
class MenuDropdownWindow;
class Survivor;
class SurvivorInfoUI;
class VantorButton;
class VitalState;
class VitalStatesController;

// One section of the HUD: a canvas group that shows, hides and locks its
// widgets together with the input section of its type.
class PlayerUISections : public platform::Component {
public:
    PlayerUISectionType SectionType() const { return m_sectionType; }
    void SetSectionType(PlayerUISectionType type) { m_sectionType = type; }
    platform::CanvasGroup* CanvasGroup() const { return m_canvasGroup.Get(); }
    void SetCanvasGroup(platform::CanvasGroup* group) { m_canvasGroup.Set(group); }

    // The group's alpha 1 or 0, interactable and blocking rays or not, then
    // the input section follows (GameUI::ToggleInputs).
    void Toggle(bool on);

    void Awake() override;
    // "m_sectionType" (a PlayerUISectionType name), "m_canvasGroup" (a path
    // below the section, "" for its own object), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    PlayerUISectionType m_sectionType = PlayerUISectionType::None;
    WidgetPart<platform::CanvasGroup> m_canvasGroup;
};

class PlayerUI : public GameUIBase, public IEquipmentListener, public IInputHud {
public:
    // Localization key of the toast the commander button shows outside the
    // city.
    static constexpr const char* NEED_STAY_IN_CITY = "NEED_STAY_IN_CITY";
    // Game seconds between two checks of the relief buttons.
    static constexpr float VITAL_CHECK_INTERVAL = 1.0f;
    // Consecutive frames of heavy throttling tolerated in play.
    static constexpr int MAX_THROTTLING_FRAMES = 4;

    PlayerUI();
    ~PlayerUI() override;

    // The scene's HUD, or null.
    static PlayerUI* Instance();
    static bool IsAvailable() { return Instance() != nullptr; }

    // GameUI registers every spawned survivor: a local one gets its
    // crosshair; the main local player's survivor binds the HUD, which then
    // runs its per-frame work until that survivor is unregistered.
    void RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) override;
    void UnregisterSurvivor(Survivor* survivor) override;
    // An object made for the survivor, destroyed when it is unregistered.
    void RegisterSurvivorContent(Survivor* survivor, platform::GameObject* content);
    void CreateCrossHair(Survivor* survivor);

    // Shows or hides the touch controls; without them logs "[ERROR]
    // touchControls not assigned in: {0}".
    void ToggleScreenJoysticks(bool useJoysticks);
    // Shows or hides the movement joystick and allows or bars movement with
    // it (GameUI::ToggleInputs with the Movement section).
    void ToggleMovementJoystick(bool toggle);

    // The weapon controls follow the equipped slot: melee for none, a melee
    // weapon or a trap; ranged for a gun or a throwable.
    void CheckWeaponToState();
    void MeleeState(const InventoryItemSO* item);
    void RangedState(const InventoryItemSO* item);
    void RefreshEquipmentButtons();
    void ShowAutoplayUI(bool state);

    // Sections.
    void ToggleAllPlayerUISections(bool on) { ToggleAllSections(on); }
    void ToggleAllSections(bool on);
    void ToggleSelectedSections(PlayerUISectionType type, bool on);
    void ActivateSelectedSections(const std::vector<PlayerUISectionType>& types);
    void ActivateFtueCityCinematicUI();

    // Checks.
    void CheckNotificationPips();
    // Hides the battery-and-clock block, then shows it when the HUD's
    // survivor exists and its player's options enable the display.
    void CheckBatteryAndClock();
    void CheckVitalStates();
    void ThrottlingSafetyCheck();
    static void SetInGameThrottling();

    // With a source (and CanShowContextual) the contextual-action button
    // replaces the weapon controls; without one they come back.
    void ToggleContextualAction(ContextualActionSource* source);

    // Button handlers.
    void OnDoubleSpeedButton();
    void OnRemoteTriggerButton();
    void OnPeeButton();
    void OnPooButton();
    void OnPartyButton();
    void OnInboxButton();
    void OnInventoryButton();
    void OnQuestSystemButton();
    void OnOptionsButton();
    void OnShopButton();
    void OnCommanderViewButton();
    void OnSkillButton();
    void OnCraftingButton();
    void OnSurvivorsButton();
    void OnSquadButton();

    // IEquipmentListener.
    void OnEquipmentChanged(IEquipable* newItem, IEquipable* previousItem) override;
    void InventoryChanged(InventoryChangedReasons reason, InventorySlot* slot);
    platform::GameObject* GetGameObject() const { return gameObject(); }

    // Set by the survivor when an attack cancels a running contextual
    // action; floating contextual actions are offered only while set.
    bool CanShowContextual = true;
    bool IsMelee() const { return m_isMelee; }
    bool HasContextualAction() const { return m_hasContextualAction; }
    bool HasMainPlayer() const { return m_hasMainPlayer; }
    // The autoplay button and its highlight, shown while autoplay runs.
    platform::GameObject* AutoButton() const { return m_autoButton.Get(); }
    platform::Image* AutoHighlight() const { return m_autoHighlight.Get(); }
    int SafetyFrameCount() const { return m_safetyFrameCount; }

    SurvivorInfoUI* SurvivorInfo() const;
    game::ArmorStatusUI* ArmorStatus() const;
    game::MenuDropdownWindow* MenuDropdownWindow() const;
    // Shows the menu dropdown's object (the developer tools' skips and resets).
    void ShowMenuDropdown();
    // The two equipment buttons; null when the HUD has none.
    EquipmentUIButton* Equipment1() const;
    EquipmentUIButton* Equipment2() const;
    // The ranged-attack button's object; null when the HUD has none.
    platform::GameObject* RangedButton() const { return m_rangedButton.Get(); }
    void SetRangedButton(platform::GameObject* button) { m_rangedButton.Set(button); }
    // The ranged-attack button exists and is active in the hierarchy.
    bool IsRangedButtonActive() const override;
    // Active and enabled, for the survivor's input controller.
    bool IsHudActive() const override { return isActiveAndEnabled(); }

    // The registered main survivor; null before one is bound.
    Survivor* GetSurvivor() const;
    // Only stores the survivor (no registration), for callers that show it
    // without the HUD's per-frame work.
    void SetSurvivor(Survivor* survivor);
    // The block with the battery level and the clock.
    platform::GameObject* BatteryAndClock() const { return m_batteryAndTimeGameObject.Get(); }
    void SetBatteryAndClock(platform::GameObject* block) { m_batteryAndTimeGameObject.Set(block); }
    // The object holding the movement joystick's base: set in code, else the
    // base's parent.
    platform::GameObject* MovementJoystick() const;
    void SetMovementJoystick(platform::GameObject* joystick) { m_movementJoystick = joystick; }

    // Parts set in code (a template names them by path below the HUD).
    struct Parts {
        platform::TouchController* touchController = nullptr;
        platform::TouchController* touchControllerVisible = nullptr;
        EquipmentUIButton* equipment1 = nullptr;
        EquipmentUIButton* equipment2 = nullptr;
        platform::GameObject* rightJoystick = nullptr;
        platform::Graphic* rightJoystickBase = nullptr;
        platform::Graphic* leftJoystickBase = nullptr;
        platform::GameObject* meleeButton = nullptr;
        platform::Image* meleeButtonImage = nullptr;
        platform::GameObject* rangedButton = nullptr;
        platform::Image* rangedButtonImage = nullptr;
        platform::GameObject* autoButton = nullptr;
        platform::Image* autoHighlight = nullptr;
        platform::Graphic* autoMessage = nullptr;
        VantorButton* autoDoubleSpeedButton = nullptr;
        platform::Image* crouchHighlight = nullptr;
        platform::CanvasGroup* contextualActionButton = nullptr;
        platform::GameObject* contextualActionButtonGO = nullptr;
        ActiveSkillButtonUI* activeSkillButton = nullptr;
        platform::Image* contextualActionIcon = nullptr;
        SurvivorInfoUI* survivorInfo = nullptr;
        platform::GameObject* skillNotificationPip = nullptr;
        platform::GameObject* craftingNotificationPip = nullptr;
        platform::CanvasGroup* remoteTriggerButton = nullptr;
        platform::GameObject* peeButton = nullptr;
        platform::GameObject* pooButton = nullptr;
        platform::GameObject* batteryAndTimeGameObject = nullptr;
        game::ArmorStatusUI* armorStatus = nullptr;
        platform::GameObject* inboxButton = nullptr;
        game::MenuDropdownWindow* menuDropdown = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetSections(const std::vector<PlayerUISections*>& sections);
    void SetCityOnlyUI(const std::vector<platform::GameObject*>& objects);
    const std::vector<WidgetPart<PlayerUISections>>& Sections() const { return m_playerUISections; }
    // A prefab (core/pools/Prefabs.h) carrying CrossHairUI and FloatingUI.
    void SetCrossHairUITemplate(const platform::GameObject* prefab) {
        m_crossHairUITemplate = prefab;
    }
    void SetFistIcon(std::string sprite) { m_fistIcon = std::move(sprite); }
    const std::string& FistIcon() const { return m_fistIcon; }
    platform::Color DoubleSpeedColor() const { return m_doubleSpeedColor; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    // Parts by path below the HUD, all optional: "m_touchController",
    // "m_touchControllerVisible", "m_equipment1", "m_equipment2",
    // "m_rightJoystick", "m_rightJoystickBase", "m_leftJoystickBase",
    // "m_meleeButton", "m_meleeButtonImage", "m_rangedButton",
    // "m_rangedButtonImage", "m_autoButton", "m_autoHighlight",
    // "m_autoMessage", "m_autoDoubleSpeedButton", "m_crouchHighlight",
    // "m_contextualActionButton", "m_contextualActionButtonGO",
    // "m_activeSkillButton", "m_contextualActionIcon", "m_survivorInfo",
    // "m_skillNotificationPip", "m_craftingNotificationPip",
    // "m_remoteTriggerButton", "m_peeButton", "m_pooButton",
    // "m_batteryAndTimeGameObject", "m_armorStatus", "m_inboxButton",
    // "m_menuDropdown"; arrays of paths "m_playerUISections",
    // "m_cityOnlyUI"; "m_fistIcon" (sprite), "m_doubleSpeedColor",
    // "m_crossHairUITemplate" (a template id).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_touchController, "m_touchController");
        f(m_touchControllerVisible, "m_touchControllerVisible");
        f(m_equipment1, "m_equipment1");
        f(m_equipment2, "m_equipment2");
        f(m_rightJoystick, "m_rightJoystick");
        f(m_rightJoystickBase, "m_rightJoystickBase");
        f(m_leftJoystickBase, "m_leftJoystickBase");
        f(m_meleeButton, "m_meleeButton");
        f(m_meleeButtonImage, "m_meleeButtonImage");
        f(m_rangedButton, "m_rangedButton");
        f(m_rangedButtonImage, "m_rangedButtonImage");
        f(m_autoButton, "m_autoButton");
        f(m_autoHighlight, "m_autoHighlight");
        f(m_autoMessage, "m_autoMessage");
        f(m_autoDoubleSpeedButton, "m_autoDoubleSpeedButton");
        f(m_crouchHighlight, "m_crouchHighlight");
        f(m_contextualActionButton, "m_contextualActionButton");
        f(m_contextualActionButtonGO, "m_contextualActionButtonGO");
        f(m_activeSkillButton, "m_activeSkillButton");
        f(m_contextualActionIcon, "m_contextualActionIcon");
        f(m_survivorInfo, "m_survivorInfo");
        f(m_skillNotificationPip, "m_skillNotificationPip");
        f(m_craftingNotificationPip, "m_craftingNotificationPip");
        f(m_remoteTriggerButton, "m_remoteTriggerButton");
        f(m_peeButton, "m_peeButton");
        f(m_pooButton, "m_pooButton");
        f(m_batteryAndTimeGameObject, "m_batteryAndTimeGameObject");
        f(m_armorStatus, "m_armorStatus");
        f(m_inboxButton, "m_inboxButton");
        f(m_menuDropdown, "m_menuDropdown");
    }

    InputController* SurvivorInput() const;
    void ToggleButton(platform::GameObject* button, bool on);
    void ToggleJoystick(platform::GameObject* joystick, bool on);
    void SwitchSection(PlayerUISections& section, bool on);
    void RefreshInbox();
    void RefreshJoystickFade();
    void RefreshAutoplay();
    void RefreshContextualAction();
    void RefreshRemoteTrigger();
    void RefreshRollButton();
    void ApplyCondition(VitalState* vital);
    // Opens the window through the survivor when there is one, else runs
    // `direct`.
    template <class F>
    void OpenWindow(WindowTypes withSurvivor, F&& direct);
    bool SurvivorCanTriggerObjects() const;

    std::vector<WidgetPart<PlayerUISections>> m_playerUISections;
    WidgetPart<platform::TouchController> m_touchController;
    WidgetPart<platform::TouchController> m_touchControllerVisible;
    WidgetPart<EquipmentUIButton> m_equipment1;
    WidgetPart<EquipmentUIButton> m_equipment2;
    WidgetPart<platform::GameObject> m_rightJoystick;
    WidgetPart<platform::Graphic> m_rightJoystickBase;
    WidgetPart<platform::Graphic> m_leftJoystickBase;
    WidgetPart<platform::GameObject> m_meleeButton;
    WidgetPart<platform::Image> m_meleeButtonImage;
    WidgetPart<platform::GameObject> m_rangedButton;
    WidgetPart<platform::Image> m_rangedButtonImage;
    WidgetPart<platform::GameObject> m_autoButton;
    WidgetPart<platform::Image> m_autoHighlight;
    WidgetPart<platform::Graphic> m_autoMessage;
    WidgetPart<VantorButton> m_autoDoubleSpeedButton;
    WidgetPart<platform::Image> m_crouchHighlight;
    WidgetPart<platform::CanvasGroup> m_contextualActionButton;
    WidgetPart<platform::GameObject> m_contextualActionButtonGO;
    WidgetPart<ActiveSkillButtonUI> m_activeSkillButton;
    WidgetPart<platform::Image> m_contextualActionIcon;
    WidgetPart<SurvivorInfoUI> m_survivorInfo;
    std::string m_fistIcon;
    const platform::GameObject* m_crossHairUITemplate = nullptr;
    std::vector<WidgetPart<platform::GameObject>> m_cityOnlyUI;
    WidgetPart<platform::GameObject> m_skillNotificationPip;
    WidgetPart<platform::GameObject> m_craftingNotificationPip;
    platform::Color m_doubleSpeedColor{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    WidgetPart<platform::CanvasGroup> m_remoteTriggerButton;
    WidgetPart<platform::GameObject> m_peeButton;
    WidgetPart<platform::GameObject> m_pooButton;
    WidgetPart<platform::GameObject> m_batteryAndTimeGameObject;
    WidgetPart<game::ArmorStatusUI> m_armorStatus;
    WidgetPart<platform::GameObject> m_inboxButton;
    WidgetPart<game::MenuDropdownWindow> m_menuDropdown;
    platform::Ref<platform::GameObject> m_movementJoystick;

    platform::Ref<Survivor> m_survivor;
    // The survivor's own input controller, as SurvivorInput last found it.
    mutable platform::Ref<InputController> m_survivorInput;
    bool m_hasMainPlayer = false;
    bool m_hasContextualAction = false;
    bool m_isDoubleSpeed = false;
    float m_nextVitalCheck = 0.0f;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<ContextualActionUser> m_contextualActionUser;
    platform::Color m_joystickColor = platform::Color::white();
    // By the survivor's instance id.
    std::map<int, std::vector<platform::Ref<platform::GameObject>>> m_survivorInstantiatedContent;
    int m_safetyFrameCount = 0;
    platform::Ref<AutoplayAI> m_autoplayAI;
    platform::Color m_doubleSpeedColor0 = platform::Color::white();
    // Owned by the survivor's vital-states controller, which outlives the
    // registration; dropped with it.
    VitalState* m_peeVitalState = nullptr;
    VitalState* m_pooVitalState = nullptr;
    VitalState* m_staminaVitalState = nullptr;
    platform::Ref<VitalStatesController> m_vitalStatesController;
    bool m_isMelee = true;
    // The equipment the HUD listens to; the connection tells whether it
    // still exists.
    platform::ScopedConnection m_inventoryConnection;
    // The menu's inventory entry's clicks, while the HUD exists.
    // The menu's entries, bound to their button handlers.
    std::vector<platform::ScopedConnection> m_menuEntryConnections;
    platform::ScopedConnection m_doubleSpeedConnection;
    platform::Ref<EquipmentHelper> m_equipmentHelper;

    static inline platform::Ref<PlayerUI> s_instance;
};

}  // namespace game
