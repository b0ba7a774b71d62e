/*
 * Exercises the sound manager from outside: tests play sounds or set volumes, advance frames by
 * hand, then read back the pooled sources, the mixer levels and the stored preferences. Plain
 * tests add the component to an empty object and so have no mixer asset, while the content fixture
 * instantiates a JSON template with a mixer, a group table and a reference source. Pools exist as
 * soon as the component is made, but the stored volumes apply only at the first frame, so many
 * checks depend on whether a frame has passed. The registration, the destroyed mark, the mixer
 * levels and the preferences are shared between managers, so tests that loop over cases mostly
 * destroy their manager or clear the preferences in each turn.
 */
#include "presentation/SoundManager.h"
#include "presentation/AudioCueTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRoots.h"
#include "platform/services/DeviceInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/AudioCue.h"

namespace game {
namespace {

using SoundManagerTest = platform::testkit::EngineTest;

// Of the three combinations only the one with both parts may play. A successful play shows twice,
// as the cue returning itself and as one event carrying the position; a refused one returns null
// and raises nothing.
TEST_F(SoundManagerTest, ACuePlaysOnlyWithADefinitionAndAManager) {
    const game::testing::PlayableCueSO definition;
    struct Case {
        const char* name;
        bool withManager;
        bool withDefinition;
        bool plays;
    };
    const Case cases[] = {
        {"both", true, true, true},
        {"no manager", false, true, false},
        {"no definition", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event handler holds a reference to this list, so the manager has to be destroyed
        // before the loop body ends and the list goes away.
        std::vector<platform::Vector3> played;
        platform::GameObject* go = nullptr;
        if (c.withManager) {
            go = platform::GameObject::Create("Sounds");
            auto* manager = go->AddComponent<SoundManager>();
            manager->OnSoundPlayed.Subscribe(
                &played,
                [&played](const AudioCueSO*, platform::Vector3 at) { played.push_back(at); });
        }
        AudioCue cue(c.withDefinition ? &definition : nullptr);
        AudioCue* result = cue.PlaySound({1, 2, 3}, DamageGroups::None, HearingIntensities::None);
        EXPECT_EQ(result, c.plays ? &cue : nullptr);
        ASSERT_EQ(played.size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_EQ(played[0], (platform::Vector3{1, 2, 3}));
        }
        // Destroying at once, not at the end of a frame, unregisters the manager before the next
        // case. The "no manager" case comes second and would otherwise still find the first one.
        if (go != nullptr)
            platform::GameObject::DestroyImmediate(go);
        EXPECT_EQ(SoundManager::Instance(), nullptr);
    }
}

// Awake has run by the time this returns, which is why callers read the pools without advancing a
// frame. Start waits for the first frame, so the stored volumes are not applied yet.
SoundManager* MakeSoundManager() {
    return platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
}

// The true argument includes inactive objects; without it the untouched pooled sources, which
// start inactive, would be missed. Music sources are root objects and stay out of the count, so
// the number is only good for comparing before and after.
int CountSourcesUnder(const SoundManager& manager) {
    return static_cast<int>(
        manager.gameObject()->GetComponentsInChildren<platform::AudioSource>(true).size());
}

TEST_F(SoundManagerTest, EverySourceIsMadeAtCreationAndNoneAfter) {
    SoundManager* manager = MakeSoundManager();
    struct Pool {
        const SoundManager::AudioSourcePool& pool;
        size_t size;
        std::string prefix;
    };
    // Names are the prefix followed by the index, so the pools run from "AudioSource0" to
    // "AudioSource24" and from "AudioSource Persistent 0" to "AudioSource Persistent 1".
    const Pool pools[] = {{manager->GeneralPool(), 25, "AudioSource"},
                          {manager->PersistentPool(), 2, "AudioSource Persistent "}};
    for (const Pool& p : pools) {
        SCOPED_TRACE(p.prefix);
        ASSERT_EQ(p.pool.GetPool().size(), p.size);
        for (size_t i = 0; i < p.size; ++i) {
            platform::AudioSource* source = p.pool.GetPool()[i].Get();
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->gameObject()->name(), p.prefix + std::to_string(i));
            EXPECT_FALSE(source->gameObject()->activeSelf());
            EXPECT_EQ(source->transform()->parent(), manager->transform());
            auto* notify = source->gameObject()->GetComponent<AudioNotifyOnDestroy>();
            ASSERT_NE(notify, nullptr);
            EXPECT_EQ(notify->number, static_cast<int>(i));
        }
    }
    // This manager has no mixer asset, so the stand-by mixer with no groups answers here, and the
    // comparison below is about the default output. Routing to a real group is checked with the
    // content fixture.
    const platform::AudioMixerGroup* music = SoundManager::Mixer().FindGroup("Music");
    for (size_t i = 0; i < manager->MusicSources().size(); ++i) {
        platform::AudioSource* source = manager->MusicSources()[i].Get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject()->name(), "Music_" + std::to_string(i));
        EXPECT_EQ(source->transform()->parent(), nullptr) << "a root object";
        EXPECT_EQ(source->gameObject()->scene().handle(),
                  platform::SceneRoots::DontDestroyOnLoadHandle());
        EXPECT_EQ(source->outputAudioMixerGroup(), music);
        EXPECT_TRUE(source->loop());
        EXPECT_EQ(source->volume(), 0.0f);
        EXPECT_EQ(source->spatialBlend(), 0.0f);
        EXPECT_FALSE(source->isPlaying());
    }

