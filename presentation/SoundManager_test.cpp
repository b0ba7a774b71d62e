#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCue.h"

namespace game {
namespace {

using SoundManagerTest = platform::testkit::EngineTest;

TEST_F(SoundManagerTest, ACuePlaysOnlyWithADefinitionAndAManager) {
    const AudioCueSO definition;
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
        if (go != nullptr)
            platform::GameObject::DestroyImmediate(go);
        EXPECT_EQ(SoundManager::Instance(), nullptr);
    }
}

// A looping play keeps its source to itself until the cue stops it; a
// one-shot's source is free for the next play.
TEST_F(SoundManagerTest, ALoopingPlayKeepsItsSourceUntilItsCueStopsIt) {
    platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
    AudioCueSO looping;
    platform::ContentErrors errors;
    const nlohmann::json node = {{"m_loop", true}};
    platform::JsonReader reader(node, "cue.json", "", errors);
    looping.Deserialize(reader);
    ASSERT_TRUE(reader.Finish());
    const AudioCueSO once;

    AudioCue engine(&looping);
    AudioCue shotA(&once);
    AudioCue shotB(&once);
    ASSERT_NE(engine.PlaySound({1, 0, 0}, DamageGroups::None, HearingIntensities::None), nullptr);
    shotA.PlaySound({2, 0, 0}, DamageGroups::None, HearingIntensities::None);
    shotB.PlaySound({3, 0, 0}, DamageGroups::None, HearingIntensities::None);
    platform::AudioSource* loopSource = engine.MyAudioSource();
    ASSERT_NE(loopSource, nullptr);
    EXPECT_TRUE(loopSource->isPlaying());
    EXPECT_EQ(loopSource->transform()->position(), (platform::Vector3{1, 0, 0}));
    EXPECT_NE(shotA.MyAudioSource(), loopSource);
    EXPECT_EQ(shotA.MyAudioSource(), shotB.MyAudioSource()) << "a one-shot source is reused";

    engine.StopSound();
    EXPECT_FALSE(loopSource->isPlaying());
    EXPECT_EQ(engine.MyAudioSource(), nullptr);
    AudioCue next(&looping);
    next.PlaySound({4, 0, 0}, DamageGroups::None, HearingIntensities::None);
    EXPECT_NE(next.MyAudioSource(), nullptr);
}

}  // namespace
}  // namespace game
