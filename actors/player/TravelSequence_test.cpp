#include "actors/player/TravelSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "core/input/InputController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/testing/EngineFixture.h"
#include "player/AutoplayAI.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr float kFrame = 0.125f;  // exact in binary: the timers land on whole frames

class TravelSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
        owner = GameObject::Create("Survivor");
        owner->AddComponent<HumanControllerMovementSpeed>();
        movement = owner->AddComponent<HumanController>();
        input = owner->AddComponent<InputController>();
        input->SetInitialized(true);  // no camera: the stick reads along the world axes
        autoplay = owner->AddComponent<AutoplayAI>();
        survivor = owner->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(true);
        travel = GameObject::Create("Travel")->AddComponent<TravelSequence>();
        travel->SetOwner(owner);
    }
    void TearDown() override {
        PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
        EngineTest::TearDown();
    }
    // The level lies on the side of the safe point (the origin) away from the
    // exit point. Leaving: toward (0, 0, 10), back in at (0, 0, -3).
    // Arriving: from (0, 0, -4) in to (0, 0, 3).
    void Play(bool leaving, float travelTime) {
        auto param = std::make_shared<TravelSequenceParam>();
        param->SetIsLeaving(leaving);
        param->SetExitPoint(leaving ? Vector3(0.0f, 0.0f, 10.0f) : Vector3(0.0f, 0.0f, -4.0f));
        param->SetSafePoint(Vector3());
        param->SetEntryPoint(leaving ? Vector3(0.0f, 0.0f, -3.0f) : Vector3(0.0f, 0.0f, 3.0f));
        param->SetTravelTime(travelTime);
        param->SetCallback([this](bool completed) { reported = completed; });
        travel->Play(1, param, nullptr);
    }
    bool Running() const { return travel->RunningMode() != SequenceRunningModes::None; }
    // Frames until the travel ends, moving the survivor by `step` each frame.
    int RunToEnd(const Vector3& step, int limit = 200) {
        int frames = 0;
        while (Running() && frames < limit) {
            owner->transform()->SetPosition(owner->transform()->position() + step);
            Frames(1, kFrame);
            ++frames;
        }
        return frames;
    }

    GameObject* owner = nullptr;
    HumanController* movement = nullptr;
    InputController* input = nullptr;
    AutoplayAI* autoplay = nullptr;
    Survivor* survivor = nullptr;
    TravelSequence* travel = nullptr;
    std::optional<bool> reported;
};

