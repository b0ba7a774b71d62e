// The generic animation sequence on a survivor with a real animator, played
// through the survivor's PlayAnimation as the game does.
#include "actors/player/GenericAnimationSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "core/input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/Survivor.h"
#include "realtime/AliveEntity.h"

using namespace game;
using platform::GameObject;

namespace {

constexpr float kFrame = 0.05f;

constexpr const char* kController = R"({
  "parameters": [ { "name": "FinishedGenericAction", "type": "Trigger" } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "length": 1, "loop": true },
        { "name": "Eat", "length": 1, "loop": true },
        { "name": "Search", "length": 1, "loop": true },
        { "name": "Drink", "length": 1, "loop": true } ] } ] })";

// Steps: "Eating" plays Eat with a finishing trigger and the movement lock;
// "Searching" plays Search without a trigger; "Drink" (a step name) plays
// Search, so a request for Drink must take it over the step playing Drink;
// "Ghost" names a state the animator lacks.
constexpr const char* kSequence = R"({ "name": "GenericAnim", "components": [ {
  "type": "GenericAnimationSequence", "sequenceType": "GenericAnim",
  "sequencePriority": "Priority3",
  "m_animationSteps": [
    { "name": "Eating", "m_animationName": "Eat", "m_triggerType": "Generic",
      "m_lockMovement": true, "m_minAnimTime": 1 },
    { "name": "Searching", "m_animationName": "Search", "m_minAnimTime": 1 },
    { "name": "Drink", "m_animationName": "Search", "m_minAnimTime": 1 },
    { "name": "DrinkState", "m_animationName": "Drink", "m_minAnimTime": 1 },
    { "name": "Ghost", "m_animationName": "Ghost" } ] } ] })";

class GenericAnimationSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Survivor.json", kController);
        WriteFile("templates/GenericAnim.json", kSequence);
        WriteFile("templates/Survivor.json", R"({ "name": "Survivor", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": [ "GenericAnim" ] },
            { "type": "ActorStateSwitcher" } ] })");
        actor = platform::Instantiate("Survivor");
        ASSERT_NE(actor, nullptr);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(actor->transform());
        animator = model->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Survivor"));
        model->AddComponent<AnimationNotifier>();
        actor->AddComponent<HumanAnimatorHelper>();
        actor->AddComponent<EquipmentHelper>();
        movement = actor->AddComponent<BaseMovementController>();
        input = actor->AddComponent<InputController>();
        actor->AddComponent<AliveEntity>()->SetIsManagedLocally(true);
        survivor = actor->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(true);
        actor->GetComponent<ActorStateSwitcher>()->Initialize(actor);
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // The callback of one request records every outcome it is told.
    std::function<void(bool)> Recorder(std::vector<bool>& outcomes) {
        return [&outcomes](bool success) { outcomes.push_back(success); };
    }
    GenericAnimationSequence* Sequence() const {
        for (const auto& ref : actor->GetComponent<SequencePlayer>()->Sequences()) {
            if (auto* sequence = dynamic_cast<GenericAnimationSequence*>(ref.Get()))
                return sequence;
        }
        return nullptr;
    }
    bool Running() const { return Sequence()->RunningMode() != SequenceRunningModes::None; }
    // Frames until the sequence ends; the seconds it took, or -1.
    float SecondsUntilEnded(float limit = 10.0f) {
        float t = 0.0f;
        while (Running()) {
            if (t > limit)
                return -1.0f;
            Frames(1, kFrame);
            t += kFrame;
        }
        return t;
    }

    GameObject* actor = nullptr;
    platform::Animator* animator = nullptr;
    BaseMovementController* movement = nullptr;
    InputController* input = nullptr;
    Survivor* survivor = nullptr;
};

TEST_F(GenericAnimationSequenceTest, RepeatedRequestMergesAndRestartsOnlyStepsWithATrigger) {
    struct Case {
        const char* animation;
        float expectedSecondsAfterMerge;  // from the merge to the end
    };
    // Both requests ask for 2 s; the merge comes 1 s in.
    const Case cases[] = {
        {"Eat", 2.0f},     // trigger type: the timer restarts with the new duration
        {"Search", 1.0f},  // no trigger type: the running timer goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        std::vector<bool> first;
        std::vector<bool> second;
        GenericAnimationSequence* played =
            survivor->PlayAnimation(c.animation, Recorder(first), 2.0f);
        ASSERT_NE(played, nullptr);
        Frames(20, kFrame);
        ASSERT_TRUE(Running());
        const int playId = played->SequencePlayId();

        EXPECT_EQ(survivor->PlayAnimation(c.animation, Recorder(second), 2.0f), played);
        EXPECT_EQ(first, std::vector<bool>{false});   // the merged-away request
        EXPECT_EQ(played->SequencePlayId(), playId);  // still the same play
        EXPECT_NEAR(SecondsUntilEnded(), c.expectedSecondsAfterMerge, 1.5f * kFrame);
        EXPECT_EQ(first, std::vector<bool>{false});
        EXPECT_EQ(second, std::vector<bool>{true});
    }
}

