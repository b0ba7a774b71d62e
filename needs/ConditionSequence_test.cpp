/*
 * Plays the condition sequence on an actor assembled from JSON templates and checks what each step
 * does to movement, animator, held item and needs, then what it writes to and reads from the state
 * stream. Most tests start a condition through Request, advance game time in fixed frames, and
 * compare the actor before and after the step ends. The fixture builds a new actor for each test,
 * but the table-driven tests reuse it from row to row, so anything a step fails to release shows
 * up in the next row. Steps that draw random numbers are seeded before the request, because the
 * draws begin when the step starts.
 */
#include "needs/ConditionSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/ConditionController.h"
#include "needs/ConditionSO.h"
#include "needs/Immunities.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/animation/Animator.h"
#include "platform/io/BinaryStream.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using Bytes = std::vector<uint8_t>;

// The frame length behind Seconds. Time checks allow about one frame of lateness, because a step
// can react no earlier than the first frame at or after its due time.
constexpr float kDt = 0.05f;
constexpr float kExactDt = 0.0625f;  // eight frames make exactly half a second

// Holds the three parameters the steps write and the states they can enter. Every state loops, so
// a state running out cannot be mistaken for the step ending it.
constexpr const char* kController = R"({
  "parameters": [ { "name": "HasCondition", "type": "Bool" },
                  { "name": "ConditionIndex", "type": "Int" },
                  { "name": "FinishedVitalAction", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Cough", "length": 1, "loop": true },
      { "name": "Idle Pee", "length": 1, "loop": true },
      { "name": "To Poo", "length": 1, "loop": true },
      { "name": "To Throwingout", "length": 1, "loop": true } ] } ] })";

