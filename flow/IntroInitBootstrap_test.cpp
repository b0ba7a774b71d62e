#include "flow/IntroInitBootstrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/player/PlayerIntroSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "camera_hud/CameraManager.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "flow/SceneInitBootstrap.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/playables/TimelineAsset.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/RootMotionBypass.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "services/FeatureConfig.h"

namespace game {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::LogCapture;
using platform::Vector3;

constexpr float kFrame = 0.05f;

// An intro of 1 s with a "Player" animation track and a "Cam" camera track,
// an anchor under the intro object, the camera manager with its brain on the
// main camera, and a survivor that can play the intro sequence.
class IntroInitBootstrapTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The survivor's template names the intro sequence, which only a
        // reference links into this binary.
        const std::type_info* volatile introSequence = &typeid(PlayerIntroSequence);
        (void)introSequence;
        SurvivorPlayer::Init();
        cinematic.SetDuration(1.0);
        cinematic.AddTrack("Player", platform::TrackType::Animation);
        cinematic.AddTrack("Cam", platform::TrackType::VirtualCamera);
        cinematic.AddTrack("Signals", platform::TrackType::Signal).AddMarker(0.5, "half");

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>();
        brain = cameraObject->AddComponent<platform::CameraBrain>();
        GameObject::Create("Cameras")->AddComponent<CameraManager>();

        GameObject* introObject = GameObject::Create("Intro");
        director = introObject->AddComponent<platform::PlayableDirector>();
        director->SetPlayableAsset(&cinematic);
        GameObject* anchorObject = GameObject::Create("Anchor");
        anchorObject->transform()->SetParent(introObject->transform(), false);
        anchorObject->transform()->SetPosition(Vector3(5.0f, 0.0f, 3.0f));
        anchor = anchorObject->transform();
        intro = introObject->AddComponent<IntroInitBootstrap>();
        intro->SetPlayableDirector(director);
        intro->SetPlayerAnchor(anchor);
        intro->SetPlayerTrack(true, "Player");
        intro->SetCameraTrack(true, "Cam");

        WriteFile("templates/Intro.json", R"({ "name": "Intro", "components": [
            { "type": "PlayerIntroSequence", "sequenceType": "Intro",
              "sequencePriority": "Priority7" } ] })");
        WriteFile("templates/IntroActor.json", R"({ "name": "IntroActor", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": ["Intro"] },
            { "type": "ActorStateSwitcher" } ] })");
    }

    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        PlayerInitBootstrap::ResetStatics();
        FeatureConfig::SetServerEnabled(true);
        EngineTest::TearDown();
    }

    // The main local player and its survivor; without the intro sequence
    // the survivor refuses the intro behaviour.
    Survivor* CreateSurvivor(bool withIntroSequence = true) {
        GameObject* body = withIntroSequence ? platform::Instantiate("IntroActor")
                                             : GameObject::Create("IntroActor");
        body->AddComponent<RootMotionBypass>();
        controller = body->AddComponent<HumanController>();
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(body->transform(), false);
        animator = model->AddComponent<platform::Animator>();
        body->AddComponent<HumanAnimatorHelper>();
        survivor = body->AddComponent<Survivor>();
        survivorSwitcher = body->GetComponent<ActorStateSwitcher>();
        if (survivorSwitcher != nullptr)
            survivorSwitcher->Initialize(body);
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        if (player == nullptr) {
            player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
            player->SetupPlayer(true, 0, "Ana", "ana", 1, 0.0f, Teams::None);
        }
        player->SetSurvivor(survivor);
        return survivor;
    }

    bool Frozen() const {
        return !controller->CanApplyMovement() && !controller->CanApplyRotation() &&
               !controller->CanApplyAnimatorMovement();
    }
    bool Free() const {
        return controller->CanApplyMovement() && controller->CanApplyRotation() &&
               controller->CanApplyAnimatorMovement();
    }
    bool InIntroMode() const {
        return survivorSwitcher != nullptr &&
               survivorSwitcher->GetCurrentStateType() == SequenceTypes::Intro;
    }
    const platform::TrackAsset& Track(size_t index) const {
        return cinematic.GetOutputTracks()[index];
    }
    bool RunToTheEnd(int maxFrames = 200) {
        return Engine::RunUntil([this] { return !intro->IsRunning(); }, maxFrames, kFrame);
    }

    platform::TimelineAsset cinematic;
    platform::PlayableDirector* director = nullptr;
    platform::Transform* anchor = nullptr;
    IntroInitBootstrap* intro = nullptr;
    platform::CameraBrain* brain = nullptr;
    Survivor* survivor = nullptr;
    HumanController* controller = nullptr;
    ActorStateSwitcher* survivorSwitcher = nullptr;
    platform::Animator* animator = nullptr;
};

