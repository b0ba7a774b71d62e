#include "presentation/AnimationSyncFX.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::Vector3;

class AnimationSyncFXTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* sounds = platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, Vector3) {
            played.push_back(cue == &swing ? 'S' : cue == &crack ? 'C' : '?');
        });
        AnimationSyncFX::Entry first;
        first.m_audioCue = AudioCue(&swing);
        first.m_startNormalized = 0.0f;
        AnimationSyncFX::Entry second;
        second.m_audioCue = AudioCue(&crack);
        second.m_startNormalized = 0.5f;
        fx.Entries() = {first, second};
    }

    game::testing::PlayableCueSO swing;
    game::testing::PlayableCueSO crack;
    AnimationSyncFX fx;
    std::vector<char> played;
};

TEST_F(AnimationSyncFXTest, EachEntryPlaysOnceWhenTheProgressReachesIt) {
    fx.Initialize(1.0f, DamageGroups::Player, true);
    const Vector3 at(1.0f, 0.0f, 0.0f);
    std::vector<std::vector<char>> perFrame;
    for (int i = 0; i < 6; ++i) {
        played.clear();
        fx.Update(at, at, 0.25f);  // progress 0, 0.25, 0.5, ... before each advance
        perFrame.push_back(played);
    }
    EXPECT_EQ(perFrame, (std::vector<std::vector<char>>{{'S'}, {}, {'C'}, {}, {}, {}}));

    played.clear();
    fx.Initialize(1.0f, DamageGroups::Player, true);
    fx.Update(at, at, 0.0f);
    EXPECT_EQ(played, std::vector<char>{'S'}) << "a restart clears the played marks";
}

TEST_F(AnimationSyncFXTest, AnUpdateBeforeInitializeIsLoggedAndPlaysNothing) {
    platform::LogCapture capture;
    fx.Update(Vector3(), Vector3(), 0.1f);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(capture.Contains("[ERROR] Animation sounds should be initialized."));
}

}  // namespace
}  // namespace game