TEST_F(GenericAnimationSequenceTest, RequestForAnotherAnimationOverridesTheRunningOne) {
    std::vector<bool> first;
    std::vector<bool> second;
    ASSERT_NE(survivor->PlayAnimation("Eat", Recorder(first), 3.0f), nullptr);
    Frames(5, kFrame);
    ASSERT_NE(survivor->PlayAnimation("Search", Recorder(second), 1.0f), nullptr);
    EXPECT_EQ(first, std::vector<bool>{false});
    // The overridden step gave its movement lock back.
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_NEAR(SecondsUntilEnded(), 1.0f, 1.5f * kFrame);
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(GenericAnimationSequenceTest, HoldingTheStickAbortsOnTheTenthConsecutiveFrame) {
    std::vector<bool> outcomes;
    ASSERT_NE(survivor->PlayAnimation("Eat", Recorder(outcomes), 5.0f), nullptr);
    EXPECT_FALSE(movement->CanApplyAim());        // locked while it plays
    const platform::Vector2 pushed{0.8f, 0.0f};   // 0.64 > 0.5
    const platform::Vector2 resting{0.7f, 0.0f};  // 0.49: below the threshold

    input->SetMovementAxisInput(pushed);
    Frames(9, kFrame);
    input->SetMovementAxisInput(resting);  // resets the count
    Frames(1, kFrame);
    input->SetMovementAxisInput(pushed);
    Frames(9, kFrame);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(outcomes.empty());

    Frames(1, kFrame);
    EXPECT_FALSE(Running());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Sequence()->OldStepEndMode(), SequenceEndModes::Cancel);
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
}

TEST_F(GenericAnimationSequenceTest, RequestsFindTheirStepAndAlwaysTellTheOutcome) {
    struct Case {
        const char* request;
        float duration;
        const char* expectedStep;   // empty: no step plays
        const char* expectedState;  // entered on the first frame
        float expectedSeconds;
        SequenceEndModes expectedEnd;
    };
    const Case cases[] = {
        // The step named Drink wins over the step playing the state Drink.
        {"Drink", 1.5f, "Drink", "Search", 1.5f, SequenceEndModes::Success},
        // Found by the animator state; a short wish plays the 1 s minimum.
        {"Search", 0.2f, "Searching", "Search", 1.0f, SequenceEndModes::Success},
        // The animator lacks the state: the game goes on as if it had played.
        {"Ghost", 1.0f, "", "", 0.0f, SequenceEndModes::Success},
        // No step knows the name.
        {"Nothing", 1.0f, "", "", 0.0f, SequenceEndModes::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        std::vector<bool> outcomes;
        GenericAnimationSequence* sequence = Sequence();
        survivor->PlayAnimation(c.request, c.duration, true, "", SequenceTypes::GenericAnim,
                                nullptr, Recorder(outcomes));
        float seconds = 0.0f;
        if (*c.expectedStep != '\0') {
            ASSERT_NE(sequence->CurrentStep(), nullptr);
            EXPECT_EQ(sequence->CurrentStep()->Name(), c.expectedStep);
            Frames(1, kFrame);
            EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName(c.expectedState) ||
                        animator->GetCurrentAnimatorStateInfo(0).IsName(c.expectedState));
            seconds = kFrame + SecondsUntilEnded();
        }
        EXPECT_FALSE(Running());
        EXPECT_NEAR(seconds, c.expectedSeconds, 1.5f * kFrame);
        EXPECT_EQ(outcomes, std::vector<bool>{true});
        EXPECT_EQ(sequence->LastTimePlayedWasCancelled(),
                  c.expectedEnd != SequenceEndModes::Success);
    }
}

TEST_F(GenericAnimationSequenceTest, StateBlockCarriesTheDurationInSixteenBits) {
    struct Case {
        float duration;
        uint16_t expectedBits;  // (d - 0) / 10 x 65535, cut
        float expectedRead;
    };
    const Case cases[] = {
        {2.5f, 16383, 16383 * 10.0f / 65535}, {12.0f, 65535, 10.0f},  // capped at 10 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        survivor->PlayAnimation("Searching", c.duration, false, "", SequenceTypes::None, nullptr,
                                nullptr);
        GenericAnimationSequence* sequence = Sequence();
        ASSERT_TRUE(Running());
        platform::BinaryWriter writer;
        sequence->Serialize(writer);
        const std::vector<uint8_t> expected = {1, static_cast<uint8_t>(sequence->OldStepIndex()),
                                               static_cast<uint8_t>(sequence->OldStepEndMode()),
                                               static_cast<uint8_t>(c.expectedBits & 0xFF),
                                               static_cast<uint8_t>(c.expectedBits >> 8)};
        const std::vector<uint8_t> written(writer.Data().begin(), writer.Data().end());
        EXPECT_EQ(written, expected);

        platform::BinaryReader reader(writer.Data());
        const SequenceState state = sequence->Deserialize(reader);
        EXPECT_TRUE(reader.Ok());
        auto params = std::dynamic_pointer_cast<GenericAnimationSequenceParam>(state.Params);
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->StepIndex(), 1);  // a remote copy plays by index
        EXPECT_FLOAT_EQ(params->Duration(), c.expectedRead);
        EXPECT_FALSE(params->GetCallback());
        EXPECT_FALSE(params->ShowProgressBar());
        actor->GetComponent<ActorStateSwitcher>()->TryToStopState(SequenceTypes::GenericAnim);
    }
}

}  // namespace
