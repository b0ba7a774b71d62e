#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/HumanAnimatorHelper.h"

namespace game {
namespace {

using platform::Animator;

// The human's fourteen layers; the upper body (5) has the aim, reload, shot,
// throw and recoil states, the left hand (12) its grip.
std::string HumanController() {
    std::string layers = R"({ "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "length": 1, "loop": true },
        { "name": "Locomotion", "length": 1, "loop": true } ] })";
    const char* names[] = {
        "RifleMovement",          "PistolMovement", "BowMovement",    "ThrowableMovement",
        "UpperBodyRangedWeapons", "MeleeOneHand",   "MeleeTwoHanded", "MeleeSpear",
        "HitLightAdditive",       "HitLight",       "HitKnockBack",   "LeftHand",
        "UpperBodyAllBones"};
    for (const char* name : names) {
        std::string states = R"({ "name": "Empty", "length": 1 },
            { "name": "Locomotion", "length": 1, "loop": true })";
        if (std::string(name) == "UpperBodyRangedWeapons") {
            for (const char* s : {"Aim Rifle", "Aim Pistol", "Aim Bow", "Aim Shotgun",
                                  "Aim Throwable", "Reload", "Shoot", "Throw", "Recoil"})
                states += std::string(R"(, { "name": ")") + s + R"(", "length": 1 })";
        }
        if (std::string(name) == "LeftHand")
            states += R"(, { "name": "Full Grip", "length": 1 })";
        if (std::string(name) == "RifleMovement")
            states += R"(, { "name": "Backstab", "length": 1 })";
        layers += std::string(R"(, { "name": ")") + name + R"(", "states": [ )" + states + " ] }";
    }
    return R"({ "parameters": [ { "name": "Moving", "type": "Bool" },
                                { "name": "ReloadSpeed", "type": "Float", "default": 1 } ],
                "layers": [ )" +
           layers + " ] }";
}

class HumanAnimatorHelperTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Human.json", HumanController());
        platform::GameObject* human = platform::GameObject::Create("Human");
        animator = human->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Human"));
        helper = human->AddComponent<HumanAnimatorHelper>();
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    float W(int layer) const { return animator->GetLayerWeight(layer); }
    bool Heading(int layer, std::string_view state) const {
        return animator->IsInTransition(layer) &&
               animator->GetNextAnimatorStateInfo(layer).IsName(state);
    }

    static constexpr float kFrame = 0.03125f;  // exact in binary: fades end on whole frames
    Animator* animator = nullptr;
    HumanAnimatorHelper* helper = nullptr;
};

}  // namespace

TEST_F(HumanAnimatorHelperTest, EquipmentLayersCrossFadeAndAReturningLayerFadesBackFromWhereItWas) {
    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::RifleMovement,
                                      PlayerAnimationLayers::RifleMovement);
    Frames(4, kFrame);
    EXPECT_NEAR(W(1), 0.5f, 1e-4f);
    Frames(4, kFrame);
    EXPECT_EQ(W(1), 1.0f);
    EXPECT_EQ(helper->EquipBaseLayer(), 1);

    // Rifle to pistol: 0.09 s into the fades, then back to the rifle.
    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::PistolMovement,
                                      PlayerAnimationLayers::PistolMovement);
    EXPECT_EQ(helper->EquipBaseLayer(), 1) << "the synchronized pistol layer is kept as layer 1";
    Frames(3, kFrame);
    EXPECT_NEAR(W(1), 0.625f, 1e-4f);
    EXPECT_NEAR(W(2), 0.375f, 1e-4f);
    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::RifleMovement,
                                      PlayerAnimationLayers::RifleMovement);
    Frames(1, kFrame);
    EXPECT_NEAR(W(1), 0.75f, 1e-4f) << "the rifle fades back in from 0.625, not from 0";
    EXPECT_NEAR(W(2), 0.25f, 1e-4f) << "the pistol fades out from 0.375";
    Frames(3, kFrame);
    EXPECT_EQ(W(1), 1.0f);
    EXPECT_EQ(W(2), 0.0f);
    EXPECT_EQ(helper->EquipLayer(), 1);
    EXPECT_EQ(helper->UnequipLayer(), 2);

    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::MeleeOneHand,
                                      PlayerAnimationLayers::MeleeOneHand);
    EXPECT_EQ(helper->EquipBaseLayer(), 6) << "an unsynchronized base layer is kept as it is";

    platform::LogCapture log;
    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::None, PlayerAnimationLayers::Base);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "equipmentLayer can't be PlayerAnimationLayers.None"));
    EXPECT_EQ(helper->EquipLayer(), 6);
    EXPECT_EQ(helper->EquipBaseLayer(), 6);
}

