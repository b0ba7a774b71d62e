/*
 * Runs the HUD of the main local player. RegisterSurvivor binds the widgets and listeners to a
 * survivor, Update refreshes them from that survivor while a main player is registered, and
 * UnregisterSurvivor lets go again. Survivors that are not the main player's can still own content
 * here, kept by instance id and destroyed when they leave. Window buttons go through the
 * survivor's state when there is one and open the window directly otherwise. Widgets are optional
 * parts resolved in Awake, before Start connects the buttons.
 */
#include "camera_hud/PlayerUI.h"

#include <algorithm>
#include <cmath>

#include "actors/progress/ActiveSkillButtonUI.h"
#include "actors/progress/SkillsController.h"
#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/HudWrites.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/SurvivorInfoUI.h"
#include "city/CityManager.h"
#include "core/input/InputController.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopManager.h"
#include "needs/ConditionController.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/VitalState.h"
#include "needs/VitalStateSO.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "player/AimController.h"
#include "player/AutoplayAI.h"
#include "player/CrossHairUI.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "ui/GameUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(PlayerUISections);
REGISTER_COMPONENT(PlayerUI);

namespace {

// The survivor's input controller reads its gated buttons through the HUD.
IInputHud* FindInputHud() {
    return PlayerUI::Instance();
}
// The constant exists for the side effect of its initialiser, which installs the look-up during
// static initialisation.
[[maybe_unused]] const bool kInputFindsTheHud = IInputHud::FindHook.Set(&FindInputHud);

constexpr std::string_view TOOLTIP_CRAFT = "TooltipCraft";
constexpr std::string_view TOOLTIP_SHOP = "TooltipShop";

// Writes only the values that differ, so it can be called often without touching the canvas group
// for nothing. Interaction and raycast blocking go together: a faded-out group that still blocked
// raycasts would swallow touches meant for what lies under it.
void SetGroup(platform::CanvasGroup* group, float alpha, bool interactive) {
    if (group == nullptr)
        return;
    if (std::fabs(group->alpha() - alpha) > hud::ALPHA_TOLERANCE)
        group->SetAlpha(alpha);
    if (group->interactable() != interactive)
        group->SetInteractable(interactive);
    if (group->blocksRaycasts() != interactive)
        group->SetBlocksRaycasts(interactive);
}

// The graphic takes the reference colour with its alpha scaled by `factor`,
// unless it shows that factor already.
void SetAlphaFactor(platform::Graphic* graphic, float factor, platform::Color reference) {
    if (graphic == nullptr)
        return;
    const float current = graphic->color().a;
    // The factor on show is worked back from the current alpha: a reference alpha of 0.5 and a
    // current alpha of 0.25 give 0.5. A reference alpha of zero can't be divided by, so the
    // current alpha itself is compared.
    const float shown = reference.a > 0.0f ? current / reference.a : current;
    if (std::fabs(shown - factor) <= hud::ALPHA_TOLERANCE)
        return;
    // The reference was passed by value, so scaling it leaves the caller's colour as it was.
    reference.a *= factor;
    graphic->SetColor(reference);
}

platform::Graphic* ButtonGraphic(VantorButton* button) {
    return button != nullptr ? button->GetComponent<platform::Graphic>() : nullptr;
}

// Being in the city means that a CityManager instance exists, so the answer is asked for afresh at
// each use and not stored.
bool InCity() {
    return CityManager::Instance() != nullptr;
}

}  // namespace

// --- PlayerUISections ---

void PlayerUISections::Toggle(bool on) {
    // The canvas group and GameUI get the same state, so that what the player sees and what the
    // inputs of this section type accept don't drift apart.
    SetGroup(m_canvasGroup.Get(), on ? 1.0f : 0.0f, on);
    if (GameUI::IsAvailable())
        GameUI::Instance()->ToggleInputs(m_sectionType, on);
}

void PlayerUISections::Awake() {
    m_canvasGroup.Resolve(*this, "m_canvasGroup");
}

void PlayerUISections::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_sectionType", m_sectionType, kPlayerUISectionTypeNames);
    m_canvasGroup.Read(reader, "m_canvasGroup");
}

// --- PlayerUI ---

PlayerUI::PlayerUI() {
    SetType(GameUiType::PlayerDefault);
}

PlayerUI::~PlayerUI() = default;

PlayerUI* PlayerUI::Instance() {
    return s_instance.Get();
}

void PlayerUI::Awake() {
    // The first HUD to wake becomes the instance and a second one leaves it alone. OnDestroy
    // clears the slot only for the HUD that holds it.
    if (!s_instance)
        s_instance = this;
    // The paths read by Deserialize turn into widgets here, so code that needs a part has to run
    // after this.
    ForEachPart(PartResolver(*this));
    for (auto& section : m_playerUISections)
        section.Resolve(*this, "m_playerUISections");
    for (auto& object : m_cityOnlyUI)
        object.Resolve(*this, "m_cityOnlyUI");
}

