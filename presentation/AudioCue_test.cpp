/*
 * Drives AudioCue::PlaySound against a real SoundManager and HearingController in a test engine,
 * and reads cue definitions back from JSON files. The first fixture builds definitions in memory,
 * steps unscaled time in exact frames and looks at what came out: the returned cue, the source's
 * clip, the hearing slots and the minimap waves. The second fixture writes asset files to a
 * temporary folder and loads them through the AssetDatabase. Cues keep raw pointers to definitions
 * and clips, so the tests hold both for as long as a cue may use them. The engine, the definitions
 * folder and the debug flag are shared state, which the fixtures and tests put back.
 */
#include "presentation/AudioCue.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "camera_hud/MiniMap.h"
#include "creatures/HearingController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;
using platform::Vector3;

// A step that adds up exactly, so cooldown edges fall on whole seconds.
constexpr float kStep = 1.0f / 64.0f;

// Gives each test a sound manager with hearing switched on, a hearing controller and a count of
// the plays the manager has announced. The count is separate from PlaySound's return value, so a
// test can compare the two.
class AudioCueTest : public platform::testkit::EngineTest {
protected:
    // Also run by Fresh() in the middle of a test, so it must set everything a case relies on, the
    // counter included.
    void SetUp() override {
        EngineTest::SetUp();
        sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->SetUseHearingSystem(true);
        hearing = GameObject::Create("Hearing")->AddComponent<HearingController>();
        playsStarted = 0;
        // Subscribed with the fixture as owner; TearDown unsubscribes by that same owner.
        sounds->OnSoundPlayed.Subscribe(this,
                                        [this](const AudioCueSO*, Vector3) { ++playsStarted; });
    }
    // A fresh engine for the next case of a table.
    void Fresh() {
        // The reset comes before SetUp so that the new manager and controller belong to the new
        // engine. Pointers to objects taken before this call must not be used after it; the clips
        // vector is left as it is.
        platform::Engine::Reset();
        SetUp();
    }
    // The callback captures this fixture, so it is removed before the fixture goes away. The
    // manager is looked up anew and may be null by now.
    void TearDown() override {
        if (SoundManager* manager = SoundManager::Instance())
            manager->OnSoundPlayed.Unsubscribe(this);
        EngineTest::TearDown();
    }

    // A definition as content authors it, with clips of its own.
    std::unique_ptr<AudioCueSO> Definition(nlohmann::json fields, int clipCount = 1,
                                           bool randomWithoutRepetition = false) {
        // emplace leaves a key that is already there, so a test may pass its own ranges. Without
        // these two a definition would play at volume 0 and pitch 0. An empty argument arrives as
        // a JSON null, which emplace turns into an object.
        fields.emplace("m_randomRangeVolume", nlohmann::json{{"m_min", 0.9}, {"m_max", 1.0}});
        fields.emplace("m_randomRangePitch", nlohmann::json{{"m_min", 1.0}, {"m_max", 1.0}});
        auto definition = std::make_unique<AudioCueSO>();
        platform::ContentErrors errors;
        platform::JsonReader reader(fields, "cue.json", "", errors);
        definition->Deserialize(reader);
        // Finish also fails on a field the definition does not know, so a misspelt key in a test
        // shows up here instead of being ignored.
        EXPECT_TRUE(reader.Finish()) << errors.ToString();
        PlayListSound playList;
        playList.m_randomWithoutRepetition = randomWithoutRepetition;
        // The list is set in code because the JSON form takes asset keys, and this fixture has no
        // asset files. Ten seconds is longer than any test here runs, so a clip does not end by
        // itself halfway through.
        for (int i = 0; i < clipCount; ++i)
            playList.m_soundList.push_back(NewClip(10.0f));
        definition->SetPlayList(std::move(playList));
        return definition;
    }
    const AudioClip* NewClip(float length) {
        // Each clip has its own allocation, so the raw pointers held by play lists stay valid when
        // the vector grows.
        return clips.emplace_back(std::make_unique<AudioClip>(length)).get();
    }

