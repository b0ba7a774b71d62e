/*
 * Runs a PlayerUI in a scene built in code and checks what it shows, hides and opens as the
 * survivor's equipment, needs and input change. The fixture assembles a local player with a body
 * and an equipment inventory, then a HUD whose parts it keeps for inspection. A typical test
 * registers the survivor, changes one of its components, runs frames of fixed length and reads the
 * widgets back. Equipment changes act at once, while contextual actions, crouching and needs are
 * picked up as frames run. Static settings and the asset folder outlive a single test, so the
 * fixture resets them.
 */
#include "camera_hud/PlayerUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "combat/IAttachableObject.h"
#include "core/input/InputController.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ConditionController.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/VitalState.h"
#include "needs/VitalStateSO.h"
#include "needs/VitalStatesController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/time/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTesting.h"
#include "player/AimController.h"
#include "player/AutoplayAI.h"
#include "player/CrossHairUI.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/QualityController.h"
#include "ui/GameUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::CanvasGroup;
using platform::GameObject;
using platform::Image;
using platform::LogCapture;
using platform::LogType;

// Seconds per simulated frame, so 50 frames make one second. Frame counts in the tests below
// depend on it.
constexpr float kFrame = 0.02f;

// One weapon for each WeaponType that CheckWeaponToState handles. The icons all differ, so the
// sprite on a button tells which item it was set from. Tests load the entries by keys such as
// "items/Knife", made of the folder and the id.
constexpr const char* kItems = R"({ "assets": [
  { "id": "Knife", "type": "WeaponSO", "m_id": "MeleeSlashOnehandMachete",
    "m_category": "Weapon", "m_icon": "icon-knife", "m_weaponType": "Melee", "m_maxStackPerSlot": 1 },
  { "id": "Gun", "type": "WeaponSO", "m_id": "RangedRifleMP5", "m_category": "Weapon",
    "m_icon": "icon-gun", "m_weaponType": "Ranged", "m_maxStackPerSlot": 1 },
  { "id": "Trap", "type": "WeaponSO", "m_id": "BearTrap", "m_category": "Weapon",
    "m_icon": "icon-trap", "m_weaponType": "Trap", "m_maxStackPerSlot": 1 },
  { "id": "Grenade", "type": "WeaponSO", "m_id": "CannedGrenade", "m_category": "Weapon",
    "m_icon": "icon-grenade", "m_weaponType": "Throwable", "m_maxStackPerSlot": 1 }
] })";

// Opened windows of the directory, by kind.
class ProbeWindow : public Window {
public:
    // Counts the call and then passes it on, so the window really opens and has to be closed
    // before a test can open it afresh.
    void Open(bool playSound) override {
        ++openCalls;
        Window::Open(playSound);
    }
    int openCalls = 0;
};