    const int made = CountSourcesUnder(*manager);
    const platform::AudioClip clip(5.0f);
    // Sixty plays without a frame between them overrun the 25 sources and reach each way of
    // choosing one. Plays 0 to 24 take idle sources, leaving 13 loops and 12 one-shots. Plays 25
    // to 48 cut one-shots, each pair turning one more source into a loop: 25 and 26 both land on
    // source 1. At play 49 all sources loop, so the first one is cut.
    for (int i = 0; i < 60; ++i)
        manager->Play3DSound(&clip, {1, 0, 0}, i % 2 == 0, 1.0f, 1.0f,
                             SoundMangerAudiomixers::NORMAL, nullptr);
    Frames(3);
    EXPECT_EQ(CountSourcesUnder(*manager), made);
}

// The manager lives for the app run: music plays on through a scene load,
// and the music sources go with their manager.
TEST_F(SoundManagerTest, MusicPlaysOnThroughASceneLoadAndGoesWithItsManager) {
    // The scene holds no audio source, so a change in the count after the load could only come
    // from the manager.
    WriteFile("scenes/Next.json", R"({ "objects": [ { "name": "Ground" } ] })");
    SoundManager* manager = MakeSoundManager();
    // The manager's own object starts in the current scene and would go with it. The music sources
    // are placed outside the scene at creation and need no such call.
    platform::GameObject::DontDestroyOnLoad(manager->gameObject());
    const platform::AudioClip song(60.0f);
    // A rising curve serves for both directions because no music is playing yet, so the fade-out
    // argument has nothing to act on.
    const AudioFade fade{0.5f, platform::AnimationCurve::Linear(0, 0, 1, 1)};
    platform::AudioSource* playing = manager->PlayMusic(&song, 1.0f, fade, fade);
    ASSERT_NE(playing, nullptr);
    const int made = CountSourcesUnder(*manager);
    ASSERT_TRUE(platform::SceneManager::LoadScene("Next"));
    Frames(5);
    ASSERT_EQ(SoundManager::Instance(), manager);
    ASSERT_TRUE(manager->MusicSources()[0]);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_EQ(CountSourcesUnder(*manager), made) << "no source made for the new scene";

    // A copy, not a reference: the array lives inside the manager destroyed on the next line. The
    // copied weak references can still be asked afterwards whether their sources are alive.
    const auto music = manager->MusicSources();
    platform::GameObject::DestroyImmediate(manager->gameObject());
    // Music sources are not children of the manager, so destroying its object does not take them
    // along by hierarchy; the manager has to end them itself, and a frame passes before the check.
    Frames(1);
    for (const auto& ref : music)
        EXPECT_FALSE(ref);
}

// Which general source a new sound takes, with the first `playing` sources
// busy and the first `looping` of those looping.
TEST_F(SoundManagerTest, ANewSoundTakesAnIdleSourceThenCutsAOneShotThenALoop) {
    struct Case {
        const char* name;
        int playing;
        int looping;
        size_t taken;
    };
    // The last column is the index in the general pool. With 25 playing and the first five
    // looping, sources 0 to 4 are spared and source 5 is the first one-shot to cut; when all 25
    // loop, nothing is spared and source 0 is taken.
    const Case cases[] = {
        {"all idle", 0, 0, 0},
        {"three busy", 3, 0, 3},
        {"all busy, first five loop", 25, 5, 5},
        {"all loop", 25, 25, 0},
    };
    const platform::AudioClip clip(5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundManager* manager = MakeSoundManager();
        // No frame passes, so play i finds sources 0 to i-1 busy and lands on source i. That is
        // what makes the first sources the looping ones.
        for (int i = 0; i < c.playing; ++i)
            manager->Play2DSound(&clip, i < c.looping, 1.0f, 1.0f, SoundMangerAudiomixers::NORMAL,
                                 false);
        platform::AudioSource* expected = manager->GeneralPool().GetPool()[c.taken].Get();
        const platform::AudioClip next(1.0f);
        EXPECT_EQ(manager->Play2DSound(&next, SoundMangerAudiomixers::UI), expected);
        EXPECT_EQ(expected->clip(), &next);
        // In the last case the taken source was looping a moment ago, so this shows that the new
        // play resets the flag and does not inherit it.
        EXPECT_FALSE(expected->loop());
        EXPECT_TRUE(expected->isPlaying());
        EXPECT_TRUE(expected->gameObject()->activeSelf());
        EXPECT_EQ(expected->outputAudioMixerGroup(), SoundManager::Mixer().FindGroup("UI"));
        // The next case needs an untouched pool, and a manager left alive would also keep the
        // registration.
        platform::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SoundManagerTest, TwoAndThreeDimensionalSoundsAndTheirDistanceSettings) {
    SoundManager* manager = MakeSoundManager();
    const platform::AudioClip clip(1.0f);
    // Only three of the five settings are changed, to values that differ from the defaults 500, 1
    // and 0, so a value that was not applied would show.
    AudioCue3DSettings settings;
    settings.m_maxDistance = 40.0f;
    settings.m_minDistance = 2.0f;
    settings.m_spread = 90.0f;
    platform::AudioSource* near = manager->Play3DSound(&clip, {3, 0, 4}, true, 1.2f, 0.5f,
                                                       SoundMangerAudiomixers::LOW, &settings);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->transform()->position(), (platform::Vector3{3, 0, 4}));
    EXPECT_EQ(near->maxDistance(), 40.0f);
    EXPECT_EQ(near->minDistance(), 2.0f);
    EXPECT_EQ(near->spread(), 90.0f);
    EXPECT_EQ(near->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(near->pitch(), 1.2f);
    EXPECT_FLOAT_EQ(near->volume(), 0.5f);
    // Stopping makes source 0 idle again, and as the first idle one it is what the next play
    // takes. The checks after it depend on getting this same source back.
    near->Stop();
    // The next play on that source takes the reference source's distances
    // again, 2D sounds too.
    platform::AudioSource* flat = manager->Play2DSound(&clip, 0.8f, SoundMangerAudiomixers::UI);
    ASSERT_EQ(flat, near);
    // The earlier cue's 40 must not stick to the pooled source: a play without settings goes back
    // to the reference source's 500. A 2D sound also returns to the origin, away from the {3, 0,
    // 4} of the previous play.
    EXPECT_EQ(flat->maxDistance(), 500.0f);
    EXPECT_EQ(flat->spatialBlend(), 0.0f);
    EXPECT_EQ(flat->transform()->position(), (platform::Vector3{0, 0, 0}));
    EXPECT_EQ(manager->Play2DSound(nullptr, SoundMangerAudiomixers::UI), nullptr);
}

TEST_F(SoundManagerTest, APoolWithoutLiveSourcesPlaysNothingAndSaysSo) {
    MakeSoundManager();
    // A second manager is not the registered one: its lost sources are not
    // replaced.
    SoundManager* second = MakeSoundManager();
    // The rest of the test only works on an unregistered manager, so this stops it early if
    // registration ever changes to the latest one.
    ASSERT_NE(SoundManager::Instance(), second);
    // The loop destroys objects while walking the manager's own list. That holds only because no
    // replacement happens here; a registered manager would remove and append entries in the list
    // being walked.
    for (const auto& ref : second->GeneralPool().GetPool())
        platform::GameObject::DestroyImmediate(ref->gameObject());
    // Capturing starts after the sources are gone, so the two errors below come from the failed
    // play and not from the destruction.
    platform::LogCapture log;
    const platform::AudioClip clip(1.0f);
    EXPECT_EQ(second->Play2DSound(&clip, SoundMangerAudiomixers::NORMAL), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Something wrong occured. No AudioSources available to play "
                             "a new sound."));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] You have run out of audiosources pool"));
}