TEST_F(IntroInitBootstrapTest, TheIntroWaitsForTheSurvivorFreezesItPlaysAndGivesControlBack) {
    intro->PlayIntro(0.0f);
    Frames(5, kFrame);
    ASSERT_TRUE(intro->IsRunning());
    EXPECT_FALSE(director->isPlaying()) << "no survivor yet";

    CreateSurvivor();
    std::vector<std::string> markers;
    platform::ScopedConnection heard = director->markerReached().Connect(
        [&](platform::PlayableDirector&, const platform::TrackAsset&,
            const platform::TimelineMarker& marker) { markers.push_back(marker.name); });
    Frames(1, kFrame);
    ASSERT_TRUE(director->isPlaying());
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(InIntroMode());
    EXPECT_EQ(survivor->transform()->parent(), intro->transform());
    EXPECT_EQ(survivor->transform()->position(), Vector3(5.0f, 0.0f, 3.0f));
    EXPECT_FALSE(anchor->gameObject()->activeSelf());
    EXPECT_EQ(director->GetGenericBinding(Track(0)), animator);
    EXPECT_EQ(director->GetGenericBinding(Track(1)), brain);
    EXPECT_EQ(intro->StateEntries().back()->Context(), "Playing Intro");

    ASSERT_TRUE(RunToTheEnd());
    ASSERT_TRUE(intro->HasFinished());
    EXPECT_FALSE(intro->InitErrors().HasErrors()) << intro->InitErrors().ToString();
    EXPECT_EQ(markers, std::vector<std::string>{"half"});
    EXPECT_TRUE(Free());
    EXPECT_FALSE(InIntroMode());
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(survivor->transform()->parent(), intro->transform()) << "it stays where it played";

    intro->PlayIntro(0.0f);
    EXPECT_TRUE(intro->HasFinished()) << "an intro plays once";
    EXPECT_FALSE(director->isPlaying());
}

TEST_F(IntroInitBootstrapTest, TheIntroWaitsForARunningStartUp) {
    FeatureConfig::SetServerEnabled(false);
    PlayerInitBootstrap::ResetStatics();
    // The start-up stops at the scene's bootstrap until it is released.
    struct HeldScene : SceneInitBootstrap {
        bool released = false;
        bool SetupContextFromLoadingData(const GenericDataContainer*) override { return true; }
        platform::Routine StartInitRoutine() override {
            while (!released)
                co_await platform::NextFrame{};
            FinishInitBootstrap();
        }
    };
    HeldScene* scene = GameObject::Create("Scene")->AddComponent<HeldScene>();
    GameInitBootstrap* init = GameObject::Create("Game Init")->AddComponent<GameInitBootstrap>();
    GameObject::Create("Game Controller")->AddComponent<GameController>();
    {
        LogCapture quiet;
        Frames(2, kFrame);
    }
    ASSERT_TRUE(init->IsRunning());
    CreateSurvivor();
    intro->PlayIntro(0.0f);
    Frames(10, kFrame);
    EXPECT_TRUE(Free()) << "nothing is taken while the start-up runs";
    EXPECT_FALSE(director->isPlaying());

    scene->released = true;
    {
        LogCapture quiet;
        ASSERT_TRUE(Engine::RunUntil([&] { return !init->IsRunning(); }, 100, kFrame));
    }
    Frames(2, kFrame);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_TRUE(Frozen());
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_TRUE(Free());
}

