// The survivor as the player's initialisation wires it: a small level whose
// survivor template names its components, spawned through the player init
// bootstrap, then driven through its input flags and its record's equipment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player/SneakAttackTarget.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/PlayerUI.h"
#include "combat/DamageGroups.h"
#include "combat/ItemSequenceParam.h"
#include "core/input/InputController.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSequence.h"
#include "needs/ContextualActionSource.h"
#include "needs/DummyContextualTarget.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/AutoplayAI.h"
#include "player/HumanController.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayFixture.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SerializableGameData.h"

namespace game {
namespace {

using platform::GameObject;
using testing::kFrame;

constexpr const char* kDefinitions = R"({ "assets": [
  { "id": "Health", "type": "ActorStatSO", "m_actorStatType": "Health", "m_maxValue": 10000 },
  { "id": "Fist", "type": "MeleeWeaponSO", "m_id": "UnarmedFist", "m_category": "Weapon",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "MainWeapon",
    "m_weaponType": "Melee", "m_subType": "Club" },
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 8 },
        { "m_slotType": 128, "m_autoApply": true, "m_slotTag": "MainItem" },
        { "m_slotType": 132, "m_autoApply": true, "m_slotTag": "SecondaryItem" } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

constexpr const char* kSurvivor = R"({ "name": "Survivor Player", "tag": "Player",
  "components": [
    { "type": "Rigidbody", "mass": 70, "useGravity": false },
    { "type": "ActorStatModule", "m_actorStats": [
        { "m_actorStatSo": "survivor/Health", "m_baseValue": 100 } ] },
    { "type": "InputController" },
    { "type": "HumanController" },
    { "type": "EquipmentHelper" },
    { "type": "SurvivorInventoryUser", "m_defaultWeapon": "survivor/Fist" },
    { "type": "HealthComponent" },
    { "type": "PlayerDamageTarget" },
    { "type": "SequencePlayer" },
    { "type": "ActorStateSwitcher" },
    { "type": "Survivor", "m_doDamageTo": ["Zombie"] },
    { "type": "PlayerInitBootstrap",
      "m_globalInventoryTemplate": "survivor/Global",
      "m_equipmentInventoryTemplate": "survivor/Equipment",
      "m_bagInventoryTemplate": "survivor/Bag",
      "m_safeInventoryTemplate": "survivor/Safe" }
  ] })";

constexpr const char* kLevel = R"({ "objects": [
  { "name": "Game Controller", "components": [ { "type": "SequencePlayer" },
    { "type": "ActorStateSwitcher" }, { "type": "GameController" } ] },
  { "template": "Survivor Player" }
] })";

class SurvivorWiringTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerInitBootstrap::ResetStatics();
        platform::Input::Reset();
        WriteFile("definitions/survivor/survivor.json", kDefinitions);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Survivor Player.json", kSurvivor);
        WriteFile("scenes/Level.json", kLevel);
    }
    void TearDown() override {
        platform::Input::Reset();
        PlayerInitBootstrap::ResetStatics();
        EngineTest::TearDown();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
    }

    void Spawn() {
        platform::LogCapture quiet;
        testing::SpawnMainLocalPlayer(record);
        if (HasFatalFailure())
            return;
        player = SurvivorPlayer::MainLocalPlayer();
        ASSERT_NE(player, nullptr);
        survivor = player->GetSurvivor();
        ASSERT_NE(survivor, nullptr);
        user = survivor->UserInventory();
        ASSERT_NE(user, nullptr);
        input = survivor->GetComponent<InputController>();
        ASSERT_NE(input, nullptr);
    }

    // One frame with the given buttons down, as the input mapping would set
    // them before the survivor reads them.
    void PressInOneFrame(bool item1, bool item2) {
        input->SetItemButton1(item1);
        input->SetItemButton2(item2);
        survivor->Update();
        input->SetItemButton1(false);
        input->SetItemButton2(false);
    }

    SerializableGameData record;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    SurvivorInventoryUser* user = nullptr;
    InputController* input = nullptr;
};

