#include "presentation/audio/MusicManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;

// A scene's music manager with a switch delay of 1 s and three themes; the
// plays are written down as b (base), x (battle) and r (rewards).
class MusicManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MusicManager::ResetBattleStateCount();
        for (game::testing::PlayableCueSO* cue : {&base, &battle, &rewards})
            ASSERT_TRUE(
                cue->Configure(nlohmann::json::parse(game::testing::PlayableCueSO::kMusicFields)));
        auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, platform::Vector3) {
            plays += cue == &base ? 'b' : cue == &battle ? 'x' : cue == &rewards ? 'r' : '?';
        });
        music = MakeManager("Music");
    }
    MusicManager* MakeManager(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* manager = go->AddComponent<MusicManager>();
        manager->MusicBase() = AudioCue(&base);
        manager->MusicBattle() = AudioCue(&battle);
        manager->MusicRewards() = AudioCue(&rewards);
        go->SetActive(true);
        return manager;
    }

    // Runs a script: R PlayRewards, S StopRewards, + IncreaseBattle,
    // - DecreaseBattle, p pauses, u unpauses, and each . a 0.25 s frame.
    void Run(const std::string& script) {
        for (char c : script) {
            switch (c) {
                case 'R':
                    music->PlayRewards();
                    break;
                case 'S':
                    music->StopRewards();
                    break;
                case '+':
                    music->IncreaseBattle();
                    break;
                case '-':
                    music->DecreaseBattle();
                    break;
                case 'p':
                    platform::Time::SetTimeScale(0.0f);
                    break;
                case 'u':
                    platform::Time::SetTimeScale(1.0f);
                    break;
                case '.':
                    Frames(1, 0.25f);
                    break;
                default:
                    FAIL() << "script " << c;
            }
        }
    }

    game::testing::PlayableCueSO base{600.0f};
    game::testing::PlayableCueSO battle{600.0f};
    game::testing::PlayableCueSO rewards{600.0f};
    MusicManager* music = nullptr;
    std::string plays;
};

TEST_F(MusicManagerTest, TheBaseThemePlaysFromTheFirstFrameAndASecondManagerStaysUnregistered) {
    EXPECT_EQ(MusicManager::Instance(), music);
    EXPECT_EQ(plays, "");
    Frames(1);
    EXPECT_EQ(plays, "b");
    EXPECT_EQ(music->CurrentDynamicMusicState(), DynamicMusicStates::Base);
    platform::AudioSource* theme = music->MusicBase().MyAudioSource();
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->isPlaying());

    MusicManager* second = MakeManager("Second");
    EXPECT_EQ(MusicManager::Instance(), music);
    GameObject::DestroyImmediate(second->gameObject());
    EXPECT_EQ(MusicManager::Instance(), music) << "only the registered one clears it";
    GameObject::DestroyImmediate(music->gameObject());
    EXPECT_EQ(MusicManager::Instance(), nullptr);
}

TEST_F(MusicManagerTest, RequestedSwitchesWaitTheirDelayAndTheLastRequestWins) {
    struct Case {
        const char* script;
        const char* plays;  // after the base theme of the first frame
        DynamicMusicStates state;
        int battles;
        bool pending = false;  // a switch still waits at the end
    };
    const Case cases[] = {
        // The window closes within the delay: the rewards theme never plays.
        {"R..S........", "", DynamicMusicStates::Base, 0},
        {"R...", "", DynamicMusicStates::Base, 0, true},
        {"R....", "r", DynamicMusicStates::Rewards, 0},
        {"R..R..R..", "r", DynamicMusicStates::Rewards, 0},
        {"R....S....", "rb", DynamicMusicStates::Base, 0},
        // Battle music stays while any battle source is active.
        {"+.+.-........", "x", DynamicMusicStates::Battle, 1},
        {"+.+.-....-....", "xb", DynamicMusicStates::Base, 0},
        {"-........", "", DynamicMusicStates::Base, 0},
        {"--+....", "x", DynamicMusicStates::Battle, 1},
        // Both pending switches land, in request order.
        {"R..+....", "rx", DynamicMusicStates::Battle, 1},
        // A switch that lands clears the handle only while it is its own: the
        // later pending one can still be cancelled.
        {"R..+..R........", "r", DynamicMusicStates::Rewards, 1},
        // Paused time holds a switch back.
        {"pR........u...", "", DynamicMusicStates::Base, 0, true},
        {"pR........u....", "r", DynamicMusicStates::Rewards, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameObject::DestroyImmediate(music->gameObject());
        MusicManager::ResetBattleStateCount();
        music = MakeManager("Music");
        Frames(1, 0.25f);
        plays.clear();
        Run(c.script);
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(music->CurrentDynamicMusicState(), c.state);
        EXPECT_EQ(MusicManager::BattleStateCount(), c.battles);
        EXPECT_EQ(music->HasPendingSwitch(), c.pending);
    }
}

}  // namespace
}  // namespace game