void PlayerUI::Start() {
    if (platform::TouchController* visible = m_touchControllerVisible.Get())
        hud::SetActive(visible, false);
    // Taken before RefreshAutoplay can recolour the button: this is the colour it goes back to
    // when double speed ends.
    if (platform::Graphic* graphic = ButtonGraphic(m_autoDoubleSpeedButton.Get()))
        m_doubleSpeedColor0 = graphic->color();
    if (VantorButton* doubleSpeed = m_autoDoubleSpeedButton.Get())
        m_doubleSpeedConnection = doubleSpeed->OnClickEvent.Connect(
            [this](platform::GameObject*) { OnDoubleSpeedButton(); });
    // Each entry of the menu opens what its button handler opens.
    if (game::MenuDropdownWindow* menu = m_menuDropdown.Get()) {
        const std::pair<MenuDropdownButtonType, void (PlayerUI::*)()> handlers[] = {
            {MenuDropdownButtonType::Inventory, &PlayerUI::OnInventoryButton},
            {MenuDropdownButtonType::Quest, &PlayerUI::OnQuestSystemButton},
            {MenuDropdownButtonType::Shop, &PlayerUI::OnShopButton},
            {MenuDropdownButtonType::Commander, &PlayerUI::OnCommanderViewButton},
            {MenuDropdownButtonType::Skills, &PlayerUI::OnSkillButton},
            {MenuDropdownButtonType::Survivors, &PlayerUI::OnSurvivorsButton},
            {MenuDropdownButtonType::Craft, &PlayerUI::OnCraftingButton},
            {MenuDropdownButtonType::Squad, &PlayerUI::OnSquadButton},
            {MenuDropdownButtonType::Settings, &PlayerUI::OnOptionsButton},
        };
        // Menu entries that are absent or carry no button are passed over. The handler is captured
        // by value because the table is gone when this block ends, while the connections stay in
        // m_menuEntryConnections until OnDestroy clears them.
        for (const auto& [type, handler] : handlers)
            if (MenuDropdownButton* entry = menu->Entry(type))
                if (auto* button = entry->GetComponent<VantorButton>())
                    m_menuEntryConnections.push_back(button->OnClickEvent.Connect(
                        [this, handler = handler](platform::GameObject*) { (this->*handler)(); }));
    }
}

void PlayerUI::OnEnable() {
    SetInGameThrottling();
    // The checks wait for a main player. If the HUD is enabled before one arrives,
    // RegisterSurvivor runs both of them later.
    if (m_hasMainPlayer) {
        CheckNotificationPips();
        CheckBatteryAndClock();
    }
}

void PlayerUI::OnDestroy() {
    // The helper keeps a plain pointer to its listeners.
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->RemoveListener(this);
    // The callbacks behind these connections capture this HUD, so they must not outlive it.
    m_inventoryConnection.Disconnect();
    m_menuEntryConnections.clear();
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// Overwrites the listed parts one for one, so a caller who wants to change a single widget still
// has to pass the others.
void PlayerUI::SetParts(const Parts& p) {
    m_touchController.Set(p.touchController);
    m_touchControllerVisible.Set(p.touchControllerVisible);
    m_equipment1.Set(p.equipment1);
    m_equipment2.Set(p.equipment2);
    m_rightJoystick.Set(p.rightJoystick);
    m_rightJoystickBase.Set(p.rightJoystickBase);
    m_leftJoystickBase.Set(p.leftJoystickBase);
    m_meleeButton.Set(p.meleeButton);
    m_meleeButtonImage.Set(p.meleeButtonImage);
    m_rangedButton.Set(p.rangedButton);
    m_rangedButtonImage.Set(p.rangedButtonImage);
    m_autoButton.Set(p.autoButton);
    m_autoHighlight.Set(p.autoHighlight);
    m_autoMessage.Set(p.autoMessage);
    m_autoDoubleSpeedButton.Set(p.autoDoubleSpeedButton);
    m_crouchHighlight.Set(p.crouchHighlight);
    m_contextualActionButton.Set(p.contextualActionButton);
    m_contextualActionButtonGO.Set(p.contextualActionButtonGO);
    m_activeSkillButton.Set(p.activeSkillButton);
    m_contextualActionIcon.Set(p.contextualActionIcon);
    m_survivorInfo.Set(p.survivorInfo);
    m_skillNotificationPip.Set(p.skillNotificationPip);
    m_craftingNotificationPip.Set(p.craftingNotificationPip);
    m_remoteTriggerButton.Set(p.remoteTriggerButton);
    m_peeButton.Set(p.peeButton);
    m_pooButton.Set(p.pooButton);
    m_batteryAndTimeGameObject.Set(p.batteryAndTimeGameObject);
    m_armorStatus.Set(p.armorStatus);
    m_inboxButton.Set(p.inboxButton);
    m_menuDropdown.Set(p.menuDropdown);
}

void PlayerUI::SetSections(const std::vector<PlayerUISections*>& sections) {
    // Replaces the list and does not add to it. A null entry keeps its slot, and the loops over
    // the sections skip it.
    m_playerUISections.clear();
    for (PlayerUISections* section : sections) {
        m_playerUISections.emplace_back();
        m_playerUISections.back().Set(section);
    }
}

void PlayerUI::SetCityOnlyUI(const std::vector<platform::GameObject*>& objects) {
    m_cityOnlyUI.clear();
    for (platform::GameObject* object : objects) {
        m_cityOnlyUI.emplace_back();
        m_cityOnlyUI.back().Set(object);
    }
}

void PlayerUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    ReadWidgetPaths(reader, "m_playerUISections", m_playerUISections);
    ReadWidgetPaths(reader, "m_cityOnlyUI", m_cityOnlyUI);
    reader.Optional("m_fistIcon", m_fistIcon);
    reader.Optional("m_doubleSpeedColor", m_doubleSpeedColor);
    std::string crossHair;
    // The data names the cross-hair's prefab; when it gives none, the template stays what it was.
    if (reader.Optional("m_crossHairUITemplate", crossHair) && !crossHair.empty())
        m_crossHairUITemplate = Prefabs::Get(crossHair);
}

