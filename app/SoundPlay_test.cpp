// Sound in "Mission1" as it reaches the creatures: the survivor's shot is
// heard by a zombie in range and pulses the minimap's noise ring, and a loop
// stopped after the sound pool handed its source to another sound leaves that
// sound playing and heard.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PlayDriver.h"
#include "camera_hud/MiniMap.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/HearingController.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCBrain.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

namespace p = play;

class SoundPlayTest : public p::ShippedGameTest {
protected:
    void IntoMission1() {
        p::StartInCity();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(SoundManager::Instance(), nullptr);
        ASSERT_TRUE(SoundManager::Instance()->UseHearingSystem());
        ASSERT_NE(HearingController::Instance(), nullptr);
        ASSERT_NE(MiniMap::Instance(), nullptr);
    }
    static int RingsShown() {
        int shown = 0;
        for (const auto& ring : MiniMap::Instance()->NoisePulses())
            shown += ring && ring->color().a > 0.0f ? 1 : 0;
        return shown;
    }
};

TEST_F(SoundPlayTest, TheSurvivorsShotIsHeardByAZombieInRangeAndPulsesTheMinimap) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());

    ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>(
        [](ZombieDamageTarget* z) { return !z->IsDead() && z->gameObject()->activeInHierarchy(); });
    ASSERT_NE(zombie, nullptr) << p::DescribeScreen();
    auto* ear = zombie->GetComponent<HearingListener>();
    auto* brain = zombie->GetComponent<NPCBrain>();
    ASSERT_NE(ear, nullptr);
    ASSERT_NE(brain, nullptr);
    // Behind the survivor, within a shot's reach, until the grid puts it in
    // the player's near zone.
    const platform::Vector3 at = p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, -6.0f);
    zombie->transform()->SetPosition(at);
    if (auto* body = zombie->GetComponent<platform::Rigidbody>())
        body->SetPosition(at);
    ASSERT_TRUE(p::StepUntil([&] { return ear->IsNear(); }, 50)) << "the zombie is near";
    const int ringsBefore = RingsShown();

    // The pistol's shot cue, played as the pistol plays it: at the muzzle,
    // on the player's side.
    const auto* shotCue = platform::AssetDatabase::Load<AudioCueSO>("audio/PistolShot");
    ASSERT_NE(shotCue, nullptr);
    AudioCue shot(shotCue);
    ASSERT_EQ(shot.PlaySound(p::SurvivorAt(), DamageGroups::Player, HearingIntensities::None),
              &shot);
    ASSERT_TRUE(shot.IsPlaying());
    EXPECT_TRUE(ear->IsHearing(HearingController::Instance()->NoLoopHearingSound()))
        << "the zombie hears the shot at once";
    EXPECT_EQ(RingsShown(), ringsBefore + 1) << "the minimap shows the noise";
    EXPECT_TRUE(p::StepUntil(
        [&] { return brain->SelectedHearedSound() != nullptr || brain->OutOfNormalPath(); }, 50))
        << "its brain takes up the sound";
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// The manager makes its sources once, at start-up: a trip into a mission
// and a fight there, with its swings, hits and steps, play through them and
// make no other.
TEST_F(SoundPlayTest, ATripAndAFightPlayThroughTheSourcesMadeAtStartUp) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    const SoundManager* sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    const auto sources = [sounds] {
        std::vector<int> ids;
        for (const auto* pool : {&sounds->GeneralPool(), &sounds->PersistentPool()}) {
            for (const auto& source : pool->GetPool())
                ids.push_back(source ? source->GetInstanceID() : 0);
        }
        for (const auto& source : sounds->MusicSources())
            ids.push_back(source ? source->GetInstanceID() : 0);
        return ids;
    };
    const std::vector<int> atStart = sources();
    EXPECT_EQ(atStart.size(), 25u + 2u + 5u);
    const size_t underTheManager =
        sounds->gameObject()->GetComponentsInChildren<platform::AudioSource>(true).size();

    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(SoundManager::Instance(), sounds) << "one manager for the run";
    p::KillNearest<ZombieDamageTarget>("Weapons/Melee Button", 3, 1.6f, "melee",
                                       [](ZombieDamageTarget*) { return true; });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sources(), atStart);
    EXPECT_EQ(sounds->gameObject()->GetComponentsInChildren<platform::AudioSource>(true).size(),
              underTheManager);
    EXPECT_FALSE(log.Contains("No AudioSources available"));
    EXPECT_FALSE(log.Contains("run out of audiosources"));
}

TEST_F(SoundPlayTest, ALoopStoppedAfterItsSourceWasTakenOverLeavesTheOtherSoundPlaying) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    IntoMission1();
    ASSERT_FALSE(HasFatalFailure());
    SoundManager* sounds = SoundManager::Instance();
    sounds->FreeResources();

    // Two loops the creatures hear, as a burning barrel or an engine is.
    const platform::AudioClip crackle(2.0f);
    const platform::AudioClip engine(3.0f);
    AudioCueSO burning;
    burning.SetPlayList({false, {&crackle}});
    AudioCueSO running;
    running.SetPlayList({false, {&engine}});
    const auto loopFields = nlohmann::json{{"m_loop", true},
                                           {"m_hearingIntensity", "Normal"},
                                           {"m_randomRangeVolume", {{"m_min", 1}, {"m_max", 1}}},
                                           {"m_randomRangePitch", {{"m_min", 1}, {"m_max", 1}}}};
    for (AudioCueSO* definition : {&burning, &running}) {
        platform::ContentErrors errors;
        platform::JsonReader reader(loopFields, "loop.json", "", errors);
        definition->Deserialize(reader);
        ASSERT_TRUE(reader.Finish()) << errors.ToString();
    }

    AudioCue barrel(&burning);
    ASSERT_NE(barrel.PlaySound(p::SurvivorAt(), DamageGroups::Player, HearingIntensities::None),
              nullptr);
    platform::AudioSource* source = barrel.MyAudioSource();
    // Every other source busy with a loop: the engine's loop takes the
    // barrel's source.
    const platform::AudioClip hum(1.0f);
    for (int i = 1; i < SoundManager::MAX_GENERAL_AUDIO_SOURCES; ++i)
        sounds->Play3DSound(&hum, {}, true, 1.0f, 1.0f, SoundMangerAudiomixers::NORMAL, nullptr);
    AudioCue car(&running);
    ASSERT_NE(car.PlaySound(p::SurvivorAt(), DamageGroups::Player, HearingIntensities::None),
              nullptr);
    ASSERT_EQ(car.MyAudioSource(), source);
    EXPECT_FALSE(barrel.IsPlaying());

    barrel.StopSound();
    p::Step(10);
    EXPECT_TRUE(car.IsPlaying()) << "the engine plays on";
    bool engineHeard = false;
    for (const auto& sound : HearingController::Instance()->HearingSounds())
        engineHeard =
            engineHeard || (sound.InUse() && sound.SoundTransform() == source->transform());
    EXPECT_TRUE(engineHeard) << "and the creatures still hear it";

    car.StopSound();
    EXPECT_FALSE(source->isPlaying());
    for (const auto& sound : HearingController::Instance()->HearingSounds())
        EXPECT_FALSE(sound.InUse() && sound.SoundTransform() == source->transform());
    sounds->FreeResources();
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