TEST_F(SoundManagerTest, ADestroyedSourceIsReplacedUnderItsNumberUntilAManagerWasDestroyed) {
    SoundManager* manager = MakeSoundManager();
    const platform::AudioClip clip(9.0f);
    platform::AudioSource* lost = nullptr;
    // Each 9 second sound keeps its source busy, so the fourth play ends on source 3, the number
    // that is then lost.
    for (int i = 0; i < 4; ++i)
        lost = manager->Play2DSound(&clip, SoundMangerAudiomixers::NORMAL);
    ASSERT_EQ(lost->gameObject()->name(), "AudioSource3");
    // This destruction is deferred, so a frame has to pass before the pool can be checked for the
    // replacement.
    platform::Object::Destroy(lost->gameObject());
    Frames(1);
    const auto& pool = manager->GeneralPool().GetPool();
    ASSERT_EQ(pool.size(), 25u);
    for (const auto& ref : pool)
        EXPECT_TRUE(ref);
    // A replacement is appended, not put back in its old place: number 3 now sits at index 24 and
    // "AudioSource4" has moved up to index 3. After a loss, index and number no longer agree.
    EXPECT_EQ(pool.back()->gameObject()->name(), "AudioSource3");
    EXPECT_EQ(pool.back()->gameObject()->GetComponent<AudioNotifyOnDestroy>()->number, 3);

    platform::GameObject::DestroyImmediate(manager->gameObject());
    EXPECT_TRUE(SoundManager::HasBeenDestroyed());
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // The destroyed mark is static and outlives the first manager, so this new one plays normally
    // but does not replace what it loses. Its pool keeps 25 entries with a dead reference at the
    // front.
    SoundManager* next = MakeSoundManager();
    platform::AudioSource* gone = next->Play2DSound(&clip, SoundMangerAudiomixers::NORMAL);
    platform::Object::Destroy(gone->gameObject());
    Frames(1);
    EXPECT_FALSE(next->GeneralPool().GetPool().front());
    EXPECT_EQ(next->GeneralPool().GetPool().size(), 25u);
}