EquipmentUIButton* PlayerUI::Equipment1() const {
    return m_equipment1.Get();
}
EquipmentUIButton* PlayerUI::Equipment2() const {
    return m_equipment2.Get();
}
SurvivorInfoUI* PlayerUI::SurvivorInfo() const {
    return m_survivorInfo.Get();
}

ArmorStatusUI* PlayerUI::ArmorStatus() const {
    return m_armorStatus.Get();
}

// The class has to be qualified with its namespace, because inside PlayerUI this method's name
// hides it.
game::MenuDropdownWindow* PlayerUI::MenuDropdownWindow() const {
    return m_menuDropdown.Get();
}

void PlayerUI::ShowMenuDropdown() {
    if (game::MenuDropdownWindow* menu = m_menuDropdown.Get())
        menu->gameObject()->SetActive(true);
}

Survivor* PlayerUI::GetSurvivor() const {
    return m_survivor.Get();
}

// Swaps only the reference. Widgets, listeners and vital states are bound in RegisterSurvivor, so
// this alone does not move the HUD to another survivor.
void PlayerUI::SetSurvivor(Survivor* survivor) {
    m_survivor = survivor;
}

bool PlayerUI::IsRangedButtonActive() const {
    // Looks at the whole hierarchy: a button that is active itself but sits under a hidden parent
    // counts as inactive.
    const platform::GameObject* button = m_rangedButton.Get();
    return button != nullptr && button->activeInHierarchy();
}

platform::GameObject* PlayerUI::MovementJoystick() const {
    // A joystick object of its own comes first. Otherwise the parent of the left base stands in
    // for it, and the result is null when there is no base or it has no parent.
    if (platform::GameObject* joystick = m_movementJoystick.Get())
        return joystick;
    platform::Graphic* base = m_leftJoystickBase.Get();
    platform::Transform* parent = base != nullptr ? base->transform()->parent() : nullptr;
    return parent != nullptr ? parent->gameObject() : nullptr;
}

InputController* PlayerUI::SurvivorInput() const {
    Survivor* survivor = m_survivor.Get();
    if (survivor == nullptr)
        return nullptr;
    // The survivor's own controller stays the first on its object until it
    // goes (components are only appended): asked for several times a frame,
    // it is looked for once. The player's is looked for each time, since one
    // added to the survivor later would come first.
    InputController* kept = m_survivorInput.Get();
    // The kept controller is used only while it is alive and still sits on the current survivor's
    // object, so a change of survivor needs no separate reset of it.
    if (kept != nullptr && !kept->IsPendingDestroy() &&
        kept->gameObject() == survivor->gameObject())
        return kept;
    if (auto* input = survivor->GetComponent<InputController>()) {
        m_survivorInput = input;
        return input;
    }
    SurvivorPlayer* player = survivor->Player();
    return player != nullptr ? player->GetComponent<InputController>() : nullptr;
}

// --- Registration ---