    // A minimap that can show noise waves.
    MiniMap* Map() {
        GameObject* object = GameObject::Create("MiniMap");
        object->AddComponent<platform::RectTransform>();
        // The object stays inactive while it is put together, so the noise template is in place
        // before the map becomes active.
        object->SetActive(false);
        GameObject* wave = GameObject::Create("Noise");
        wave->transform()->SetParent(object->transform(), false);
        wave->AddComponent<platform::RectTransform>();
        auto* map = object->AddComponent<MiniMap>();
        map->SetTemplateNoisePulse(wave->AddComponent<platform::Image>());
        object->SetActive(true);
        return map;
    }

    // Plays the cue once after every frame for `seconds` of unscaled time;
    // the clips of the accepted plays, in order, and the clips the plays
    // would have chosen, one per call.
    struct Calls {
        std::vector<const AudioClip*> heard;
        std::vector<const AudioClip*> chosen;
    };
    // The frame is advanced before the call, so the first play is tried at 1/64 s and not at 0.
    // Three seconds make 192 calls, the last at exactly 3 s. The heard clip is read from the
    // source and the chosen one from the cue, so a refused call adds to chosen alone.
    static Calls PlayEveryFrame(AudioCue& cue, float seconds) {
        Calls calls;
        const int frames = static_cast<int>(seconds / kStep);
        for (int i = 0; i < frames; ++i) {
            Frames(1, kStep);
            AudioCue* played = cue.PlaySound({}, DamageGroups::None, HearingIntensities::None);
            calls.chosen.push_back(cue.PlayingAudioClip());
            if (played != nullptr)
                calls.heard.push_back(cue.MyAudioSource()->clip());
        }
        return calls;
    }

    // Both belong to the current engine and are replaced by every Fresh().
    SoundManager* sounds = nullptr;
    HearingController* hearing = nullptr;
    // Owns the clips that definitions and cues point to; nothing is removed before the fixture is
    // destroyed.
    std::vector<std::unique_ptr<AudioClip>> clips;
    int playsStarted = 0;
};