// An actor with what the steps look for: movement, animator, needs, anchors,
// a held item, immunities, a networked entity, and a sequence player with
// the condition sequence behind a state switcher.
class ConditionSequenceTest : public platform::testkit::EngineTest {
protected:
    // The order matters: the template files exist before Instantiate reads them, the model with
    // its animator and the anchor are in place before the components that look for them, and the
    // switcher is initialised last, when the whole actor is complete.
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Actor.json", kController);
        WriteFile("templates/Dropping.json", R"({ "name": "Dropping", "components": [] })");
        // Two step settings are given and the rest keep their defaults. The dropping template is
        // needed because a step makes no copy without one, and the blend-out time of 2 s for
        // vomiting sets the limit the retch test checks.
        WriteFile("templates/ConditionSequence.json", R"({ "name": "ConditionSequence",
            "components": [ { "type": "ConditionSequence", "sequenceType": "Condition",
              "sequencePriority": "Priority6",
              "m_pooCriticalLimitStep": { "m_droppingTemplate": "Dropping" },
              "m_vomitConditionStep": { "m_blendOutTime": 2 } } ] })");
        WriteFile("templates/Actor.json", R"({ "name": "Actor", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": ["ConditionSequence"] },
            { "type": "ActorStateSwitcher" } ] })");
        actor = platform::Instantiate("Actor");
        ASSERT_NE(actor, nullptr);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(actor->transform());
        animator = model->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Actor"));
        GameObject* ass = GameObject::Create("AssAnchor");
        ass->transform()->SetParent(actor->transform());
        // The height of 0.8 is what the droppings test expects to find again, since the actor
        // itself stays at height zero.
        ass->transform()->SetLocalPosition(Vector3(0.0f, 0.8f, -0.2f));
        ass->AddComponent<ActorAnchor>()->SetActorAnchorType(ActorAnchorTypes::Ass);
        actor->AddComponent<AnimatorHelper>();
        actor->AddComponent<ActorAnchorModule>()->FindAnchors();
        movement = actor->AddComponent<BaseMovementController>();
        immunities = actor->AddComponent<Immunities>();
        entity = actor->AddComponent<ServerEntity>();
        // Managed locally is the normal case here, so the flight is steered by this device. The
        // tests for remote behaviour switch it off before they start a condition.
        entity->SetIsManagedLocally(true);
        vitals = actor->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        for (VitalStateTypes type :
             {VitalStateTypes::Pee, VitalStateTypes::Poo, VitalStateTypes::Vomit})
            needs.push_back(std::make_unique<VitalState>(type, 0.0f, 100.0f));
        vitals->SetVitalStates(std::move(needs));
        // Goes through the controller's own list, as the local vector has been moved from by now.
        for (const auto& need : vitals->VitalStates())
            need->Initialize(vitals);
        equipment = actor->AddComponent<EquipmentHelper>();
        GameObject* held = GameObject::Create("Knife");
        held->transform()->SetParent(actor->transform());
        item = held->AddComponent<EquipableItem>();
        equipment->EquipPrimaryItem(item);
        switcher = actor->GetComponent<ActorStateSwitcher>();
        switcher->Initialize(actor);
        // The player creates its sequences from the template names, so the instance has to be
        // searched for by type among those it holds.
        for (const auto& ref : switcher->Player()->Sequences())
            if (auto* found = dynamic_cast<ConditionSequence*>(ref.Get()))
                sequence = found;
        ASSERT_NE(sequence, nullptr);
    }
    // The controller folder and the entity registry are static and outlive the fixture, so both
    // are put back for the tests that follow. The registry is reset after the base teardown.
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }

    // Takes the same entry point as the conditions controller. The step starts within the call, so
    // a test may read the running condition, the step index or the first random draw before any
    // frame has passed.
    bool Request(ConditionTypes type, float seconds, bool indefinite = false) {
        return sequence->RequestCondition(*switcher, type, seconds, indefinite);
    }
    bool Playing() const { return sequence->RunningMode() != SequenceRunningModes::None; }
    // Rounds to the nearest frame count instead of truncating: 1.1 / 0.05 may come out just under
    // 22 in floating point, and a plain cast would then lose a frame.
    static void Seconds(float seconds) {
        Frames(static_cast<int>(std::lround(seconds / kDt)), kDt);
    }
    // Both halves of the lock have to hold: the direction is overridden and aiming is refused. A
    // false result therefore does not prove that both were released, which is why the first test
    // checks each one separately.
    bool Locked() const {
        return movement->IsOverridingMovementDirection() && !movement->CanApplyAim();
    }
    // The block as the sequence itself writes it, six bytes beginning with the step index. The
    // leading sequence type that the switcher reads in the remote test is not part of it.
    Bytes Block() const {
        Bytes bytes;
        platform::BinaryWriter writer(bytes);
        sequence->Serialize(writer);
        return bytes;
    }

    // Plain pointers to objects in the scene, filled by SetUp and not deleted here.
    GameObject* actor = nullptr;
    platform::Animator* animator = nullptr;
    BaseMovementController* movement = nullptr;
    Immunities* immunities = nullptr;
    ServerEntity* entity = nullptr;
    VitalStatesController* vitals = nullptr;
    EquipmentHelper* equipment = nullptr;
    EquipableItem* item = nullptr;
    ActorStateSwitcher* switcher = nullptr;
    ConditionSequence* sequence = nullptr;
};

