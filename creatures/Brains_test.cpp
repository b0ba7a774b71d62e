/*
 * Tests creature brains and their behavior tree tasks in small scenes built by hand. The flee
 * rules are called directly as plain functions, while tasks run inside one-task trees that are
 * parsed from JSON text and ticked by the test. Frames are stepped between ticks where a path or a
 * timer has to move on. The city survivor cases share one station manager, and the lock on a
 * station is the state that links survivor, station and manager. The last cases cover the zombie's
 * message to the match, collision exceptions for crocodiles, and the loading of shipped and broken
 * trees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "creatures/AnimalNPCBrain.h"
#include "creatures/BehaviorTasks.h"
#include "creatures/HearingListener.h"
#include "creatures/SurvivorNPCBrain.h"
#include "creatures/VisualTarget.h"
#include "creatures/ZombieNPCBrain.h"
#include "needs/VitalCharger.h"
#include "needs/VitalChargerManager.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/BehaviorTreeAsset.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

using Flee = BehaviorActionFleeFromTarget;

// Base of the fixtures here: turns a task's JSON into a running tree and keeps the parsed asset
// for as long as the test lives.
class BrainsTest : public platform::testkit::EngineTest {
protected:
    // A tree of `root` on `object`, with the brain variables of every kind.
    platform::BehaviorTree* GiveTree(GameObject* object, const std::string& root) {
        platform::ContentErrors errors;
        m_assets.push_back(platform::BehaviorTreeAsset::FromText(
            R"({ "variables": { "Brain": { "type": "NPCBrain" },
                                "SurvivorBrain": { "type": "NPCSurvivorBrain" } },
                 "root": )" +
                root + " }",
            errors));
        EXPECT_TRUE(m_assets.back()) << errors.ToString();
        auto* tree = object->AddComponent<platform::BehaviorTree>();
        // The tree gets a bare pointer, while ownership stays in m_assets.
        EXPECT_TRUE(tree->SetTree(m_assets.back().get()));
        // A brain made before its tree does not know it: bound by hand.
        if (auto* survivor = object->GetComponent<SurvivorNPCBrain>()) {
            tree->SetVariableValue(NPCBrain::BRAIN_VARIABLE, platform::Ref<NPCBrain>(survivor));
            tree->SetVariableValue(SurvivorNPCBrain::SURVIVOR_BRAIN_VARIABLE,
                                   platform::Ref<SurvivorNPCBrain>(survivor));
        }
        return tree;
    }

    // Keeps the parsed trees alive behind the bare pointers given to SetTree. Being held by
    // unique_ptr, an asset keeps its address when the vector grows.
    std::vector<std::unique_ptr<platform::BehaviorTreeAsset>> m_assets;
};

// Angle between two directions seen from above, from 0 to 180 degrees. It has no sign, so 20
// degrees to the left and 20 to the right read the same.
float HorizontalAngle(const Vector3& a, const Vector3& b) {
    return Vector3::Angle(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

TEST(FleeTest, SearchWidensFromTwentyDegreesToTheFullCircle) {
    struct Case {
        int attempt;
        float halfAngle;
    };
    // The cases fit 20 degrees plus 16 for each attempt: 20 + 5 x 16 = 100 and 20 + 10 x 16 = 180.
    // Attempt 12 would come to 212 and is held at 180, the full circle.
    const Case cases[] = {{0, 20.0f}, {5, 100.0f}, {10, 180.0f}, {12, 180.0f}};
    // The check on the widest angle depends on random draws, so a fixed seed makes its result
    // repeatable.
    platform::Random::InitState(7);
    const Vector3 threat(0.0f, 0.0f, 0.0f);
    const Vector3 position(0.0f, 0.0f, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempt);
        EXPECT_FLOAT_EQ(Flee::HalfAngle(c.attempt), c.halfAngle);
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            // The 5 m are measured from the creature and not from the threat: a point straight
            // away lies 5 m from the creature and 7 m from the threat.
            const Vector3 point = Flee::FleePoint(position, threat, 5.0f, c.attempt);
            EXPECT_NEAR((point - position).magnitude(), 5.0f, 1e-3f);
            const float angle = HorizontalAngle(point - position, position - threat);
            EXPECT_LE(angle, c.halfAngle + 0.01f);
            widest = std::max(widest, angle);
        }
        // The upper bound alone would pass for a search that kept answering straight away. Here
        // 200 draws must reach past 80 percent of the half angle: 16 degrees of 20, 80 of 100, 144
        // of 180.
        EXPECT_GT(widest, c.halfAngle * 0.8f) << "the whole arc is searched";
    }
    // Threat and creature in one place: no direction, the creature's spot.
    EXPECT_NEAR((Flee::FleePoint(position, position, 5.0f, 0) - position).magnitude(), 0.0f, 1e-5f);
}

// Two length limits apply together, and the smaller one decides. For a heuristic of 25 they are 25
// x 1.25 = 31.25 and 25 + 5 = 30, so 31 m is refused although it is below the first.
TEST(FleeTest, PathsWithALongDetourOrShortOfThePointAreRefused) {
    const Vector3 requested(5.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        float length;
        // Where the path really ends, which may be short of the requested point. Ending 2 m short
        // is refused however short the path is, and ending 0.4 m short is accepted.
        Vector3 end;
        bool accepted;
    };
    // A flee distance of 5: the heuristic is 25 (a squared distance).
    const Case cases[] = {
        {"28 m, below 25 x 1.25 and 25 + 5", 28.0f, requested, true},
        {"31 m, above 25 + 5", 31.0f, requested, false},
        {"short and at the point", 3.0f, Vector3(3.0f, 0.0f, 0.0f), false},
        {"short but reaching the point", 3.0f, Vector3(4.6f, 0.0f, 0.0f), true},
        {"straight to the point", 5.0f, requested, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Flee::AcceptsPathLength(c.length, c.end, requested, 25.0f), c.accepted) << c.name;
}

// A creature 2 m from its threat: every flight request gets a path from
// `provider`; the task runs through a tree ticked between frames.
class FleeTaskTest : public BrainsTest {
protected:
    // Builds the scene in an order that matters: the tree comes before the brain, so the brain can
    // find it without the binding by hand in GiveTree. The threat stays at the origin, which makes
    // +z the direction straight away from it.
    void Make(const std::string& task, platform::PathProvider provider) {
        creature = GameObject::Create("Deer");
        creature->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
        seeker = creature->AddComponent<platform::Seeker>();
        seeker->SetPathProvider(std::move(provider));
        tree = GiveTree(creature, task);
        brain = creature->AddComponent<AnimalNPCBrain>();
        // With its own thinking off, the brain does not interfere with the ticks that the tests
        // count.
        brain->ToggleThink(false);
        tree->SetEnabled(true);
        auto* hunter = GameObject::Create("Survivor");
        threat = hunter->AddComponent<BasicDamageTarget>();
        threat->Initialize(100.0f);
    }
    // Returns the status from before the two frames. Those frames let the seeker deliver a path
    // requested in this tick, so the next tick can judge it.
    platform::TaskStatus TickAndStep() {
        const platform::TaskStatus status = tree->Tick();
        Frames(2);
        return status;
    }

    // These stay null until Make has run. The scene owns the objects, so nothing is freed here.
    GameObject* creature = nullptr;
    platform::Seeker* seeker = nullptr;
    platform::BehaviorTree* tree = nullptr;
    NPCBrain* brain = nullptr;
    BasicDamageTarget* threat = nullptr;
};

TEST_F(FleeTaskTest, TakesTheFirstPathAwayFromTheTarget) {
    int requests = 0;
    Make(R"({ "type": "BehaviorActionFleeFromTarget" })",
         [&](const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
             ++requests;
             return platform::StraightLinePath(from, to, corners);
         });
    // With no damage target set the task fails at once and asks for no path, which the count of
    // one request below confirms.
    EXPECT_EQ(TickAndStep(), platform::TaskStatus::Failure) << "nothing to flee from";
    brain->SetCurrentDamageTarget(threat);
    // The tree has already finished with a failure, so it is reset to start the task afresh now
    // that a target exists.
    tree->ResetTree();
    EXPECT_EQ(TickAndStep(), platform::TaskStatus::Running) << "the path is requested";
    EXPECT_EQ(TickAndStep(), platform::TaskStatus::Success);
    EXPECT_EQ(requests, 1);
    // The creature stands where Make put it, so this is the offset of the chosen flee point: 5 m
    // long and close to +z.
    const Vector3 away = brain->DesiredPosition - creature->transform()->position();
    EXPECT_NEAR(away.magnitude(), 5.0f, 1e-3f);
    EXPECT_LE(HorizontalAngle(away, Vector3(0.0f, 0.0f, 1.0f)), 20.01f)
        << "the first request lies within 20 degrees of straight away";
}

TEST_F(FleeTaskTest, GivesUpAfterElevenRefusedPaths) {
    int requests = 0;
    // Every path wanders 40 m before arriving: too long a detour.
    Make(R"({ "type": "BehaviorActionFleeFromNoise" })",
         [&](const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
             ++requests;
             // The detour runs 20 m along x and then to the goal. For a 5 m flight the goal is at
             // least 15 m from that corner, so the path is 35 m or longer in whatever direction
             // the flight goes, above the limit of 30.
             corners = {from, from + Vector3(20.0f, 0.0f, 0.0f), to};
             // Reports success, so the refusal comes from the length of the path and not from a
             // missing one.
             return true;
         });
    HearingController::HearingSound sound;
    // The brain is given the address of a local variable, so the pointer is cleared at the end of
    // the test, before the sound goes out of scope.
    brain->SetSelectedHearedSound(&sound);
    tree->ResetTree();
    platform::TaskStatus status = platform::TaskStatus::Running;
    int ticks = 0;
    // The cap of 40 ticks ends the loop if the task keeps running, and the status check below then
    // fails.
    for (; ticks < 40 && status == platform::TaskStatus::Running; ++ticks)
        status = TickAndStep();
    EXPECT_EQ(status, platform::TaskStatus::Failure);
    // Attempts are numbered from 0, so the number of requests is one more than the highest
    // attempt.
    EXPECT_EQ(requests, Flee::MAX_ATTEMPTS + 1);
    brain->SetSelectedHearedSound(nullptr);
}

// ----- city survivors -----

// A city with a manager, needs of hunger and thirst, and stations.
class SurvivorBrainTest : public BrainsTest {
protected:
    void SetUp() override {
        BrainsTest::SetUp();
        // Made before any station or survivor, so the manager is there when they are added.
        manager = GameObject::Create("Managers")->AddComponent<VitalChargerManager>();
    }

    // Hunger at `hunger`, thirst at `thirst`, both of range [0, 100].
    SurvivorNPCBrain* MakeSurvivor(const std::string& name, float hunger, float thirst) {
        // The needs are installed and initialized before their values are set, so initializing
        // cannot overwrite the values. The brain is added last, when the needs it works with are
        // in place.
        GameObject* object = GameObject::Create(name);
        auto* vitals = object->AddComponent<VitalStatesNPCController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry));
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst));
        vitals->SetVitalStates(std::move(needs));
        vitals->Initialize();
        vitals->GetVitalState(VitalStateTypes::Hungry)->SetValue(hunger);
        vitals->GetVitalState(VitalStateTypes::Thirst)->SetValue(thirst);
        return object->AddComponent<SurvivorNPCBrain>();
    }

    // Stations made here take 0.3 s to use and give 50 points, unless a test changes that. The
    // tests leave the priority at 0, so type and locks decide who gets which station.
    VitalCharger* MakeStation(VitalStateTypes type, const Vector3& position, int priority = 0) {
        GameObject* object = GameObject::Create("Station");
        object->transform()->SetPosition(position);
        auto* charger = object->AddComponent<VitalCharger>();
        charger->SetVitalType(type);
        charger->SetPriority(priority);
        charger->SetActionTime(0.3f);
        charger->SetVitalIncreaseAfterUse(50.0f);
        return charger;
    }

    // The type must be one of the two needs that MakeSurvivor adds, as the result of the lookup is
    // not checked.
    static float Need(SurvivorNPCBrain* survivor, VitalStateTypes type) {
        return survivor->VitalsStateController()->GetVitalState(type)->ActualValue();
    }

    VitalChargerManager* manager = nullptr;
};

TEST_F(SurvivorBrainTest, StationCycleLocksUsesAndRefillsTheWorstNeed) {
    VitalCharger* food = MakeStation(VitalStateTypes::Hungry, Vector3(3.0f, 0.0f, 0.0f));
    SurvivorNPCBrain* survivor = MakeSurvivor("Ann", 20.0f, 60.0f);
    SurvivorNPCBrain* other = MakeSurvivor("Bob", 10.0f, 90.0f);
    Frames(1);

    // This call is more than a getter: it picks the worst need, finds a free station for it and
    // locks that station. The order of the calls therefore matters. Ann asks first and gets the
    // food, although Bob is hungrier with 10 against her 20.
    ASSERT_EQ(survivor->GetVitalCharger(), food) << "hunger is the worst need";
    EXPECT_TRUE(survivor->HasVitalCharger());
    EXPECT_EQ(food->WhoLockedMe(), survivor);
    EXPECT_EQ(survivor->GetVitalCharger(), food) << "a held station is kept";
    EXPECT_EQ(other->GetVitalCharger(), nullptr) << "the only food station is held";
    EXPECT_FLOAT_EQ(Need(other, VitalStateTypes::Hungry), 100.0f)
        << "a need without a free station is refilled at once";

    // Stores the station's position as the brain's goal; the survivor is not moved by it.
    ASSERT_TRUE(survivor->SetDestinationToVitalCharger());
    EXPECT_EQ(survivor->DesiredPosition, food->transform()->position());
    // Without a station of his own Bob cannot start a use, and the food held by Ann is not lent to
    // him.
    EXPECT_EQ(other->UseVitalCharger(), std::make_pair(false, 0.0f));
    const auto [used, seconds] = survivor->UseVitalCharger();
    EXPECT_TRUE(used);
    EXPECT_FLOAT_EQ(seconds, 0.3f);
    VitalState* hunger = survivor->VitalsStateController()->GetVitalState(VitalStateTypes::Hungry);
    EXPECT_TRUE(hunger->Pause()) << "the served need pauses while in use";

    // One call ends the use: it lifts the pause, releases the lock and, because the argument is
    // true, adds the station's gain.
    survivor->FinishVitalAction(true);
    EXPECT_FALSE(hunger->Pause());
    EXPECT_FALSE(survivor->HasVitalCharger());
    EXPECT_FALSE(food->Locked());
    EXPECT_FLOAT_EQ(Need(survivor, VitalStateTypes::Hungry), 70.0f) << "20 + the station's 50";
    // His hunger was refilled to 100, which leaves thirst at 90 as his lowest need. No station
    // here serves thirst, so he gets none although the food is free again.
    EXPECT_EQ(other->GetVitalCharger(), nullptr) << "Bob's worst need is now thirst";
    // Highlighting turns the same free station into a work place, which is then chosen whatever
    // need is the worst.
    manager->ToggleHighLightVitalCharger(true, food);
    EXPECT_EQ(other->GetVitalCharger(), food) << "a free work place beats the worst need";
}

TEST_F(SurvivorBrainTest, CityUnderAttackOrLeavingEndsTheUseWithoutGain) {
    VitalCharger* bed = MakeStation(VitalStateTypes::Thirst, Vector3::zero());
    SurvivorNPCBrain* survivor = MakeSurvivor("Ann", 80.0f, 30.0f);
    Frames(1);
    ASSERT_EQ(survivor->GetVitalCharger(), bed);
    ASSERT_TRUE(survivor->UseVitalCharger().first);
    // The attack interrupts a use in progress. Thirst stays at 30 instead of rising to 80, and its
    // pause must be lifted too, or the need would stay frozen after the attack.
    survivor->ToggleCityUnderAttack(true);
    EXPECT_TRUE(survivor->CityUnderAttack());
    EXPECT_FALSE(bed->Locked());
    EXPECT_FALSE(survivor->HasVitalCharger());
    EXPECT_FLOAT_EQ(Need(survivor, VitalStateTypes::Thirst), 30.0f);
    EXPECT_FALSE(
        survivor->VitalsStateController()->GetVitalState(VitalStateTypes::Thirst)->Pause());
    // Ends the alarm first, so that the survivor can take a station again for the second half of
    // the test.
    survivor->ToggleCityUnderAttack(false);

    // A survivor taken out of the scene gives its station back.
    ASSERT_EQ(survivor->GetVitalCharger(), bed);
    // Deactivating the object has to release the lock without a call to FinishVitalAction;
    // otherwise an absent survivor would block the station for others.
    survivor->gameObject()->SetActive(false);
    EXPECT_FALSE(bed->Locked());
    // The manager is asked as well, so that the station and the manager agree that nothing is
    // held.
    EXPECT_EQ(manager->GetLockedVitalCharger(survivor), nullptr);
}

TEST_F(SurvivorBrainTest, SurvivorTasksAnswerTheBrainAndTheManager) {
    VitalCharger* water = MakeStation(VitalStateTypes::Thirst, Vector3(0.0f, 0.0f, 0.2f));
    water->SetActionTime(0.2f);
    SurvivorNPCBrain* survivor = MakeSurvivor("Ann", 90.0f, 10.0f);
    Frames(1);
    struct Case {
        const char* task;
        platform::TaskStatus result;
    };
    // Gives each task a fresh tree and ticks it once. The tree is destroyed at once so that the
    // next one is not added beside it, while the state of the brain carries over from case to
    // case.
    auto run = [&](const Case* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].task);
            platform::BehaviorTree* tree = GiveTree(survivor->gameObject(), cases[i].task);
            EXPECT_EQ(tree->Tick(), cases[i].result);
            platform::Object::DestroyImmediate(tree);
        }
    };
    // From here the test ticks the trees itself, and the brain does not choose a station on its
    // own in between.
    survivor->ToggleThink(false);
    // The order of the rows matters. The first six run without a station; GetWorstVital then picks
    // thirst, at 10 against 90, and takes the water. The same conditions that failed above succeed
    // after it, the range check because the station is only 0.2 m away.
    const Case idle[] = {
        {R"({ "type": "BehaviorConditionHasVitalCharger" })", platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorConditionVitalChargerInRange" })", platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorActionSetTargetPositionToVitalCharger" })",
         platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorActionUseVitalCharger" })", platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorConditionCityUnderAttack" })", platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorConditionHighlightedVitalCharger" })",
         platform::TaskStatus::Failure},
        {R"({ "type": "BehaviorConditionGetWorstVital" })", platform::TaskStatus::Success},
        {R"({ "type": "BehaviorConditionHasVitalCharger" })", platform::TaskStatus::Success},
        {R"({ "type": "BehaviorConditionVitalChargerInRange" })", platform::TaskStatus::Success},
        {R"({ "type": "BehaviorActionSetTargetPositionToVitalCharger" })",
         platform::TaskStatus::Success},
    };
    run(idle, std::size(idle));
    EXPECT_EQ(survivor->CurrentVitalCharger(), water);

    // The use: running for the action time, finished, then the station's
    // additional animation time (2 s) waited.
    platform::BehaviorTree* tree =
        GiveTree(survivor->gameObject(), R"({ "type": "BehaviorActionUseVitalCharger" })");
    EXPECT_EQ(tree->Tick(), platform::TaskStatus::Running);
    // Five frames of 0.05 s make 0.25 s, just past the action time of 0.2 s set above.
    Frames(5, 0.05f);
    EXPECT_EQ(tree->Tick(), platform::TaskStatus::Running) << "finished, waiting for the animation";
    // The station is given back when the action ends, before the wait for the animation, so others
    // could take it during that wait.
    EXPECT_FALSE(survivor->HasVitalCharger());
    EXPECT_FLOAT_EQ(Need(survivor, VitalStateTypes::Thirst), 60.0f);
    // Forty frames of 0.05 s make up the 2 s wait, counted from the tick that finished the use.
    Frames(40, 0.05f);
    EXPECT_EQ(tree->Tick(), platform::TaskStatus::Success);
    // Still 10 + 50 = 60: the end of the wait must not add the gain a second time.
    EXPECT_FLOAT_EQ(Need(survivor, VitalStateTypes::Thirst), 60.0f) << "refilled once";
}

// ----- zombie and animal brains -----

TEST_F(BrainsTest, ZombieReturningTellsTheMatch) {
    GameObject* object = GameObject::Create("Zombie");
    auto* entity = object->AddComponent<ServerEntity>();
    object->AddComponent<BasicDamageTarget>()->Initialize(100.0f);
    auto* zombie = object->AddComponent<ZombieNPCBrain>();
    std::vector<EntityModification> sent;
    auto listener = [&](const EntityModification& modification) { sent.push_back(modification); };
    // The address of the vector identifies the subscriber, and the listener copies each
    // modification into it for the checks below.
    entity->ModificationSent.Subscribe(&sent, listener);
    entity->SetServerId(12);

    zombie->ReturnToNormalPath();
    // The entity has not been marked as managed locally, so the call sends nothing. This keeps
    // several clients from reporting the same return.
    EXPECT_TRUE(sent.empty()) << "not managed here: the host tells the match";
    entity->SetIsManagedLocally(true);
    zombie->ReturnToNormalPath();
    // Exactly one message, which comes from the second call, and it carries the server id 12 set
    // above.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ServerId, 12);
    EXPECT_EQ(sent[0].ModificationType, ServerEntityModificationTypes::Modification);
    EXPECT_EQ(sent[0].SourceId, -1);
}

TEST_F(BrainsTest, CrocodilesPassTheirObstaclesOtherAnimalsDoNot) {
    GameObject* reeds = GameObject::Create("Reeds");
    // The tag is what marks a collider as an obstacle that crocodiles pass through.
    reeds->SetTag(AnimalNPCBrain::CROCODILE_COLLISION_TAG);
    auto* obstacle = reeds->AddComponent<platform::BoxCollider>();
    // Both animals meet the same obstacle, and the crocodile is still in the scene when the other
    // is checked. The exception must therefore hold for one pair of colliders and not for the
    // obstacle as a whole.
    for (bool crocodile : {true, false}) {
        SCOPED_TRACE(crocodile);
        GameObject* animal = GameObject::Create("Animal");
        auto* body = animal->AddComponent<platform::BoxCollider>();
        // The flag is set before the first frame runs, so it is known by the time the brain
        // starts.
        animal->AddComponent<AnimalNPCBrain>()->SetIsCrocodile(crocodile);
        Frames(1);
        EXPECT_EQ(platform::Physics::GetIgnoreCollision(body, obstacle), crocodile);
    }
}

// ----- shipped trees -----

TEST_F(BrainsTest, ShippedTreesLoadAndABrokenTreeIsReportedAndSkipped) {
    // This folder is a global setting. The test points it at the shipped definitions, later at its
    // own temporary ones, and puts it back at the end for the tests that follow.
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    for (const char* key : {"trees/Zombie", "trees/Animal", "trees/CitySurvivor"}) {
        SCOPED_TRACE(key);
        // A new error list for each key, so that a message names the problems of that tree alone.
        // The result and the list are both checked, as an asset could load and still report
        // errors.
        platform::ContentErrors errors;
        EXPECT_NE(platform::AssetDatabase::Load<platform::BehaviorTreeAsset>(key, &errors),
                  nullptr);
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
    }

    // The tree is broken by a single misspelled field. An unknown field must be reported by name
    // and must not be silently ignored.
    WriteFile("definitions/trees/Broken.json", R"({ "type": "BehaviorTreeAsset",
        "root": { "type": "Sequence", "children": [
          { "type": "BehaviorActionFleeFromTarget", "m_distanceToFle": 5 } ] } })");
    WriteFile("templates/Lost.json", R"({ "name": "Lost", "components": [
        { "type": "BehaviorTree", "m_tree": "trees/Broken" },
        { "type": "AnimalNPCBrain" } ] })");
    // Switched before the template is instantiated, because the key of its tree is looked up in
    // this folder.
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    // Starts before the instantiation, since the errors are logged while the template loads.
    platform::LogCapture log;
    GameObject* lost = platform::Instantiate("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Broken.json"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_distanceToFle"));
    // A bad tree does not stop the object from being made: the component exists but has no built
    // tree.
    EXPECT_FALSE(lost->GetComponent<platform::BehaviorTree>()->IsBuilt());
    // The brain must cope with a tree that was never built. Nothing is asserted after this; the
    // test passes if thinking once and running three frames do not crash.
    lost->GetComponent<NPCBrain>()->Think();
    Frames(3);
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

}  // namespace
