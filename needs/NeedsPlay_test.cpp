// The survivor's needs and conditions played headless: the shipped survivor's
// needs, conditions and condition sequence on the shared survivor level, over
// simulated hours, through the condition takeovers and in trigger zones.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStatModule.h"
#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ConditionController.h"
#include "needs/ConditionData.h"
#include "needs/ConditionSequence.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/time/Time.h"
#include "player/PlayerDamageTarget.h"
#include "player/SurvivorPlayFixture.h"

namespace game {
namespace {

using platform::Vector3;
using testing::kFrame;
using testing::SurvivorPlayTest;

namespace fs = std::filesystem;

// SURVIVOR_ASSETS_DIR must be defined by the build. Everything read through this path is the
// shipped data itself, so a change to a shipped need, condition or ration reaches these tests
// without any edit here.
const fs::path kAssets = SURVIVOR_ASSETS_DIR;

// A missing or malformed file makes nlohmann's parse throw, which gtest reports as a failure of
// the running test, so callers get either a parsed document or no return at all.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The fixture's survivor (body, movement, stats) carrying the shipped
// survivor's sequences, conditions, needs and their listener.
std::string ShippedSurvivor() {
    nlohmann::json survivor = nlohmann::json::parse(testing::kSurvivor);
    const nlohmann::json shipped = ReadJson(kAssets / "templates" / "SurvivorPlayer.json");
    nlohmann::json components = nlohmann::json::array();
    // The fixture's own SequencePlayer is dropped because the shipped one is appended below;
    // keeping both would leave the survivor with two players. Both loops read "type" through a
    // const reference, where a missing key is undefined, so every component in either file must
    // carry one.
    for (const auto& component : survivor["components"]) {
        if (component["type"] != "SequencePlayer")
            components.push_back(component);
    }
    for (const auto& component : shipped["components"]) {
        const std::string type = component["type"];
        if (type == "SequencePlayer" || type == "ConditionController" ||
            type == "VitalStatesController" || type == "SurvivorModifiersListener")
            components.push_back(component);
    }
    survivor["components"] = components;
    return survivor.dump();
}

// The shipped item database's condition list, as the gameplay scene holds it.
nlohmann::json ShippedConditionKeys() {
    const nlohmann::json gameplay = ReadJson(kAssets / "templates" / "Master Gameplay.json");
    // Stays null when no ItemDatabase is found. The walk does not stop at a match, so with several
    // databases the last one visited would win.
    nlohmann::json keys;
    // A lambda cannot name itself, so it receives itself as `self` and passes that on at each
    // level; this lets it find the database at any depth of nested objects and arrays.
    const auto find = [&keys](const auto& self, const nlohmann::json& node) -> void {
        if (node.is_object()) {
            if (node.contains("type") && node["type"] == "ItemDatabase")
                keys = node["m_conditions"];
            for (const auto& [name, child] : node.items())
                self(self, child);
        } else if (node.is_array()) {
            for (const auto& child : node)
                self(self, child);
        }
    };
    find(find, gameplay);
    return keys;
}

// Drives the shipped need and condition data through the survivor level. SetUp only writes files;
// a test may still change them, as the zone test does with the level, and then calls
// PlayWithNeeds, which starts play and fills the three pointers below. Until then they are null.
class NeedsPlayTest : public SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // fs::copy creates the last directory of each target but not its parents, and throws if a
        // file is already there, so the root must have a "definitions" directory that holds none
        // of these files yet.
        for (const char* kind : {"needs", "conditions", "items"})
            fs::copy(kAssets / "definitions" / kind, Root() / "definitions" / kind,
                     fs::copy_options::recursive);
        fs::copy(kAssets / "templates" / "ConditionSequence.json",
                 Root() / "templates" / "ConditionSequence.json");
        WriteFile("templates/Survivor Player.json", ShippedSurvivor());
        const nlohmann::json database = {{"type", "ItemDatabase"},
                                         {"m_conditions", ShippedConditionKeys()}};
        WriteLevelWithManagers(database.dump());
    }
    void TearDown() override {
        // The time scale is static and a failed ASSERT leaves a test at once, possibly while it
        // runs at 100 times speed. Resetting it here keeps that speed out of the next test.
        platform::Time::SetTimeScale(1.0f);
        SurvivorPlayTest::TearDown();
    }

