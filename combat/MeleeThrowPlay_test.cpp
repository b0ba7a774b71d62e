// A thrown spear played headless with the shipped throwing content: the
// survivor holds the wooden spear, charges with the attack button and lets
// go; the spear flies, sticks, hurts the zombie it strikes, and a spear on
// the ground is a pick-up that only its thrower can loot, through the HUD's
// contextual button, back into the bag.
#include <gtest/gtest.h>

#include <string>

#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "combat/MeleeThrowable.h"
#include "combat/MeleeThrowableBullet.h"
#include "combat/MeleeWeapon.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/CreaturePlayTesting.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/Application.h"
#include "platform/ui/Graphic.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

constexpr const char* kSpear = "items/MeleePierceTwohandWoodenSpear";
constexpr const char* kSpearBullet = "MeleePierceTwohandWoodenSpearBullet";
constexpr float kHealth = 300.0f;
// The layer shipped creatures are on ("NPC").
constexpr int kNpcLayer = 9;

// The survivor's locomotion, the spear's charge and throw.
std::string Controller() {
    return testing::SurvivorController(
        R"({ "name": "MeleeAttackSpeed", "type": "Float", "default": 1 },
                  { "name": "Gathering", "type": "Bool" },
                  { "name": "FinishedContextualAction", "type": "Bool" })",
        R"({ "name": "To Charge", "length": 1 }, { "name": "Throw", "length": 1 },
                  { "name": "Interaction End", "length": 0.3,
                    "events": [ { "time": 0.1, "functionName": "AnimationFinishedEvent" } ] })",
        R"(,
    "transitions": [
      { "from": "Any", "to": "Interaction End", "duration": 0.05,
        "conditions": [ { "parameter": "FinishedContextualAction", "mode": "If" } ] },
      { "from": "Interaction End", "to": "Idle", "hasExitTime": true, "exitTime": 1,
        "duration": 0.1 } ])");
}

// The fixture's survivor with the melee sequence and the contextual actions.
std::string ThrowingSurvivor() {
    return testing::WithSequencePlayer(testing::kSurvivor, R"({ "type": "AnimationNotifier" },
    { "type": "AnimatorHelper" },
    { "type": "ActionControllerPlayer" },
    { "type": "ContextualActionUser" },
    { "type": "SequencePlayer",
      "sequenceTemplates": ["MeleeSequence", "ContextualActionSequence"] })");
}

// The shipped HUD on the gameplay canvas.
constexpr const char* kGameUI = R"({ "name": "Game UI",
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Floating", "m_canvas": "Floating" },
        { "m_layerType": "Gameplay", "m_canvas": "Gameplay" },
        { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true } ],
      "m_gamePLayUis": [ "Gameplay/PlayerUI" ] },
    { "type": "WindowManager" },
    { "type": "WindowDirectory", "m_windows": [ "InventoryLootWindow" ] } ],
  "children": [
    { "name": "Floating", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ] },
    { "name": "Gameplay", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ],
      "children": [ { "template": "PlayerUI" } ] },
    { "name": "Level1", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                       { "type": "CanvasGroup" } ] },
    { "template": "InventoryLootWindow" } ] })";

class MeleeThrowPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        ServerEntities::ResetAll();
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        UseMainItemSlot();
        WriteFile("controllers/Survivor.json", Controller());
        WriteFile("templates/Survivor Player.json", ThrowingSurvivor());
        WriteMeleeSequence();
        WriteFile("templates/MeleeThrowAction.json",
                  R"({ "name": "Throw", "components": [ { "type": "MeleeThrowAction",
                       "m_attackDurationSecs": 0.5, "m_timeEventThrow": 0.2 } ] })");
        WriteFile("templates/Game UI.json", kGameUI);
        WriteFile(
            "templates/Standing Zombie.json",
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.3f, kHealth));
        WriteLevelWithManagers(R"({ "type": "ContextualActionManager" },
    { "type": "ActionContainer" }, { "type": "AssetLoader" }, { "type": "DamageManager" })",
                               R"({ "template": "Game UI" })");
        testing::CopyShippedCreatureContent(Root());
    }
    void TearDown() override {
        SurvivorPlayTest::TearDown();
        ServerEntities::ResetAll();
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
    }

    void PlayWithSpear() {
        platform::Input::AddPlayer(0);
        Play();
        if (HasFatalFailure())
            return;
        hud = PlayerUI::Instance();
        ASSERT_NE(hud, nullptr);
        user = survivor->GetComponent<ContextualActionUser>();
        ASSERT_NE(user, nullptr);
        ManageSurvivorLocally();
        EquipItem(kSpear);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return Melee() != nullptr && Melee()->BoundWeapon() != nullptr; }, 40, kFrame));
        throwable = Melee()->BoundWeapon()->GetComponent<MeleeThrowable>();
        ASSERT_NE(throwable, nullptr) << "the shipped spear can be thrown";
    }
    PlayerMeleeWeaponSequence* Melee() const { return Running<PlayerMeleeWeaponSequence>(); }
    ZombieDamageTarget* Zombie(const Vector3& at) {
        return testing::PlaceZombie("Standing Zombie", at, kHealth, kNpcLayer);
    }
    // Holds the attack button through a full charge and lets go; the
    // thrown spear once it is in the air.
    MeleeThrowableBullet* ChargeAndThrow() {
        platform::InputPlayer& mapping = platform::Input::AddPlayer(0);
        mapping.SetButton(InputActions::Melee_Attack_Action, true);
        Frames(60, kFrame);  // past the start of the charge and its maximum
        mapping.SetButton(InputActions::Melee_Attack_Action, false);
        GameObject* flying = nullptr;
        EXPECT_TRUE(platform::Engine::RunUntil(
            [&] { return (flying = GameObject::Find(kSpearBullet)) != nullptr; }, 60, kFrame))
            << "releasing the charge throws the spear";
        return flying != nullptr ? flying->GetComponent<MeleeThrowableBullet>() : nullptr;
    }
    void Joystick(float x, float y) const { testing::HoldJoystick(*hud, x, y); }
    void PressContextualButton() { testing::PressContextualButton(*hud); }
    int Carried(ItemIds id) const {
        int count = 0;
        for (Inventory* inventory : {survivor->GetBag(), player->Equipment()})
            for (const auto& slot : inventory->GetSlots())
                if (!slot->IsEmpty() && slot->InventoryItem()->Id() == id)
                    count += slot->Quantity();
        return count;
    }

    PlayerUI* hud = nullptr;
    ContextualActionUser* user = nullptr;
    // The spear in hand; the last one thrown goes with it.
    platform::Ref<MeleeThrowable> throwable;
};