// The raw pointers are borrowed from the scene, while the equipment inventory is owned by the
// fixture. That inventory is destroyed with the fixture, after TearDown has run, so the player's
// pointer to it stays valid for the whole test.
class PlayerUITest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        // The base class goes first because the paths and files below are placed under its Root().
        UiTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        BatterySavingMode::Reset();
        // The definitions are written before the database is pointed at their folder, so a load
        // finds them there.
        WriteFile("definitions/items/items.json", kItems);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

        // Three slots, so the valid indices are 0 to 2. The first test uses 3 as the first index
        // out of range.
        equipment = std::make_unique<Inventory>(InventoryTypes::Equipment, 3, "Equipment", 0);
        player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // The fourth argument, "ada", is the value that the survivors window later receives as its
        // PlayerPeerId parameter.
        player->SetupPlayer(true, 0, "Ada", "ada", 3, 0.0f, Teams::None);
        player->SetEquipment(equipment.get());
        GameObject* body = GameObject::Create("Survivor");
        body->AddComponent<EquipmentHelper>();
        user = body->AddComponent<SurvivorInventoryUser>();
        input = body->AddComponent<InputController>();
        contextual = body->AddComponent<ContextualActionUser>();
        autoplay = body->AddComponent<AutoplayAI>();
        auto* vitals = body->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> states;
        states.push_back(std::make_unique<VitalState>(VitalStateTypes::Pee));
        states.push_back(std::make_unique<VitalState>(VitalStateTypes::Poo));
        states.push_back(std::make_unique<VitalState>(VitalStateTypes::Stamina));
        vitals->SetVitalStates(std::move(states));
        // The controller owns the states after the move, so this is a borrowed pointer. Index 0 is
        // the Pee state because it was pushed first; reordering the pushes would make it point at
        // another need.
        pee = vitals->VitalStates()[0].get();
        survivor = body->AddComponent<Survivor>();
        // The link between player and survivor is set from both sides. The HUD code goes from
        // survivor to player for the options, and the player needs its survivor for the reverse
        // path.
        survivor->SetPlayer(player);
        player->SetSurvivor(survivor);
        survivor->SetIsLocalPlayer(true);
        // Slot 1 is the equipped one throughout, which is why the tests put their weapons there.
        user->SetEquippedItemIndex(1);

        // Comes last, because it runs a frame and the player and body should be complete by then.
        BuildHud();
    }
    // Puts the static state back after the scene has been torn down: battery saving, preferences,
    // the definitions folder and the data path. Without this, a test that changes one of them
    // would affect those that run after it in the same process.
    void TearDown() override {
        UiTest::TearDown();
        BatterySavingMode::Reset();
        platform::PlayerPrefs::ResetForTests();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
        platform::Application::SetPersistentDataPath({});
    }

    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Builds the widgets that PlayerUI works on and hands them over in one Parts value. The
    // components matter more than the hierarchy: the toggles look them up on each object and skip
    // what isn't there.
    void BuildHud() {
        GameObject* root = GameObject::Create("HUD");
        PlayerUI::Parts p;
        p.touchController = Child(root, "Touch")->AddComponent<platform::TouchController>();
        p.meleeButton = Child(root, "Melee");
        // With a TouchButton on it, the object takes the full path through ToggleButton. The
        // relief buttons further down have none and are plain objects.
        p.meleeButton->AddComponent<platform::TouchButton>();
        p.meleeButtonImage = Child(p.meleeButton, "Icon")->AddComponent<Image>();
        p.rangedButton = Child(root, "Ranged");
        p.rangedButton->AddComponent<platform::TouchButton>();
        p.rangedButtonImage = Child(p.rangedButton, "Icon")->AddComponent<Image>();
        p.rightJoystick = Child(root, "Aim");
        // Canvas and TouchJoystick are the two components that ToggleJoystick switches, and the
        // tests read the result from the latter.
        p.rightJoystick->AddComponent<platform::Canvas>();
        p.rightJoystick->AddComponent<platform::TouchJoystick>();
        p.rightJoystickBase = Child(p.rightJoystick, "Base")->AddComponent<Image>();
        p.leftJoystickBase = Child(Child(root, "Move"), "Base")->AddComponent<Image>();
        p.contextualActionButtonGO = Child(root, "Contextual");
        p.contextualActionButton = p.contextualActionButtonGO->AddComponent<CanvasGroup>();
        p.contextualActionIcon = Child(p.contextualActionButtonGO, "Icon")->AddComponent<Image>();
        p.autoHighlight = Child(root, "AutoHighlight")->AddComponent<Image>();
        p.autoMessage = Child(root, "AutoMessage")->AddComponent<Image>();
        GameObject* doubleSpeed = Child(root, "DoubleSpeed");
        doubleSpeed->AddComponent<Image>();
        doubleSpeed->AddComponent<platform::Button>();
        p.autoDoubleSpeedButton = doubleSpeed->AddComponent<VantorButton>();
        p.crouchHighlight = Child(root, "Crouch")->AddComponent<Image>();
        p.peeButton = Child(root, "Pee");
        p.pooButton = Child(root, "Poo");
        p.remoteTriggerButton = Child(root, "Remote")->AddComponent<CanvasGroup>();
        hud = root->AddComponent<PlayerUI>();
        hud->SetParts(p);
        hud->SetFistIcon("icon-fist");
        // A copy of pointers, so tests inspect the same objects the HUD changes.
        parts = p;
        // The order fixes the indices used later: sections[0] is Crafting and sections[1] is
        // Weapons.
        for (auto [name, type] : {std::pair{"Crafting", PlayerUISectionType::Crafting},
                                  std::pair{"Weapons", PlayerUISectionType::Weapons}}) {
            GameObject* go = Child(root, name);
            auto* section = go->AddComponent<PlayerUISections>();
            section->SetSectionType(type);
            section->SetCanvasGroup(go->AddComponent<CanvasGroup>());
            sections.push_back(section);
        }
        hud->SetSections(sections);
        // One frame lets the new components start before a test touches them.
        platform::Engine::RunFrame(kFrame);
    }
    // Adds a single item to the given slot. A failed ASSERT leaves this helper but not the calling
    // test, which goes on with the slot unchanged.
    void Put(int index, const char* key) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key);
        ASSERT_NE(item, nullptr) << key;
        equipment->AddItem(
            index, InventorySlot(InventorySlotType::All, item, 1, Rarity::None, 1.0f, nullptr));
    }
    // Advances the engine by count frames of kFrame each, so Frames(50) is one second of play.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            platform::Engine::RunFrame(kFrame);
    }
    // Reads the object's own active flag. This suits buttons, but not the aim joystick, whose
    // object stays active when it is switched off.
    bool Shown(GameObject* go) const { return go->activeSelf(); }

    std::unique_ptr<Inventory> equipment;
    SurvivorPlayer* player = nullptr;
    SurvivorInventoryUser* user = nullptr;
    InputController* input = nullptr;
    ContextualActionUser* contextual = nullptr;
    AutoplayAI* autoplay = nullptr;
    VitalState* pee = nullptr;
    Survivor* survivor = nullptr;
    PlayerUI* hud = nullptr;
    PlayerUI::Parts parts;
    std::vector<PlayerUISections*> sections;
};