    void PlayWithNeeds() {
        Play();
        // A fatal failure inside Play only returns from Play, so without this check the lines
        // below would go on to use a survivor that may not exist.
        if (HasFatalFailure())
            return;
        vitals = survivor->GetComponent<VitalStatesController>();
        conditions = survivor->GetComponent<ConditionController>();
        stats = survivor->GetComponent<ActorStatModule>();
        ASSERT_NE(vitals, nullptr);
        ASSERT_NE(conditions, nullptr);
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(vitals->Initialized()) << "the survivor's set-up binds its needs";
    }
    // Every need but `kept` stands still, so one need's ladder is watched.
    void PauseAllBut(VitalStateTypes kept) {
        // Passing None stops all needs, provided none of them has that type; the condition tests
        // do so to keep needs from raising conditions of their own. The kept need is left as it
        // is, not restarted.
        for (const auto& need : vitals->GetAllVitalStates()) {
            if (need->VitalStateType() != kept)
                need->SetPause(true);
        }
    }
    std::string ReadFileText(const char* relative) const {
        std::ifstream in(Root() / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The survivor's condition sequence's step for the type.
    ConditionStep* Step(ConditionTypes type) const {
        // Only the first ConditionSequence among the player's sequences is asked, and the result
        // is null when there is none.
        const auto* player = survivor->GetComponent<SequencePlayer>();
        for (const auto& sequence : player->Sequences()) {
            if (auto* conditionSequence = dynamic_cast<ConditionSequence*>(sequence.Get()))
                return conditionSequence->GetStep(type);
        }
        return nullptr;
    }
    // Finds waiting conditions as well as the one playing, unlike GetCurrentCondition. The pointer
    // leads into the controller's own list, so fetch it again after running frames instead of
    // keeping it.
    const ConditionData* Queued(ConditionTypes type) const {
        for (const ConditionData& entry : conditions->ActiveConditions()) {
            if (entry.Type() == type)
                return &entry;
        }
        return nullptr;
    }

    VitalStatesController* vitals = nullptr;
    ConditionController* conditions = nullptr;
    ActorStatModule* stats = nullptr;
};

TEST_F(NeedsPlayTest, HungerRunsDownItsLadderOverHoursWithItsConditionsAndEatingLiftsIt) {
    PlayWithNeeds();
    PauseAllBut(VitalStateTypes::Hungry);
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    ASSERT_NE(hunger, nullptr);
    // Taken before hunger reaches any rung; the last check of the test compares against it to
    // prove that no modifier was left behind or removed twice.
    const float fullSpeed = stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier);
    const float rate = hunger->RatioPerSecondTotal();
    ASSERT_GT(rate, 0.0f);

    // 30 s of game time a frame.
    platform::Time::SetTimeScale(100.0f);
    // The drop is checked as one straight line, rate times elapsed time, so the rate read at the
    // start has to hold until Critical. At 30 s a frame, 400 frames allow 12000 s, about 3.3
    // hours, and passing the one-hour check takes more than 120 frames.
    const float start = platform::Time::time();
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return hunger->VitalStateStatus() == VitalStateStatusTypes::Critical; }, 400, 0.3f));
    const float hours = (platform::Time::time() - start) / 3600.0f;
    EXPECT_GT(hours, 1.0f) << "a need runs down over simulated hours";
    EXPECT_NEAR(hunger->ActualValue(), hunger->MaxValue() - rate * hours * 3600.0f, 0.5f)
        << "at its rung's rate";
    // Back at normal speed, two frames let the condition and its modifier follow the new status
    // while hunger itself hardly moves.
    platform::Time::SetTimeScale(1.0f);
    Frames(2, kFrame);
    const ConditionData* raised = Queued(ConditionTypes::ThirstHunger);
    ASSERT_NE(raised, nullptr) << "the rung's condition is queued";
    EXPECT_TRUE(raised->IsIndefinite());
    EXPECT_LT(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), fullSpeed)
        << "the condition's modifier slows the survivor";

    const float slowed = stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier);

    // Further down, the last rung swaps the condition for the extreme one,
    // whose modifier replaces the first's rather than joining it.
    platform::Time::SetTimeScale(100.0f);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return hunger->VitalStateStatus() == VitalStateStatusTypes::Critical3; }, 200, 0.3f));
    platform::Time::SetTimeScale(1.0f);
    Frames(2, kFrame);
    EXPECT_EQ(Queued(ConditionTypes::ThirstHunger), nullptr);
    ASSERT_NE(Queued(ConditionTypes::ExtremeThirstHunger), nullptr);
    const float extreme = stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier);
    EXPECT_LT(extreme, slowed);

    // Starving hurts on every tick down to the condition's health floor.
    auto* target = survivor->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(target, nullptr);
    platform::Time::SetTimeScale(10.0f);  // one damage tick a frame
    // Read before any damage is awaited. The entry was asserted just above and no frame has run
    // since, so it can be dereferenced here. The floor is a share of full health, the same scale
    // as GetHealthProgress.
    const float floor = Queued(ConditionTypes::ExtremeThirstHunger)
                            ->Condition()
                            .m_conditionSO->m_minimumHealthNormalized;
    // The wait ends strictly below the floor: the tick that crosses it still lands in full, and
    // later ones are withheld. Sixty more frames, 21 s of game time, must then leave health
    // unchanged, and the crossing tick may overshoot by less than 0.01.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return target->GetHealthProgress() < floor; }, 600,
                                           0.035f));
    const float lowest = target->GetHealthProgress();
    Frames(60, 0.035f);
    EXPECT_FLOAT_EQ(target->GetHealthProgress(), lowest) << "no tick below the floor";
    EXPECT_GT(lowest, floor - 0.01f);
    EXPECT_FALSE(target->IsDead());
    platform::Time::SetTimeScale(1.0f);

    // A shipped ration lifts hunger back above the rungs.
    const auto* ration = platform::AssetDatabase::Load<ConsumableSO>("items/MRE");
    ASSERT_NE(ration, nullptr);
    // A ration may list several entries for one need, so its hunger values are summed. A total of
    // zero stops the test, since eating would then prove nothing.
    float food = 0.0f;
    for (const VitalStateConsumable& entry : ration->VitalsConsumable()) {
        if (entry.VitalStateType() == VitalStateTypes::Hungry)
            food += entry.Value();
    }
    ASSERT_GT(food, 0.0f);
    InventorySlot* slot = survivor->GetBag()->AddItemInFirstFreeSpot(
        InventorySlot(InventorySlotType::All, ration, 1, Rarity::R1, 1.0f, nullptr));
    ASSERT_NE(slot, nullptr);
    // Just below the first rung, so that one ration reaches Normal.
    const VitalStateStatus& firstRung =
        hunger->VitalStateSo()->VitalStatesStatusThreshold().front();
    // Half the ration's value, at most 5, below the rung: food 20 starts 5 below and ends 15
    // above, food 6 starts 3 below and ends 3 above. The cap keeps a rich ration from pushing the
    // start down towards the lower rungs.
    hunger->SetValue(firstRung.m_threshold - std::min(food, 10.0f) / 2.0f);
    Frames(2, kFrame);
    ASSERT_NE(Queued(ConditionTypes::ThirstHunger), nullptr);
    EXPECT_EQ(Queued(ConditionTypes::ExtremeThirstHunger), nullptr);
    // Read after the two frames that swap the extreme condition back for the milder one, so only
    // the frames after eating count against the 0.01 tolerance. The expected value is capped at
    // the need's maximum.
    const float before = hunger->ActualValue();
    survivor->UseInventoryItem(slot, false);
    Frames(2, kFrame);
    EXPECT_NEAR(hunger->ActualValue(), std::min(before + food, hunger->MaxValue()), 0.01f)
        << "the ration's value, less the frames' fall";
    EXPECT_EQ(hunger->VitalStateStatus(), VitalStateStatusTypes::Normal);
    EXPECT_EQ(Queued(ConditionTypes::ThirstHunger), nullptr);
    EXPECT_EQ(Queued(ConditionTypes::ExtremeThirstHunger), nullptr);
    EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), fullSpeed)
        << "every modifier left exactly once";
}

