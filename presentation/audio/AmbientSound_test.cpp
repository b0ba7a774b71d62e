/*
 * Runs ambient managers and emitters frame by frame and checks which cues they start, where and
 * how loud. The base fixture listens to the sound manager and writes each start as a letter into a
 * shared string, so a test names its cues first, then runs frames and compares the string. Fading,
 * stopping and drifting do not show in the letters, so those checks read the cue's audio source,
 * fetched while the cue is still within reach.
 */
#include "presentation/audio/AmbientSound.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "presentation/audio/AmbientSoundController.h"
#include "presentation/audio/AmbientSoundManager.h"
#include "presentation/audio/PlaySimpleAudioCue.h"
#include "presentation/world/DayNightEnum.h"
#include "presentation/world/DayNightManager.h"

namespace game {
namespace {

using game::testing::PlayableCueSO;
using platform::GameObject;
using platform::Vector3;

// Minimum and maximum are equal, so the random draw has one outcome and the fade checks can expect
// a volume of exactly 0.8.
const char* const kFullVolume = R"({"m_randomRangeVolume": {"m_min": 0.8, "m_max": 0.8},
                                    "m_randomRangePitch": {"m_min": 1, "m_max": 1}})";

// Every cue play is written down by the letter its test gave the cue.
class AmbientSoundTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        // Called during the play itself, so the letter is there when the starting call returns. A
        // cue nobody named appears as a question mark and fails the comparison.
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, Vector3 at) {
            char letter = '?';
            for (const auto& [known, name] : letters) {
                if (known == cue)
                    letter = name;
            }
            plays += letter;
            lastAt = at;
        });
    }
    // Has to run before the cue plays, since it also sets the volume range. The letter is tied to
    // the cue's address, so the cue must not move afterwards.
    void Name(PlayableCueSO& cue, char letter, bool loop = false) {
        ASSERT_TRUE(cue.Configure(nlohmann::json::parse(kFullVolume)));
        if (loop) {
            ASSERT_TRUE(cue.Configure({{"m_loop", true}}));
        }
        letters.emplace_back(&cue, letter);
    }
    static AmbientSound Sound(const PlayableCueSO& cue, bool canRepeat, bool canMove = false) {
        AmbientSound sound;
        sound.Set(AudioCue(&cue), 1.0f, canRepeat, canMove);
        return sound;
    }
    // One-shot picks fall one a second (four 0.25 s frames): what each
    // second played, "-" for a second that played nothing.
    std::string Seconds(int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            // Cleared each second, so a letter belongs to the second it fell in. With an interval
            // of 1 s the first pick comes on the fifth frame, which is why the expected strings
            // begin with a dash.
            plays.clear();
            Frames(4, 0.25f);
            out += plays.empty() ? "-" : plays;
        }
        return out;
    }

    SoundManager* sounds = nullptr;
    std::vector<std::pair<const AudioCueSO*, char>> letters;
    std::string plays;
    Vector3 lastAt;
};

// The scene's manager and a stand-alone emitter pick alike, each once a
// second here.
struct PickCase {
    const char* name;
    bool controller;
    float clipLength;  // of every one-shot
    bool two;          // a and b, or a alone
    bool canRepeat;
    const char* seconds;
};

class AmbientPickTest : public AmbientSoundTest, public ::testing::WithParamInterface<PickCase> {};