// Walks through the branches of CheckWeaponToState. The gun row with simple controls, for example,
// goes through RangedState and expects the ranged button on, the joystick off and the gun's icon.
TEST_F(PlayerUITest, TheEquippedSlotDecidesBetweenMeleeAndRangedControls) {
    struct Case {
        const char* item;  // null: the slot stays empty
        // The equipped index, not the slot the item goes into, which is always 1. Rows with 3 or
        // -1 therefore have a knife in the inventory that isn't in hand, and expect the fist.
        int index;
        bool simpleControls;
        bool melee;
        bool rangedButton;
        bool aimJoystick;
        const char* icon;
    };
    const Case cases[] = {
        {nullptr, 1, false, true, false, false, "icon-fist"},
        {"items/Knife", 3, false, true, false, false, "icon-fist"},  // index == slot count
        {"items/Knife", -1, false, true, false, false, "icon-fist"},
        {"items/Knife", 1, false, true, false, false, "icon-knife"},
        {"items/Trap", 1, false, true, false, false, "icon-trap"},
        {"items/Gun", 1, false, false, false, true, "icon-gun"},
        {"items/Grenade", 1, false, false, false, true, "icon-grenade"},
        {"items/Gun", 1, true, false, true, false, "icon-gun"},
    };
    hud->RegisterSurvivor(survivor, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item ? c.item : "empty") + " at " + std::to_string(c.index));
        // Each row starts from an empty inventory, so that the item of the previous row can't stay
        // in slot 1.
        equipment->Clear();
        if (c.item != nullptr)
            Put(1, c.item);
        user->SetEquippedItemIndex(c.index);
        player->OptionsData().SetUseSimpleControllers(c.simpleControls);
        // Called directly because the index and the control option change after the item was
        // added, so the controls set by that addition may be out of date.
        hud->CheckWeaponToState();
        EXPECT_EQ(hud->IsMelee(), c.melee);
        EXPECT_EQ(Shown(parts.meleeButton), c.melee);
        EXPECT_EQ(Shown(parts.rangedButton), c.rangedButton);
        EXPECT_EQ(hud->IsRangedButtonActive(), c.rangedButton);
        auto* stick = parts.rightJoystick->GetComponent<platform::TouchJoystick>();
        EXPECT_EQ(stick->enabled(), c.aimJoystick);
        EXPECT_EQ(stick->Interactable(), c.aimJoystick);
        EXPECT_TRUE(Shown(parts.rightJoystick));  // the joystick's object stays active
        // Only the icon of the active weapon control is checked, since each state sets its own
        // image and leaves the other one alone.
        Image* icon = c.melee ? parts.meleeButtonImage : parts.rangedButtonImage;
        EXPECT_EQ(icon->sprite(), c.icon);
    }
}