TEST_F(SurvivorWiringTest, ASpawnedSurvivorHasItsControllersWiredToTheRecordInOrder) {
    Spawn();
    EXPECT_TRUE(survivor->Initialized());
    EXPECT_TRUE(survivor->IsLocalPlayer());
    EXPECT_NE(survivor->gameObject()->name().find(" 0 Ana human: True"), std::string::npos);
    EXPECT_TRUE(input->Initialized());
    EXPECT_TRUE(input->LocalPlayer());
    ASSERT_NE(survivor->GetComponent<HumanController>(), nullptr);
    EXPECT_TRUE(survivor->GetComponent<HumanController>()->Initialized());
    EXPECT_EQ(survivor->GetMyDamageGroup(), DamageGroups::Player);

    // The inventory user views the record's equipment and the pool's bag.
    ASSERT_NE(player->Equipment(), nullptr);
    EXPECT_EQ(user->Equipment(), player->Equipment());
    EXPECT_EQ(user->Bag(), survivor->GetBag());
    ASSERT_NE(survivor->GetBag(), nullptr);
    EXPECT_EQ(player->Equipment()->Viewer(), user);
    EXPECT_EQ(survivor->GetBag()->Viewer(), user);

    // Both weapon slots are empty: bare hands became the default sequence
    // during the set-up itself, and visual rebuilds run again.
    ASSERT_NE(user->DefaultWeapon(), nullptr);
    EXPECT_EQ(survivor->CurrentItemInUse(), user->DefaultWeapon());
    const ActorStateSwitcher* switcher = survivor->GetComponent<ActorStateSwitcher>();
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->GetDefaultStateType(), SequenceTypes::MeleeWeapon);
    EXPECT_TRUE(user->RecreatePlayerBasedOnEquipmentModifications());
    EXPECT_EQ(user->AttemptsToRecreatePlayer(), 0);
}

TEST_F(SurvivorWiringTest, ItemButtonsAreDispatchedInOrderAndAutoplayTakesNone) {
    Spawn();
    // Empty weapon slots: each button makes its slot the hand slot, button 2
    // after button 1 within the frame.
    PressInOneFrame(true, true);
    EXPECT_EQ(user->EquippedItemIndex(), 2);
    PressInOneFrame(true, false);
    EXPECT_EQ(user->EquippedItemIndex(), 1);

    // While automatic play runs, the player's own input only takes the
    // survivor back; the button itself is not dispatched.
    auto* autoplay = survivor->gameObject()->AddComponent<AutoplayAI>();
    autoplay->SetIsPlaying(true);
    input->SetAnyUserInput(true);
    PressInOneFrame(false, true);
    input->SetAnyUserInput(false);
    EXPECT_FALSE(autoplay->IsPlaying());
    EXPECT_EQ(user->EquippedItemIndex(), 1);
}

TEST_F(SurvivorWiringTest, TheFrameDrivesTheAutoplayTheSurvivorHasNow) {
    Spawn();
    input->SetAnyUserInput(true);
    auto* first = survivor->gameObject()->AddComponent<AutoplayAI>();
    first->SetIsPlaying(true);
    survivor->Update();
    EXPECT_FALSE(first->IsPlaying());

    // The first one goes and another takes its place between two frames.
    platform::Object::DestroyImmediate(first);
    auto* second = survivor->gameObject()->AddComponent<AutoplayAI>();
    second->SetIsPlaying(true);
    survivor->Update();
    EXPECT_FALSE(second->IsPlaying());
    input->SetAnyUserInput(false);
}

TEST_F(SurvivorWiringTest, ABurstOfEquipmentChangesOnTheRecordRefreshesOnce) {
    Spawn();
    Inventory* equipment = player->Equipment();
    Frames(10, kFrame);  // whatever the set-up scheduled has run
    ASSERT_FALSE(user->IsRefreshPending());

    // Three changes, 0.02 s apart: one refresh, 0.1 s after the first.
    equipment->NotifyChanged(equipment->GetSlot(0), InventoryChangedReasons::ItemAdded);
    EXPECT_TRUE(user->IsRefreshPending());
    Frames(1, kFrame);
    equipment->NotifyChanged(equipment->GetSlot(0), InventoryChangedReasons::ItemRemoved);
    Frames(1, kFrame);
    survivor->GetBag()->NotifyChanged(survivor->GetBag()->GetSlot(0),
                                      InventoryChangedReasons::ItemAdded);
    Frames(2, kFrame);  // 0.08 s after the first change
    EXPECT_TRUE(user->IsRefreshPending());
    Frames(2, kFrame);  // past 0.1 s
    EXPECT_FALSE(user->IsRefreshPending());
    Frames(10, kFrame);
    EXPECT_FALSE(user->IsRefreshPending()) << "no second refresh is left over from the burst";
}