// Each condition runs for 2 s and is looked at twice: at 1.0 s, in the middle, and at 2.1 s, two
// frames after its time is up. Stun locks without an animation, Pee2 and Poo2 animate without a
// lock, and Pee and Poo do neither, so lock and animation are separate columns.
TEST_F(ConditionSequenceTest, EachStepTakesOverForItsTimeAndHandsBack) {
    struct Case {
        ConditionTypes type;
        int stepIndex;
        bool locked;
        bool hasCondition;
        int conditionIndex;
    } cases[] = {
        {ConditionTypes::Fire, 0, true, true, 1},
        {ConditionTypes::Stun, 1, true, false, 0},
        {ConditionTypes::Cold, 2, true, true, 0},
        {ConditionTypes::Nausea, 3, true, true, 0},
        {ConditionTypes::Pee, 4, false, false, 0},
        {ConditionTypes::Pee2, 5, false, true, 0},
        {ConditionTypes::PeeCriticalLimit, 6, true, true, 0},
        {ConditionTypes::Poo, 7, false, false, 0},
        {ConditionTypes::Poo2, 8, false, true, 0},
        {ConditionTypes::PooCriticalLimit, 9, true, true, 0},
        {ConditionTypes::Fear, 10, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(Request(c.type, 2.0f));
        EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::Condition);
        EXPECT_EQ(sequence->GetCurrentStepIndex(), c.stepIndex);
        EXPECT_EQ(sequence->GetStep(c.type)->Index(), c.stepIndex);
        Seconds(1.0f);
        EXPECT_EQ(sequence->GetRunningCondition(), c.type);
        EXPECT_EQ(Locked(), c.locked);
        EXPECT_EQ(animator->GetBool("HasCondition"), c.hasCondition);
        EXPECT_EQ(animator->GetInteger("ConditionIndex"), c.conditionIndex);
        Seconds(1.1f);
        EXPECT_FALSE(Playing()) << "the sequence ends with its step";
        EXPECT_FALSE(sequence->LastTimePlayedWasCancelled());
        EXPECT_EQ(sequence->GetStep(c.type)->LastEndMode(), SequenceEndModes::Success);
        EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::None);
        // The lock is checked in its parts, including the direction: a leftover vector would push
        // the actor along if the override were taken again later.
        EXPECT_FALSE(movement->IsOverridingMovementDirection());
        EXPECT_TRUE(movement->CanApplyAim());
        EXPECT_EQ(movement->OverrideDirection(), Vector3::zero());
        EXPECT_FALSE(animator->GetBool("HasCondition"));
        EXPECT_EQ(animator->GetInteger("ConditionIndex"), 0);
        EXPECT_TRUE(item->gameObject()->activeSelf());
    }
}

// The result of Request is left unchecked, as the outcome is read from the sequence. No frame is
// advanced, so the end must come within the call despite the 5 s asked for, and an end with Error
// counts as cancelled.
TEST_F(ConditionSequenceTest, ATypeWithoutAStepEndsTheSequenceWithError) {
    for (ConditionTypes type : {ConditionTypes::None, ConditionTypes::Bleeding,
                                ConditionTypes::Poison, ConditionTypes::Cripple}) {
        EXPECT_EQ(sequence->GetStep(type), nullptr);
        Request(type, 5.0f);
        EXPECT_FALSE(Playing());
        EXPECT_TRUE(sequence->LastTimePlayedWasCancelled());
        EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::None);
    }
}

TEST_F(ConditionSequenceTest, AnIndefiniteStepRunsUntilCancelledAndTheTimerRestarts) {
    ASSERT_TRUE(Request(ConditionTypes::Stun, 1.0f, true));
    // Three times the requested second, so a step that still obeyed its timer would have ended
    // long before.
    Seconds(3.0f);
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Stun);
    sequence->CancelCurrentStep();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(sequence->GetStep(ConditionTypes::Stun)->LastEndMode(), SequenceEndModes::Cancel);
    EXPECT_FALSE(Locked());

    // A condition added again while it plays restarts the step's clock.
    ASSERT_TRUE(Request(ConditionTypes::Cold, 1.0f));
    Seconds(0.8f);
    // The restart sets the time left and does not add to it. At 0.8 s the step had 0.2 s left; 1.5
    // s later it must still run, and 2.1 s after the restart it must be over. Adding would have
    // given 2.2 s and kept it playing.
    sequence->RestartStepTimer(2.0f);
    Seconds(1.5f);
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Cold);
    Seconds(0.6f);
    EXPECT_FALSE(Playing());
}

// No frame passes in this test, so cancelling, starting and releasing the lock must each finish
// within their own call. Were the old step to leave its lock behind, the last cancel would not
// free the actor.
TEST_F(ConditionSequenceTest, ANewConditionReplacesTheRunningOneAndAHigherSequenceKeepsItOut) {
    ASSERT_TRUE(Request(ConditionTypes::Fear, 10.0f));
    // The controller's takeover: the playing step is cancelled, then the
    // new condition is asked for.
    sequence->CancelCurrentStep();
    EXPECT_FALSE(Playing());
    ASSERT_TRUE(Request(ConditionTypes::Stun, 3.0f));
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Stun);
    EXPECT_EQ(sequence->GetStep(ConditionTypes::Fear)->LastEndMode(), SequenceEndModes::Cancel);
    EXPECT_TRUE(Locked()) << "one lock held by the new step, none left by the old";
    sequence->CancelCurrentStep();
    EXPECT_FALSE(Locked());

    // Overridden from outside: the step ends with that mode, the sequence once.
    ASSERT_TRUE(Request(ConditionTypes::Cold, 3.0f));
    // Ends the sequence instead of the step. The mode has to reach the running step unchanged, and
    // the step's own end must not finish the sequence a second time.
    sequence->End(SequenceEndModes::Overriden);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(sequence->LastTimePlayedWasCancelled());
    EXPECT_EQ(sequence->GetStep(ConditionTypes::Cold)->LastEndMode(), SequenceEndModes::Overriden);
    EXPECT_FALSE(Locked());
}