TEST_F(TravelSequenceTest, AStuckSurvivorGivesUpOnTheSafePointTenTimesFaster) {
    struct Case {
        const char* name;
        Vector3 stepPerFrame;
        int framesToCancel;
    } cases[] = {
        // 5 s: two still frames at 1x, then 11x: 4.75, 3.375, 2.0, 0.625, -0.75.
        {"standing still", Vector3(), 6},
        {"creeping under 1 cm a frame", Vector3(0.005f, 0.0f, 0.0f), 6},
        // Walking sideways, never reaching the point: the whole 5 s.
        {"walking without getting there", Vector3(0.02f, 0.0f, 0.0f), 40},
    };
    for (const Case& c : cases) {
        reported.reset();
        Play(false, 1.0f);
        EXPECT_EQ(owner->transform()->position(), Vector3(0.0f, 0.05f, -4.0f)) << c.name;
        EXPECT_EQ(travel->CurrentState(), TravelSequence::State::TravelToSafePoint);
        EXPECT_EQ(movement->OverrideDirection(), Vector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(RunToEnd(c.stepPerFrame), c.framesToCancel) << c.name;
        EXPECT_EQ(travel->LastTimePlayedWasCancelled(), true) << c.name;
        EXPECT_EQ(reported, std::optional<bool>(false)) << c.name;
        EXPECT_FALSE(movement->IsOverridingMovementDirection()) << c.name;
        EXPECT_FALSE(PlayerMeleeWeaponSequence::LockMeleeAttacks) << c.name;
    }
}

TEST_F(TravelSequenceTest, ArrivingWalksBySafePointToEntryPointAndCutsTheCameraAFrameLater) {
    GameObject* mainCamera = GameObject::Create("MainCamera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<platform::Camera>();
    mainCamera->AddComponent<platform::CameraBrain>();
    GameObject* followCamera = GameObject::Create("FollowCamera");
    followCamera->AddComponent<platform::VirtualCamera>();
    Frames(1, kFrame);  // the brain makes the follow camera live

    Play(false, 1.0f);
    EXPECT_FALSE(followCamera->activeSelf()) << "off while the survivor is placed";
    EXPECT_TRUE(PlayerMeleeWeaponSequence::LockMeleeAttacks);
    EXPECT_FALSE(movement->CanApplyAim());
    Frames(1, kFrame);
    EXPECT_TRUE(followCamera->activeSelf());

    // 1 m a frame: at the safe point after four frames, then 3 m at 3 m/s.
    RunToEnd(Vector3(0.0f, 0.0f, 1.0f), 4);
    EXPECT_EQ(travel->CurrentState(), TravelSequence::State::TravelToEntryPoint);
    EXPECT_FLOAT_EQ(travel->TimeLeft(), 1.0f);
    EXPECT_EQ(RunToEnd(Vector3(0.0f, 0.0f, 1.0f)), 3);
    EXPECT_FALSE(travel->LastTimePlayedWasCancelled());
    EXPECT_EQ(reported, std::optional<bool>(true));
    EXPECT_FALSE(PlayerMeleeWeaponSequence::LockMeleeAttacks);
    EXPECT_TRUE(movement->CanApplyAim());
    EXPECT_EQ(movement->OverrideDirection(), Vector3());
}

TEST_F(TravelSequenceTest, PullingTheStickBackForAQuarterSecondAbortsTheExit) {
    // B: stick fully back; b: back but short of a quarter; F: forward; '.': none.
    struct Case {
        const char* stick;
        bool aborted;
        float exitTimeLeft;  // the exit timer pauses while aborting
    } cases[] = {
        {"B", false, 2.0f},    {"BB", true, 2.0f},    {"B.B", false, 1.875f},  {"B.BB", true, 2.0f},
        {"FFFF", false, 1.5f}, {"bbbb", false, 1.5f}, {"B....B", false, 1.5f},
    };
    for (const Case& c : cases) {
        owner->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
        Play(true, 2.0f);
        for (const char* s = c.stick; *s != '\0'; ++s) {
            const float y = *s == 'B' ? -1.0f : *s == 'b' ? -0.2f : *s == 'F' ? 1.0f : 0.0f;
            input->SetMovementAxisInput(Vector2(0.0f, y));
            Frames(1, kFrame);
        }
        input->SetMovementAxisInput(Vector2());
        EXPECT_EQ(travel->Aborted(), c.aborted) << c.stick;
        EXPECT_FLOAT_EQ(travel->TimeLeft(), c.exitTimeLeft) << c.stick;
        EXPECT_EQ(travel->CurrentState(), c.aborted ? TravelSequence::State::TravelToSafePoint
                                                    : TravelSequence::State::TravelToExitPoint)
            << c.stick;
        travel->End(SequenceEndModes::Overriden);
    }
}

TEST_F(TravelSequenceTest, AnAbortedExitReportsFalseEvenWhenItReachesTheEntryPoint) {
    owner->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    Play(true, 2.0f);
    input->SetMovementAxisInput(Vector2(0.0f, -1.0f));
    Frames(2, kFrame);
    input->SetMovementAxisInput(Vector2());
    ASSERT_TRUE(travel->Aborted());
    EXPECT_FLOAT_EQ(travel->SafetyTimer(), TravelSequence::SAFETY_TIMER - kFrame);
    EXPECT_EQ(movement->OverrideDirection(), Vector3(0.0f, 0.0f, -1.0f)) << "back inside";

    RunToEnd(Vector3(0.0f, 0.0f, -1.0f), 2);  // at the safe point
    EXPECT_EQ(travel->CurrentState(), TravelSequence::State::TravelToEntryPoint);
    owner->transform()->SetPosition(Vector3(0.0f, 0.0f, -3.0f));
    Frames(1, kFrame);
    EXPECT_FALSE(Running());
    EXPECT_EQ(reported, std::optional<bool>(false));
    EXPECT_TRUE(travel->LastTimePlayedWasCancelled());
    EXPECT_FALSE(PlayerMeleeWeaponSequence::LockMeleeAttacks) << "back in the level";
}

TEST_F(TravelSequenceTest, OnlyACompletedExitKeepsTheSceneChangeSetUp) {
    GameObject* managerObject = GameObject::Create("Cameras");
    auto* cameras = managerObject->AddComponent<CameraManager>();
    auto* transitionCamera =
        GameObject::Create("TransitionCamera")->AddComponent<platform::VirtualCamera>();
    transitionCamera->SetPriority(0);
    cameras->AddCamera(CameraWithType(transitionCamera, CamerasTypes::SceneTransition));
    const CameraWithType& transition = *cameras->GetCamera(CamerasTypes::SceneTransition);
    GameObject* target = GameObject::Create("CameraTarget");
    target->transform()->SetParent(owner->transform(), false);
    target->transform()->SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    survivor->SetCameraTarget(target->transform());

    struct Case {
        const char* name;
        bool overridden;  // else the exit runs out its time
        bool completed;
    } cases[] = {{"exit completed", false, true}, {"exit overridden", true, false}};
    for (const Case& c : cases) {
        reported.reset();
        owner->transform()->SetPosition(Vector3());
        Play(true, 0.5f);
        EXPECT_TRUE(transition.IsCameraEnabled()) << c.name;
        EXPECT_FALSE(survivor->IsCameraTargetConnected()) << "the camera stays behind";
        if (c.overridden) {
            Frames(1, kFrame);
            travel->End(SequenceEndModes::Overriden);
        } else {
            EXPECT_EQ(RunToEnd(Vector3(0.0f, 0.0f, 0.1f)), 4) << c.name;
        }
        EXPECT_EQ(reported, std::optional<bool>(c.completed)) << c.name;
        EXPECT_EQ(PlayerMeleeWeaponSequence::LockMeleeAttacks, c.completed) << c.name;
        EXPECT_EQ(transition.IsCameraEnabled(), c.completed) << c.name;
        EXPECT_FALSE(movement->IsOverridingMovementDirection()) << c.name;
        // Given back, the camera glides home over its second and only then
        // reads connected; a completed exit leaves it behind.
        EXPECT_EQ(survivor->IsCameraTargetReconnecting(), !c.completed) << c.name;
        Frames(9, kFrame);
        EXPECT_EQ(survivor->IsCameraTargetConnected(), !c.completed) << c.name;
        PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
        survivor->ReconnectCameraTarget(0.0f);
        transitionCamera->SetPriority(0);
    }
}

TEST_F(TravelSequenceTest, AutomaticPlaySuspendsTheTravelAndItsTimers) {
    Play(true, 1.0f);
    autoplay->SetIsPlaying(true);
    Frames(20, kFrame);
    EXPECT_TRUE(Running());
    EXPECT_FLOAT_EQ(travel->TimeLeft(), 1.0f);
    autoplay->SetIsPlaying(false);
    EXPECT_EQ(RunToEnd(Vector3()), 8);
    EXPECT_EQ(reported, std::optional<bool>(true));
}

TEST_F(TravelSequenceTest, ARemoteCopyOnlyRunsAndItsStateBlockIsTheGenericBytes) {
    survivor->SetIsLocalPlayer(false);
    Play(true, 0.5f);
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_FALSE(PlayerMeleeWeaponSequence::LockMeleeAttacks);
    Frames(20, kFrame);
    EXPECT_TRUE(Running()) << "no timer runs on a remote copy";

    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    travel->Serialize(writer);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0x00}));
    platform::BinaryReader reader(bytes);
    const SequenceState state = travel->Deserialize(reader);
    auto read = std::dynamic_pointer_cast<TravelSequenceParam>(state.Params);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SequenceType(), SequenceTypes::Travel);
    EXPECT_TRUE(read->IsLeaving());
    EXPECT_EQ(reader.Remaining(), 0u);

    travel->End(SequenceEndModes::Overriden);
    EXPECT_FALSE(reported.has_value());
}