// Everything the cross hair needs is prepared before registration: its template, a canvas with the
// floating manager, a tagged camera and an aim target. The cross hair is expected as soon as
// RegisterSurvivor returns, without a further frame.
TEST_F(PlayerUITest, ALocalSurvivorWithAnAimControllerGetsACrossHairOnItsAimObject) {
    WriteFile("templates/CrossHair.json", R"({"name": "CrossHair", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "FloatingUI"},
        {"type": "CrossHairUI", "m_target": "crosshair", "m_critical": "critical"}]})");
    MakeCanvas("Floating")->gameObject()->AddComponent<FloatingUIManager>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::Camera>();
    // Lets the manager and the camera start before the survivor is registered.
    Frames(1);
    auto* aim = survivor->gameObject()->AddComponent<AimController>();
    aim->SetAimTarget(GameObject::Create("Aim")->transform());
    hud->SetCrossHairUITemplate(Prefabs::Get("CrossHair"));

    hud->RegisterSurvivor(survivor, true);
    CrossHairUI* crossHair = aim->CrossHair();
    ASSERT_NE(crossHair, nullptr);
    EXPECT_TRUE(crossHair->Initialized());
    // The cross hair must follow the aim target, not the survivor's body.
    EXPECT_EQ(crossHair->GetComponent<FloatingUI>()->TransformToFollow(), aim->AimTarget());
    // Nothing aimed at: hidden.
    Frames(1);
    EXPECT_FALSE(crossHair->ImageCrossHair()->enabled());
}

// No call to CheckWeaponToState here: the controls must change through the inventory's own
// notification.
TEST_F(PlayerUITest, AnAddedWeaponSwitchesTheControlsThroughTheEquipmentEvent) {
    hud->RegisterSurvivor(survivor, true);
    {
        // The survivor given again (back from the commander view) is
        // listened to once, without a warning.
        LogCapture log;
        hud->RegisterSurvivor(survivor, true);
        EXPECT_EQ(log.Count(LogType::Warning), 0u);
    }
    // Slot 1 is still empty, so bare hands count as melee.
    EXPECT_TRUE(hud->IsMelee());
    Put(1, "items/Gun");
    EXPECT_FALSE(hud->IsMelee());
    hud->UnregisterSurvivor(survivor);
    equipment->Clear();
    Put(1, "items/Knife");
    // The knife would have set this to true. It keeps the value left by the gun, which shows that
    // the inventory no longer reaches the HUD.
    EXPECT_FALSE(hud->IsMelee());  // no longer listening
    EXPECT_FALSE(hud->HasMainPlayer());
}

// Takes one action through three stages: offered and shown, withdrawn, then offered again while
// CanShowContextual is false.
TEST_F(PlayerUITest, AContextualActionReplacesTheWeaponControlsOnlyWhileItMayShow) {
    auto* source = GameObject::Create("Door")->AddComponent<ContextualActionSource>();
    source->SetIcon("icon-door");
    hud->RegisterSurvivor(survivor, true);

    // The source and the selected flag are set together, and the HUD picks them up in the next
    // frame.
    contextual->SetActiveContextualActionSource(source);
    contextual->SetContextualActionSelected(true);
    Frames(1);
    EXPECT_TRUE(Shown(parts.contextualActionButtonGO));
    EXPECT_FALSE(Shown(parts.meleeButton));
    EXPECT_TRUE(parts.contextualActionButton->interactable());
    EXPECT_EQ(parts.contextualActionIcon->sprite(), "icon-door");

    contextual->SetActiveContextualActionSource(nullptr);
    contextual->SetContextualActionSelected(false);
    Frames(1);
    EXPECT_FALSE(Shown(parts.contextualActionButtonGO));
    // The melee button returns because withdrawing the action ends in CheckWeaponToState, which
    // finds an empty slot.
    EXPECT_TRUE(Shown(parts.meleeButton));
    EXPECT_FLOAT_EQ(parts.contextualActionButton->alpha(), 0.0f);

    // An attack cancelled the action: the next offer stays hidden...
    hud->CanShowContextual = false;
    contextual->SetActiveContextualActionSource(source);
    contextual->SetContextualActionSelected(true);
    Frames(1);
    EXPECT_FALSE(Shown(parts.contextualActionButtonGO));
    EXPECT_TRUE(Shown(parts.meleeButton));
    // ...until a frame with an unselected action lets it show again.
    contextual->SetContextualActionSelected(false);
    // The source is still set at this point. It is the unselected flag that reopens
    // CanShowContextual, and with nothing selected the HUD reports no action.
    contextual->SetContextualActionUnselected(true);
    Frames(1);
    EXPECT_TRUE(hud->CanShowContextual);
    EXPECT_FALSE(hud->HasContextualAction());
}

