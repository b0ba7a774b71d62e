// The sneak attack played headless: the shipped zombie with its takedown
// offer and received sequence, the shipped survivor animator and takedown
// sequence, a shipped machete in the survivor's hand and the shipped HUD,
// whose contextual button offers and starts the takedown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actors/player/SneakAttackSequence.h"
#include "actors/player/SneakAttackTarget.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequenceTypes.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/MeleeWeapon.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/NPCBrain.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/object/Transform.h"
#include "platform/ui/Graphic.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// The fixture's survivor as a player drives it: seen by the creatures, the
// contextual action user, its feet, the action player and animation events
// the takedown uses, and the shipped takedown sequence.
std::string SneakingSurvivor() {
    return testing::WithSequencePlayer(testing::SeenSurvivorTemplate(),
                                       R"({ "type": "AnimationNotifier" },
    { "type": "ActionControllerPlayer" },
    { "type": "ContextualActionUser" },
    { "type": "FeetController" },
    { "type": "SequencePlayer",
      "sequenceTemplates": ["SneakAttackSequence", "MeleeSequence"] })");
}

// The survivor's melee sequence, which equips the machete in its hand.
constexpr const char* kMeleeSequence = R"({ "name": "MeleeSequence", "components": [ {
  "type": "PlayerMeleeWeaponSequence", "sequenceType": "MeleeWeapon",
  "sequencePriority": "LowestPriority1",
  "m_attackSteps": [ { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" } ],
  "m_chargedAttackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" } } ] })";

// The zombie stands 5 m ahead of the survivor, its back turned to it.
std::string Level() {
    return R"({ "objects": [
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "template": "Game UI" },
  { "name": "SceneManagers", "components": [
    { "type": "ContextualActionManager" }, { "type": "ActionContainer" },
    { "type": "AssetLoader" }, { "type": "DamageManager" },
    { "type": "SoundManager", "m_useHearingSystem": true },
    { "type": "HearingController" },
    { "type": "VisualController", "m_rayCastLayerMask": 1 },
    { "type": "WanderAreaManager" },
    { "type": "GridManager", "m_settings": { "m_x0": -20, "m_z0": -20, "m_x1": 20,
      "m_z1": 20, "m_cellSize": 2, "m_nearZone": 10 } } ] },
  { "name": "Navigation", "components": [ { "type": "NavigationMesh" } ] },
  { "template": "Zombie", "layer": 8, "position": [0, 0, 5] },)" +
           testing::LevelTailWithSurvivorOnItsLayer();
}

class SneakAttackPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        PlayOnPhone();
        UseMainItemSlot();
        // The shipped survivor animator holds the takedown's states.
        WriteFile("controllers/Survivor.json", ReadShipped("controllers/Survivor.json"));
        WriteFile("templates/Survivor Player.json", SneakingSurvivor());
        WriteFile("templates/Game UI.json", testing::kHudGameUI);
        WriteFile("templates/MeleeSequence.json", kMeleeSequence);
        testing::CopyShippedCreatureContent(Root());
    }

    // The level with the zombie, the survivor holding
    // the shipped machete, both entities managed on this device.
    void PlayLevel() {
        WriteFile("scenes/Level.json", Level());
        platform::Input::AddPlayer(0);
        Play();
        if (HasFatalFailure())
            return;
        hud = PlayerUI::Instance();
        ASSERT_NE(hud, nullptr);
        user = survivor->GetComponent<ContextualActionUser>();
        ASSERT_NE(user, nullptr);
        ASSERT_TRUE(user->IsInitialized());
        Manage(survivor->GetComponent<ServerEntity>(), "survivor", 900);
        Equip("items/MeleeSlashOnehandMachete");
        if (HasFatalFailure())
            return;
        zombie = GameObject::Find("Zombie");
        ASSERT_NE(zombie, nullptr);
        Manage(zombie->GetComponent<ServerEntity>(), "zombie-1", 901);
        brain = zombie->GetComponent<NPCBrain>();
        victim = zombie->GetComponent<BasicDamageTarget>();
        // The takedown's own source, on the zombie's back; the body's loot
        // source sits on the zombie itself.
        platform::Transform* back = zombie->transform()->Find("SneakAttack");
        ASSERT_NE(back, nullptr);
        source = back->GetComponent<ContextualActionSource>();
        target = zombie->GetComponentInChildren<SneakAttackTarget>();
        ASSERT_NE(brain, nullptr);
        ASSERT_NE(victim, nullptr);
        ASSERT_NE(source, nullptr) << "the shipped zombie offers a takedown";
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(source->Type(), ContextualActionTypes::SneakAttack);
        ASSERT_EQ(target->DamageTarget(), victim);
        Frames(5, kFrame);
    }
    static void Manage(ServerEntity* entity, const char* localId, int serverId) {
        ASSERT_NE(entity, nullptr);
        entity->SetIsManagedLocally(true);
        if (entity->LocalId().empty())
            entity->RegisterInServer(localId, false);
        int id = -1;
        if (!entity->TryToGetServerId(id))
            entity->SetServerId(serverId);
    }
    // The shipped item in the survivor's hand.
    void Equip(const char* itemKey) {
        EquipItem(itemKey);
        if (HasFatalFailure())
            return;
        const auto* hands = survivor->GetComponent<EquipmentHelper>();
        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return dynamic_cast<MeleeWeapon*>(hands->PrimaryItem()) != nullptr; }, 20,
            kFrame))
            << "the machete is in the survivor's hand";
    }

    void Joystick(float x, float y) const { testing::HoldJoystick(*hud, x, y); }
    template <class Condition>
    bool WalkUntil(float x, float y, Condition done, int maxFrames = 300) {
        return testing::WalkUntil(*hud, x, y, done, maxFrames);
    }
    void PressContextualButton() { testing::PressContextualButton(*hud); }
    bool ButtonShows(const ContextualActionSource* offered) const {
        platform::Transform* button = hud->transform()->Find("ContextualActions/Contextual Button");
        platform::Transform* icon =
            hud->transform()->Find("ContextualActions/Contextual Button/Icon");
        auto* image = icon != nullptr ? icon->GetComponent<platform::Image>() : nullptr;
        return user->ActiveContextualActionSource() == offered && hud->HasContextualAction() &&
               button != nullptr && button->gameObject()->activeInHierarchy() && image != nullptr &&
               image->sprite() == offered->Icon();
    }
    SequenceTypes SurvivorState() const {
        return survivor->GetComponent<ActorStateSwitcher>()->GetCurrentStateType();
    }
    SequenceTypes ZombieState() const {
        return zombie->GetComponent<ActorStateSwitcher>()->GetCurrentStateType();
    }
    // The survivor's animator is in `state` on one of its layers: the
    // takedown plays on the equipment's base layer.
    bool SurvivorPlays(const char* state) const {
        const auto* animator = survivor->GetComponent<platform::Animator>();
        if (animator == nullptr)
            return false;
        const int hash = platform::Animator::StringToHash(state);
        for (int layer = 0; layer < animator->layerCount(); ++layer)
            if (animator->GetCurrentAnimatorStateInfo(layer).shortNameHash == hash)
                return true;
        return false;
    }

    PlayerUI* hud = nullptr;
    ContextualActionUser* user = nullptr;
    GameObject* zombie = nullptr;
    NPCBrain* brain = nullptr;
    BasicDamageTarget* victim = nullptr;
    ContextualActionSource* source = nullptr;
    SneakAttackTarget* target = nullptr;
};