void PlayerUI::RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) {
    if (survivor == nullptr)
        return;
    if (survivor->IsLocalPlayer())
        CreateCrossHair(survivor);

    SurvivorPlayer* player = survivor->Player();
    if (player != nullptr && player->IsMainLocalPlayer()) {
        m_hasMainPlayer = true;
        m_humanController = survivor->GetComponent<HumanController>();
        m_contextualActionUser = survivor->GetComponent<ContextualActionUser>();
        m_autoplayAI = survivor->GetComponent<AutoplayAI>();
        m_survivor = survivor;
        if (EquipmentUIButton* button = m_equipment1.Get())
            button->Initialize(survivor);
        if (EquipmentUIButton* button = m_equipment2.Get())
            button->Initialize(survivor);
        if (SurvivorInfoUI* info = m_survivorInfo.Get())
            info->Initialize(survivor);
        // Dropped before the look-up, so that a survivor without equipment doesn't leave the HUD
        // listening to the former one's inventory.
        m_inventoryConnection.Disconnect();
        if (Inventory* equipment = survivor->GetEquipment()) {
            m_inventoryConnection = equipment->InventoryChanged.Connect(
                [this](InventoryChangedReasons reason, InventorySlot* slot) {
                    InventoryChanged(reason, slot);
                });
        }
        CheckWeaponToState();
        // The survivor's own check at its initialisation came before the HUD
        // had it, and hid the block.
        CheckBatteryAndClock();
        // The survivor can already have an active source when it registers, so the button is
        // brought in line with it here. Without a user or a source it is cleared.
        ContextualActionUser* user = m_contextualActionUser.Get();
        ToggleContextualAction(user != nullptr ? user->ActiveContextualActionSource() : nullptr);
        const platform::RuntimePlatform runtime = platform::Application::platform();
        // On Android and iOS the screen joysticks are on; elsewhere they depend on the caller's
        // flag.
        const bool mobile = runtime == platform::RuntimePlatform::Android ||
                            runtime == platform::RuntimePlatform::IPhonePlayer;
        if (PlayerUI* instance = Instance())
            instance->ToggleScreenJoysticks(mobile || forceUseScreenJoysticks);
        if (InputController* input = SurvivorInput())
            input->SetShootWithAimAxis(true);
        if (EquipmentHelper* helper = survivor->GetComponent<EquipmentHelper>()) {
            if (EquipmentHelper* old = m_equipmentHelper.Get(); old != nullptr)
                old->RemoveListener(this);
            // The same survivor comes back after the commander view: listened
            // to once, not twice.
            m_equipmentHelper = helper;
            helper->RegisterListener(this);
        }
        if (GameUI::IsAvailable())
            GameUI::Instance()->FlickerGameUI();
        platform::GameObject* contextual = m_contextualActionButtonGO.Get();
        platform::GameObject* melee = m_meleeButton.Get();
        // Lays the contextual button exactly over the melee button, with its position and
        // rotation, wherever the layout has put that one.
        if (contextual != nullptr && melee != nullptr) {
            contextual->transform()->SetPosition(melee->transform()->position());
            contextual->transform()->SetRotation(melee->transform()->rotation());
        }
    }

    const bool inCity = InCity();
    if (GameUI::IsAvailable()) {
        for (const auto& part : m_cityOnlyUI) {
            platform::GameObject* object = part.Get();
            PlayerUISections* section =
                object != nullptr ? object->GetComponent<PlayerUISections>() : nullptr;
            // Inputs are switched by section type, so an object without a section component has
            // nothing to switch and is passed over.
            if (section != nullptr)
                GameUI::Instance()->ToggleInputs(section->SectionType(), inCity);
        }
    }
    if (VantorButton* doubleSpeed = m_autoDoubleSpeedButton.Get())
        hud::SetActive(doubleSpeed, !inCity);
    if (platform::Graphic* base = m_leftJoystickBase.Get())
        m_joystickColor = base->color();
    if (m_survivor)
        CheckNotificationPips();

    // These are plain pointers to states that the controller owns. They are cleared before the
    // search, so that a need the current survivor lacks can't keep pointing at a former survivor's
    // state. The code that reads them first checks m_vitalStatesController, because they are good
    // only as long as that controller is.
    m_peeVitalState = m_pooVitalState = m_staminaVitalState = nullptr;
    Survivor* main = m_survivor.Get();
    if (auto* vitals = main != nullptr ? main->GetComponent<VitalStatesController>() : nullptr) {
        // The controller's own look-up warns on a missing need; a HUD without
        // relief needs reports that on its own check.
        for (const auto& state : vitals->VitalStates()) {
            if (state == nullptr)
                continue;
            switch (state->VitalStateType()) {
                case VitalStateTypes::Pee:
                    m_peeVitalState = state.get();
                    break;
                case VitalStateTypes::Poo:
                    m_pooVitalState = state.get();
                    break;
                case VitalStateTypes::Stamina:
                    m_staminaVitalState = state.get();
                    break;
                default:
                    break;
            }
        }
        m_vitalStatesController = vitals;
    }
}

// The content registered for the survivor is destroyed whoever it is; the HUD itself is unbound
// only if this is the survivor it follows. A late call for a former survivor therefore leaves the
// current one's binding alone.
void PlayerUI::UnregisterSurvivor(Survivor* survivor) {
    if (survivor == nullptr)
        return;
    auto it = m_survivorInstantiatedContent.find(survivor->GetInstanceID());
    if (it != m_survivorInstantiatedContent.end()) {
        // Content may already be gone by other means, so each reference is checked. Erasing the
        // entry afterwards makes a second call find nothing to destroy.
        for (const auto& content : it->second) {
            if (platform::GameObject* object = content.Get())
                platform::Object::Destroy(object);
        }
        m_survivorInstantiatedContent.erase(it);
    }
    if (m_survivor.Get() != survivor)
        return;
    // Stops the refreshes in Update until the next main player registers.
    m_hasMainPlayer = false;
    m_humanController.Reset();
    m_contextualActionUser.Reset();
    if (EquipmentUIButton* button = m_equipment1.Get())
        button->UnregisterSurvivor(survivor);
    if (EquipmentUIButton* button = m_equipment2.Get())
        button->UnregisterSurvivor(survivor);
    if (SurvivorInfoUI* info = m_survivorInfo.Get())
        info->UnregisterSurvivor(survivor);
    m_inventoryConnection.Disconnect();
    ToggleContextualAction(nullptr);
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->RemoveListener(this);
    // Let go only after the removal: without the reference the HUD could no longer take itself off
    // the helper's list.
    m_equipmentHelper.Reset();
    m_vitalStatesController.Reset();
    m_peeVitalState = m_pooVitalState = m_staminaVitalState = nullptr;
    m_survivor.Reset();
}

