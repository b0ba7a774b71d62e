/*
 * Drives audio sources and mixers through the engine fixture and checks their state, since no
 * sound is produced. The playback cases step whole frames of 0.1 s and then read isPlaying, time
 * and playCount. The content cases feed JSON through a JsonReader, where Finish tells whether the
 * read went without error and ContentErrors holds the messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using AudioTest = testkit::EngineTest;

// A one-second clip stepped in 0.1 s frames: where the source stands after
// 0.6 s and after 1.2 s of real time.
TEST_F(AudioTest, ASourceAdvancesInRealTimeAndStopsAtTheClipsEnd) {
    // Declared outside the loop because a source keeps only a plain pointer to its clip.
    const AudioClip second(1.0f);
    struct Case {
        const char* name;
        bool withClip;
        bool loop;
        float pitch;
        float timeScale;
        bool playingAtSixTenths;
        bool playingAfter;
        float timeAfter;
    };
    // At pitch 2 the source has covered 1.2 s of clip after 0.6 s and has already stopped. The
    // looping case passes 1.0 and lands on 0.2. With a time scale of 0 the one-shot still runs to
    // its end, as sources use unscaled time. A stopped source reads 0 because Stop rewinds it,
    // while the one without a clip reads 0 because it never moved.
    const Case cases[] = {
        {"one-shot", true, false, 1.0f, 1.0f, true, false, 0.0f},
        {"looping wraps", true, true, 1.0f, 1.0f, true, true, 0.2f},
        {"pitch 2 ends in half the time", true, false, 2.0f, 1.0f, false, false, 0.0f},
        {"paused game", true, false, 1.0f, 0.0f, true, false, 0.0f},
        {"no clip has no end", false, false, 1.0f, 1.0f, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->SetClip(c.withClip ? &second : nullptr);
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        source->Play();
        // Six frames of 0.1 s stay clear of the clip's end at 1.0 s, so rounding in the summed
        // frame times cannot change the result.
        Frames(6, 0.1f);
        EXPECT_EQ(source->isPlaying(), c.playingAtSixTenths);
        Frames(6, 0.1f);
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
        EXPECT_NEAR(source->time(), c.timeAfter, 1e-3f);
        // Wrapping round is not a new start, so the looping case counts 1 as well.
        EXPECT_EQ(source->playCount(), 1);
        GameObject::DestroyImmediate(source->gameObject());
        // The time scale is global, so it goes back to 1 before the next case and the next test.
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AudioTest, AStoppedSourcePlaysAgainFromTheStart) {
    const AudioClip second(1.0f);
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->SetClip(&second);
    source->SetLoop(false);
    source->Play();
    // Two seconds of frames, well past the one-second clip. The position must then restart from 0,
    // so five more frames give 0.5.
    Frames(20, 0.1f);
    ASSERT_FALSE(source->isPlaying());
    source->Play();
    Frames(5, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    EXPECT_EQ(source->playCount(), 2);
    // Deactivating the object reaches AudioSource::OnDisable, which stops the source.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, TheMixerSetsOnlyItsExposedParameters) {
    AudioMixer mixer({"Master", "Music"}, {"MasterVolume"});
    EXPECT_EQ(mixer.FindGroup("Music")->name(), "Music");
    EXPECT_EQ(mixer.FindGroup("UI"), nullptr);
    // Starts at a value the mixer never holds, to show that a failed GetFloat leaves the argument
    // alone.
    float value = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("FXVolume", -10.0f));
    EXPECT_FALSE(mixer.GetFloat("FXVolume", value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20.0f));
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, -20.0f);
}

TEST_F(AudioTest, AMixerFromContentHasDistinctNamedGroupsAndParameters) {
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        const char* field;  // the field a broken one is reported on
    };
    // Covers both fields: groups are required, parameters are optional, and each list refuses
    // repeated or empty names through the same check.
    const Case cases[] = {
        {"groups and parameters",
         R"({ "m_groups": ["Normal", "Music"], "m_exposedParameters": ["MusicVolume"] })", true,
         ""},
        {"no parameters", R"({ "m_groups": ["Normal"] })", true, ""},
        {"no groups", R"({ "m_exposedParameters": ["MusicVolume"] })", false, "m_groups"},
        {"a group twice", R"({ "m_groups": ["Music", "Music"] })", false, "m_groups"},
        {"an empty parameter", R"({ "m_groups": ["Music"], "m_exposedParameters": [""] })", false,
         "m_exposedParameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer;
        ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(c.json);
        JsonReader reader(node, "Mixer.json", "", errors);
        mixer.Deserialize(reader);
        EXPECT_EQ(reader.Finish(), c.ok);
        if (!c.ok) {
            ASSERT_FALSE(errors.Empty());
            // Only the field name is looked for, so the wording of the message may change freely.
            EXPECT_NE(errors.ToString().find(c.field), std::string::npos) << errors.ToString();
        } else {
            // Both accepted cases list a "Normal" group, which is what makes this lookup valid for
            // either.
            EXPECT_NE(mixer.FindGroup("Normal"), nullptr);
        }
    }
    AudioMixer mixer;
    ContentErrors errors;
    const nlohmann::json node = nlohmann::json::parse(
        R"({ "m_groups": ["Music"], "m_exposedParameters": ["MusicVolume"] })");
    JsonReader reader(node, "Mixer.json", "", errors);
    mixer.Deserialize(reader);
    ASSERT_TRUE(reader.Finish());
    EXPECT_TRUE(mixer.IsExposed("MusicVolume"));
    EXPECT_FALSE(mixer.IsExposed("FXVolume"));
    // Starts at 1 so that the 0 expected below has to come from the mixer.
    float level = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_EQ(level, 0.0f) << "a parameter starts at 0";
}

TEST_F(AudioTest, ASourceFromContentTakesItsSettingsAndRefusesInvertedDistances) {
    // The volume of 2 is out of range on purpose: it is clamped, not reported, so Finish still
    // succeeds.
    const nlohmann::json node = {{"loop", false},
                                 {"volume", 2.0},
                                 {"spatialBlend", 1.0},
                                 {"minDistance", 2.0},
                                 {"maxDistance", 30.0},
                                 {"rolloffMode", "Linear"},
                                 {"dopplerLevel", 0.0},
                                 {"spread", 45.0},
                                 {"customSpatialBlendCurve", {{0, 0}, {4, 1}}}};
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    ContentErrors errors;
    JsonReader reader(node, "Scene.json", "objects[0]", errors);
    source->Deserialize(reader);
    ASSERT_TRUE(reader.Finish());
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(source->volume(), 1.0f) << "kept within [0, 1]";
    EXPECT_EQ(source->minDistance(), 2.0f);
    EXPECT_EQ(source->maxDistance(), 30.0f);
    EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Linear);
    EXPECT_EQ(source->dopplerLevel(), 0.0f);
    EXPECT_EQ(source->spread(), 45.0f);
    // Distance 2 lies halfway between the keys (0, 0) and (4, 1).
    EXPECT_FLOAT_EQ(source->customSpatialBlendCurve().Evaluate(2.0f), 0.5f);

    // Distances are not clamped like volume: a minimum of 10 above a maximum of 5 is an error and
    // fails the read.
    const nlohmann::json inverted = {{"minDistance", 10.0}, {"maxDistance", 5.0}};
    ContentErrors badErrors;
    JsonReader bad(inverted, "Scene.json", "objects[1]", badErrors);
    source->Deserialize(bad);
    EXPECT_FALSE(bad.Finish());
}

}  // namespace
}  // namespace platform
