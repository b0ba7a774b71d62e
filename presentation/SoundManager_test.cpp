#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/object/GameObject.h"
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

}  // namespace
}  // namespace game