TEST_F(TravelSequenceTest, ParametersCompareByFlagPointsAndTime) {
    TravelSequenceParam a;
    a.SetExitPoint(Vector3(1.0f, 0.0f, 0.0f));
    a.SetTravelTime(2.0f);
    struct Case {
        const char* name;
        void (*change)(TravelSequenceParam&);
        bool equal;
    } cases[] = {
        {"same", [](TravelSequenceParam&) {}, true},
        {"time 5 ms off", [](TravelSequenceParam& p) { p.SetTravelTime(2.005f); }, true},
        {"time 20 ms off", [](TravelSequenceParam& p) { p.SetTravelTime(2.02f); }, false},
        {"arriving", [](TravelSequenceParam& p) { p.SetIsLeaving(false); }, false},
        {"safe point 1 mm off",
         [](TravelSequenceParam& p) { p.SetSafePoint(Vector3(0.001f, 0.0f, 0.0f)); }, false},
    };
    for (const Case& c : cases) {
        TravelSequenceParam b;
        b.SetExitPoint(a.ExitPoint());
        b.SetTravelTime(a.TravelTime());
        c.change(b);
        EXPECT_EQ(a.IsEqualTo(&b), c.equal) << c.name;
    }
    SequenceParam plain(SequenceTypes::Travel);
    EXPECT_FALSE(a.IsEqualTo(&plain));
    a.Recycle(false);
    EXPECT_TRUE(a.IsLeaving());
    EXPECT_EQ(a.ExitPoint(), Vector3());
    EXPECT_FLOAT_EQ(a.TravelTime(), 0.0f);
}

}  // namespace
}  // namespace game