void PlayerUI::RegisterSurvivorContent(Survivor* survivor, platform::GameObject* content) {
    if (survivor == nullptr || content == nullptr)
        return;
    // The first content of a survivor creates its list. From here on UnregisterSurvivor is what
    // destroys the object, so the caller need not keep track of it.
    m_survivorInstantiatedContent[survivor->GetInstanceID()].emplace_back(content);
}

void PlayerUI::CreateCrossHair(Survivor* survivor) {
    AimController* aim = survivor != nullptr ? survivor->GetComponent<AimController>() : nullptr;
    FloatingUIManager* floating = FloatingUIManager::Instance();
    // The cross-hair hangs in the floating UI and follows the aim target, so without either of
    // them none is made.
    if (aim == nullptr || floating == nullptr)
        return;
    CrossHairUI* crossHair = floating->RegisterAndInstantiateFloatingObject<CrossHairUI>(
        m_crossHairUITemplate, aim->AimTarget(), false);
    if (crossHair == nullptr)
        return;
    crossHair->Initialize(aim);
    // Registered as the survivor's content, the cross-hair goes when the survivor is unregistered.
    RegisterSurvivorContent(survivor, crossHair->gameObject());
}

// --- Per frame ---

void PlayerUI::Update() {
    if (!m_hasMainPlayer)
        return;
    RefreshInbox();
    RefreshJoystickFade();
    RefreshAutoplay();
    if (InputController* input = SurvivorInput())
        hud::SetEnabled(m_crouchHighlight.Get(), input->IsCrouching());
    RefreshContextualAction();
    RefreshRemoteTrigger();
    ThrottlingSafetyCheck();
    // The next check is timed from now, not from the time it was due, so a long frame leads to one
    // check and not to several in a row. After a check at 10.0 the next one comes on the first
    // frame later than 10.0 plus the interval.
    if (platform::Time::time() > m_nextVitalCheck) {
        m_nextVitalCheck = platform::Time::time() + VITAL_CHECK_INTERVAL;
        CheckVitalStates();
    }
    RefreshRollButton();
}

void PlayerUI::RefreshInbox() {
    ShopManager* shop = ShopManager::Instance();
    Inventory* safe = shop != nullptr ? shop->SafeInventory() : nullptr;
    if (safe == nullptr)
        return;
    // The inbox button shows only while the shop's safe inventory holds something. The menu's shop
    // entry gets the same mark, but only while the menu is open; since this runs at each update, a
    // menu opened later catches up by itself.
    const bool hasItems = !safe->IsEmpty();
    hud::SetActive(m_inboxButton.Get(), hasItems);
    game::MenuDropdownWindow* menu = m_menuDropdown.Get();
    if (menu != nullptr && menu->isActiveAndEnabled()) {
        if (MenuDropdownButton* entry = menu->Entry(MenuDropdownButtonType::Shop))
            entry->ToggleTooltip(hasItems);
    }
}

void PlayerUI::RefreshJoystickFade() {
    const HumanController* human = m_humanController.Get();
    // The left base shows while the survivor moves and the right one while it aims; a missing
    // controller counts as idle. Both scale the same reference colour, the one taken from the left
    // base.
    SetAlphaFactor(m_leftJoystickBase.Get(), human != nullptr && human->Moving() ? 1.0f : 0.0f,
                   m_joystickColor);
    const InputController* input = SurvivorInput();
    SetAlphaFactor(m_rightJoystickBase.Get(), input != nullptr && input->IsAiming() ? 1.0f : 0.0f,
                   m_joystickColor);
}

void PlayerUI::RefreshAutoplay() {
    AutoplayAI* autoplay = m_autoplayAI.Get();
    const bool playing = autoplay != nullptr && autoplay->IsPlaying();
    platform::Graphic* doubleSpeed = ButtonGraphic(m_autoDoubleSpeedButton.Get());
    // The highlight's own enabled flag serves as the memory of the last state shown, so the
    // graphics are switched only when autoplay starts or stops.
    if (platform::Image* highlight = m_autoHighlight.Get();
        highlight != nullptr && highlight->enabled() != playing) {
        hud::SetEnabled(highlight, playing);
        hud::SetEnabled(m_autoMessage.Get(), playing);
        hud::SetEnabled(doubleSpeed, playing);
    }
    if (playing) {
        // The sine runs from -1 to 1, so the pulse runs from 0.5 to 1 and the message's alpha from
        // 0.175 to 0.35, about once a second. Unscaled time keeps that rhythm the same when the
        // game's time scale changes.
        const float pulse = std::sin(6.0f * platform::Time::unscaledTime()) * 0.25f + 0.75f;
        hud::SetAlpha(m_autoMessage.Get(), pulse * 0.35f);
    }
    // Compared with the value last shown, so a change is picked up wherever it was made and the
    // colour is written only when the state flips.
    if (autoplay != nullptr && autoplay->IsDoubleSpeed() != m_isDoubleSpeed) {
        m_isDoubleSpeed = autoplay->IsDoubleSpeed();
        hud::SetColor(doubleSpeed, m_isDoubleSpeed ? m_doubleSpeedColor : m_doubleSpeedColor0);
    }
}