// Runs the choice through the conditions controller, with Fear at priority 50 and Stun at 100.
// Both entries must exist in the database, since that is where the override flag and priority are
// defined.
TEST_F(ConditionSequenceTest, TheHigherOfTwoOverrideConditionsPlaysFirst) {
    ConditionSO fear;
    fear.m_conditionType = ConditionTypes::Fear;
    fear.m_isOverride = true;
    fear.m_conditionOverridePriority = 50;
    ConditionSO stun;
    stun.m_conditionType = ConditionTypes::Stun;
    stun.m_isOverride = true;
    stun.m_conditionOverridePriority = 100;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetConditions({&fear, &stun});
    database->Init();
    auto* conditions = actor->AddComponent<ConditionController>();

    conditions->AddCondition(ConditionTypes::Fear, 10.0f, -1, true);
    // The controller acts during its updates, not inside AddCondition, so a few frames are given
    // before each check.
    Frames(2, kDt);
    EXPECT_EQ(conditions->GetCurrentCondition(), ConditionTypes::Fear);
    conditions->AddCondition(ConditionTypes::Stun, 1.0f, -1, true);
    Frames(3, kDt);
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Stun) << "the higher priority";
    EXPECT_EQ(sequence->GetStep(ConditionTypes::Fear)->LastEndMode(), SequenceEndModes::Cancel);
    // Together with the three frames before it this makes 1.35 s, enough for the 1 s stun to
    // expire and the controller to switch back. Fear's 10 s are far from used up, so it still has
    // time left to resume.
    Seconds(1.2f);
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Fear)
        << "the lower one takes over once the higher has run out";
    conditions->RemoveCondition(ConditionTypes::Fear, true, true);
    Frames(2, kDt);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(Locked());
}

// Watches eight direction changes, 4 s of the 8 s requested, so the step cannot end during the
// cycle. The frame length of 1/16 s is exact in binary, which keeps the half-second changes on
// frame boundaries without rounding drift.
TEST_F(ConditionSequenceTest, FearFleesInEightDistinctGroundDirectionsAtSpeedTwo) {
    ASSERT_TRUE(Request(ConditionTypes::Fear, 8.0f));
    auto* fear = dynamic_cast<FearConditionStep*>(sequence->GetStep(ConditionTypes::Fear));
    ASSERT_NE(fear, nullptr);
    EXPECT_TRUE(fear->IsAfraid());
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 8; ++i) {
        const Vector3 target = fear->TargetDirection();
        EXPECT_FLOAT_EQ(target.y, 0.0f);
        EXPECT_NEAR(target.magnitude(), 1.0f, 1e-5f);
        // Directions are compared in rounded tenths, so that tiny float differences do not count
        // as new directions: a component of 0.7071 becomes 7.
        seen.insert({static_cast<int>(std::lround(target.x * 10)),
                     static_cast<int>(std::lround(target.z * 10))});
        // Seven frames are 0.4375 s, just short of the change. The eighth frame completes the half
        // second and brings the next direction.
        Frames(7, kExactDt);
        EXPECT_NEAR(movement->OverrideDirection().magnitude(), 2.0f, 0.05f);
        EXPECT_EQ(fear->TargetDirection(), target) << "kept for half a second";
        Frames(1, kExactDt);
    }
    EXPECT_EQ(seen.size(), 8u) << "no direction repeats within a cycle";
}