// Computes the expected level independently of the manager: 1 gives 0 dB, 0.5 about -6.02 dB and
// 0.1 gives -20 dB. Zero and below are answered as minus infinity, since the logarithm of a
// negative number would be NaN.
float MixerDecibels(float volume) {
    return volume > 0.0f ? 20.0f * std::log10(volume) : -std::numeric_limits<float>::infinity();
}

TEST_F(SoundManagerTest, VolumesGoToTheMixerInDecibelsAndSomeAreStored) {
    SoundManager* manager = MakeSoundManager();
    Frames(1);  // past the stored volumes of the first frame
    // The first frame stores default volumes, so the preferences are emptied after it. Otherwise
    // the later check that no master volume is stored, and the checks on stored keys, could pass
    // or fail on leftovers.
    platform::PlayerPrefs::DeleteAll();
    struct Case {
        const char* name;
        // A plain function pointer gives the static setters and the member setters one shape; the
        // lambdas in the table capture nothing and therefore convert to it.
        void (*set)(SoundManager&, float);
        float value;
        const char* parameter;
        float level;
        const char* key;  // stored under, or null
    };
    // Values are chosen for round levels where possible: 0.01 is 20 times -2, so -40 dB, and 0.1
    // is -20 dB. Pitch is the exception and reaches the mixer unconverted.
    const Case cases[] = {
        {"effects", [](SoundManager&, float v) { SoundManager::SetFXVolume(v); }, 0.01f, "FXVolume",
         -40.0f, "FX_VOLUME_KEY"},
        {"music", [](SoundManager&, float v) { SoundManager::SetMusicVolume(v); }, 0.5f,
         "MusicVolume", MixerDecibels(0.5f), "MUSIC_VOLUME_KEY"},
        {"ambience", [](SoundManager&, float v) { SoundManager::SetAmbienceVolume(v); }, 0.1f,
         "Ambience", -20.0f, nullptr},
        {"master silent", [](SoundManager& m, float v) { m.SetVolume(v); }, 0.0f, "MasterVolume",
         -std::numeric_limits<float>::infinity(), nullptr},
        {"pitch as it is", [](SoundManager& m, float v) { m.SetPitch(v); }, 1.5f, "MasterPitch",
         1.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*manager, c.value);
        const float level = SoundManager::MixerLevel(c.parameter);
        // Infinity needs an exact comparison: the difference of two equal infinities is NaN, which
        // a tolerance check would reject.
        if (std::isinf(c.level)) {
            EXPECT_EQ(level, c.level);
        } else {
            EXPECT_NEAR(level, c.level, 1e-4f);
        }
        if (c.key != nullptr) {
            EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat(c.key), c.value);
        }
    }
    // Left over from the "master silent" case, which therefore has to stay the last one that sets
    // the master volume. Setting it changes the field and the mixer but stores nothing until the
    // explicit save.
    EXPECT_EQ(manager->masterVolume, 0.0f);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("SoundManagerVolume"));
    manager->SaveMasterVolume();
    EXPECT_EQ(platform::PlayerPrefs::GetFloat("SoundManagerVolume"), 0.0f);
    // The getter reads "SoundMusicVolume", while the music case above stored its 0.5 under
    // "MUSIC_VOLUME_KEY", so the answer is still the default 0.
    EXPECT_EQ(SoundManager::GetMusicVolume(), 0.0f) << "never stored";

    // Other code may set the two fields; the next frame applies them.
    manager->masterVolume = 0.1f;
    manager->pitch = 0.9f;
    Frames(1);
    EXPECT_NEAR(SoundManager::MixerLevel("MasterVolume"), -20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(SoundManager::MixerLevel("MasterPitch"), 0.9f);
}