void PlayerUI::RefreshContextualAction() {
    const ContextualActionUser* user = m_contextualActionUser.Get();
    if (user == nullptr)
        return;
    ContextualActionSource* active = user->ActiveContextualActionSource();
    // A new selection shows its source, or nothing while the user isn't listening. In other frames
    // the action is taken down when it is unselected, and also when the HUD still shows one whose
    // source has gone or to which the user has stopped listening; those two cases need no unselect
    // signal.
    if (user->ContextualActionSelected()) {
        ToggleContextualAction(user->Listening() ? active : nullptr);
    } else if (user->ContextualActionUnselected() || (m_hasContextualAction && active == nullptr) ||
               (m_hasContextualAction && active != nullptr && !user->Listening())) {
        CanShowContextual = true;
        ToggleContextualAction(nullptr);
    }
}

bool PlayerUI::SurvivorCanTriggerObjects() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->CanTriggerObjects();
}

void PlayerUI::RefreshRemoteTrigger() {
    platform::CanvasGroup* button = m_remoteTriggerButton.Get();
    if (button == nullptr)
        return;
    const platform::CanvasGroup* contextual = m_contextualActionButton.Get();
    // The trigger button gives way to the contextual action: it shows only while that one can't be
    // pressed. Update calls this after RefreshContextualAction, so the choice rests on the
    // contextual button's state in the same frame.
    const bool show =
        SurvivorCanTriggerObjects() && !(contextual != nullptr && contextual->interactable());
    if (button->interactable() != show)
        SetGroup(button, show ? 1.0f : 0.0f, show);
}

void PlayerUI::RefreshRollButton() {
    ActiveSkillButtonUI* roll = m_activeSkillButton.Get();
    const InputController* input = SurvivorInput();
    if (roll == nullptr || input == nullptr)
        return;
    roll->SetCooldown(input->RollInCooldown(), input->RollCooldownProgress());
    const Survivor* survivor = m_survivor.Get();
    const SkillsController* skills =
        survivor != nullptr ? survivor->GetComponent<SkillsController>() : nullptr;
    // The stored pointer counts only while the controller that owns the state is there.
    const VitalState* stamina = m_vitalStatesController ? m_staminaVitalState : nullptr;
    // The modifier's sign is dropped before comparing. With a modifier of -20, a stamina of 15
    // fills the button and a stamina of 20 does not. Without skills or stamina it stays unfilled.
    roll->SetFilled(stamina != nullptr && skills != nullptr &&
                    stamina->ActualValue() < std::fabs(skills->RollStaminaModifier()));
}

void PlayerUI::ThrottlingSafetyCheck() {
    const bool heavy = BatterySavingMode::Enabled() &&
                       BatterySavingMode::Type() == BatterySavingMode::TypeEnum::HeavyThrottling;
    // Only consecutive frames count: a single frame outside heavy throttling starts the count
    // again.
    if (!heavy) {
        m_safetyFrameCount = 0;
        return;
    }
    // The test comes before the increment, so MAX_THROTTLING_FRAMES frames in a row are let
    // through and the next one logs the error and goes back to the in-game mode. The count is left
    // standing here; the next frame clears it once the mode has changed.
    if (m_safetyFrameCount >= MAX_THROTTLING_FRAMES) {
        platform::Debug::LogError(
            "[ERROR] Heavy throttling was detected in game mode for more than 4 frames. This is "
            "forbidden.");
        SetInGameThrottling();
        return;
    }
    ++m_safetyFrameCount;
}

void PlayerUI::SetInGameThrottling() {
    BatterySavingMode::SetType(BatterySavingMode::TypeEnum::InGame);
    BatterySavingMode::SetLimitMaxQuality(true);
}

// --- Checks ---

void PlayerUI::CheckVitalStates() {
    // A survivor without vital needs has no relief to offer.
    if (!m_vitalStatesController)
        return;
    VitalState* pee = m_vitalStatesController ? m_peeVitalState : nullptr;
    VitalState* poo = m_vitalStatesController ? m_pooVitalState : nullptr;
    // Both needs are required together: if one is missing, neither button is updated.
    if (pee == nullptr || poo == nullptr) {
        platform::Debug::LogError("[ERROR] Some vital state is null.");
        return;
    }
    // Relief is offered once the status is past Normal, and withdrawn when the critical limit is
    // reached. The comparison relies on the order of the enum's values, so a status added there
    // has to keep its place on the right side of Normal.
    auto offered = [](const VitalState& state) {
        return state.VitalStateStatus() > VitalStateStatusTypes::Normal &&
               !state.CriticalLimitReached();
    };
    hud::SetActive(m_peeButton.Get(), offered(*pee));
    hud::SetActive(m_pooButton.Get(), offered(*poo));
}