TEST_F(MeleeThrowPlayTest, TheChargedSpearFliesSticksInTheZombieAndHurtsIt) {
    PlayWithSpear();
    ASSERT_FALSE(HasFatalFailure());
    ZombieDamageTarget* zombie = Zombie(survivor->transform()->position() + Vector3(0, 0, 6));
    Frames(2, kFrame);
    MeleeThrowableBullet* spear = ChargeAndThrow();
    ASSERT_NE(spear, nullptr);
    EXPECT_TRUE(!throwable || !throwable->gameObject()->activeSelf())
        << "the held spear left the hand";
    EXPECT_EQ(Carried(ItemIds::MeleePierceTwohandWoodenSpear), 0) << "the throw spends it";

    const Vector3 launched = spear->transform()->position();
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return spear->HasHit(); }, 200, kFrame))
        << "the spear reaches the zombie";
    EXPECT_GT(spear->transform()->position().z, launched.z + 4.0f) << "it flew ahead";
    EXPECT_NEAR(spear->transform()->position().y, 1.0f, 0.6f) << "into the body, not over it";
    Frames(3, kFrame);
    // 20 damage, times 1.5 thrown.
    EXPECT_NEAR(zombie->GetHealth(), kHealth - 30.0f, 0.5f);
    EXPECT_TRUE(spear->transform()->IsChildOf(zombie->transform())) << "it sticks in the body";
    EXPECT_TRUE(spear->WaitingForDeadTarget());
    EXPECT_FALSE(spear->IsPickUp()) << "not while the zombie lives";
    const Vector3 stuck = spear->transform()->localPosition();
    Frames(20, kFrame);
    EXPECT_EQ(spear->transform()->localPosition(), stuck) << "no more flight";
}

TEST_F(MeleeThrowPlayTest, ASpearOnTheGroundIsLootedOnlyByItsThrowerBackIntoTheBag) {
    PlayWithSpear();
    ASSERT_FALSE(HasFatalFailure());
    MeleeThrowableBullet* spear = ChargeAndThrow();
    ASSERT_NE(spear, nullptr);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return spear->HasHit(); }, 200, kFrame))
        << "the spear comes down";
    ASSERT_TRUE(spear->IsPickUp()) << "stuck in the ground it is a pick-up at once";
    EXPECT_EQ(spear->ThrowerPlayerId(), "player-1");
    const Vector3 lying = spear->transform()->position();
    EXPECT_NEAR(lying.y, 0.0f, 0.5f) << "on the ground";
    EXPECT_GT(lying.z - survivor->transform()->position().z, 4.0f);
    auto* lootable = spear->GetComponent<LootableInventory>();
    auto* source = spear->GetComponent<ContextualActionSource>();
    ASSERT_NE(lootable, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsRegistered());
    ASSERT_EQ(lootable->GetInventory().GetSlots().size(), 1u);
    EXPECT_EQ(lootable->GetInventory().GetSlot(0)->InventoryItem()->Id(),
              ItemIds::MeleePierceTwohandWoodenSpear);
    EXPECT_LT(lootable->GetInventory().GetSlot(0)->InventoryItemData()->DurabilityNormalized(),
              1.0f)
        << "the throw wore it";

    // Another survivor is refused.
    GameObject* other = GameObject::Create("Other");
    auto* otherUser = other->AddComponent<ContextualActionUser>();
    otherUser->Initialize("player-2");
    EXPECT_FALSE(lootable->CanBeInteracted(otherUser));
    EXPECT_TRUE(lootable->CanBeInteracted(user));

    // The thrower walks up and takes it through the button.
    Joystick(0, 1);
    const bool offered = platform::Engine::RunUntil(
        [&] {
            return user->ActiveContextualActionSource() == source && hud->HasContextualAction();
        },
        400, kFrame);
    Joystick(0, 0);
    ASSERT_TRUE(offered) << "walking up to the spear offers it on the button";
    Frames(2, kFrame);
    platform::Ref<GameObject> object = spear->gameObject();
    PressContextualButton();
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !object; }, 400, kFrame))
        << "picked up, the spear leaves the ground";
    EXPECT_EQ(Carried(ItemIds::MeleePierceTwohandWoodenSpear), 1) << "it is carried again";
}

}  // namespace
}  // namespace game
