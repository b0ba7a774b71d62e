// "Mission1" played headless on the survivor's own feet. The survivor runs
// across the level with the HUD's stick, over plain ground and along the
// creek bed, whose ground is labelled water: the feet come down in turn,
// each step plays the footstep cue of the ground under it (the water cue on
// the creek bed) and every creature within the cue's hearing range hears it.
// Standing still, the ground probe casts no further rays and no foot steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/PlayDriver.h"
#include "combat/DamageTarget.h"
#include "creatures/HearingController.h"
#include "creatures/HearingListener.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Event.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "player/FeetController.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"
#include "presentation/render/BlobShadowFoot.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {
namespace {

namespace p = play;

using platform::Vector3;

// The hearing ranges of the shipped creatures' ears (the listener's own
// defaults), by the cue's intensity; a margin keeps the edge out of it.
float HearingRange(HearingIntensities intensity) {
    switch (intensity) {
        case HearingIntensities::Low:
            return 2.5f;
        case HearingIntensities::Normal:
            return 7.0f;
        case HearingIntensities::Loud:
            return 20.0f;
        default:
            return 0.0f;
    }
}
constexpr float kRangeMargin = 0.25f;

class FootstepsPlayTest : public p::ShippedGameTest {
protected:
    // One foot's step as the play saw it.
    struct StepSeen {
        const BlobShadowFoot* foot = nullptr;
        float at = 0.0f;
        const AudioCueSO* cue = nullptr;
        Vector3 where;
        int inRange = 0;  // living creatures well within the cue's range
        int heard = 0;    // of those, how many hear it
    };

    void IntoMission1() {
        p::StartInCity();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(SoundManager::Instance(), nullptr);
        ASSERT_TRUE(SoundManager::Instance()->UseHearingSystem());
        ASSERT_NE(HearingController::Instance(), nullptr);
    }

    // Listens to the sound manager's plays and to each foot's steps; a step
    // plays its cue before the foot's later listeners hear of it.
    void Listen(FeetController* feet) {
        m_connections.push_back(SoundManager::Instance()->OnSoundPlayed.Connect(
            [this](const AudioCueSO* cue, Vector3 where) {
                m_lastCue = cue;
                m_lastWhere = where;
            }));
        for (const platform::Ref<BlobShadowFoot>& foot : feet->Feet()) {
            m_connections.push_back(
                foot->FootstepCallback.Connect([this](float, BlobShadowFoot* who) { Seen(who); }));
        }
    }

    void Seen(const BlobShadowFoot* foot) {
        StepSeen step;
        step.foot = foot;
        step.at = platform::Time::time();
        step.cue = m_lastCue;
        step.where = m_lastWhere;
        m_lastCue = nullptr;
        const HearingController* hearing = HearingController::Instance();
        const float range =
            step.cue != nullptr ? HearingRange(step.cue->HearingIntensity()) - kRangeMargin : 0.0f;
        for (platform::GameObject* root :
             platform::SceneManager::GetActiveScene().GetRootGameObjects()) {
            for (HearingListener* ear : root->GetComponentsInChildren<HearingListener>()) {
                const auto* target = ear->GetComponent<DamageTarget>();
                if (target != nullptr && target->IsDead())
                    continue;
                if (p::FlatDistance(ear->transform()->position(), step.where) >= range)
                    continue;
                ++step.inRange;
                step.heard +=
                    hearing != nullptr && ear->IsHearing(hearing->NoLoopHearingSound()) ? 1 : 0;
            }
        }
        steps.push_back(step);
    }