// Compares nine seconds of picks with a pattern. A 2.5 s clip that cannot repeat starts in second
// 2, still sounds in second 4 and so plays again in second 5, which gives -a--a--a-.
TEST_P(AmbientPickTest, OneShotsThatCannotRepeatWaitForTheirPreviousPlayToEnd) {
    const PickCase& c = GetParam();
    const platform::Random::ScopedSeed seed(7);
    PlayableCueSO first(c.clipLength);
    PlayableCueSO second(c.clipLength);
    Name(first, 'a');
    Name(second, 'b');
    std::vector<AmbientSound> shots{Sound(first, c.canRepeat)};
    if (c.two)
        shots.push_back(Sound(second, c.canRepeat));
    AmbientSoundData area{shots, {}};
    if (c.controller) {
        GameObject* go = GameObject::Create("Crickets");
        // Inactive while the component gets its sounds and interval, so that both are set when it
        // wakes. The manager below gets its sounds by a call instead.
        go->SetActive(false);
        auto* controller = go->AddComponent<AmbientSoundController>();
        controller->AmbientSounds() = shots;
        controller->SetTimeToPlaySound(1.0f, 1.0f);
        go->SetActive(true);
    } else {
        auto* manager = GameObject::Create("Ambience")->AddComponent<AmbientSoundManager>();
        manager->SetTimeToPlaySound(1.0f, 1.0f);
        manager->AddNewAmbientSounds(area);
    }
    std::string seconds = Seconds(9);
    // Which of two comes first is the draw's: name the first one a.
    if (seconds.find('b') < seconds.find('a')) {
        // Swaps the letters and keeps the dashes: -babababa becomes -abababab. With one sound, b
        // is not found, its position is the largest possible value and nothing is swapped.
        for (char& ch : seconds)
            ch = ch == 'a' ? 'b' : ch == 'b' ? 'a' : ch;
    }
    EXPECT_EQ(seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, AmbientPickTest,
    ::testing::Values(
        PickCase{"TwoAlternate", false, 5.0f, true, false, "-abababab"},
        PickCase{"OneRepeatableFollowsItself", false, 5.0f, false, true, "-aaaaaaaa"},
        // Avoided at the next pick; the flags are cleared at the one after,
        // where it plays if its last play has ended.
        PickCase{"OneEndedByTheSecondPick", false, 1.5f, false, false, "-a-a-a-a-"},
        PickCase{"OneStillSoundingAtTheSecondPick", false, 2.5f, false, false, "-a--a--a-"},
        PickCase{"OneShorterThanTheInterval", false, 0.5f, false, false, "-aaaaaaaa"},
        PickCase{"EmitterTwoAlternate", true, 5.0f, true, false, "-abababab"},
        // An emitter left with every sound avoided starts clean at its next
        // pick, as the manager does, instead of falling silent for good.
        PickCase{"EmitterOneEndedByTheSecondPick", true, 1.5f, false, false, "-a-a-a-a-"},
        PickCase{"EmitterOneStillSounding", true, 2.5f, false, false, "-a--a--a-"}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

TEST_F(AmbientSoundTest, AnAreaSwitchCrossFadesItsLoopsOnceAndStopSilencesThem) {
    PlayableCueSO rain(30.0f);
    PlayableCueSO wind(30.0f);
    Name(rain, 'l', true);
    Name(wind, 'm', true);
    auto* manager = GameObject::Create("Ambience")->AddComponent<AmbientSoundManager>();
    manager->transform()->SetPosition({3.0f, 0.0f, 4.0f});
    // Each fade lasts 1 s, while the blocks of 60 frames of 0.05 s below run for 3 s, so they end
    // well after either fade.
    manager->LoopSoundFadeIn() = {1.0f, platform::AnimationCurve::Linear(0, 0, 1, 1)};
    manager->LoopSoundFadeOut() = {1.0f, platform::AnimationCurve::Linear(0, 1, 1, 0)};
    AmbientSoundData outside{{}, {Sound(rain, true)}};
    AmbientSoundData inside{{}, {Sound(wind, true)}};
    ASSERT_TRUE(manager->SoundsStopped());

    manager->AddNewAmbientSounds(outside);
    EXPECT_EQ(plays, "l");
    EXPECT_EQ(lastAt, (Vector3{3.0f, 0.0f, 4.0f}));
    // Fetched before the area changes: afterwards index 0 of the loop list is the wind, yet the
    // rain must be watched until it is silent.
    platform::AudioSource* rainSource =
        manager->LoopAmbientSounds()[0].GetAudioCue().MyAudioSource();
    ASSERT_NE(rainSource, nullptr);
    EXPECT_FLOAT_EQ(rainSource->volume(), 0.0f) << "fading in";
    Frames(60, 0.05f);
    EXPECT_NEAR(rainSource->volume(), 0.8f, 1e-4f) << "to the volume the cue chose";
    manager->AddNewAmbientSounds(outside);
    EXPECT_EQ(plays, "l") << "the current area again does not restart its loops";

    manager->AddNewAmbientSounds(inside);
    EXPECT_EQ(plays, "lm");
    platform::AudioSource* windSource =
        manager->LoopAmbientSounds()[0].GetAudioCue().MyAudioSource();
    ASSERT_NE(windSource, nullptr);
    Frames(60, 0.05f);
    EXPECT_FALSE(rainSource->isPlaying()) << "the old loop faded out";
    EXPECT_NEAR(windSource->volume(), 0.8f, 1e-4f);

    manager->Stop();
    // The manager counts as stopped and its list is empty at once, before the fade is over;
    // windSource, taken earlier, still shows when the sound ends.
    EXPECT_TRUE(manager->SoundsStopped());
    EXPECT_TRUE(manager->LoopAmbientSounds().empty());
    Frames(60, 0.05f);
    EXPECT_FALSE(windSource->isPlaying());
    manager->AddNewAmbientSounds(inside);
    EXPECT_EQ(plays, "lmm") << "stopping forgot the area, so it starts again";
}

TEST_F(AmbientSoundTest, ASecondManagerDestroysItselfAndAnEmptyAreaPicksNothing) {
    platform::LogCapture log;
    auto* manager = GameObject::Create("Ambience")->AddComponent<AmbientSoundManager>();
    GameObject::Create("Other")->AddComponent<AmbientSoundManager>();
    // A frame later the surplus manager is gone, but not its object: Other is still found, without
    // the component.
    Frames(1);
    EXPECT_EQ(AmbientSoundManager::Instance(), manager);
    EXPECT_EQ(GameObject::Find("Other")->GetComponent<AmbientSoundManager>(), nullptr);

    manager->SetTimeToPlaySound(0.1f, 0.2f);
    const AmbientSoundData empty;
    manager->AddNewAmbientSounds(empty);
    Frames(50, 0.1f);
    EXPECT_EQ(plays, "");
    EXPECT_FALSE(log.Contains("Sound not found"));
    GameObject::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(AmbientSoundManager::Instance(), nullptr);
}

TEST_F(AmbientSoundTest, ADriftingSoundMovesInAStraightLineWithinItsRadiusAndStaysThere) {
    const platform::Random::ScopedSeed seed(3);
    PlayableCueSO owl(10.0f);
    Name(owl, 'a');
    GameObject* go = GameObject::Create("Owls");
    go->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    go->SetActive(false);
    auto* controller = go->AddComponent<AmbientSoundController>();
    controller->AmbientSounds() = {Sound(owl, true, true)};
    // The first wait is drawn from this range on waking. The 100 s set after activation apply to
    // the draw that follows the first pick, so no second pick disturbs the drift.
    controller->SetTimeToPlaySound(1.0f, 1.0f);
    go->SetActive(true);
    controller->SetTimeToPlaySound(100.0f, 100.0f);  // one pick in this test
    EXPECT_EQ(controller->DisplacementsData().size(), 5u);

    Frames(4, 0.25f);
    ASSERT_EQ(plays, "");
    Frames(1, 0.25f);
    ASSERT_EQ(plays, "a");
    // At most 5 across and 0.5 up or down, at right angles, make sqrt(25.25), about 5.025.
    EXPECT_LE(Vector3::Distance(lastAt, {10.0f, 0.0f, 0.0f}), std::sqrt(25.0f + 0.25f) + 1e-4f)
        << "within the radius of 5 and half the height of 1";
    const AmbientSoundController::DisplacementData& drift = controller->DisplacementsData()[0];
    ASSERT_TRUE(drift.Used());
    EXPECT_EQ(drift.Origin(), lastAt);
    EXPECT_LE(Vector3::Distance(drift.Origin(), drift.TargetPosition()), 10.0f + 1e-4f);
    EXPECT_GE(drift.Duration(), 1.0f);
    EXPECT_LE(drift.Duration(), 2.0f);
    const Vector3 origin = drift.Origin();
    const Vector3 target = drift.TargetPosition();
    const float duration = drift.Duration();
    platform::AudioSource* source = controller->AmbientSounds()[0].GetAudioCue().MyAudioSource();
    ASSERT_NE(source, nullptr);
    // The frame of the pick placed it at the start; each later frame at the
    // share of the way its timer had reached.
    float elapsed = 0.25f;
    // With a duration of 1.1 s this checks the shares at 0.25, 0.5, 0.75 and 1.0 s and leaves at
    // 1.25, so the line is never extended past the target.
    while (elapsed < duration) {
        const Vector3 expected = origin + (target - origin) * (elapsed / duration);
        Frames(1, 0.25f);
        EXPECT_LT(Vector3::Distance(source->transform()->position(), expected), 1e-3f) << elapsed;
        elapsed += 0.25f;
    }
    // Another 2 s cover the longest duration allowed above, so the source has arrived whatever was
    // drawn.
    Frames(8, 0.25f);
    EXPECT_LT(Vector3::Distance(source->transform()->position(), target), 1e-3f);
    EXPECT_FALSE(controller->DisplacementsData()[0].Used()) << "released at the target";
}

// Sets up an emitter with a camera to move around it. The emitter's Update returns early without a
// camera manager and a main camera, so both exist before the first frame.
class SimpleEmitterTest : public AmbientSoundTest {
protected:
    void SetUp() override {
        AmbientSoundTest::SetUp();
        Name(dayCue, 'd');
        Name(nightCue, 'n');
        GameObject::Create("Cameras")->AddComponent<CameraManager>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<platform::Camera>();
        emitter = GameObject::Create("Radio")->AddComponent<PlaySimpleAudioCue>();
        emitter->DayAudioCue() = AudioCue(&dayCue);
        emitter->NightAudioCue() = AudioCue(&nightCue);
    }
    // The emitter stands at the origin, so z is the distance. The frame gives the emitter one
    // Update at the new place.
    void CameraAt(float distance) {
        camera->transform()->SetPosition({0.0f, 0.0f, distance});
        Frames(1);
    }

    // Clips of 60 s, so a cue found silent was stopped and did not run out.
    PlayableCueSO dayCue{60.0f};
    PlayableCueSO nightCue{60.0f};
    platform::Camera* camera = nullptr;
    PlaySimpleAudioCue* emitter = nullptr;
};

TEST_F(SimpleEmitterTest, ItPlaysWithinItsDistanceOfTheCameraAndStopsJustPastIt) {
    struct Step {
        float distance;
        const char* plays;  // so far
        bool playing;
    };
    // The steps build on one another: with the default distance of 50, 50 starts the cue, 49 does
    // not restart it, 50.01 stops it and 50 starts it afresh. No day and night manager exists
    // here, and the day cue is expected.
    const Step steps[] = {{60.0f, "", false},   {50.0f, "d", true},  {49.0f, "d", true},
                          {50.01f, "d", false}, {80.0f, "d", false}, {50.0f, "dd", true}};
    for (const Step& s : steps) {
        CameraAt(s.distance);
        EXPECT_EQ(plays, s.plays) << s.distance;
        EXPECT_EQ(emitter->Playing(), s.playing) << s.distance;
        EXPECT_EQ(emitter->DayAudioCue().IsPlaying(), s.playing) << s.distance;
    }
}

TEST_F(SimpleEmitterTest, TheNightCueItStartedStopsEvenWhenItHasTurnedDay) {
    GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
    CameraAt(10.0f);
    EXPECT_EQ(plays, "n");
    // The time turns while the night cue plays. When the camera then leaves, the stop must go to
    // the cue that was started, not to the one for the present time.
    DayNightManager::SetTimeOfDay(DayNightEnum::Day);
    CameraAt(70.0f);
    EXPECT_FALSE(emitter->NightAudioCue().IsPlaying());
    CameraAt(10.0f);
    EXPECT_EQ(plays, "nd");
    platform::AudioSource* source = emitter->DayAudioCue().MyAudioSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->isPlaying());
    GameObject::DestroyImmediate(emitter->gameObject());
    EXPECT_FALSE(source->isPlaying()) << "an emitter that goes stops what it started";
}

}  // namespace
}  // namespace game