TEST_F(HumanAnimatorHelperTest, UpperBodyFadesOverItsShareOfTheTimeAndCrossFadesTheAimState) {
    animator->SetLayerWeight(5, 0.5f);
    helper->ToggleUpperBodyForRangeWeapons(true, RangedWeaponType::Pistol);
    EXPECT_TRUE(Heading(5, "Aim Pistol"));
    EXPECT_EQ(*helper->CurrentAimStateName(), "Aim Pistol");
    Frames(1, kFrame);
    EXPECT_NEAR(W(5), 0.25f, 1e-4f) << "from 0 to 1 over 0.125 s";
    EXPECT_NEAR(W(13), 0.25f, 1e-4f);
    Frames(3, kFrame);
    EXPECT_EQ(W(5), 1.0f);
    EXPECT_EQ(W(13), 1.0f);

    Frames(8, kFrame);  // the 0.1 s aim cross-fade is over
    helper->ToggleUpperBodyForRangeWeapons(true, RangedWeaponType::Pistol);
    EXPECT_FALSE(animator->IsInTransition(5)) << "the current aim state is not faded in again";
    helper->ToggleUpperBodyForRangeWeapons(true, RangedWeaponType::SniperRifle);
    EXPECT_TRUE(Heading(5, "Aim Rifle"));

    helper->ToggleUpperBodyForRangeWeapons(false, RangedWeaponType::SniperRifle);
    EXPECT_FALSE(helper->CurrentAimStateName().has_value());
    Frames(10, kFrame);
    EXPECT_EQ(W(5), 0.0f);

    struct Case {
        RangedWeaponType type;
        const char* state;
    };
    for (const Case& c :
         {Case{RangedWeaponType::Bow, "Aim Bow"}, Case{RangedWeaponType::Shotgun, "Aim Shotgun"},
          Case{RangedWeaponType::Crossbow, "Aim Rifle"},
          Case{RangedWeaponType::Assault, "Aim Rifle"}}) {
        helper->ToggleUpperBodyForRangeWeapons(false, c.type);
        helper->ToggleUpperBodyForRangeWeapons(true, c.type);
        EXPECT_EQ(*helper->CurrentAimStateName(), c.state) << static_cast<int>(c.type);
    }
    helper->ToggleUpperBodyForThrowableWeapons(false, ThrowableWeaponType::Grenade);
    helper->ToggleUpperBodyForThrowableWeapons(true, ThrowableWeaponType::Grenade);
    EXPECT_EQ(*helper->CurrentAimStateName(), "Aim Throwable");

    platform::LogCapture log;
    helper->ToggleUpperBodyForRangeWeapons(false, RangedWeaponType::Heavy);
    helper->ToggleUpperBodyForRangeWeapons(true, RangedWeaponType::Heavy);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] No case defined for RangedWeaponType Heavy"));
    EXPECT_FALSE(helper->CurrentAimStateName().has_value()) << "no aim state, the fade still runs";
    Frames(10, kFrame);
    EXPECT_EQ(W(5), 1.0f);
    helper->ToggleUpperBodyForThrowableWeapons(true, ThrowableWeaponType::None);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] No case defined for ThrowableWeaponType None"));

    helper->ToggleUpperBody(false);
    Frames(10, kFrame);
    EXPECT_EQ(W(5), 0.0f);
}

