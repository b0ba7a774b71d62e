/*
 * Plays RollSequence on a survivor with real movement, damage, input and inventory components, and
 * watches those components from outside. The fixture builds the objects, while its Play helper
 * attaches the owner and starts a roll, so each test can set curves, switches or the player record
 * beforehand. The tests cover the course of a whole roll, invulnerability granted elsewhere, the
 * cooldown of the local player and the bytes of the state block.
 */
#include "actors/player/RollSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "combat/BasicDamageTarget.h"
#include "core/input/InputController.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipableItem.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so the timer lands on its duration

class RollSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The build flag belongs to the whole process, so its value is kept here and restored in
        // TearDown.
        m_wasDebugBuild = platform::Application::isDebugBuild();
        owner = platform::GameObject::Create("Survivor");
        speed = owner->AddComponent<HumanControllerMovementSpeed>();
        movement = owner->AddComponent<HumanController>();
        target = owner->AddComponent<BasicDamageTarget>();
        input = owner->AddComponent<InputController>();
        ik = owner->AddComponent<ToggleGrabWeaponIK>();
        // A held item with a left-hand grip, so the grab can be switched on.
        auto* item = platform::GameObject::Create("Rifle")->AddComponent<EquipableItem>();
        platform::Transform* grip = platform::GameObject::Create("Grip")->transform();
        grip->SetParent(item->transform(), false);
        item->GetEquipableData().m_leftHandGrabPoint = grip;
        ik->SetWeapon(item);
        inventoryUser = owner->AddComponent<SurvivorInventoryUser>();
        auto* survivor = owner->AddComponent<Survivor>();
        record = owner->AddComponent<SurvivorPlayer>();
        // Ties the record to the survivor before any roll starts, because SetOwner reaches the
        // player through the survivor.
        record->SetSurvivor(survivor);
        roll = platform::GameObject::Create("Roll")->AddComponent<RollSequence>();
        // One second is exactly eight frames of kFrame.
        roll->SetAnimationTime(1.0f);
    }
    void TearDown() override {
        // Stored preferences outlive the fixture's objects; a switch left behind could keep
        // targets invulnerable in later tests.
        platform::PlayerPrefs::DeleteKey(PLAYER_INVULNERABLE_KEY);
        platform::Application::SetDebugBuild(m_wasDebugBuild);
        EngineTest::TearDown();
    }
    void Play(platform::Vector3 direction = {0.0f, 0.0f, 1.0f}) {
        // Attached here and not in SetUp, so the roll looks up its components once the test has
        // finished its own preparations. Repeating it for a second roll does no harm, as
        // references already found are kept.
        roll->SetOwner(owner);
        auto param = std::make_shared<RollSequenceParam>(SequenceTypes::RollSkill);
        param->SetWorldDirection(direction);
        roll->Play(1, param, nullptr);
    }
    bool Running() const { return roll->RunningMode() != SequenceRunningModes::None; }

    platform::GameObject* owner = nullptr;
    HumanControllerMovementSpeed* speed = nullptr;
    HumanController* movement = nullptr;
    BasicDamageTarget* target = nullptr;
    InputController* input = nullptr;
    ToggleGrabWeaponIK* ik = nullptr;
    SurvivorInventoryUser* inventoryUser = nullptr;
    SurvivorPlayer* record = nullptr;
    RollSequence* roll = nullptr;

private:
    bool m_wasDebugBuild = false;
};