// Fire is tried with each immunity alone, because either one is enough to prevent the panic. The
// cast to the fear step also works for fire, which derives from it.
TEST_F(ConditionSequenceTest, ImmunityKeepsTheActorsOwnControl) {
    struct Case {
        ConditionTypes condition;
        ConditionTypes immuneTo;
    } cases[] = {{ConditionTypes::Fear, ConditionTypes::Fear},
                 {ConditionTypes::Fire, ConditionTypes::Fear},
                 {ConditionTypes::Fire, ConditionTypes::Fire}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        // Set before the request because the step looks at immunity when it starts. Assigning the
        // whole list also removes the previous row's entry.
        immunities->m_immuneTo = {c.immuneTo};
        ASSERT_TRUE(Request(c.condition, 1.0f));
        auto* step = dynamic_cast<FearConditionStep*>(sequence->GetStep(c.condition));
        Seconds(0.5f);
        EXPECT_FALSE(step->IsAfraid());
        EXPECT_FALSE(Locked());
        EXPECT_FALSE(animator->GetBool("HasCondition"));
        EXPECT_EQ(movement->OverrideDirection(), Vector3::zero());
        EXPECT_EQ(sequence->GetRunningCondition(), c.condition) << "it still runs its time";
        Seconds(0.6f);
        EXPECT_FALSE(Playing());
    }
}

// The lock belongs to every copy of the actor, but the flight direction is set just where the
// actor is managed. Elsewhere the override stays at zero, so a copy does not run off in a random
// direction of its own.
TEST_F(ConditionSequenceTest, OnlyTheManagingDeviceSteersTheFlight) {
    entity->SetIsManagedLocally(false);
    ASSERT_TRUE(Request(ConditionTypes::Fear, 2.0f));
    Seconds(1.0f);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(movement->OverrideDirection(), Vector3::zero());
}

// Each need is tried with a natural end at 3 s and with a cancel after 1 s, since the reset is
// tied to the step's end and not to its timer running out.
TEST_F(ConditionSequenceTest, ReliefStepsResetTheirNeedAndShowTheItemHoweverTheyEnd) {
    struct Case {
        ConditionTypes condition;
        VitalStateTypes need;
        bool cancel;
    } cases[] = {
        {ConditionTypes::PeeCriticalLimit, VitalStateTypes::Pee, false},
        {ConditionTypes::PeeCriticalLimit, VitalStateTypes::Pee, true},
        {ConditionTypes::PooCriticalLimit, VitalStateTypes::Poo, false},
        {ConditionTypes::PooCriticalLimit, VitalStateTypes::Poo, true},
        {ConditionTypes::Nausea, VitalStateTypes::Vomit, false},
        {ConditionTypes::Nausea, VitalStateTypes::Vomit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition) * 10 + (c.cancel ? 1 : 0));
        VitalState* need = vitals->GetVitalState(c.need);
        ASSERT_NE(need, nullptr);
        // Starts far below the maximum of 100, so that the reset, which fills the need up to its
        // maximum, makes a visible difference.
        need->SetValue(10.0f);
        std::vector<VitalStateTypes> reset;
        // Subscribed after SetValue, so a change reported by the setup is not recorded. The list
        // must then hold exactly one entry, which also catches a step that resets its need twice.
        vitals->VitalStateStatusUpdated.Subscribe(
            this, [&reset](VitalState* n) { reset.push_back(n->VitalStateType()); });
        ASSERT_TRUE(Request(c.condition, 3.0f));
        Seconds(1.0f);
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "the held item is hidden";
        if (c.cancel)
            sequence->CancelCurrentStep();
        else
            Seconds(2.1f);
        EXPECT_FALSE(Playing());
        EXPECT_TRUE(item->gameObject()->activeSelf());
        EXPECT_EQ(reset, std::vector<VitalStateTypes>{c.need});
        EXPECT_FLOAT_EQ(need->ActualValue(), need->MaxValue());
        // The callback refers to this row's local list, so it has to be removed before the list
        // goes out of scope.
        vitals->VitalStateStatusUpdated.Unsubscribe(this);
    }
}