// The stored volumes at the first frame: a stored master volume plays this
// run and the component's value is stored for the next.
TEST_F(SoundManagerTest, TheFirstFrameAppliesTheStoredVolumes) {
    struct Case {
        const char* name;
        bool stored;
        float master;
        float storedAfter;
    };
    // With 0.5 stored, the run plays at 0.5 while the component's own 1.0 replaces the stored
    // value. With nothing stored the component's 1.0 plays and no master value is written, which
    // the -1 stands for.
    const Case cases[] = {{"stored 0.5", true, 0.5f, 1.0f}, {"none stored", false, 1.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes volume keys during its first frame, so the next one has to start from
        // empty preferences. The stored values must also be in place before the frame that reads
        // them.
        platform::PlayerPrefs::DeleteAll();
        if (c.stored) {
            platform::PlayerPrefs::SetFloat("SoundManagerVolume", 0.5f);
            platform::PlayerPrefs::SetFloat("FX_VOLUME_KEY", 0.1f);
        }
        SoundManager* manager = MakeSoundManager();
        Frames(1);
        EXPECT_FLOAT_EQ(manager->masterVolume, c.master);
        EXPECT_NEAR(SoundManager::MixerLevel("MasterVolume"), MixerDecibels(c.master), 1e-4f);
        // The fallback of -1 is outside the volume range and so tells a missing key apart from a
        // stored 0.
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("SoundManagerVolume", -1.0f),
                        c.storedAfter);
        // Unlike the master volume, the effects volume is kept as it was: a stored 0.1 stays 0.1
        // and gives -20 dB. When missing, the default 1.0 is used and also written, as happens for
        // music in both cases.
        const float fx = c.stored ? 0.1f : 1.0f;
        EXPECT_NEAR(SoundManager::FXMixerLevel(), MixerDecibels(fx), 1e-4f);
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("FX_VOLUME_KEY"), fx);
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("MUSIC_VOLUME_KEY"), 1.0f);
        platform::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SoundManagerTest, MusicFadesInStepByStepAndCrossFadesToTheNextClip) {
    SoundManager* manager = MakeSoundManager();
    const AudioFade fade{1.0f, platform::AnimationCurve::Linear(0, 0, 1, 1)};
    const AudioFade out{1.0f, platform::AnimationCurve::Linear(0, 1, 1, 0)};
    const platform::AudioClip first(60.0f);
    const platform::AudioClip second(60.0f);
    // Gets the first frame out of the way and leaves a frame time of 0.25 s. The fade takes its
    // first step inside PlayMusic and advances by that time, which is why the very next frame
    // already shows a quarter of 0.8, that is 0.2.
    Frames(1, 0.25f);
    platform::AudioSource* a = manager->PlayMusic(&first, 0.8f, fade, out);
    ASSERT_EQ(a, manager->MusicSources()[0].Get());
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->clip(), &first);
    // Volume after the call, then after each 0.25 s frame: each step sets
    // the level of the fade's time so far, then advances it; a paused frame
    // does not advance it.
    const float steps[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f};
    // The third frame is paused. It still shows 0.6, the level for the 0.75 s reached one frame
    // earlier, but adds no time, so the fourth frame shows 0.6 again and full volume comes on the
    // fifth.
    const float scales[] = {1, 1, 0, 1, 1, 1};
    EXPECT_NEAR(a->volume(), steps[0], 1e-4f);
    for (size_t i = 0; i < std::size(scales); ++i) {
        platform::Time::SetTimeScale(scales[i]);
        Frames(1, 0.25f);
        EXPECT_NEAR(a->volume(), steps[i + 1], 1e-4f) << "frame " << i + 1;
    }
    platform::Time::SetTimeScale(1.0f);

    platform::AudioSource* b = manager->PlayMusic(&second, 0.5f, fade, out);
    // Source 0 is still playing, now fading out, so the new clip has to take source 1; for the
    // same reason the next idle one is source 2.
    ASSERT_EQ(b, manager->MusicSources()[1].Get());
    EXPECT_EQ(manager->GetMusicAudioSourceFromPool(), manager->MusicSources()[2].Get());
    // Five frames make 1.25 s, enough for the 1 s fades to reach their end and for the old source
    // to be stopped after its last step.
    Frames(5, 0.25f);
    EXPECT_FALSE(a->isPlaying()) << "faded out and stopped";
    EXPECT_EQ(a->volume(), 0.0f);
    EXPECT_NEAR(b->volume(), 0.5f, 1e-4f);

    // The same clip again cross-fades into another source; with all five
    // busy (fading out counts) nothing starts.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(manager->PlayMusic(&second, 0.5f, fade, out), nullptr) << i;
    // Source 1 is playing and source 0 has stopped, so exactly four were idle and the four calls
    // above used them up. No frame has passed since, so none of the fade-outs could finish and
    // free a source.
    EXPECT_EQ(manager->GetMusicAudioSourceFromPool(), nullptr);
    EXPECT_EQ(manager->PlayMusic(&first, 0.5f, fade, out), nullptr);
}

// A looping play keeps its source to itself until the cue stops it.
TEST_F(SoundManagerTest, ALoopingPlayKeepsItsSourceUntilItsCueStopsIt) {
    platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
    game::testing::PlayableCueSO looping;
    platform::ContentErrors errors;
    // The loop flag is given through Deserialize, the way content sets it, and the reader must
    // finish without complaint before the definition is used.
    const nlohmann::json node = {{"m_loop", true}};
    platform::JsonReader reader(node, "cue.json", "", errors);
    looping.Deserialize(reader);
    ASSERT_TRUE(reader.Finish());
    const game::testing::PlayableCueSO once;

    AudioCue engine(&looping);
    AudioCue shotA(&once);
    AudioCue shotB(&once);
    ASSERT_NE(engine.PlaySound({1, 0, 0}, DamageGroups::None, HearingIntensities::None), nullptr);
    shotA.PlaySound({2, 0, 0}, DamageGroups::None, HearingIntensities::None);
    shotB.PlaySound({3, 0, 0}, DamageGroups::None, HearingIntensities::None);
    // Asked only after both one-shots have played, so it shows that neither of them moved the loop
    // to another place or cut it.
    platform::AudioSource* loopSource = engine.MyAudioSource();
    ASSERT_NE(loopSource, nullptr);
    EXPECT_TRUE(loopSource->isPlaying());
    EXPECT_EQ(loopSource->transform()->position(), (platform::Vector3{1, 0, 0}));
    EXPECT_NE(shotA.MyAudioSource(), loopSource);
    EXPECT_NE(shotA.MyAudioSource(), shotB.MyAudioSource()) << "an idle source goes first";

    engine.StopSound();
    EXPECT_FALSE(loopSource->isPlaying());
    // The cue also lets go of its source, not just silences it; a kept pointer would let it act on
    // a source that already plays another cue's sound.
    EXPECT_EQ(engine.MyAudioSource(), nullptr);
    AudioCue next(&looping);
    next.PlaySound({4, 0, 0}, DamageGroups::None, HearingIntensities::None);
    EXPECT_NE(next.MyAudioSource(), nullptr);
}