// With a cooldown of 1 s and calls every 1/64 s up to 3 s, plays are accepted at 1, 2 and 3 s:
// three plays, the edge itself counting as passed. The 5 s case makes 319 calls, the last at
// 4.984375 s, so none is accepted. With no cooldown all 64 calls of one second play.
TEST_F(AudioCueTest, TheCooldownCountsUnscaledTimeSinceStartUpAndTheCursorMovesOnEveryCall) {
    struct Case {
        float cooldown;
        float seconds;
        bool paused;
        int plays;
    } const cases[] = {
        {1.0f, 3.0f, false, 3},
        // Paused, scaled time stands still; the cooldown does not.
        {1.0f, 3.0f, true, 3},
        // The last play time starts at 0: nothing in the first 5 s.
        {5.0f, 5.0f - kStep, false, 0},
        {0.0f, 1.0f, false, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cooldown " << c.cooldown << " paused " << c.paused);
        Fresh();
        // Set after Fresh, which starts a new engine, and put back to 1 at the end of the case so
        // that the pause does not reach later code.
        platform::Time::SetTimeScale(c.paused ? 0.0f : 1.0f);
        auto definition = Definition({{"m_cooldown", c.cooldown}}, 3);
        AudioCue cue(definition.get());
        const Calls calls = PlayEveryFrame(cue, c.seconds);
        EXPECT_EQ(static_cast<int>(calls.heard.size()), c.plays);
        EXPECT_EQ(playsStarted, c.plays);
        // Every call takes the next clip, played or not.
        const auto& list = definition->PlayList().SoundList();
        // The cursor wraps at the length of the list: with three clips, call 3 takes clip 0 again
        // and call 4 clip 1, even when the cooldown refused the calls between.
        for (size_t i = 0; i < calls.chosen.size(); ++i)
            ASSERT_EQ(calls.chosen[i], list[i % list.size()]) << "call " << i;
        platform::Time::SetTimeScale(1.0f);
    }
}

// The draw at 1 s fails but still records the time of the call. At 1.5 s only half the cooldown
// has passed, so even a definition that is sure to play is refused; at 2 s it plays. This works
// across two definitions because the last call time is kept in the cue and survives SetAudioCueSO.
TEST_F(AudioCueTest, APlayRefusedByItsDrawStillStartsTheCooldown) {
    auto never = Definition({{"m_cooldown", 1.0}, {"m_playProbability", 0.0}});
    auto always = Definition({{"m_cooldown", 1.0}});
    AudioCue cue(never.get());
    Frames(64, kStep);  // 1 s: the cooldown has passed
    EXPECT_EQ(cue.PlaySound({}, DamageGroups::None, HearingIntensities::None), nullptr);
    // The clip is chosen before the draw, so it is set although nothing was played.
    EXPECT_NE(cue.PlayingAudioClip(), nullptr);

    cue.SetAudioCueSO(always.get());
    Frames(32, kStep);
    EXPECT_EQ(cue.PlaySound({}, DamageGroups::None, HearingIntensities::None), nullptr);
    Frames(32, kStep);
    EXPECT_EQ(cue.PlaySound({}, DamageGroups::None, HearingIntensities::None), &cue);
    EXPECT_EQ(playsStarted, 1);
}

// Twelve calls without a cooldown give twelve plays, which are four cycles of three. Each cycle is
// compared as a set, because the order within it is random and only its completeness is promised.
TEST_F(AudioCueTest, RandomWithoutRepetitionPlaysEachClipOncePerCycle) {
    // A fixed seed makes a failing run repeatable; the checks themselves do not depend on the
    // order it gives.
    platform::Random::InitState(7);
    auto three = Definition({}, 3, true);
    AudioCue cue(three.get());
    const Calls calls = PlayEveryFrame(cue, 12 * kStep);
    ASSERT_EQ(calls.heard.size(), 12u);
    const auto& list = three->PlayList().SoundList();
    for (size_t cycle = 0; cycle < 4; ++cycle) {
        const std::set<const AudioClip*> played(calls.heard.begin() + cycle * 3,
                                                calls.heard.begin() + cycle * 3 + 3);
        EXPECT_EQ(played, std::set<const AudioClip*>(list.begin(), list.end())) << cycle;
    }
    // A shorter list gets a cycle of its own length.
    auto two = Definition({}, 2, true);
    // The cue still holds the shuffle made for three clips. An index of 2 from it would lie past
    // the end of the new list, so the shuffle has to be rebuilt when the length changes.
    cue.SetAudioCueSO(two.get());
    const Calls after = PlayEveryFrame(cue, 4 * kStep);
    const auto& shorter = two->PlayList().SoundList();
    for (const AudioClip* clip : after.heard)
        EXPECT_TRUE(clip == shorter[0] || clip == shorter[1]);
}

// Each row pairs a definition's intensity, the noise maker's side and an override with what must
// come out. A hearing sound needs an intensity, a side other than None and the hearing system on;
// the ring needs all of that and the side Player or All. The play itself is accepted in every row,
// heard or not.
TEST_F(AudioCueTest, TheNoiseMakersSideDecidesHearingAndTheMinimapRing) {
    struct Case {
        const char* what;
        const char* definitionIntensity;
        DamageGroups side;
        HearingIntensities override;
        bool hearingOn;
        HearingIntensities heardAs;  // None: no hearing sound
        bool ring;
    } const cases[] = {
        {"the player's shot", "Normal", DamageGroups::Player, HearingIntensities::None, true,
         HearingIntensities::Normal, true},
        {"noise for every side", "Normal", DamageGroups::All, HearingIntensities::None, true,
         HearingIntensities::Normal, true},
        {"a zombie's shot", "Normal", DamageGroups::Zombie, HearingIntensities::None, true,
         HearingIntensities::Normal, false},
        {"nobody's shot", "Normal", DamageGroups::None, HearingIntensities::None, true,
         HearingIntensities::None, false},
        {"an interface sound", "None", DamageGroups::None, HearingIntensities::None, true,
         HearingIntensities::None, false},
        {"a silent cue made loud", "None", DamageGroups::Player, HearingIntensities::Loud, true,
         HearingIntensities::Loud, true},
        {"the hearing switched off", "Normal", DamageGroups::Player, HearingIntensities::None,
         false, HearingIntensities::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Fresh has switched hearing on again, so the row's own setting must come after it. The
        // map is made anew too, and before the play, so that it is there to receive the wave.
        sounds->SetUseHearingSystem(c.hearingOn);
        MiniMap* map = Map();
        auto definition = Definition({{"m_hearingIntensity", c.definitionIntensity}});
        AudioCue cue(definition.get());
        ASSERT_EQ(cue.PlaySound({4.0f, 0.0f, 2.0f}, c.side, c.override), &cue);
        // These cues do not loop, so their sound is looked for in the slot for one-shots and not
        // in the list that looping sounds use.
        const HearingController::HearingSound& sound = hearing->NoLoopHearingSound();
        if (c.heardAs == HearingIntensities::None) {
            EXPECT_FALSE(sound.InUse());
        } else {
            ASSERT_TRUE(sound.InUse());
            // The slot refers to the transform of the source, so what is heard moves along with
            // the sound.
            EXPECT_EQ(sound.SoundTransform(), cue.MyAudioSource()->transform());
            EXPECT_EQ(sound.Intensity(), c.heardAs);
            EXPECT_EQ(sound.SideTag(), c.side);
        }
        EXPECT_EQ(map->NoisePulses().size(), c.ring ? 1u : 0u);
    }
}

// A cue keeps its reference to a pooled source after the pool has given that source to another
// sound. It tells the difference by the clip: once the source plays another one, IsPlaying is
// false and position updates are ignored.
TEST_F(AudioCueTest, AReusedSourceIsNoLongerTheCuesToFollowOrReport) {
    auto definition = Definition({});
    AudioCue cue(definition.get());
    ASSERT_EQ(cue.PlaySound({1.0f, 0.0f, 0.0f}, DamageGroups::None, HearingIntensities::None),
              &cue);
    AudioSource* source = cue.MyAudioSource();
    EXPECT_TRUE(cue.IsPlaying());
    cue.UpdatePositionSound({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(source->transform()->position(), Vector3(2.0f, 0.0f, 0.0f));

    // Every source busy: the next sound cuts the first one-shot, the cue's.
    const AudioClip* other = NewClip(10.0f);
    // The cue already occupies one source, so all but the last of these plays fill the free ones,
    // and the last has to take the cue's. The clips run for ten seconds and no frame passes, so no
    // source becomes free in between.
    for (int i = 0; i < SoundManager::MAX_GENERAL_AUDIO_SOURCES; ++i)
        sounds->Play3DSound(other, {9.0f, 0.0f, 9.0f}, SoundMangerAudiomixers::NORMAL);
    ASSERT_EQ(source->clip(), other);
    EXPECT_FALSE(cue.IsPlaying());
    // The source must stay at (9, 0, 9), where the new sound put it; moving it to 3 would drag a
    // sound the cue no longer owns.
    cue.UpdatePositionSound({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(source->transform()->position(), Vector3(9.0f, 0.0f, 9.0f));
}

// The first half stops a loop that still has its source: the source falls silent, its hearing slot
// is freed and the cue drops its reference. The second half lets another loop take the source
// first, and the same call must then leave the source playing.
TEST_F(AudioCueTest, StoppingALoopCutsItAndItsHearingButNotASoundThatTookItsSourceOver) {
    auto looping = Definition({{"m_loop", true}, {"m_hearingIntensity", "Normal"}});
    AudioCue own(looping.get());
    ASSERT_NE(own.PlaySound({}, DamageGroups::Player, HearingIntensities::None), nullptr);
    AudioSource* source = own.MyAudioSource();
    // Counts the hearing slots in use that follow the given source. Slots are matched by
    // transform, so two sounds that had the same source one after the other both count.
    const auto heardOn = [this](const AudioSource* s) {
        int slots = 0;
        for (const auto& sound : hearing->HearingSounds())
            slots += sound.InUse() && sound.SoundTransform() == s->transform() ? 1 : 0;
        return slots;
    };
    EXPECT_EQ(heardOn(source), 1);
    own.StopSound();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(heardOn(source), 0);
    EXPECT_EQ(own.MyAudioSource(), nullptr);

    // The loop again, then every other source looping: the next loop takes
    // the first source, the cue's.
    AudioCue taken(looping.get());
    ASSERT_NE(taken.PlaySound({}, DamageGroups::Player, HearingIntensities::None), nullptr);
    source = taken.MyAudioSource();
    const AudioClip* hum = NewClip(1.0f);
    // Starts at 1 because the cue holds one source already; after this every general source is
    // looping and none is free.
    for (int i = 1; i < SoundManager::MAX_GENERAL_AUDIO_SOURCES; ++i)
        sounds->Play3DSound(hum, {}, true, 1.0f, 1.0f, SoundMangerAudiomixers::NORMAL, nullptr);
    // A definition of its own means a clip of its own. With the same definition both cues would
    // play the same clip, and the clip could not show that the source had changed hands.
    auto otherLoop = Definition({{"m_loop", true}, {"m_hearingIntensity", "Normal"}});
    AudioCue other(otherLoop.get());
    ASSERT_NE(other.PlaySound({}, DamageGroups::Player, HearingIntensities::None), nullptr);
    ASSERT_EQ(other.MyAudioSource(), source);

    taken.StopSound();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(heardOn(source), 2);  // the other's slot and the stale one follow it
    EXPECT_EQ(taken.MyAudioSource(), nullptr);
}

// The fade-out takes 0.5 s, which is 32 frames of 1/64 s. After 8 frames a quarter of it has
// passed, so the source still plays, but more quietly; after 40 frames, or 0.625 s, the fade is
// over and the source has stopped. The fade-in has no length and a flat curve, so it cannot
// disturb the volume measured first.
TEST_F(AudioCueTest, StoppingAMusicCueFadesItOut) {
    auto music = Definition({{"m_soundSpaceType", "Sound_2D"},
                             {"m_mixer", "MUSIC"},
                             {"m_fadeIn", {{"m_time", 0.0}, {"m_fadeCurve", {{0, 1}, {1, 1}}}}},
                             {"m_fadeOut", {{"m_time", 0.5}, {"m_fadeCurve", {{0, 1}, {1, 0}}}}}});
    AudioCue cue(music.get());
    ASSERT_EQ(cue.PlaySound({}, DamageGroups::None, HearingIntensities::None), &cue);
    AudioSource* source = cue.MyAudioSource();
    ASSERT_NE(source, nullptr);
    // rfind with position 0 can match only at the start, so this checks the prefix: the cue must
    // have been given one of the music sources.
    EXPECT_EQ(source->gameObject()->name().rfind("Music_", 0), 0u);
    Frames(2, kStep);
    // The volume is drawn between 0.9 and 1.0 for each play, so later values are compared with
    // this reading and not with a constant.
    const float full = source->volume();
    EXPECT_GT(full, 0.0f);

    cue.StopSound();
    Frames(8, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->volume(), full);
    EXPECT_GT(source->volume(), 0.0f);
    Frames(32, kStep);
    EXPECT_FALSE(source->isPlaying());
}

// A cue without a definition is refused in silence, while one whose definition has no clips logs
// an error; the count of one shows that the first added nothing. Both calls ask for a loud sound
// from the Player side, yet neither may announce a play or reach the hearing.
TEST_F(AudioCueTest, RefusalsAndFailuresReturnNoneAndOnlyAnEmptyListIsLogged) {
    platform::LogCapture log;
    AudioCue none;
    EXPECT_EQ(none.PlaySound({}, DamageGroups::Player, HearingIntensities::Loud), nullptr);

    auto empty = std::make_unique<AudioCueSO>();
    AudioCue silent(empty.get());
    EXPECT_EQ(silent.PlaySound({}, DamageGroups::Player, HearingIntensities::Loud), nullptr);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Audio cue  has an empty sound list!"));
    EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
    EXPECT_EQ(playsStarted, 0);
    EXPECT_FALSE(hearing->NoLoopHearingSound().InUse());
}

// The cue files designers write: every field, and mistakes named.
class AudioCueContentTest : public platform::testkit::EngineTest {
protected:
    // One file holds both clips, and each is addressed by the folder plus its own id, as in
    // audio/clips/Shot1; the file's name is not part of the key.
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/audio/clips/clips.json", R"({ "assets": [
            { "id": "Shot1", "type": "AudioClip", "m_length": 0.8 },
            { "id": "Shot2", "type": "AudioClip", "m_length": 0.9 } ] })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The folder setting is static and outlives the fixture, so it is put back for the tests
        // that run next.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }
};

// The values differ from the class defaults where those are known, such as Sound_2D against
// Sound_3D or a probability of 0.5 against 1, so a field that was not read would fail its check.
TEST_F(AudioCueContentTest, ACueFileReadsEveryFieldAndItsClips) {
    WriteFile("definitions/audio/Shot.json", R"({ "type": "AudioCueSO",
        "m_hearingIntensity": "Loud", "m_hearingTimeEnabled": 1.5,
        "m_soundSpaceType": "Sound_2D", "m_mixer": "FOOTSTEPS", "m_loop": true,
        "m_fadeIn": { "m_time": 2.0, "m_fadeCurve": [[0, 0], [1, 1]] },
        "m_fadeOut": { "m_time": 3.0, "m_fadeCurve": [[0, 1], [1, 0]] },
        "m_playList": { "m_randomWithoutRepetition": true,
                        "m_soundList": ["audio/clips/Shot1", "audio/clips/Shot2"] },
        "m_cooldown": 0.25, "m_playProbability": 0.5,
        "m_randomRangeVolume": { "m_min": 0.8, "m_max": 0.9 },
        "m_randomRangePitch": { "m_min": 0.95, "m_max": 1.05 },
        "m_override3DSettings": true,
        "m_audioCue3DSettings": { "m_dopplerLevel": 0.5, "m_spread": 30, "m_rolloffMode": "Custom",
                                  "m_minDistance": 2, "m_maxDistance": 40 } })");
    platform::ContentErrors errors;
    const auto* cue = platform::AssetDatabase::Load<AudioCueSO>("audio/Shot", &errors);
    ASSERT_NE(cue, nullptr) << errors.ToString();
    EXPECT_EQ(cue->HearingIntensity(), HearingIntensities::Loud);
    EXPECT_FLOAT_EQ(cue->HearingTimeEnabled(), 1.5f);
    EXPECT_EQ(cue->SoundSpaceType(), SoundSpaceTypes::Sound_2D);
    EXPECT_EQ(cue->Mixer(), SoundMangerAudiomixers::FOOTSTEPS);
    EXPECT_TRUE(cue->Loop());
    EXPECT_FLOAT_EQ(cue->FadeIn().Time(), 2.0f);
    // The fade-out curve runs from 1 down to 0, so its value at the last key is 0. This proves
    // that the curve was read and not just the time.
    EXPECT_FLOAT_EQ(cue->FadeOut().GetFadeValue(1.0f), 0.0f);
    EXPECT_TRUE(cue->PlayList().RandomWithoutRepetition());
    ASSERT_EQ(cue->PlayList().SoundList().size(), 2u);
    // The list holds the same object that loading the key returns, not a copy.
    EXPECT_EQ(cue->PlayList().SoundList()[1],
              platform::AssetDatabase::Load<AudioClip>("audio/clips/Shot2"));
    EXPECT_FLOAT_EQ(cue->Cooldown(), 0.25f);
    EXPECT_FLOAT_EQ(cue->PlayProbability(), 0.5f);
    EXPECT_FLOAT_EQ(cue->RandomRangeVolume().Min(), 0.8f);
    EXPECT_FLOAT_EQ(cue->RandomRangePitch().Max(), 1.05f);
    EXPECT_TRUE(cue->Override3DSettings());
    EXPECT_EQ(cue->AudioCue3DSettings().RolloffMode(), platform::AudioRolloffMode::Custom);
    EXPECT_FLOAT_EQ(cue->AudioCue3DSettings().MaxDistance(), 40.0f);

    // A new definition: 3D on NORMAL, always played, silent until authored.
    WriteFile("definitions/audio/Bare.json", R"({ "type": "AudioCueSO" })");
    // The database has already served a Load from this folder, so it is pointed there again after
    // the new file is written.
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* bare = platform::AssetDatabase::Load<AudioCueSO>("audio/Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->SoundSpaceType(), SoundSpaceTypes::Sound_3D);
    EXPECT_EQ(bare->Mixer(), SoundMangerAudiomixers::NORMAL);
    EXPECT_FLOAT_EQ(bare->PlayProbability(), 1.0f);
    EXPECT_FLOAT_EQ(bare->RandomRangeVolume().Max(), 0.0f);
    EXPECT_TRUE(bare->PlayList().SoundList().empty());
}

// The first play, with the flag off, must log nothing, and the second must log exactly one line.
// The definition has no cooldown, so the two calls can follow each other without a frame between
// them.
TEST_F(AudioCueContentTest, WhileDebuggingEveryPlayIsLoggedWithItsSpaceCueAndClip) {
    WriteFile("definitions/audio/Shot.json",
              R"({ "type": "AudioCueSO", "m_soundSpaceType": "Sound_2D",
        "m_playList": { "m_soundList": ["audio/clips/Shot2"] } })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    // This fixture makes no sound manager of its own, and without one PlaySound would return
    // before any debug output.
    GameObject::Create("Sounds")->AddComponent<SoundManager>();
    AudioCue cue(platform::AssetDatabase::Load<AudioCueSO>("audio/Shot"));
    platform::LogCapture log;
    cue.PlaySound({}, DamageGroups::None, HearingIntensities::None);
    EXPECT_TRUE(log.Entries().empty()) << "off unless switched on";
    AudioCue::DebugAudioCues = true;
    cue.PlaySound({}, DamageGroups::None, HearingIntensities::None);
    // The flag is static, so it is switched off before the ASSERT, which would leave the test
    // early if it failed.
    AudioCue::DebugAudioCues = false;
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "AudioCue - 2D [Shot] : Shot2");
}

// Covers a clip key that does not load, an unknown enum name and misspelt keys at the top level
// and inside nested objects. In each case the load gives null, and the error names both the field
// and the file, which is what a designer needs to find the mistake.
TEST_F(AudioCueContentTest, AMistakeInACueFileIsNamedAndTheCueRefused) {
    struct Case {
        const char* text;
        const char* named;
    } const cases[] = {
        {R"({ "type": "AudioCueSO", "m_playList": { "m_soundList": ["audio/clips/Nope"] } })",
         "m_soundList"},
        {R"({ "type": "AudioCueSO", "m_playList": { "m_soundLst": [] } })", "m_soundLst"},
        {R"({ "type": "AudioCueSO", "m_mixer": "LOUD" })", "m_mixer"},
        {R"({ "type": "AudioCueSO", "m_randomRangeVolume": { "m_min": 1, "max": 2 } })", "max"},
        {R"({ "type": "AudioCueSO", "m_cooldown": 1, "m_colddown": 2 })", "m_colddown"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every row gets an id of its own, so no row can meet an asset from an earlier one, and
        // the file name looked for in the error is unambiguous.
        const std::string id = "Broken" + std::to_string(index++);
        WriteFile("definitions/audio/" + id + ".json", c.text);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<AudioCueSO>("audio/" + id, &errors), nullptr);
        EXPECT_NE(errors.ToString().find(c.named), std::string::npos) << errors.ToString();
        EXPECT_NE(errors.ToString().find(id + ".json"), std::string::npos) << errors.ToString();
    }
}

}  // namespace
}  // namespace game