TEST_F(PlayerUITest, TheRemoteTriggerButtonFiresThePlacedObjectsAndGivesWayToActions) {
    // A placed charge that counts how it was fired.
    struct Charge : IAttachableObject {
        int fired = 0;
        bool IsManaged() const override { return true; }
        void SetIsManaged(bool) override {}
        bool IsWallMounted() const override { return false; }
        void Init(IDamageDoer*, bool) override {}
        void SetStats(ActorStatModule*) override {}
        // Adds 1 for the expected call, neither from the server nor by damage, and 100 for any
        // other. A final value of 1 thus proves both the number of calls and their arguments; a
        // wrong flag would show as 100.
        void Trigger(bool isServer, bool byDamage) override {
            fired += !isServer && !byDamage ? 1 : 100;
        }
        void Serialize(platform::BinaryWriter&) override {}
        void Deserialize(platform::BinaryReader&) override {}
        int GetServerStateIndex() const override { return 0; }
        void ReadServerStateIndex(int, bool) override {}
    } first, second;
    hud->RegisterSurvivor(survivor, true);
    Frames(1);
    EXPECT_FALSE(parts.remoteTriggerButton->interactable()) << "nothing placed";

    // Two charges, so that the test can tell firing the whole list from firing just one entry.
    survivor->RegisterRemotelyTriggeredObject(&first);
    survivor->RegisterRemotelyTriggeredObject(&second);
    Frames(1);
    EXPECT_TRUE(parts.remoteTriggerButton->interactable());
    EXPECT_FLOAT_EQ(parts.remoteTriggerButton->alpha(), 1.0f);

    // An offered contextual action takes the button's place.
    auto* source = GameObject::Create("Door")->AddComponent<ContextualActionSource>();
    contextual->SetActiveContextualActionSource(source);
    contextual->SetContextualActionSelected(true);
    Frames(1);
    EXPECT_FALSE(parts.remoteTriggerButton->interactable());
    contextual->SetActiveContextualActionSource(nullptr);
    contextual->SetContextualActionSelected(false);
    Frames(1);
    // An ASSERT, because the firing checks below mean little if the button has not come back.
    ASSERT_TRUE(parts.remoteTriggerButton->interactable());

    hud->OnRemoteTriggerButton();
    EXPECT_EQ(first.fired, 1);
    EXPECT_EQ(second.fired, 1);
    // Read without running a frame, so the press itself must hide the button.
    EXPECT_FLOAT_EQ(parts.remoteTriggerButton->alpha(), 0.0f);
    hud->OnRemoteTriggerButton();
    EXPECT_EQ(first.fired, 1) << "the list is spent";
}

TEST_F(PlayerUITest, TheAutoplayMessagePulsesBetweenItsBounds) {
    hud->RegisterSurvivor(survivor, true);
    autoplay->SetIsPlaying(true);
    // Both start at the opposite end of the range, so the first sample replaces each of them.
    float low = 1.0f, high = 0.0f;
    // 120 frames are 2.4 seconds, which has to be long enough for the pulse to come near both of
    // its ends.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float a = parts.autoMessage->color().a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_TRUE(parts.autoHighlight->enabled());
    // The first two checks keep the alpha within 0.175 and 0.35, with a small margin for rounding.
    // The next two demand values below 0.2 and above 0.33, so an alpha that stands still inside
    // the bounds fails.
    EXPECT_GE(low, 0.175f - 1e-4f);
    EXPECT_LE(high, 0.35f + 1e-4f);
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.33f);

    hud->OnDoubleSpeedButton();
    Frames(1);
    EXPECT_EQ(parts.autoDoubleSpeedButton->GetComponent<Image>()->color(), hud->DoubleSpeedColor());
}