// A manager as content makes it: a mixer asset, a group table that leaves
// some values unrouted, and a reference source with its own distances.
class ContentSoundManagerTest : public platform::testkit::EngineTest {
protected:
    // The base set-up runs first because the definitions folder is placed under its root. The
    // mixer file exposes all five parameters the manager drives, since leaving one out is reported
    // as an error.
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("definitions/audio/Mixer.json", R"({ "type": "AudioMixer",
            "m_groups": ["Effects", "Voices", "Music"],
            "m_exposedParameters": ["MasterVolume", "FXVolume", "MusicVolume", "Ambience",
                                    "MasterPitch"] })");
    }
    // The user name and the definitions folder are global settings, so both are put back for the
    // tests that run afterwards.
    void TearDown() override {
        platform::DeviceInfo::Reset();
        EngineTest::TearDown();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }

    // The manager of a template whose SoundManager has `fields` besides the
    // mixer and table below.
    SoundManager* Make(const nlohmann::json& fields = nlohmann::json::object()) {
        // LOW, AMBIENCE and JINGLE are deliberately absent from the table; the routing test relies
        // on these three being unrouted.
        nlohmann::json component = {
            {"type", "SoundManager"},
            {"masterAudioMixer", "audio/Mixer"},
            {"m_groups",
             {{{"audioGroupSoundManger", "NORMAL"}, {"audioGroup", "Effects"}},
              {{"audioGroupSoundManger", "FOOTSTEPS"}, {"audioGroup", "Effects"}},
              {{"audioGroupSoundManger", "UI"}, {"audioGroup", "Voices"}},
              {{"audioGroupSoundManger", "MUSIC"}, {"audioGroup", "Music"}}}},
            {"m_referenceAudioSource", "Reference"}};
        // Replaces whole top-level fields and does not merge inside them: passing "m_groups" swaps
        // the entire table, while fields not passed keep the values above.
        component.update(fields);
        const nlohmann::json sounds = {{"name", "Sounds"},
                                       {"components", {component}},
                                       {"children",
                                        {{{"name", "Reference"},
                                          {"active", false},
                                          {"components",
                                           {{{"type", "AudioSource"},
                                             {"loop", false},
                                             {"spatialBlend", 1},
                                             {"maxDistance", 40},
                                             {"rolloffMode", "Linear"},
                                             {"dopplerLevel", 0},
                                             {"customSpatialBlendCurve", {{0, 0}, {3, 1}}}}}}}}}};
        // Templates are read once: each manager gets its own.
        const std::string name = "Sounds" + std::to_string(m_made++);
        WriteFile("templates/" + name + ".json", sounds.dump());
        platform::GameObject* go = platform::Instantiate(name);
        // A template that cannot be instantiated gives null, so callers that need the manager
        // check the result first.
        return go != nullptr ? go->GetComponent<SoundManager>() : nullptr;
    }

private:
    int m_made = 0;
};

