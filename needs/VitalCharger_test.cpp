/*
 * Tests how survivors are given, lock, use and give back charging stations through the manager.
 * The usual path builds stations and survivors, runs one frame so that the stations register, asks
 * the manager for a station, then locks, uses and frees it. Being handed a station already
 * reserves it, before any lock, so the tests check the manager's records apart from the station's
 * lock. Pointers are plain and belong to the scene: they are good until the next Fresh or the
 * destruction of their object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "creatures/SurvivorNPCBrain.h"
#include "needs/VitalCharger.h"
#include "needs/VitalChargerBed.h"
#include "needs/VitalChargerManager.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

using namespace game;

namespace {

class VitalChargerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Fresh();
    }

    // An empty scene with only the manager, for each case of a table.
    void Fresh() {
        // The reset comes first, so that the manager made next belongs to the new scene and
        // m_manager never points into the old one.
        platform::Engine::Reset();
        m_manager = platform::GameObject::Create("Chargers")->AddComponent<VitalChargerManager>();
    }

    // A city survivor whose needs are Hungry and Thirst, both at 50 of 200.
    SurvivorNPCBrain* MakeSurvivor(const std::string& name) {
        platform::GameObject* go = platform::GameObject::Create(name);
        auto* vitals = go->AddComponent<VitalStatesNPCController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        // Needs built from a range have no rungs and so don't fall with time: the frames a test
        // runs leave the values exact.
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry, 0.0f, 200.0f));
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst, 0.0f, 200.0f));
        // Such a need starts full, at 200. Lowering it to 50 leaves room for a refill as well as a
        // reduction to show.
        for (auto& need : needs)
            need->SetValue(50.0f);
        vitals->SetVitalStates(std::move(needs));
        return go->AddComponent<SurvivorNPCBrain>();
    }

    // T picks the component, so the bed tests share this setup. Type and priority are set before
    // the frame in which the station starts and registers.
    template <class T = VitalCharger>
    T* MakeStation(VitalStateTypes type, int priority, const std::string& name = "Station") {
        auto* station = platform::GameObject::Create(name)->AddComponent<T>();
        station->SetVitalType(type);
        station->SetPriority(priority);
        return station;
    }

    // The need is dereferenced unchecked, so the type must be one that MakeSurvivor adds: Hungry
    // or Thirst.
    static float Need(SurvivorNPCBrain* survivor, VitalStateTypes type) {
        return survivor->VitalsStateController()->GetVitalState(type)->ActualValue();
    }

    VitalChargerManager* m_manager = nullptr;
};

TEST_F(VitalChargerTest, TwoSurvivorsShareOneBedInTurn) {
    auto* bed = MakeStation<VitalChargerBed>(VitalStateTypes::Hungry, 0, "Bed");
    SurvivorNPCBrain* first = MakeSurvivor("First");
    SurvivorNPCBrain* second = MakeSurvivor("Second");
    Frames(1);  // stations register when they start

    ASSERT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, first), bed);
    EXPECT_TRUE(bed->Lock(first));
    EXPECT_FALSE(bed->Lock(second));
    EXPECT_EQ(bed->WhoLockedMe(), first);
    // The one Hungry station is taken, so the second survivor gets null rather than a place in a
    // queue, and nothing is recorded for it either.
    EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, second), nullptr);
    EXPECT_EQ(m_manager->GetLockedVitalCharger(second), nullptr);

    {
        // The capture spans just the refused call, so the message found below can't stem from an
        // earlier step.
        platform::LogCapture log;
        const auto [used, seconds] = bed->Use(second);
        EXPECT_FALSE(used);
        EXPECT_EQ(seconds, 0.0f);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Someone tried to use me but was not the one who locked "
                                 "me. Locked: First Use Second"));
    }
    const auto [used, seconds] = bed->Use(first);
    EXPECT_TRUE(used);
    // No duration was set on the bed, so 3 seconds is what it reports without any setup.
    EXPECT_EQ(seconds, 3.0f);

    // Freed through the manager, not the bed, because two things must go: the bed's lock and the
    // manager's record of the holder. Both are checked before the second survivor asks again.
    m_manager->FreeVitalCharger(first, true);
    EXPECT_FALSE(bed->Locked());
    EXPECT_EQ(m_manager->GetLockedVitalCharger(first), nullptr);
    ASSERT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, second), bed);
    EXPECT_TRUE(bed->Lock(second));
}

TEST_F(VitalChargerTest, FreeStationsAreHandedOutByLowestPriorityFirstOfEqual) {
    struct Case {
        std::vector<int> priorities;  // in registration order
        std::vector<int> picks;       // station index per survivor; -1: none
    };
    // In the first case, priorities 2, 1, 1 give the first survivor station 1, the earlier of the
    // two at priority 1, then station 2, then station 0, and the fourth survivor nothing. In the
    // last case, -1 is a plain priority that ranks before 4 and 5, so stations 1 and 3 go first.
    const Case cases[] = {
        {{2, 1, 1}, {1, 2, 0, -1}},
        {{0}, {0, -1}},
        {{3, 3, 3}, {0, 1, 2, -1}},
        {{5, -1, 4, -1}, {1, 3, 2, 0, -1}},
    };
    for (const Case& c : cases) {
        Fresh();
        std::vector<VitalCharger*> stations;
        for (int priority : c.priorities)
            stations.push_back(MakeStation(VitalStateTypes::Thirst, priority));
        std::vector<SurvivorNPCBrain*> survivors;
        // Each case has one more pick than stations, so the last survivor asks when all of them
        // are taken.
        for (size_t i = 0; i < c.picks.size(); ++i)
            survivors.push_back(MakeSurvivor("S" + std::to_string(i)));
        Frames(1);

        for (size_t i = 0; i < c.picks.size(); ++i) {
            // The sign is tested before indexing, as -1 stands for no station and is no valid
            // index.
            VitalCharger* expected = c.picks[i] < 0 ? nullptr : stations[c.picks[i]];
            // Handed out, not yet locked: the next survivor must not get it.
            EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Thirst, survivors[i]), expected)
                << "priorities case " << c.priorities.size() << ", survivor " << i;
        }
        // Every holder gets its own station back until it frees it.
        for (size_t i = 0; i < c.picks.size(); ++i) {
            // Those who got nothing have no station to look up, so only the holders ask again.
            if (c.picks[i] >= 0) {
                EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Thirst, survivors[i]),
                          stations[c.picks[i]]);
            }
        }
        // All stations here serve Thirst, so a request for Hungry finds none. The last survivor
        // holds nothing, which keeps an earlier reservation from affecting the answer.
        EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, survivors.back()), nullptr);
    }
}

TEST_F(VitalChargerTest, CompletedUseRefillsAndAppliesModifiersCutShortAddsNothing) {
    struct Case {
        bool completed;
        float hungry;
        float thirst;
    };
    // Completed: Hungry goes from 50 to 50 + 30 = 80 and Thirst to 50 - 10 = 40. Cut short: both
    // stay at 50.
    const Case cases[] = {{true, 80.0f, 40.0f}, {false, 50.0f, 50.0f}};
    for (const Case& c : cases) {
        Fresh();
        auto* station = MakeStation(VitalStateTypes::Hungry, 0);
        station->SetVitalIncreaseAfterUse(30.0f);
        // The modifier acts on a need other than the station's own, so refill and modifier can be
        // told apart in the results.
        station->SetVitalModifiersOnUse({{VitalStateTypes::Thirst, -10.0f}});
        SurvivorNPCBrain* survivor = MakeSurvivor("Eater");
        Frames(1);

        ASSERT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, survivor), station);
        ASSERT_TRUE(station->Lock(survivor));
        ASSERT_TRUE(station->Use(survivor).first);
        // Both cases run the same successful Use. The flag given here alone decides whether the
        // needs change, while the lock ends either way.
        m_manager->FreeVitalCharger(survivor, c.completed);
        EXPECT_EQ(Need(survivor, VitalStateTypes::Hungry), c.hungry) << c.completed;
        EXPECT_EQ(Need(survivor, VitalStateTypes::Thirst), c.thirst) << c.completed;
        EXPECT_FALSE(station->Locked());
    }
}

// A station of a removed building must leave the manager and let go of its
// survivor, or the survivor waits on it and the bed stays bookable.
TEST_F(VitalChargerTest, DisabledOrDestroyedStationUnregistersAndReleasesItsHolder) {
    for (const bool destroy : {false, true}) {
        Fresh();
        auto* station = MakeStation(VitalStateTypes::Hungry, 0, "Going");
        // The station that goes has the better priority, 0 against 5, so the next survivor gets
        // this one only if the other has really left the list or is still held; the list check
        // below tells these two apart.
        auto* other = MakeStation(VitalStateTypes::Hungry, 5, "Staying");
        SurvivorNPCBrain* holder = MakeSurvivor("Holder");
        SurvivorNPCBrain* next = MakeSurvivor("Next");
        Frames(1);
        // Marked as well, so that the station is known in the highlighted list besides the general
        // list and the holder's reservation. Each of these must be cleared.
        m_manager->ToggleHighLightVitalCharger(true, station);
        ASSERT_EQ(m_manager->GetFreeHighlightedVitalCharger(holder), station);
        ASSERT_TRUE(station->Lock(holder));
        // The survivor keeps its own pointer to the station. It is set before UseVitalCharger,
        // which takes no station as argument.
        holder->SetCurrentVitalCharger(station);
        ASSERT_TRUE(holder->UseVitalCharger().first);

        if (destroy) {
            platform::Object::Destroy(station->gameObject());
            // Destruction is given a frame to take effect. From here on the station pointer must
            // not be followed in this case.
            Frames(1);
        } else {
            // No frame runs after disabling: the lock must be gone as soon as SetActive returns.
            station->gameObject()->SetActive(false);
            EXPECT_FALSE(station->Locked());
        }
        EXPECT_EQ(m_manager->GetLockedVitalCharger(holder), nullptr) << destroy;
        EXPECT_EQ(holder->CurrentVitalCharger(), nullptr) << destroy;
        EXPECT_TRUE(m_manager->HighlightedVitalChargers().empty()) << destroy;
        EXPECT_FALSE(m_manager->IsFreeHighlightedVitalChargers()) << destroy;
        EXPECT_EQ(m_manager->GetVitalChargers(VitalStateTypes::Hungry),
                  std::vector<VitalCharger*>{other})
            << destroy;
        EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, next), other) << destroy;

        if (!destroy) {
            // Back in the building: bookable again, behind the station
            // registered meanwhile.
            station->gameObject()->SetActive(true);
            // Enabling registers the station at once, without a frame. Being last in the list
            // costs it nothing here, since the other one is held by the next survivor and has the
            // worse priority.
            EXPECT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, holder), station);
        }
    }
}

TEST_F(VitalChargerTest, MarkedWorkPlaceIsTakenOnceAndUnmarked) {
    auto* work = MakeStation(VitalStateTypes::NPCWork, 0, "Bench seat");
    SurvivorNPCBrain* first = MakeSurvivor("First");
    SurvivorNPCBrain* second = MakeSurvivor("Second");
    Frames(1);
    // Registered but not marked, so it doesn't count as a highlighted place.
    EXPECT_FALSE(m_manager->IsFreeHighlightedVitalChargers());

    m_manager->ToggleHighLightVitalCharger(true, work);
    m_manager->ToggleHighLightVitalCharger(true, work);  // already marked
    EXPECT_TRUE(work->IsHighlighted());
    // Two marks still count as 1: the station isn't listed twice.
    EXPECT_EQ(m_manager->NumberOfFreeHighlightedVitalChargers(), 1);
    EXPECT_TRUE(m_manager->IsFreeHighlightedVitalChargers());

    EXPECT_EQ(m_manager->GetFreeHighlightedVitalCharger(first), work);
    // The hand-out alone makes the place count as taken; no Lock has been called.
    EXPECT_FALSE(m_manager->IsFreeHighlightedVitalChargers());
    EXPECT_EQ(m_manager->GetFreeHighlightedVitalCharger(second), nullptr);
    EXPECT_EQ(m_manager->NumberOfFreeHighlightedVitalChargers(), 0);

    // The mark is removed while the first survivor still has its reservation, so the release below
    // runs for a station that is no longer marked.
    m_manager->ToggleHighLightVitalCharger(false, work);
    EXPECT_FALSE(work->IsHighlighted());
    EXPECT_TRUE(m_manager->HighlightedVitalChargers().empty());
    m_manager->FreeVitalCharger(first, false);
    EXPECT_EQ(m_manager->GetLockedVitalCharger(first), nullptr);
}

TEST_F(VitalChargerTest, BedLaysTheHolderAtItsOffsetAndStandsItUpBeside) {
    auto* bed = MakeStation<VitalChargerBed>(VitalStateTypes::Hungry, 0, "Bed");
    // The survivors are given no position of their own, so a bed at (4, 0, 4) shows that using it
    // is what moves the sleeper.
    bed->transform()->SetPosition({4.0f, 0.0f, 4.0f});
    platform::GameObject* offset = platform::GameObject::Create("Pillow");
    offset->transform()->SetParent(bed->transform(), false);
    // With the bed at (4, 0, 4) and not rotated, the pillow is at (4, 0.5, 5) in the world. That
    // is about 1.1 from the bed, far beyond the tolerance of 1e-4, so lying and standing positions
    // can't be confused.
    offset->transform()->SetLocalPosition({0.0f, 0.5f, 1.0f});
    offset->transform()->SetLocalRotation(platform::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    bed->SetActionOffset(offset->transform());
    bed->SetRotateToActionOffset(true);

    SurvivorNPCBrain* sleeper = MakeSurvivor("Sleeper");
    SurvivorNPCBrain* intruder = MakeSurvivor("Intruder");
    for (SurvivorNPCBrain* s : {sleeper, intruder}) {
        // Lying down blocks the movement controller and makes the body kinematic, so both
        // survivors need these components for the checks to mean anything.
        s->gameObject()->AddComponent<BaseMovementController>();
        s->gameObject()->AddComponent<platform::Rigidbody>();
    }
    Frames(1);
    auto* movement = sleeper->gameObject()->GetComponent<BaseMovementController>();
    auto* body = sleeper->gameObject()->GetComponent<platform::Rigidbody>();

    ASSERT_EQ(m_manager->GetVitalCharger(VitalStateTypes::Hungry, sleeper), bed);
    ASSERT_TRUE(bed->Lock(sleeper));
    {
        // The refused use logs an error, as the first test checks, so it runs under a capture.
        platform::LogCapture log;
        EXPECT_FALSE(bed->Use(intruder).first);
    }
    // A refused use leaves the caller free to move.
    EXPECT_TRUE(intruder->gameObject()->GetComponent<BaseMovementController>()->CanApplyMovement());
    EXPECT_FALSE(intruder->gameObject()->GetComponent<platform::Rigidbody>()->isKinematic());

    ASSERT_TRUE(bed->Use(sleeper).first);
    const platform::Vector3 lying = sleeper->transform()->position();
    EXPECT_NEAR((lying - offset->transform()->position()).magnitude(), 0.0f, 1e-4f);
    // Rotations are compared by the angle between them, because a quaternion and its negative
    // describe the same rotation.
    EXPECT_NEAR(platform::Quaternion::Angle(sleeper->transform()->rotation(),
                                            offset->transform()->rotation()),
                0.0f, 0.1f);
    EXPECT_FALSE(movement->CanApplyMovement());
    EXPECT_TRUE(body->isKinematic());

    // The release must undo all that Use did: the sleeper goes to the bed's own position, not the
    // pillow's, may move again, and its body is no longer kinematic.
    m_manager->FreeVitalCharger(sleeper, true);
    EXPECT_NEAR((sleeper->transform()->position() - bed->transform()->position()).magnitude(), 0.0f,
                1e-4f);
    EXPECT_TRUE(movement->CanApplyMovement());
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(VitalChargerTest, StationWithoutManagerIsNotRegistered) {
    // The frame after this lets the destruction take effect before the station is made. m_manager
    // must not be used in the rest of this test.
    platform::Object::Destroy(m_manager->gameObject());
    Frames(1);
    // Opened before the station exists, so the error is caught whichever step of its start raises
    // it.
    platform::LogCapture log;
    auto* station = MakeStation(VitalStateTypes::Hungry, 0);
    Frames(1);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, VitalChargerManager::NO_MANAGER_LOG));
    // A manager created after the station has started doesn't collect it: its list is empty.
    auto* late = platform::GameObject::Create("Late")->AddComponent<VitalChargerManager>();
    EXPECT_TRUE(late->GetVitalChargers(VitalStateTypes::Hungry).empty());
    EXPECT_FALSE(station->Locked());
}

}  // namespace