// How a condition holds the survivor while its step plays.
enum class Hold { Still, Steered, Free };

struct TakeoverCase {
    ConditionTypes type;
    Hold hold;
    VitalStateTypes relieved;  // the need the step resets; None when none
};

// All cases run in one session on the same survivor, so each must end with the queue empty and
// control returned before the next begins.
TEST_F(NeedsPlayTest, EachConditionTakesTheSurvivorOverForItsTimeAndHandsControlBack) {
    const TakeoverCase cases[] = {
        {ConditionTypes::Fear, Hold::Steered, VitalStateTypes::None},
        {ConditionTypes::Fire, Hold::Steered, VitalStateTypes::None},
        {ConditionTypes::Nausea, Hold::Still, VitalStateTypes::Vomit},
        {ConditionTypes::PeeCriticalLimit, Hold::Still, VitalStateTypes::Pee},
        {ConditionTypes::PooCriticalLimit, Hold::Still, VitalStateTypes::Poo},
        {ConditionTypes::Stun, Hold::Still, VitalStateTypes::None},
        {ConditionTypes::Pee2, Hold::Free, VitalStateTypes::None},
    };
    PlayWithNeeds();
    PauseAllBut(VitalStateTypes::None);
    // Created after play has started and kept through all cases, so it gathers what the takeovers
    // log and not the messages of the set-up.
    platform::LogCapture log;
    constexpr float kDuration = 2.0f;
    for (const TakeoverCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        VitalState* need =
            c.relieved != VitalStateTypes::None ? vitals->GetVitalState(c.relieved) : nullptr;
        // Sets the need to 60% of its range, for example 60 on a scale of 0 to 100, so that the
        // reset to full is visible afterwards.
        if (need != nullptr)
            need->SetValue(need->MinValue() + 0.6f * (need->MaxValue() - need->MinValue()));
        // The previous case ended walking at speed. Thirty frames without input let the survivor
        // slow down, or the leftover motion would count against the "stands still" check.
        Stick(0.0f, 0.0f);
        Frames(30, kFrame);

        conditions->AddCondition(c.type, kDuration, -1, true);
        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return conditions->GetCurrentCondition() == c.type; }, 20, kFrame))
            << "the condition sequence plays its step";
        if (c.hold == Hold::Still) {
            Stick(0.0f, 1.0f);
            Frames(25, kFrame);
            EXPECT_LT(HorizontalSpeed(), 0.1f) << "the stick is ignored";
        } else if (c.hold == Hold::Free) {
            Stick(0.0f, 1.0f);
            Frames(25, kFrame);
            EXPECT_GT(body->velocity().z, 2.0f) << "only a posture: the stick still walks";
        } else {
            // Stick to the side: the survivor runs the step's way instead,
            // following each new direction with the body's acceleration.
            Stick(1.0f, 0.0f);
            Frames(10, kFrame);
            // Both Steered cases, Fear and Fire, must be played by a FearConditionStep, since its
            // direction is what the motion is measured against.
            const auto* flight = dynamic_cast<const FearConditionStep*>(Step(c.type));
            ASSERT_NE(flight, nullptr);
            float along = 0.0f;
            constexpr int kSamples = 25;
            for (int i = 0; i < kSamples; ++i) {
                Frames(1, kFrame);
                const Vector3 way = flight->Direction();
                const Vector3 v = body->velocity();
                // Cosine of the angle between velocity and flight direction on the ground plane:
                // velocity (3, 4) against way (0, 1) gives 4 / 5 = 0.8, about 37 degrees apart.
                // The small constant avoids dividing by zero when the survivor stands. Averaging
                // 25 samples tolerates the lag after a turn.
                along += (v.x * way.x + v.z * way.z) /
                         (HorizontalSpeed() * std::sqrt(way.x * way.x + way.z * way.z) + 1e-6f);
            }
            EXPECT_GT(HorizontalSpeed(), 1.0f) << "it runs by itself";
            EXPECT_GT(along / kSamples, 0.8f) << "along the flight, not the stick";
        }
        // Confirms that the movement above was measured while the step was still playing; the
        // frames spent in each branch must fit within kDuration.
        EXPECT_EQ(conditions->GetCurrentCondition(), c.type);

        ASSERT_TRUE(platform::Engine::RunUntil(
            [&] { return conditions->GetCurrentCondition() == ConditionTypes::None; }, 200, kFrame))
            << "the step ends with its time";
        // A condition whose time runs only while it plays leaves the queue on
        // the next frame, and does not play again.
        Frames(2, kFrame);
        EXPECT_FALSE(conditions->HasCondition(c.type));
        EXPECT_EQ(conditions->GetCurrentCondition(), ConditionTypes::None);
        if (need != nullptr) {
            EXPECT_NEAR(need->ActualValue(), need->MaxValue(), 0.01f)
                << "relieved, and running again from full";
        }

        // Control is back: the stick walks the survivor along it again.
        Stick(0.0f, 1.0f);
        // Sixty frames give the body time to reach walking speed and to lose any sideways motion
        // left from a flight, which the check on x would reveal.
        Frames(60, kFrame);
        EXPECT_GT(body->velocity().z, 3.5f) << "the survivor moves by input again";
        EXPECT_NEAR(body->velocity().x, 0.0f, 0.2f);
        Stick(0.0f, 0.0f);
    }
    // Matches the log by its exact words, so this text has to change together with the message.
    EXPECT_FALSE(log.Contains("There isn't an actor stat for the modifiers"))
        << "a relief takes back no modifiers its need never imposed";
}