// The wired survivor with the contextual action sequence and a walk-to
// action (held by the level's action container), and a Dummy interaction
// point 6 m ahead: with no speed stat the
// walk there lasts its whole budget of 3 s, so the action runs long enough
// to be interrupted.
class SurvivorContextualActionTest : public SurvivorWiringTest {
protected:
    void SetUp() override {
        SurvivorWiringTest::SetUp();
        std::string survivorTemplate = kSurvivor;
        const std::string plain = R"({ "type": "SequencePlayer" },)";
        survivorTemplate.replace(survivorTemplate.find(plain), plain.size(),
                                 R"({ "type": "ActionControllerPlayer" },
            { "type": "ContextualActionUser" },
            { "type": "SequencePlayer", "sequenceTemplates": ["ContextualActionSequence"] },)");
        WriteFile("templates/Survivor Player.json", survivorTemplate);
        WriteFile("templates/ContextualActionSequence.json", R"({
            "name": "ContextualActionSequence", "components": [ {
              "type": "ContextualActionSequence", "sequenceType": "ContextualAction",
              "sequencePriority": "Priority4" } ] })");
        std::string level = kLevel;
        const std::string survivorEntry = R"({ "template": "Survivor Player" })";
        level.replace(level.find(survivorEntry), survivorEntry.size(),
                      R"({ "name": "Actions", "components": [ { "type": "ActionContainer" } ] },
  { "template": "Survivor Player" })");
        WriteFile("scenes/Level.json", level);
        WriteFile("templates/GoToActionController.json",
                  R"({ "name": "GoToActionController",
                       "components": [ { "type": "GoToActionController" } ] })");
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        SurvivorWiringTest::TearDown();
    }

    ContextualActionSource* MakeSource() {
        GameObject* well = GameObject::Create("Well");
        well->transform()->SetPosition(platform::Vector3(0.0f, 0.0f, 6.0f));
        well->AddComponent<ServerEntity>()->RegisterInClient("well");
        GameObject* point = GameObject::Create("Source");
        point->transform()->SetParent(well->transform(), false);
        point->AddComponent<DummyContextualTarget>();
        auto* source = point->AddComponent<ContextualActionSource>();
        source->SetType(ContextualActionTypes::Dummy);
        source->SetMovePlayerToInteractionDistance(true);
        source->SetInteractionDistance(1.0f);
        source->RefreshComponents();
        return source;
    }
    bool ActionRuns() const {
        BaseSequence* running = nullptr;
        return survivor->GetComponent<SequencePlayer>()->IsSequenceRunning(
            SequenceTypes::ContextualAction, SequenceRunningModes::Running, running);
    }
};

TEST_F(SurvivorContextualActionTest, AnyAttackInputCancelsAnActionHalfASecondOldOutsideTheBridge) {
    Spawn();
    GameObject::Create("Managers")->AddComponent<ContextualActionManager>();
    auto* hud = GameObject::Create("HUD")->AddComponent<PlayerUI>();
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    ContextualActionSource* source = MakeSource();

    // Presses or releases one of the input controller's buttons.
    using Button = void (*)(InputController&, bool);
    const Button melee = [](InputController& i, bool on) { i.SetAttackButton(on); };
    const Button automatic = [](InputController& i, bool on) { i.SetRangedButtonAutomatic(on); };
    const Button oneShot = [](InputController& i, bool on) { i.SetRangedButtonOneShot(on); };
    const Button roll = [](InputController& i, bool on) { i.SetRollButton(on); };
    const struct Case {
        const char* name;
        Button button;
        int framesAfterStart;  // of 0.02 s
        bool bridgeTutorial;
        bool cancels;
    } cases[] = {
        {"melee attack at 0.4 s", melee, 20, false, false},
        {"melee attack at 0.6 s", melee, 30, false, true},
        {"automatic ranged at 0.6 s", automatic, 30, false, true},
        {"one-shot ranged at 0.6 s", oneShot, 30, false, true},
        {"melee attack during the bridge tutorial", melee, 30, true, false},
        {"a roll is no attack", roll, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        survivor->transform()->SetPosition(platform::Vector3());
        hud->CanShowContextual = true;
        game->SetIsBridgeTutorial(c.bridgeTutorial);
        survivor->ChangeStateForContextualAction(source);
        ASSERT_TRUE(ActionRuns());
        Frames(c.framesAfterStart, kFrame);
        ASSERT_TRUE(ActionRuns()) << "still walking to the point";

        c.button(*input, true);
        survivor->Update();
        c.button(*input, false);
        EXPECT_EQ(ActionRuns(), !c.cancels);
        EXPECT_EQ(hud->CanShowContextual, !c.cancels);
        ContextualActionSequence* running = nullptr;
        if (survivor->GetComponent<SequencePlayer>()->TryGetRunningSequence(
                SequenceTypes::ContextualAction, running))
            running->End(SequenceEndModes::Cancel);
    }
    game->SetIsBridgeTutorial(false);
}

TEST_F(SurvivorWiringTest, TheInventoryUserNeverTouchesInventoriesThatAreGone) {
    auto* user = platform::GameObject::Create("Survivor")->AddComponent<SurvivorInventoryUser>();
    {
        Inventory equipment(InventoryTypes::Equipment, 3, "Equipment", 0);
        Inventory bag(InventoryTypes::Bag, 2, "Bag", 0);
        user->SetInventories(&equipment, &bag);
        equipment.SetViewer(user);
        EXPECT_EQ(user->Equipment(), &equipment);
        EXPECT_EQ(user->Bag(), &bag);
    }
    EXPECT_EQ(user->Equipment(), nullptr);
    EXPECT_EQ(user->Bag(), nullptr);
    user->DelayedRefresh();
    Frames(10, kFrame);  // the refresh finds no equipment
    platform::Object::DestroyImmediate(user->gameObject());
    SUCCEED() << "the sanitizer reports any touch of the gone inventories";
}

}  // namespace
}  // namespace game