TEST_F(SneakAttackPlayTest, AnUnawareZombieIsExecutedFromBehindThroughTheButton) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    // Weak enough for the machete's takedown to kill (the zombie took its
    // health from its stat when its entity bound).
    victim->HealthComponent()->ModifyMaxHealth(40, true);
    Frames(10, kFrame);
    ASSERT_EQ(brain->Target(), nullptr) << "the zombie turns its back and noticed nobody";
    EXPECT_NE(user->ActiveContextualActionSource(), source) << "out of reach at the start";

    ASSERT_TRUE(WalkUntil(0, 0.4f, [&] { return ButtonShows(source); }))
        << "walking up behind the zombie offers the takedown on the button";
    EXPECT_EQ(brain->Target(), nullptr);
    EXPECT_EQ(target->SneakAttackDeathType(), SneakAttackDeathType::InstantKill);
    EXPECT_EQ(source->IconColor(), target->InstantKillColor()) << "the offer shows a kill";

    PressContextualButton();
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return SurvivorState() == SequenceTypes::SneakAttack; }, 10, kFrame))
        << "the press starts the takedown";
    EXPECT_EQ(ZombieState(), SequenceTypes::SneakAttackReceived) << "the zombie is held";
    EXPECT_FALSE(target->CanBeInteracted(user)) << "no second takedown meanwhile";

    bool played = false;
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            played = played || SurvivorPlays("Sneak Attack Execution");
            return victim->IsDead();
        },
        300, kFrame))
        << "the takedown kills the zombie";
    EXPECT_TRUE(played) << "the survivor plays the execution";
    EXPECT_TRUE(victim->IsExecution());
    // The survivor stood behind the zombie for the blow.
    const Vector3 fromZombie = survivor->transform()->position() - zombie->transform()->position();
    EXPECT_LT(Vector3::Dot(fromZombie, zombie->transform()->forward()), 0.0f);
    EXPECT_NEAR(std::sqrt(fromZombie.x * fromZombie.x + fromZombie.z * fromZombie.z), 0.8f, 0.35f);

    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return SurvivorState() != SequenceTypes::SneakAttack && user->IsEnabled(); }, 200,
        kFrame))
        << "the takedown ends and gives the survivor back";
    EXPECT_NE(ZombieState(), SequenceTypes::SneakAttackReceived);
    Frames(30, kFrame);
    EXPECT_FALSE(target->CanBeInteracted(user));
    EXPECT_NE(user->ActiveContextualActionSource(), source) << "a dead zombie offers nothing";
}

TEST_F(SneakAttackPlayTest, AZombieThatNoticedTheSurvivorIsNeitherOfferedNorExecuted) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    // Walking on past the execution point: close behind it, the zombie
    // notices the survivor whichever way it faces.
    ASSERT_TRUE(WalkUntil(0, 0.4f, [&] { return brain->Target() != nullptr; }))
        << "the zombie notices the survivor close behind it";
    EXPECT_FALSE(target->CanBeInteracted(user));
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return user->ActiveContextualActionSource() != source; }, 30, kFrame))
        << "the next sample takes the offer back";
    const float health = victim->GetHealth();
    bool offered = false;
    for (int i = 0; i < 40 && brain->Target() != nullptr; ++i) {
        Frames(1, kFrame);
        offered = offered || user->ActiveContextualActionSource() == source;
    }
    EXPECT_FALSE(offered) << "the button offers no zombie that chases the survivor";
    PressContextualButton();
    Frames(10, kFrame);
    EXPECT_NE(SurvivorState(), SequenceTypes::SneakAttack);
    EXPECT_NE(ZombieState(), SequenceTypes::SneakAttackReceived);
    EXPECT_FALSE(victim->IsDead());
    EXPECT_GE(victim->GetHealth(), health) << "no takedown hit landed";
}

TEST_F(SneakAttackPlayTest, AnOfferMadeBeforeTheZombieNoticedTheSurvivorIsNotExecutedAfter) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WalkUntil(0, 0.4f, [&] { return ButtonShows(source); }));
    ASSERT_NE(target->SneakAttackDeathType(), SneakAttackDeathType::None);
    // The zombie notices the survivor between two samples: the button still
    // holds the old offer when it is pressed.
    brain->SetTarget(survivor->gameObject());
    EXPECT_FALSE(target->PlaySneakAttack(*user, source));
    Frames(3, kFrame);
    EXPECT_NE(SurvivorState(), SequenceTypes::SneakAttack);
    EXPECT_NE(ZombieState(), SequenceTypes::SneakAttackReceived);
    EXPECT_FALSE(victim->IsDead());
}

}  // namespace
}  // namespace game