// What the table makes of each mixer value: routed ones play through their
// group; an unrouted one plays nothing and takes no source, silently.
TEST_F(ContentSoundManagerTest, TheGroupTableRoutesEachValueAndAnUnroutedOneTakesNoSource) {
    // Capturing starts before the manager is made, so the final check covers loading and the
    // unrouted plays alike: both must be silent.
    platform::LogCapture log;
    SoundManager* manager = Make();
    ASSERT_NE(manager, nullptr);
    const platform::AudioMixer* mixer = manager->MasterAudioMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(&SoundManager::Mixer(), mixer);
    struct Case {
        SoundMangerAudiomixers value;
        const char* group;  // null: not routed
    };
    const Case cases[] = {
        {SoundMangerAudiomixers::NORMAL, "Effects"}, {SoundMangerAudiomixers::FOOTSTEPS, "Effects"},
        {SoundMangerAudiomixers::UI, "Voices"},      {SoundMangerAudiomixers::LOW, nullptr},
        {SoundMangerAudiomixers::AMBIENCE, nullptr}, {SoundMangerAudiomixers::JINGLE, nullptr},
    };
    const platform::AudioClip clip(5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        platform::AudioSource* source = manager->Play3DSound(&clip, {1, 0, 0}, c.value);
        if (c.group == nullptr) {
            EXPECT_EQ(source, nullptr);
        } else {
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->outputAudioMixerGroup(), mixer->FindGroup(c.group));
        }
    }
    // Pooled objects start inactive and are activated when taken, so counting active ones counts
    // the sources used. The 5 second clips keep each routed play on a source of its own, giving
    // three.
    int taken = 0;
    for (const auto& ref : manager->GeneralPool().GetPool())
        taken += ref->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(taken, 3) << "one source per routed play, none for the others";
    for (const auto& ref : manager->MusicSources())
        EXPECT_EQ(ref->outputAudioMixerGroup(), mixer->FindGroup("Music"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ContentSoundManagerTest, PooledSourcesCopyTheReferenceSourceFromContent) {
    SoundManager* manager = Make();
    ASSERT_NE(manager, nullptr);
    // Checked before anything plays, so 40 comes from copying the template at creation and not
    // from a play's settings. A source that missed the copy would show another distance.
    for (const auto& ref : manager->GeneralPool().GetPool()) {
        EXPECT_EQ(ref->maxDistance(), 40.0f);
        EXPECT_EQ(ref->rolloffMode(), platform::AudioRolloffMode::Linear);
    }
    const platform::AudioClip clip(5.0f);
    platform::AudioSource* spatial =
        manager->Play3DSound(&clip, {2, 0, 0}, SoundMangerAudiomixers::NORMAL);
    ASSERT_NE(spatial, nullptr);
    EXPECT_EQ(spatial->maxDistance(), 40.0f);
    EXPECT_EQ(spatial->dopplerLevel(), 0.0f);
    // The template's curve runs from 0 at 3 units less to 1 at distance 3, so its middle at 1.5 is
    // about one half. The wider tolerance there leaves room for how the curve interpolates between
    // its keys.
    EXPECT_FLOAT_EQ(spatial->customSpatialBlendCurve().Evaluate(3.0f), 1.0f)
        << "the reference's blend by distance";
    EXPECT_NEAR(spatial->customSpatialBlendCurve().Evaluate(1.5f), 0.5f, 0.1f);
    EXPECT_TRUE(manager->GetSceneAudioSources(true).empty())
        << "the template is not a scene source";

    // The first manager is still alive, so the one made next stays unregistered. A wrong path is
    // reported but does not stop it from filling its pools.
    platform::LogCapture log;
    SoundManager* wrong = Make({{"m_referenceAudioSource", "Nowhere"}});
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "no reference audio source at 'Nowhere'"));
    EXPECT_EQ(wrong->GeneralPool().GetPool().size(), 25u) << "a plain template stands in";
}

TEST_F(ContentSoundManagerTest, ABrokenMixerOrGroupTableIsReportedWithItsField) {
    // Has a single group and a single exposed parameter, so that the check for missing parameters
    // has something to find.
    WriteFile("definitions/audio/Quiet.json",
              R"({ "type": "AudioMixer", "m_groups": ["Effects"],
                   "m_exposedParameters": ["MasterVolume"] })");
    struct Case {
        const char* name;
        nlohmann::json fields;
        const char* error;
    };
    // Each entry breaks one thing. The mixer without all parameters also gets an empty table,
    // because the usual one names "Voices" and "Music", which that mixer lacks, and would add
    // unrelated errors.
    const Case cases[] = {
        {"unknown group",
         {{"m_groups", {{{"audioGroupSoundManger", "NORMAL"}, {"audioGroup", "Nope"}}}}},
         "has no group 'Nope'"},
        {"unknown value",
         {{"m_groups", {{{"audioGroupSoundManger", "LOUD"}, {"audioGroup", "Music"}}}}},
         "audioGroupSoundManger"},
        {"a value twice",
         {{"m_groups",
           {{{"audioGroupSoundManger", "UI"}, {"audioGroup", "Music"}},
            {{"audioGroupSoundManger", "UI"}, {"audioGroup", "Voices"}}}}},
         "is routed twice"},
        {"table without a mixer",
         {{"masterAudioMixer", ""},
          {"m_groups", {{{"audioGroupSoundManger", "UI"}, {"audioGroup", "Music"}}}}},
         "needs the masterAudioMixer"},
        {"a mixer missing a parameter",
         {{"masterAudioMixer", "audio/Quiet"}, {"m_groups", nlohmann::json::array()}},
         "does not expose 'FXVolume'"},
        {"no such mixer", {{"masterAudioMixer", "audio/None"}}, "'audio/None' couldn't be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        // The result is ignored on purpose: the test is about the message and does not settle
        // whether a manager still comes out of broken content.
        Make(c.fields);
        EXPECT_TRUE(log.Contains(c.error)) << "the error names what is wrong";
    }
}

TEST_F(ContentSoundManagerTest, VolumesSetBeforeTheManagerCarryOverToItsMixerAndBack) {
    Frames(1);
    // No manager exists yet, so the level of -20 dB goes to the stand-by mixer, and 0.1 is stored
    // as well.
    SoundManager::SetFXVolume(0.1f);
    SoundManager* manager = Make();
    ASSERT_NE(manager, nullptr);
    float level = 0.0f;
    // Read before a frame passes. Once Start had run, the stored 0.1 would give the same -20 dB,
    // and the check could no longer tell the takeover at registration from the stored volume.
    ASSERT_TRUE(manager->MasterAudioMixer()->GetFloat("FXVolume", level));
    EXPECT_NEAR(level, -20.0f, 1e-4f);
    SoundManager::SetMusicVolume(0.01f);
    // Fetched while the manager is alive, for comparison after it is gone. The mixer is an asset
    // the manager does not own, so the pointer outlives it.
    const platform::AudioMixer* mixer = manager->MasterAudioMixer();
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", level));
    EXPECT_NEAR(level, -40.0f, 1e-4f);
    platform::GameObject::DestroyImmediate(manager->gameObject());
    EXPECT_NE(&SoundManager::Mixer(), mixer);
    EXPECT_NEAR(SoundManager::MusicMixerLevel(), -40.0f, 1e-4f);
}