TEST_F(IntroInitBootstrapTest, AnInitialDelayHoldsTheFrozenSurvivorForScaledTimeOnly) {
    CreateSurvivor();
    platform::Time::SetTimeScale(0.0f);
    intro->PlayIntro(2.0f);
    Frames(40, kFrame);
    EXPECT_TRUE(Frozen());
    EXPECT_FLOAT_EQ(intro->InitialDelay(), 2.0f) << "a paused game does not run the delay down";
    platform::Time::SetTimeScale(1.0f);

    int frames = 0;
    while (!director->isPlaying() && frames < 100) {
        Frames(1, kFrame);
        ++frames;
    }
    EXPECT_TRUE(Frozen());
    // The delay runs down in the frames that end it, and the cinematic
    // starts in the frame after.
    EXPECT_GE(frames * kFrame, 2.0f);
    EXPECT_LE(frames * kFrame, 2.0f + 2.5f * kFrame);
    EXPECT_LE(intro->InitialDelay(), 0.0f);
}

TEST_F(IntroInitBootstrapTest, AnIntroCancelledWhilePlayingReleasesTheSurvivor) {
    CreateSurvivor();
    intro->PlayIntro(0.0f);
    Frames(3, kFrame);
    ASSERT_TRUE(director->isPlaying());
    ASSERT_TRUE(Frozen());
    {
        LogCapture quiet;
        intro->CancelInitBootstrap("stopped from outside");
    }
    EXPECT_TRUE(intro->HasFinished());
    EXPECT_TRUE(Free());
    EXPECT_FALSE(InIntroMode());
    EXPECT_FALSE(director->isPlaying());
}

// The tracks asked for, what the intro must refuse and what it binds.
struct TrackCase {
    const char* label;
    bool hasPlayerTrack;
    const char* playerTrack;
    bool hasCameraTrack;
    const char* cameraTrack;
    bool withIntroSequence;
    const char* error;  // empty: the intro plays
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.label;
}

class IntroTrackTest : public IntroInitBootstrapTest,
                       public ::testing::WithParamInterface<TrackCase> {};

TEST_P(IntroTrackTest, RequestedTracksAreBoundOrTheIntroCancelsAndReleasesTheSurvivor) {
    const TrackCase& c = GetParam();
    intro->SetPlayerTrack(c.hasPlayerTrack, c.playerTrack);
    intro->SetCameraTrack(c.hasCameraTrack, c.cameraTrack);
    CreateSurvivor(c.withIntroSequence);
    const Vector3 start(1.0f, 0.0f, 1.0f);
    survivor->transform()->SetPosition(start);
    LogCapture log;
    intro->PlayIntro(0.0f);
    Frames(2, kFrame);

    const bool plays = std::string(c.error).empty();
    EXPECT_EQ(director->isPlaying(), plays);
    if (!plays) {
        ASSERT_TRUE(intro->HasFinished());
        EXPECT_NE(intro->InitErrors().ToString().find(c.error), std::string::npos)
            << intro->InitErrors().ToString();
        EXPECT_TRUE(Free()) << "a cancelled intro gives the movement back";
        EXPECT_FALSE(InIntroMode());
        return;
    }
    EXPECT_TRUE(Frozen());
    const bool moved = c.hasPlayerTrack;
    EXPECT_EQ(survivor->transform()->parent() == intro->transform(), moved);
    EXPECT_EQ(survivor->transform()->position() == start, !moved);
    EXPECT_EQ(anchor->gameObject()->activeSelf(), !moved);
    EXPECT_EQ(director->GetGenericBinding(Track(0)), moved ? animator : nullptr);
    EXPECT_EQ(director->GetGenericBinding(Track(1)),
              c.hasCameraTrack ? static_cast<platform::Object*>(brain) : nullptr);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_TRUE(Free());
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, IntroTrackTest,
    ::testing::Values(
        TrackCase{"CameraOnly", false, "", true, "Cam", true, ""},
        TrackCase{"PlayerOnly", true, "Player", false, "", true, ""},
        TrackCase{"NamesAreNotKinds", true, "Cam", false, "", true,
                  "Can't find a player track with the name Cam in the TimeLine: . Can't start "
                  "the intro."},
        TrackCase{"MissingCamera", true, "Player", true, "Close", true,
                  "Can't find a camera track with the name Close in the TimeLine: . Can't start "
                  "the intro."},
        TrackCase{"RefusedIntroMode", true, "Player", true, "Cam", false,
                  "The player IntroActor failed be enter in Intro Mode."}),
    [](const ::testing::TestParamInfo<TrackCase>& info) { return info.param.label; });

}  // namespace
}  // namespace game