TEST_F(HumanAnimatorHelperTest, ReloadShotThrowRecoilAndSneakAttackStatesPlayOnTheirLayers) {
    helper->Reload("Reload");
    EXPECT_TRUE(Heading(5, "Reload"));
    helper->PostShootAnimation("Shoot");
    EXPECT_TRUE(Heading(5, "Shoot"));
    helper->PlayThrowWeaponAnim("Throw");
    EXPECT_TRUE(Heading(5, "Throw"));
    Frames(7, kFrame);
    EXPECT_TRUE(Heading(5, "Throw")) << "a cross-fade of 0.25 s";
    Frames(2, kFrame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(5).IsName("Throw"));

    helper->Recoil("Recoil");
    EXPECT_FALSE(animator->IsInTransition(5));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(5).IsName("Recoil"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(5).normalizedTime, 0.0f);

    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::MeleeOneHand,
                                      PlayerAnimationLayers::MeleeTwoHanded);
    helper->PlaySneakAttackAnim("Backstab");
    EXPECT_TRUE(Heading(1, "Backstab")) << "the synchronized base layer's fades go on layer 1";

    helper->SetReloadSpeedMultiplier(1.5f);
    EXPECT_EQ(animator->GetFloat("ReloadSpeed"), 1.5f);
    EXPECT_EQ(HumanAnimatorHelper::GetUpperBodyRangeWeaponsLayerIndex(), 5);
}

TEST_F(HumanAnimatorHelperTest, DampDipsTheEquipmentLayerByItsPulse) {
    struct Case {
        PlayerAnimationLayers layer;
        float lowest;
    };
    for (const Case& c : {Case{PlayerAnimationLayers::RifleMovement, 0.35f},
                          Case{PlayerAnimationLayers::MeleeOneHand, 0.0f}}) {
        helper->SetEquipmentAnimatorLayer(c.layer, c.layer);
        Frames(12, kFrame);
        const int layer = static_cast<int>(c.layer);
        ASSERT_EQ(W(layer), 1.0f);
        helper->DampEquipmentLayer(1.0f, 1.0f);
        float lowest = 1.0f;
        for (int i = 0; i < 100; ++i) {
            Frames(1, 0.01f);
            lowest = std::min(lowest, W(layer));
        }
        EXPECT_NEAR(lowest, c.lowest, 0.01f) << layer;
        Frames(1, 0.01f);
        EXPECT_EQ(W(layer), 1.0f) << "back to full once the dip is over";
    }

    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::Base, PlayerAnimationLayers::Base);
    Frames(12, kFrame);
    helper->DampEquipmentLayer(1.0f, 1.0f);
    helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::MeleeOneHand,
                                      PlayerAnimationLayers::MeleeOneHand);
    helper->DampEquipmentLayer(0.0f, 1.0f);
    Frames(12, kFrame);
    EXPECT_EQ(W(6), 1.0f) << "no dip on the base layer nor with no duration";
}

TEST_F(HumanAnimatorHelperTest, LeftHandGripAndTheWayBackToIdleOrLocomotion) {
    helper->ToggleLeftHandGrip(LeftHandGripPositions::FULL_GRIP, true);
    EXPECT_EQ(W(12), 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(12).IsName("Full Grip"));
    helper->ToggleLeftHandGrip(LeftHandGripPositions::UNDER_GRIP, true);
    EXPECT_EQ(W(12), 0.0f);
    helper->ToggleLeftHandGrip(LeftHandGripPositions::FULL_GRIP, false);
    EXPECT_EQ(W(12), 0.0f);

    helper->ToIdleOrLocomotion(0.2f, 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Empty")) << "no Idle on layer 1";
    animator->SetBool("Moving", true);
    helper->ToIdleOrLocomotion(0.2f, 1);
    EXPECT_TRUE(Heading(1, "Locomotion"));
    animator->SetBool("Moving", false);
    animator->Play("Locomotion", 0);
    helper->ToIdleOrLocomotion(0.2f, 0);
    EXPECT_TRUE(Heading(0, "Idle"));
}

TEST(HumanAnimatorHelperLayers, SynchronizedLayersAreTheMasksLayers) {
    for (int layer = -1; layer <= 15; ++layer) {
        const bool expected = layer == 2 || layer == 3 || layer == 4 || layer == 7 || layer == 8 ||
                              layer == 10 || layer == 11 || layer == 13;
        EXPECT_EQ(HumanAnimatorHelper::IsLayerSynchronized(layer), expected) << layer;
    }
}

}  // namespace game