// A run on a listed user's device is muted from its first frame; the
// player's stored master volume is left for other runs.
TEST_F(ContentSoundManagerTest, AListedUsersRunStartsMuted) {
    struct Case {
        const char* name;
        const char* user;
        float master;
    };
    // Both cases store 0.5 and give the component 0.5 too. The first frame writes the component's
    // value back to the preferences, so equal values let one final check on 0.5 serve both runs.
    const Case cases[] = {{"listed", "qa-bench", 0.0f}, {"not listed", "player", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PlayerPrefs::DeleteAll();
        platform::PlayerPrefs::SetFloat("SoundManagerVolume", 0.5f);
        // Has to be set before the first frame, because that is when the name is compared with the
        // list.
        platform::DeviceInfo::SetUserName(c.user);
        SoundManager* manager =
            Make({{"masterVolume", 0.5f}, {"deviceNamesToStopSound", {"office", "qa-bench"}}});
        ASSERT_NE(manager, nullptr);
        Frames(1);
        EXPECT_EQ(manager->masterVolume, c.master);
        // An exact comparison works for both cases: the muted one compares minus infinity with
        // itself, and the other goes through the same formula.
        EXPECT_EQ(SoundManager::MixerLevel("MasterVolume"), MixerDecibels(c.master));
        // Further frames give the per-frame volume update a chance to bring the old level back,
        // which it must not do.
        Frames(3);
        EXPECT_EQ(manager->masterVolume, c.master) << "the mute holds";
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("SoundManagerVolume"), 0.5f);
        platform::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SoundManagerTest, TheExtensionsPickUniformlyAndPlayOverTheRegisteredManager) {
    const platform::AudioClip a(1.0f), b(1.0f), c(1.0f);
    const platform::AudioClip* clips[] = {&a, &b, &c};
    const AudioCueSO definition;
    AudioCue cues[] = {AudioCue(&definition), AudioCue(&definition)};
    // Asked before a manager exists, for a list and for a single clip; both forms have to answer
    // null instead of failing.
    EXPECT_EQ(SoundManagerExtensions::PlaySound(clips, {}, SoundMangerAudiomixers::NORMAL), nullptr)
        << "no manager";
    EXPECT_EQ(SoundManagerExtensions::PlaySound(&a, {}, SoundMangerAudiomixers::NORMAL), nullptr);

    SoundManager* manager = MakeSoundManager();
    EXPECT_EQ(SoundManagerExtensions::PlaySound(std::span<const platform::AudioClip* const>(), {},
                                                SoundMangerAudiomixers::NORMAL),
              nullptr);
    EXPECT_EQ(SoundManagerExtensions::PlaySound(std::span<AudioCue>(), {},
                                                SoundMangerAudiomixers::NORMAL),
              nullptr);
    // A fixed seed makes the picks the same on each run, so the count limits below cannot fail by
    // chance now and then.
    platform::Random::InitState(7);
    int picked[3] = {};
    for (int i = 0; i < 90; ++i) {
        platform::AudioSource* source =
            SoundManagerExtensions::PlaySound(clips, {0, 0, 2}, SoundMangerAudiomixers::LOW);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->spatialBlend(), 1.0f) << "a 3D sound";
        for (int k = 0; k < 3; ++k)
            picked[k] += source->clip() == clips[k] ? 1 : 0;
        // Frees the source for the next round. No frame passes in this loop, so without it the
        // pool would be full after 25 plays and later ones would cut earlier ones.
        source->Stop();
    }
    // The three clips are distinct objects, so a play adds to one counter at most; a total of 90
    // means that no source carried a clip from outside the list.
    EXPECT_EQ(picked[0] + picked[1] + picked[2], 90);
    // An even pick averages 30 per clip. The limit of 15 leaves wide room for chance but catches a
    // clip that is never or rarely chosen.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(picked[k], 15) << "clip " << k;

    // The cue plays itself; the form answers which one it picked.
    int cuePicks[2] = {};
    for (int i = 0; i < 40; ++i) {
        AudioCue* cue =
            SoundManagerExtensions::PlaySound(cues, {4, 0, 0}, SoundMangerAudiomixers::UI);
        // Also guards the subtraction below, which yields an index only for a pointer into this
        // array.
        ASSERT_TRUE(cue == &cues[0] || cue == &cues[1]);
        ++cuePicks[cue - cues];
    }
    // Forty picks average 20 per cue, so more than 5 each is a loose bound that still fails if one
    // cue is always chosen.
    EXPECT_GT(cuePicks[0], 5);
    EXPECT_GT(cuePicks[1], 5);
    (void)manager;
}

}  // namespace
}  // namespace game