    std::vector<StepSeen> steps;

private:
    const AudioCueSO* m_lastCue = nullptr;
    Vector3 m_lastWhere;
    std::vector<platform::ScopedConnection> m_connections;
};

// How far `at` lies inside the box collider's ground footprint (negative
// outside it).
float InsideBy(const platform::GameObject& box, const Vector3& at) {
    const Vector3 centre = box.transform()->position();
    const Vector3 half = box.GetComponent<platform::BoxCollider>()->size() * 0.5f;
    return std::min(half.x - std::abs(at.x - centre.x), half.z - std::abs(at.z - centre.z));
}

TEST_F(FootstepsPlayTest, RunningFeetStepInTurnAndAreHeardStandingStillCastsNoRays) {
    platform::LogCapture log(std::getenv("FOOTSTEPS_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(4));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());
    auto* feet = p::Body()->GetComponent<FeetController>();
    auto* probe = p::Body()->GetComponent<GroundRaycaster>();
    ASSERT_NE(feet, nullptr);
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(feet->Feet().size(), 2u) << "a left and a right foot";
    const platform::GameObject* creek = platform::GameObject::Find("Creek Bed");
    ASSERT_NE(creek, nullptr);
    Listen(feet);

    // Across the level to the creek bed, then along it.
    const float firstRay = probe->LastRayAt();
    const Vector3 middle = creek->transform()->position();
    const Vector3 end = middle + Vector3(-9.0f, 0, 0);
    const auto never = [] { return false; };
    p::WalkToward(middle, never, 3000, 0.5f);
    p::WalkToward(end, never, 1500, 0.5f);
    ASSERT_LT(p::FlatDistance(p::SurvivorAt(), end), 1.0f) << p::DescribeScreen();
    EXPECT_GT(probe->LastRayAt(), firstRay) << "a running survivor's probe casts";

    const auto* regular = platform::AssetDatabase::Load<AudioCueSO>("audio/FootstepRegular");
    const auto* water = platform::AssetDatabase::Load<AudioCueSO>("audio/FootstepWater");
    ASSERT_TRUE(regular != nullptr && water != nullptr);
    std::map<const BlobShadowFoot*, std::vector<float>> byFoot;
    int onGround = 0;
    int inCreek = 0;
    for (const StepSeen& step : steps) {
        byFoot[step.foot].push_back(step.at);
        // Near the creek's edge the probe, just ahead, may already see the
        // other side.
        const float inside = InsideBy(*creek, step.where);
        if (inside < -1.0f) {
            ++onGround;
            EXPECT_EQ(step.cue, regular)
                << "a step on plain ground at " << step.where.x << ", " << step.where.z;
        } else if (inside > 1.0f) {
            ++inCreek;
            EXPECT_EQ(step.cue, water)
                << "a step on the creek bed at " << step.where.x << ", " << step.where.z;
        }
        EXPECT_EQ(step.heard, step.inRange) << "every creature in range hears the step";
    }
    EXPECT_GE(onGround, 6);
    EXPECT_GE(inCreek, 4);
    ASSERT_EQ(byFoot.size(), 2u) << "both feet step";
    for (const auto& [foot, times] : byFoot) {
        EXPECT_GE(times.size(), 5u) << foot->gameObject()->name();
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], BlobShadowFoot::FOOTSTEP_SPACING - 1e-4f);
    }
    // Both feet carry the run: turns may bring one foot down twice running.
    for (const auto& [foot, times] : byFoot)
        EXPECT_GE(times.size() * 5, steps.size() * 2) << foot->gameObject()->name();

    // Standing still: no ray after the survivor has settled, and no step.
    p::Step(50);
    const float settledRay = probe->LastRayAt();
    const size_t settledSteps = steps.size();
    p::Step(100);
    EXPECT_EQ(probe->LastRayAt(), settledRay) << "no ray while standing still";
    EXPECT_EQ(steps.size(), settledSteps) << "no step while standing still";

    // Up to the nearest living creature until one of its kind is in range
    // of a step.
    const auto heardNear = [this] {
        return std::any_of(steps.begin(), steps.end(),
                           [](const StepSeen& step) { return step.inRange > 0; });
    };
    if (!heardNear()) {
        const HearingListener* ear = p::Nearest<HearingListener>([](HearingListener* found) {
            const auto* target = found->GetComponent<DamageTarget>();
            return (target == nullptr || !target->IsDead()) &&
                   found->gameObject()->activeInHierarchy();
        });
        ASSERT_NE(ear, nullptr) << p::DescribeScreen();
        p::WalkToward(*ear->gameObject(), heardNear, 3000, 1.0f);
    }
    ASSERT_TRUE(heardNear()) << "a creature came within a step's range; " << p::DescribeScreen();
    for (const StepSeen& step : steps)
        EXPECT_EQ(step.heard, step.inRange) << "every creature in range hears the step";
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