TEST_F(ConditionSequenceTest, DroppingsFallAtFixedSharesOfTheTime) {
    // n droppings over T: the first at T/(n+1), then T/(remaining+2) apart.
    std::set<int> counts;
    // The number of droppings is drawn at random, so seeds are tried until both counts have come
    // up, twelve at most. Seeding keeps the draws repeatable.
    for (int seed = 1; seed <= 12 && counts.size() < 2; ++seed) {
        platform::Random::InitState(seed);
        ASSERT_TRUE(Request(ConditionTypes::PooCriticalLimit, 10.0f));
        auto* poo = dynamic_cast<PooCriticalLimitStep*>(
            sequence->GetStep(ConditionTypes::PooCriticalLimit));
        // Read before the first frame, while the count still holds the full number drawn.
        const int n = poo->ActionCount();
        ASSERT_TRUE(n == 2 || n == 3) << n;
        counts.insert(n);
        // The remaining count in the gap still includes the dropping that has just fallen. With
        // three over 10 s, the first comes at 10/4 = 2.5, the next 10/(3+2) = 2 later at 4.5, and
        // the last 10/(2+2) = 2.5 later at 7. With two, it is 10/3 and then 10/4 later, which is
        // 35/6.
        const std::vector<float> expected = n == 3 ? std::vector<float>{2.5f, 4.5f, 7.0f}
                                                   : std::vector<float>{10.0f / 3, 35.0f / 6};
        std::vector<float> fell;
        float t = 0.0f;
        int left = n;
        while (Playing()) {
            // One frame at a time, so each drop in the count can be given its own time. Two
            // droppings in one frame would be recorded once and fail the size check below.
            Frames(1, kDt);
            t += kDt;
            if (poo->ActionCount() < left) {
                fell.push_back(t);
                left = poo->ActionCount();
            }
        }
        ASSERT_EQ(fell.size(), expected.size());
        for (size_t i = 0; i < fell.size(); ++i)
            EXPECT_NEAR(fell[i], expected[i], kDt + 1e-3f) << i;
        int placed = 0;
        // The droppings are not parented to the actor, so they are found among the scene's roots.
        // The name is matched as a prefix, and objects already waiting to be destroyed are
        // skipped.
        for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name().rfind("Dropping", 0) == 0 && !root->IsPendingDestroy()) {
                EXPECT_NEAR(root->transform()->position().y, 0.8f, 1e-4f) << "at the Ass anchor";
                platform::Object::Destroy(root);
                ++placed;
            }
        EXPECT_EQ(placed, n);
        // Gives the destroyed droppings a frame to go away before the next seed counts its own.
        Frames(1, kDt);
    }
    EXPECT_EQ(counts.size(), 2u) << "both two and three droppings were drawn";
}

TEST_F(ConditionSequenceTest, RetchesAreSpacedAndStopBeforeTheBlendOut) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        platform::Random::InitState(seed);
        const float start = platform::Time::time();
        ASSERT_TRUE(Request(ConditionTypes::Nausea, 7.0f));
        auto* vomit = dynamic_cast<VomitConditionStep*>(sequence->GetStep(ConditionTypes::Nausea));
        EXPECT_EQ(vomit->ActionCount(), 3) << "ceil(7 / 3)";
        std::vector<float> retches;
        int left = vomit->ActionCount();
        while (Playing()) {
            Frames(1, kDt);
            // Playing is asked again after the frame, because the end of the step also lowers the
            // count and would otherwise look like one more retch.
            if (Playing() && vomit->ActionCount() < left) {  // the end drops the rest
                retches.push_back(platform::Time::time() - start);
                left = vomit->ActionCount();
            }
        }
        ASSERT_FALSE(retches.empty());
        // A retch may come up to a frame late but not early, so the upper bounds include kDt and
        // the lower ones just a rounding margin.
        EXPECT_GE(retches[0], 0.75f - 1e-3f);
        EXPECT_LE(retches[0], 1.5f + kDt + 1e-3f);
        for (size_t i = 1; i < retches.size(); ++i) {
            EXPECT_GE(retches[i] - retches[i - 1], 2.0f - 1e-3f);
            EXPECT_LE(retches[i] - retches[i - 1], 3.0f + kDt + 1e-3f);
        }
        // The limit is the 7 s requested less the 2 s blend-out time from the template.
        for (float at : retches)
            EXPECT_LE(at, 5.0f + 1e-3f) << "none within the blend-out time of the end";
    }
}