TEST_F(NeedsPlayTest, AStrongerConditionInterruptsTheRunningOneWhichResumesForItsTimeLeft) {
    PlayWithNeeds();
    PauseAllBut(VitalStateTypes::None);
    conditions->AddCondition(ConditionTypes::Fear, 3.0f, -1, true);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return conditions->GetCurrentCondition() == ConditionTypes::Fear; }, 20, kFrame));
    Frames(25, kFrame);

    conditions->AddCondition(ConditionTypes::Stun, 1.0f, -1, true);
    // Only 5 frames are allowed, far fewer than fear's remaining time, so the stun must interrupt
    // fear and not wait for it to finish.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return conditions->GetCurrentCondition() == ConditionTypes::Stun; }, 5, kFrame))
        << "the stun takes over at once";
    EXPECT_TRUE(conditions->HasCondition(ConditionTypes::Fear)) << "fear waits in the queue";
    Frames(20, kFrame);
    EXPECT_LT(HorizontalSpeed(), 0.1f) << "stunned, the survivor stands";

    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return conditions->GetCurrentCondition() == ConditionTypes::Fear; }, 60, kFrame))
        << "fear plays again once the stun is over";
    EXPECT_FALSE(conditions->HasCondition(ConditionTypes::Stun));
    const ConditionData* fear = Queued(ConditionTypes::Fear);
    ASSERT_NE(fear, nullptr);
    // Fear began with 3 s; the 25 frames before the stun and the stun's 1 s both count against it,
    // which leaves less than 2.
    EXPECT_LT(fear->TimeLeft(), 2.0f) << "its time ran on while it waited";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return conditions->GetCurrentCondition() == ConditionTypes::None; }, 120, kFrame));
    EXPECT_FALSE(conditions->HasCondition(ConditionTypes::Fear));
    Stick(0.0f, 1.0f);
    Frames(60, kFrame);
    EXPECT_GT(body->velocity().z, 3.5f) << "the survivor moves by input again";
}