void PlayerUI::ApplyCondition(VitalState* vital) {
    const Survivor* survivor = m_survivor.Get();
    if (vital == nullptr || !m_vitalStatesController || survivor == nullptr)
        return;
    // Looked for before the refill, so that a survivor who can't take conditions keeps the need as
    // it is. A need whose definition gives no condition at its minimum is still refilled.
    auto* conditions = survivor->gameObject()->GetComponent<ConditionController>();
    if (conditions == nullptr)
        return;
    vital->Refill(1.0f);
    // The relief is the condition the need's definition gives at its minimum.
    if (const VitalStateSO* definition = vital->VitalStateSo()) {
        if (const game::Condition* relief = definition->GetConditionLimit(definition->Min()))
            conditions->AddCondition(*relief, -1, true);
    }
}

void PlayerUI::CheckNotificationPips() {
    hud::SetActive(m_skillNotificationPip.Get(), false);
    platform::GameObject* craftingPip = m_craftingNotificationPip.Get();
    if (craftingPip == nullptr)
        return;
    bool show = false;
    if (CraftingController* crafting = CraftingController::Instance()) {
        for (const CraftRecipeSO* recipe : crafting->RecipesSO()) {
            // Recipe data is looked up by the id of the result, so a recipe without a result can't
            // be checked.
            if (recipe == nullptr || recipe->Result() == nullptr ||
                !CraftingController::IsValid(recipe))
                continue;
            const CraftRecipeData* data = crafting->GetCraftRecipeData(recipe->Result()->Id());
            const RecipeTypes type = recipe->RecipeType();
            // One new blueprint of these three types is enough to light the pip, so the search
            // ends at the first. New recipes of other types don't count.
            if (data != nullptr && data->IsNew() &&
                (type == RecipeTypes::UsableBlueprint || type == RecipeTypes::BuildingBlueprint ||
                 type == RecipeTypes::TechnologyLevelBlueprint)) {
                show = true;
                break;
            }
        }
    }
    hud::SetActive(craftingPip, show);
    // The HUD's menu and the world menu can each be present or not; whichever exists shows the
    // same mark on its crafting entry as the pip.
    if (game::MenuDropdownWindow* menu = game::MenuDropdownWindow::Instance()) {
        if (MenuDropdownButton* entry = menu->Entry(MenuDropdownButtonType::Craft))
            entry->ToggleTooltip(show);
    }
    if (MenuDropdownWindowWorld* menu = MenuDropdownWindowWorld::Instance()) {
        if (MenuDropdownButton* entry = menu->Entry(MenuDropdownButtonType::Craft))
            entry->ToggleTooltip(show);
    }
    // The flag is written and saved only when it is still 0, so later checks with the pip lit cost
    // no further save.
    if (show && platform::PlayerPrefs::GetInt(TOOLTIP_CRAFT, 0) == 0) {
        platform::PlayerPrefs::SetInt(TOOLTIP_CRAFT, 1);
        platform::PlayerPrefs::Save();
    }
}

void PlayerUI::CheckBatteryAndClock() {
    platform::GameObject* block = m_batteryAndTimeGameObject.Get();
    if (block == nullptr)
        return;
    // Hidden first and shown again only at the end, so that a missing survivor, a missing player
    // or an option switched off all leave the block hidden.
    block->SetActive(false);
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    if (player != nullptr && player->OptionsData().EnableBatteryAndTime())
        block->SetActive(true);
}

// --- Sections ---

void PlayerUI::SwitchSection(PlayerUISections& section, bool on) {
    section.Toggle(on);
    // The dropdown menu is given the same state for this section type, so that its entries go
    // along with the section.
    if (game::MenuDropdownWindow* menu = m_menuDropdown.Get())
        menu->ToggleInputs(section.SectionType(), on);
}

void PlayerUI::ToggleAllSections(bool on) {
    for (const auto& part : m_playerUISections) {
        if (PlayerUISections* section = part.Get())
            SwitchSection(*section, on);
    }
}

void PlayerUI::ToggleSelectedSections(PlayerUISectionType type, bool on) {
    for (const auto& part : m_playerUISections) {
        PlayerUISections* section = part.Get();
        if (section != nullptr && section->SectionType() == type)
            SwitchSection(*section, on);
    }
}

// Sets every section, where ToggleSelectedSections leaves the other types alone: types in the list
// go on, the rest go off. An empty list therefore hides them all.
void PlayerUI::ActivateSelectedSections(const std::vector<PlayerUISectionType>& types) {
    for (const auto& part : m_playerUISections) {
        PlayerUISections* section = part.Get();
        if (section == nullptr)
            continue;
        const bool on =
            std::find(types.begin(), types.end(), section->SectionType()) != types.end();
        SwitchSection(*section, on);
    }
}

void PlayerUI::ActivateFtueCityCinematicUI() {
    // Everything goes off before the two sections come on; in the opposite order they would be
    // hidden again.
    ToggleAllSections(false);
    ToggleSelectedSections(PlayerUISectionType::Movement, true);
    ToggleSelectedSections(PlayerUISectionType::ContextualActions, true);
}

// --- Buttons ---

template <class F>
void PlayerUI::OpenWindow(WindowTypes withSurvivor, F&& direct) {
    // Asks for the main local player and not for m_survivor, so the buttons also work while no
    // survivor is registered with the HUD. With a survivor, the change of state is left to open
    // the window; the direct call runs only without one, and so its arguments apply only then.
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    if (survivor != nullptr)
        survivor->ChangeStateToOpenWindow(withSurvivor);
    else
        direct();
}