// The first byte is the step index and the fourth the condition type, two separate numberings:
// Fear is step 10 but type 13. Seconds are cut, not rounded, so 12.7 gives 12 and 0.9 gives 0. The
// low byte goes first: 300 is 0x012C, written 2C 01. Beyond 65535 the value wraps, so 70000 is
// stored as 4464, or 70 11.
TEST_F(ConditionSequenceTest, TheStateBlockIsTypeAndWholeSeconds) {
    struct Case {
        ConditionTypes type;
        float seconds;
        Bytes bytes;
    } cases[] = {
        {ConditionTypes::Fire, 12.7f, {0x00, 0xFF, 0x00, 0x04, 0x0C, 0x00}},
        {ConditionTypes::Stun, 0.9f, {0x01, 0xFF, 0x00, 0x0B, 0x00, 0x00}},
        {ConditionTypes::Fear, 70000.5f, {0x0A, 0xFF, 0x00, 0x0D, 0x70, 0x11}},  // low 16 bits
        {ConditionTypes::PooCriticalLimit, 300.0f, {0x09, 0xFF, 0x00, 0x0A, 0x2C, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(Request(c.type, c.seconds));
        EXPECT_EQ(Block(), c.bytes);
        sequence->CancelCurrentStep();
    }
}

// The step index in the result comes from the condition type, not from the first byte. The second
// block carries 0xFF there and still gives 10 for Fear, while the third carries 3 and gives 0, as
// Bleeding has no step. The indefinite flag is not in the block, so it reads as false.
TEST_F(ConditionSequenceTest, AReadBlockIsTimedForItsWholeSecondsAtTheTypesStep) {
    struct Case {
        Bytes bytes;
        ConditionTypes type;
        float seconds;
        int stepIndex;
    } cases[] = {
        {{0x00, 0xFF, 0x00, 0x04, 0x0C, 0x00}, ConditionTypes::Fire, 12.0f, 0},
        {{0xFF, 0x02, 0x01, 0x0D, 0x03, 0x00}, ConditionTypes::Fear, 3.0f, 10},
        {{0x03, 0xFF, 0x00, 0x10, 0x05, 0x00}, ConditionTypes::Bleeding, 5.0f, 0},
    };
    for (const Case& c : cases) {
        platform::BinaryReader reader(c.bytes);
        const SequenceState state = sequence->Deserialize(reader);
        ASSERT_TRUE(reader.Ok());
        auto params = std::dynamic_pointer_cast<ConditionSequenceParam>(state.Params);
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(params->SequenceType(), SequenceTypes::Condition);
        EXPECT_EQ(params->ConditionType(), c.type);
        EXPECT_FLOAT_EQ(params->ActiveTime, c.seconds);
        EXPECT_FALSE(params->IsIndefinite);
        EXPECT_EQ(state.StepIndex, c.stepIndex);
    }
}

// Goes through the switcher, so these blocks have the sequence type in front of the six bytes the
// sequence handles itself.
TEST_F(ConditionSequenceTest, ARemoteCopyReplaysTheReceivedCondition) {
    entity->SetIsManagedLocally(false);
    // Sequence type 6, step 0, no old step, Fire for 4 s.
    const Bytes block = {0x06, 0x00, 0xFF, 0x00, 0x04, 0x04, 0x00};
    platform::BinaryReader reader(block);
    ASSERT_TRUE(switcher->ReadSequenceState(reader));
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Fire);
    EXPECT_FLOAT_EQ(sequence->GetStep(ConditionTypes::Fire)->StepTimer().Duration(), 4.0f);
    Seconds(2.0f);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(movement->OverrideDirection(), Vector3::zero()) << "the peer steers the flight";

    // The same condition again only follows the step; another plays anew.
    const Bytes fear = {0x06, 0x0A, 0xFF, 0x00, 0x0D, 0x01, 0x00};
    platform::BinaryReader second(fear);
    ASSERT_TRUE(switcher->ReadSequenceState(second));
    EXPECT_EQ(sequence->GetRunningCondition(), ConditionTypes::Fear);
    Seconds(1.1f);
    EXPECT_FALSE(Playing()) << "timed for the seconds received";
    EXPECT_FALSE(Locked());
}

}  // namespace
}  // namespace game