TEST_F(NeedsPlayTest, WalkingIntoAPickupZoneFillsOnceAndAnExposureZoneRunsANeedWhileInside) {
    // A berry bush ahead of the survivor and, beyond it, a cold spot.
    const std::string zones = R"(
  { "name": "Berry Bush", "position": [0, 1, 3], "components": [
      { "type": "BoxCollider", "size": [2, 2, 1], "isTrigger": true },
      { "type": "VitalStatesConsumableTrigger", "m_vitalStateConsumables": [
          { "m_vitalStateType": "Hungry", "m_value": 20 } ] } ] },
  { "name": "Cold Spot", "position": [0, 1, 9], "components": [
      { "type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true },
      { "type": "VitalStatesStayTrigger", "m_vitalStateConsumables": [
          { "m_vitalStateType": "Cold", "m_vitalStateLevel": "Level02", "m_value": -5 } ] } ] },)";
    std::string level = ReadFileText("scenes/Level.json");
    // The zones go in right after the first '[', which must open the level's object list. Their
    // text ends in a comma, so at least one object has to follow. The file must be rewritten
    // before PlayWithNeeds loads the level.
    level.insert(level.find('[') + 1, zones);
    WriteFile("scenes/Level.json", level);
    PlayWithNeeds();
    PauseAllBut(VitalStateTypes::None);
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    VitalState* cold = vitals->GetVitalState(VitalStateTypes::Cold);
    ASSERT_NE(hunger, nullptr);
    ASSERT_NE(cold, nullptr);
    // Hunger is paused and so stays at exactly 50 until the bush adds its 20, which is why 70 can
    // be compared without a tolerance.
    hunger->SetValue(50.0f);
    platform::GameObject* bush = platform::GameObject::Find("Berry Bush");
    ASSERT_NE(bush, nullptr);
    // The Ref turns false once the object is destroyed, while the raw pointer would dangle, so the
    // wait below tests the Ref.
    platform::Ref<platform::GameObject> bushRef(bush);

    Stick(0.0f, 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bushRef; }, 200, kFrame))
        << "the bush is used up when the survivor walks in";
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 70.0f);

    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !cold->Pause(); }, 200, kFrame))
        << "the cold spot starts the need";
    EXPECT_NEAR(cold->ActualValue(), cold->MaxValue() - 5.0f, 0.02f)
        << "its entry value at once, then its rate";
    // The survivor has to come to rest inside the spot, which reaches from z 7 to z 11. Only then
    // does the later fall show that staying is enough, without movement or a new entry.
    Stick(0.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return HorizontalSpeed() < 0.01f; }, 100, kFrame));
    const float inside = cold->ActualValue();
    Frames(50, kFrame);
    EXPECT_LT(cold->ActualValue(), inside) << "it falls while the survivor stays";

    Stick(0.0f, 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return cold->Pause(); }, 200, kFrame))
        << "leaving the spot stops the need";
    EXPECT_FLOAT_EQ(cold->ActualValue(), cold->MaxValue()) << "and warms the survivor back up";
}

}  // namespace
}  // namespace game