void PlayerUI::OnInventoryButton() {
    // Without a survivor there is no inventory to show: the quests stand in.
    OpenWindow(WindowTypes::SurvivalInventory, [] {
        Window* window = nullptr;
        WindowDirectory::OpenQuestSystemWindow(window);
    });
}

void PlayerUI::OnQuestSystemButton() {
    OpenWindow(WindowTypes::QuestSystemWindow, [] {
        Window* window = nullptr;
        WindowDirectory::OpenQuestSystemWindow(window);
    });
}

void PlayerUI::OnOptionsButton() {
    OpenWindow(WindowTypes::OptionsWindow, [] {
        Window* window = nullptr;
        WindowDirectory::OpenOptionsWindow(window);
    });
}

void PlayerUI::OnShopButton() {
    OpenWindow(WindowTypes::Shop, [] {
        Window* window = nullptr;
        WindowDirectory::OpenShop("DropdownUI", ShopTapType::HardCoins, window);
    });
}

void PlayerUI::OnSkillButton() {
    OpenWindow(WindowTypes::SkillTree, [] {
        WindowDirectory::OpenWindowByEnum(WindowTypes::SkillTree, WindowOpenModes::Single, {});
    });
}

void PlayerUI::OnCraftingButton() {
    OpenWindow(WindowTypes::Crafting, [this] {
        CraftingController* crafting = CraftingController::Instance();
        std::vector<const CraftRecipeSO*> recipes;
        // Without a crafting controller the window still opens, with no recipes in it.
        if (crafting != nullptr)
            recipes = crafting->RecipesSO();
        // This path runs when the main local player has no survivor, so the id comes from the
        // survivor the HUD itself holds, if there is one.
        const Survivor* survivor = m_survivor.Get();
        const SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
        const CraftingWindowOpenParam param(player != nullptr ? player->PlayerId() : "",
                                            "CRAFTING_WINDOW_TITLE", false, false, false);
        Window* window = nullptr;
        // The list is a copy of the controller's recipes, so it can be moved away without emptying
        // the controller's own.
        WindowDirectory::OpenGeneralCraftingWindow(WindowOpenModes::Single, std::move(recipes),
                                                   param, window);
    });
}

void PlayerUI::OnSurvivorsButton() {
    // Without a survivor the window opens on the main player's city itself,
    // as the survivor's open-window sequence opens it.
    OpenWindow(WindowTypes::CitySurvivorsManagement, [] {
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        if (player == nullptr)
            return;
        Window* window = nullptr;
        // The window gets a pointer into the player's own city data and not a copy, so that data
        // has to stay alive while it is in use.
        WindowDirectory::OpenCitySurvivorManagementWindow(WindowOpenModes::Single,
                                                          &player->CityData().m_citySurvivorsData,
                                                          player->PlayerId(), window);
    });
}

void PlayerUI::OnPartyButton() {
    OpenWindow(WindowTypes::PartySystemWindow, [] {
        Window* window = nullptr;
        WindowDirectory::OpenPartySystemWindow(window);
    });
}

void PlayerUI::OnSquadButton() {
    // Squad and party lead to the same window.
    OnPartyButton();
}

void PlayerUI::OnInboxButton() {
    platform::Debug::Log("Click en inbox button");
    OpenWindow(WindowTypes::ShopHardCoins, [] {
        Window* window = nullptr;
        WindowDirectory::OpenShop("HudInboxButton", ShopTapType::Inbox, window);
    });
    // Runs whichever way the window was opened, and is saved at once.
    platform::PlayerPrefs::SetInt(TOOLTIP_SHOP, 0);
    platform::PlayerPrefs::Save();
}

void PlayerUI::OnCommanderViewButton() {
    // Outside the city there is no commander mode to go to, so a press there is answered with an
    // error message.
    if (InCity()) {
        CityManager::Instance()->GoToCommanderMode(-1, nullptr);
        return;
    }
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowError(NEED_STAY_IN_CITY, true, true);
    platform::Debug::Log("This button should be disabled outside city");
}

void PlayerUI::OnDoubleSpeedButton() {
    // Only the autoplay's own flag is flipped; the button's colour follows at the next
    // RefreshAutoplay.
    if (AutoplayAI* autoplay = m_autoplayAI.Get())
        autoplay->SetIsDoubleSpeed(!autoplay->IsDoubleSpeed());
}

void PlayerUI::OnRemoteTriggerButton() {
    // This check also proves that m_survivor is set, which the unguarded use of it below relies
    // on.
    if (!SurvivorCanTriggerObjects())
        return;
    m_survivor.Get()->RemotelyTriggerAllObjects();
    // Hidden at once so it can't be pressed twice in a row. RefreshRemoteTrigger brings it back if
    // the survivor can still trigger something.
    SetGroup(m_remoteTriggerButton.Get(), 0.0f, false);
}

void PlayerUI::OnPeeButton() {
    // The pointer is only passed on here; ApplyCondition turns down a null one, and any while
    // there is no vital states controller, before reading it.
    ApplyCondition(m_peeVitalState);
}

void PlayerUI::OnPooButton() {
    ApplyCondition(m_pooVitalState);
}

}  // namespace game