TEST_F(PlayerUITest, HeavyThrottlingIsToleratedForFourFramesAndThenRestoredEveryFrame) {
    // Restored play caps the quality while saving, through the controller.
    platform::GameObject::Create("Quality")->AddComponent<QualityController>();
    hud->RegisterSurvivor(survivor, true);
    LogCapture log;
    BatterySavingMode::SetEnabled(true);
    BatterySavingMode::SetType(BatterySavingMode::TypeEnum::HeavyThrottling);
    // Set to false so that the true expected later must come from the restoring step.
    BatterySavingMode::SetLimitMaxQuality(false);
    Frames(4);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The fifth frame is the first beyond the tolerance: it logs one error and puts the InGame
    // type back in the same frame.
    Frames(1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Heavy throttling was detected in game mode"));
    EXPECT_EQ(BatterySavingMode::Type(), BatterySavingMode::TypeEnum::InGame);
    EXPECT_TRUE(BatterySavingMode::LimitMaxQuality());
    // With the type restored, the next frame finds no heavy throttling and the counter is back at
    // 0.
    Frames(1);
    EXPECT_EQ(hud->SafetyFrameCount(), 0);
}

TEST_F(PlayerUITest, ReliefButtonsFollowTheNeedOncePerSecondAndRefillIt) {
    survivor->gameObject()->AddComponent<ConditionController>();
    hud->RegisterSurvivor(survivor, true);
    Frames(2);
    EXPECT_FALSE(Shown(parts.peeButton));
    // A low value alone is not what the test relies on; the status is set by hand as well, since
    // no definition is there to derive it from the value.
    pee->SetValue(10.0f);
    pee->SetVitalStateStatus(VitalStateStatusTypes::Critical);
    // Waits out one check interval plus two spare frames. An interval of 1 second would give 1 /
    // 0.02 + 2 = 52 frames.
    Frames(static_cast<int>(PlayerUI::VITAL_CHECK_INTERVAL / kFrame) + 2);
    EXPECT_TRUE(Shown(parts.peeButton));
    EXPECT_FALSE(Shown(parts.pooButton));
    pee->SetCriticalLimitReached(true);
    // Called directly, so the change is seen without waiting for the next interval. Once the
    // critical limit has been reached the button is hidden again.
    hud->CheckVitalStates();
    EXPECT_FALSE(Shown(parts.peeButton));

    // The handler refills the need even though its button is hidden at this moment.
    hud->OnPeeButton();
    EXPECT_FLOAT_EQ(pee->ActualValueNormalized(), 1.0f);
}

// Uses states with full definitions, because the condition to raise comes from the definition's
// minimum limit, which the fixture's plain states don't have.
TEST_F(PlayerUITest, ReliefButtonsRaiseTheConditionTheNeedGivesAtItsMinimum) {
    ConditionSO peeRelief, pooRelief;
    peeRelief.m_conditionType = ConditionTypes::Pee;
    pooRelief.m_conditionType = ConditionTypes::Poo;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetConditions({&peeRelief, &pooRelief});
    // The conditions are registered before Init, and the database is ready before a button looks
    // for one.
    database->Init();
    VitalStateSO peeSo, pooSo;
    for (auto [so, type, relief] : {std::tuple{&peeSo, VitalStateTypes::Pee, &peeRelief},
                                    std::tuple{&pooSo, VitalStateTypes::Poo, &pooRelief}}) {
        so->m_vitalStateType = type;
        so->m_max = 100.0f;
        so->m_vitalStateStatusMaxLimit.m_vitalStateStatusType = VitalStateStatusTypes::Normal;
        so->m_vitalStateStatusMinLimit.m_vitalStateStatusType = VitalStateStatusTypes::Critical3;
        // Ties each need to its own condition, so a handler that reads the wrong need raises the
        // wrong type and fails the check.
        so->m_vitalStateStatusMinLimit.m_condition.m_conditionSO = relief;
        so->m_vitalStateStatusMinLimit.m_condition.m_activeTime = 5.0f;
    }
    auto* vitals = survivor->GetComponent<VitalStatesController>();
    std::vector<std::unique_ptr<VitalState>> states;
    states.push_back(std::make_unique<VitalState>(&peeSo));
    states.push_back(std::make_unique<VitalState>(&pooSo));
    // These replace the fixture's states, so the pee member must not be used in this test. The
    // needs are fetched with GetVitalState instead.
    vitals->SetVitalStates(std::move(states));
    vitals->Initialize();
    auto* conditions = survivor->gameObject()->AddComponent<ConditionController>();
    hud->RegisterSurvivor(survivor, true);

    struct Case {
        bool pee;
        VitalStateTypes need;
        ConditionTypes relief;
    };
    const Case cases[] = {{true, VitalStateTypes::Pee, ConditionTypes::Pee},
                          {false, VitalStateTypes::Poo, ConditionTypes::Poo}};
    for (const Case& c : cases) {
        VitalState* need = vitals->GetVitalState(c.need);
        // 20 of 100 is above the minimum, so the condition expected below comes from the button
        // press and not from the need running out.
        need->SetValue(20.0f);
        // Called by name: GCC 12's null check misreads a call through a
        // member pointer at -O1 as a member access through a null fixture.
        if (c.pee)
            hud->OnPeeButton();
        else
            hud->OnPooButton();
        EXPECT_FLOAT_EQ(need->ActualValue(), 100.0f) << static_cast<int>(c.need);
        EXPECT_TRUE(conditions->HasCondition(c.relief)) << static_cast<int>(c.need);
    }
}

TEST_F(PlayerUITest, SectionsSwitchTheirGroupAndTheInputSection) {
    // The fixture has no GameUI, so this test adds one to take the input side of the toggle.
    GameObject::Create("GameUI")->AddComponent<GameUI>();
    hud->RegisterSurvivor(survivor, true);
    LogCapture log;
    hud->ToggleSelectedSections(PlayerUISectionType::Crafting, false);
    EXPECT_TRUE(log.Contains("Toggle Crafting Button: False"));
    CanvasGroup* crafting = sections[0]->CanvasGroup();
    EXPECT_FLOAT_EQ(crafting->alpha(), 0.0f);
    EXPECT_FALSE(crafting->interactable());
    EXPECT_FALSE(crafting->blocksRaycasts());
    // Switching Crafting off must leave the other section as it was.
    EXPECT_FLOAT_EQ(sections[1]->CanvasGroup()->alpha(), 1.0f);

    // Works as a selection: the listed section is switched on and Weapons, which is not listed, is
    // switched off.
    hud->ActivateSelectedSections({PlayerUISectionType::Crafting});
    EXPECT_TRUE(log.Contains("Toggle Crafting Button: True"));
    EXPECT_TRUE(crafting->interactable());
    EXPECT_FLOAT_EQ(sections[1]->CanvasGroup()->alpha(), 0.0f);
}

TEST_F(PlayerUITest, WithoutASurvivorTheInventoryButtonOpensTheQuestsAndInboxClearsItsBadge) {
    GameObject* root = GameObject::Create("GameUI");
    // Kept inactive while layers, manager and directory are put together, and activated once they
    // are filled, so that nothing starts on half a setup.
    root->SetActive(false);
    std::vector<GameUILayer> layers;
    // Gives the canvases the sorting orders 0, 1 and 2 in the order of the list.
    int order = 0;
    for (GameUILayerTypes type :
         {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay, GameUILayerTypes::WindowLevel1}) {
        platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
        canvas->gameObject()->AddComponent<CanvasGroup>();
        layers.emplace_back(type, canvas, IsWindowLevel(type));
    }
    root->AddComponent<GameUI>()->SetLayers(std::move(layers));
    root->AddComponent<WindowManager>();
    GameObject* directoryObject = Child(root, "Directory");
    auto* directory = directoryObject->AddComponent<WindowDirectory>();
    std::vector<Window*> windows;
    // The order matters, as the windows are picked from the vector by index below: 0 is quests, 1
    // the shop and 2 the survivors. The static_casts hold because each one is created as a
    // ProbeWindow.
    for (WindowTypes kind : {WindowTypes::QuestSystemWindow, WindowTypes::Shop,
                             WindowTypes::CitySurvivorsManagement}) {
        GameObject* go = GameObject::Create("Window");
        go->transform()->SetParent(directoryObject->transform(), false);
        auto* window = go->AddComponent<ProbeWindow>();
        window->SetWindowType(kind);
        windows.push_back(window);
    }
    directory->SetWindows(windows);
    root->SetActive(true);
    auto* quests = static_cast<ProbeWindow*>(windows[0]);
    auto* shop = static_cast<ProbeWindow*>(windows[1]);
    // Makes the player the main one without registering a survivor on the HUD, which is the
    // situation the first buttons are tested in.
    SurvivorPlayer::ChooseNewMainLocalPlayer(player, {});

    hud->OnInventoryButton();
    EXPECT_EQ(quests->openCalls, 1);
    // Closed first, so that the second count comes from a fresh opening by the quest button.
    quests->Close(WindowCloseModes::NonUserControlled);
    hud->OnQuestSystemButton();
    EXPECT_EQ(quests->openCalls, 2);

    // Starts the badge as set. The default of -1 in the later read differs from 0, so a deleted or
    // missing entry would not pass for a cleared one.
    platform::PlayerPrefs::SetInt("TooltipShop", 1);
    LogCapture log;
    hud->OnInboxButton();
    EXPECT_TRUE(log.Contains("Click en inbox button"));
    EXPECT_EQ(shop->openCalls, 1);
    std::string tab;
    EXPECT_TRUE(shop->GetValueParameter("Tab", tab, false));
    EXPECT_EQ(tab, "Inbox");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("TooltipShop", -1), 0);

    // The main player without a body: the survivors entry opens the
    // management window on that player's city.
    shop->Close(WindowCloseModes::NonUserControlled);
    quests->Close(WindowCloseModes::NonUserControlled);
    player->SetSurvivor(nullptr);
    // Set up again without its survivor; the next line makes sure it is still the main local
    // player, on which the survivors button depends.
    player->SetupPlayer(true, 0, "Ada", "ada", 3, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    // Drops earlier messages, so the error count at the end covers the survivors button alone.
    log.Clear();
    hud->OnSurvivorsButton();
    auto* survivors = static_cast<ProbeWindow*>(windows[2]);
    EXPECT_EQ(survivors->openCalls, 1);
    std::string peer;
    EXPECT_TRUE(survivors->GetValueParameter("PlayerPeerId", peer, false));
    EXPECT_EQ(peer, "ada");
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(PlayerUITest, TouchControlsWithoutTheirObjectAreReported) {
    // Empty parts leave the touch controller null, so ToggleScreenJoysticks takes its error path.
    // The message ends in the name of the HUD's root object.
    hud->SetParts({});
    LogCapture log;
    hud->ToggleScreenJoysticks(true);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] touchControls not assigned in: HUD"));
}

TEST_F(PlayerUITest, TheCrouchHighlightFollowsTheInputControllerTheSurvivorHasNow) {
    hud->RegisterSurvivor(survivor, true);
    Image* highlight = parts.crouchHighlight;
    input->SetIsCrouching(true);
    Frames(1);
    EXPECT_TRUE(highlight->enabled());

    // Without a controller of its own, the survivor's player answers for it.
    platform::Object::DestroyImmediate(input);
    auto* playerInput = player->gameObject()->AddComponent<InputController>();
    Frames(1);
    // The player's new controller isn't crouching, so the highlight going out shows that the HUD
    // has moved on from the removed one.
    EXPECT_FALSE(highlight->enabled());
    playerInput->SetIsCrouching(true);
    Frames(1);
    EXPECT_TRUE(highlight->enabled());

    // One put on the survivor again comes before the player's.
    survivor->gameObject()->AddComponent<InputController>();
    Frames(1);
    // The player's controller is still crouching, so an unlit highlight proves that the survivor's
    // new one was asked first.
    EXPECT_FALSE(highlight->enabled());
}

TEST_F(PlayerUITest, NothingIsWrittenToTheUiOverFramesInWhichNothingChanges) {
    Put(1, "items/Knife");
    hud->RegisterSurvivor(survivor, true);
    // Lets the writes that follow registration settle before the counter is reset.
    Frames(3);
    platform::testkit::ResetUiWriteCount();
    // The active flags are compared as well, as a second sign that the buttons ended where they
    // began.
    std::vector<bool> before;
    for (GameObject* go :
         {parts.meleeButton, parts.rangedButton, parts.peeButton, parts.contextualActionButtonGO})
        before.push_back(go->activeSelf());
    // Two seconds of play, long enough to take in work that is done at intervals and not just
    // every frame.
    Frames(100);
    EXPECT_EQ(platform::testkit::UiWriteCount(), 0);
    std::vector<bool> after;
    for (GameObject* go :
         {parts.meleeButton, parts.rangedButton, parts.peeButton, parts.contextualActionButtonGO})
        after.push_back(go->activeSelf());
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace game