TEST_F(RollSequenceTest, SpeedAndInvulnerabilityFollowTheirCurvesUntilOneFrameAfterTheDuration) {
    // Speed falls from 2x to 0 over the roll; the invulnerability curve rises
    // from 0 to 2, so the roll is invulnerable exactly while speed <= 1x.
    roll->SetAnimationCurve(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    roll->SetInvulnerabilityCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    roll->SetMovementSpeed(2.0f);
    roll->SetDisableIK(true);
    // The grab must be on before the roll, or there would be nothing to fade out and nothing to
    // bring back at the end.
    ik->Toggle(true, true);
    Play();
    EXPECT_TRUE(movement->IsOverridingMovementDirection());
    EXPECT_FALSE(movement->CanApplyAim());
    EXPECT_FALSE(ik->CurrentState()) << "the grab IK fades out for the roll";
    EXPECT_TRUE(ik->IsLocked());
    EXPECT_TRUE(inventoryUser->RefreshLock());

    std::vector<float> speeds;
    int frames = 0;
    // The cap of 20 stops the loop if the roll never ends; the frame count below then fails.
    while (Running() && frames < 20) {
        Frames(1, kFrame);
        ++frames;
        // In the frame that ends the roll, End has already cancelled the custom speed, so that
        // frame gives no sample.
        if (!Running())
            break;
        speeds.push_back(speed->CustomMovementSpeed());
        // Both curves cross their limit at progress 0.5: speed 0.5 x 2 = 1 and invulnerability 0.5
        // x 2 = 1, which already counts. The small margin absorbs rounding at that frame.
        EXPECT_EQ(target->IsInvulnerable(), speed->CustomMovementSpeed() <= 1.0f + 1e-5f)
            << "frame " << frames;
        EXPECT_EQ(movement->OverrideDirection(), platform::Vector3(0.0f, 0.0f, 1.0f));
    }
    // Progress 0, 1/8, ..., 7/8 are seen; the frame at progress 1 ends it.
    ASSERT_EQ(speeds.size(), 8u);
    // For i = 2 the progress is 0.25, so the expected speed is 2 x (1 - 0.25) = 1.5.
    for (size_t i = 0; i < speeds.size(); ++i)
        EXPECT_NEAR(speeds[i], 2.0f * (1.0f - static_cast<float>(i) * kFrame), 1e-4f) << i;
    EXPECT_EQ(frames, 9);

    // From here on, each check matches one thing Play or Update changed and End has to undo.
    EXPECT_FALSE(speed->HasCustomMovementSpeed());
    EXPECT_FALSE(target->IsInvulnerable());
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_EQ(movement->OverrideDirection(), platform::Vector3());
    EXPECT_FALSE(ik->IsLocked());
    EXPECT_TRUE(ik->CurrentState()) << "the grab IK that was on comes back";
    EXPECT_FALSE(inventoryUser->RefreshLock());
    // Running out the timer is a success, not a cancellation.
    EXPECT_EQ(roll->LastTimePlayedWasCancelled(), false);
}

TEST_F(RollSequenceTest, AnInvulnerabilityFromElsewhereSurvivesOnlyTheDeveloperSwitch) {
    struct Case {
        bool developerBuild;
        int stored;
        bool keptInvulnerable;
    } cases[] = {
        {true, 1, true},
        {true, 0, false},
        {false, 1, false},  // a stored switch counts only in developer builds
    };
    for (const Case& c : cases) {
        platform::Application::SetDebugBuild(c.developerBuild);
        platform::PlayerPrefs::SetInt(PLAYER_INVULNERABLE_KEY, c.stored);
        // A curve that stays at 0 never grants invulnerability, so whatever is left on the target
        // comes from the line below.
        roll->SetInvulnerabilityCurve(platform::AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
        target->SetAsInvulnerable(true, false, false);
        Play();
        // One frame is enough: the first Update sees a value below 1 and clears the flag unless
        // the switch is on.
        Frames(1, kFrame);
        EXPECT_EQ(target->IsInvulnerable(), c.keptInvulnerable)
            << "debug " << c.developerBuild << " stored " << c.stored;
        // The check above covers Update and the one below covers End, which applies the same rule.
        // Ending here also leaves the roll stopped for the next case.
        roll->End(SequenceEndModes::Overriden);
        EXPECT_EQ(target->IsInvulnerable(), c.keptInvulnerable);
        EXPECT_FALSE(speed->HasCustomMovementSpeed()) << "an overridden roll restores too";
    }
}

TEST_F(RollSequenceTest, OnlyTheLocalPlayerStartsTheRollCooldown) {
    for (bool local : {true, false}) {
        // The roll keeps its reference to this record and asks it at each Play, so changing the
        // record between rounds is enough.
        record->SetupPlayer(local, 0, "Player", "ID", 1, 0.0f, Teams{});
        // The local round leaves a cooldown running; without this reset the second round would
        // find it and fail.
        input->SetRollInCooldown(false);
        roll->SetCooldown(3.0f);
        Play();
        // Checked without running a frame, because Play itself starts the cooldown.
        EXPECT_EQ(input->RollInCooldown(), local) << "local " << local;
        roll->End(SequenceEndModes::Overriden);
    }
}

TEST_F(RollSequenceTest, StateBlockCarriesTheWorldDirectionAsThreeFloats) {
    // A unit vector, as 0.36 + 0.64 = 1, with a zero and a negative part, so swapped axes or a
    // lost sign would show in the bytes.
    Play({0.6f, 0.0f, -0.8f});
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    roll->Serialize(writer);
    // Step index -1, old step index -1, old end mode None, then x, y, z.
    const std::vector<uint8_t> expected = {0xFF, 0xFF, 0x00, 0x9A, 0x99, 0x19, 0x3F, 0x00,
                                           0x00, 0x00, 0x00, 0xCD, 0xCC, 0x4C, 0xBF};
    EXPECT_EQ(bytes, expected);

    platform::BinaryReader reader(bytes);
    const SequenceState state = roll->Deserialize(reader);
    auto params = std::dynamic_pointer_cast<RollSequenceParam>(state.Params);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->SequenceType(), SequenceTypes::RollSkill);
    // Exact comparison works here because the floats are copied bit for bit, with no arithmetic in
    // between.
    EXPECT_EQ(params->WorldDirection(), platform::Vector3(0.6f, 0.0f, -0.8f));
    EXPECT_EQ(state.StepIndex, -1);
    EXPECT_TRUE(reader.Ok());
    // Nothing may remain: bytes left unread would be taken for the start of whatever follows the
    // block.
    EXPECT_EQ(reader.Remaining(), 0u);
}

}  // namespace
}  // namespace game
