/*
 * Tests the timing, the restart, the call before Initialize and the hearing side of
 * AnimationSyncFX. The fixture listens to the sound manager and writes each played cue as a
 * letter, so a test can compare a plain string with the order it expects.
 */
#include "presentation/AnimationSyncFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/HearingController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::Vector3;

// Plays are written down as S (swing), C (crack) and T (thud).
class AnimationSyncFXTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sounds = platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
        // Cues are told apart by address, so an entry must point at the fixture's own cue objects.
        // Any other cue shows up as a question mark and fails the comparison.
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, Vector3) {
            played += cue == &swing ? 'S' : cue == &crack ? 'C' : cue == &thud ? 'T' : '?';
        });
    }
    static AnimationSyncFX::SyncFxData Entry(const AudioCueSO& cue, float start) {
        AnimationSyncFX::SyncFxData entry;
        entry.m_audioCue = AudioCue(&cue);
        entry.m_normalizedStart = start;
        return entry;
    }

    SoundManager* sounds = nullptr;
    game::testing::PlayableCueSO swing;
    game::testing::PlayableCueSO crack;
    game::testing::PlayableCueSO thud;
    AnimationSyncFX fx;
    std::string played;
};

TEST_F(AnimationSyncFXTest, EntriesFireOnceInArrayOrderWhenTheProgressReachesThem) {
    // Two entries share the start 0.5, so their order in the result can come from nothing but
    // their place in the array.
    fx.SyncFxDataList() = {Entry(swing, 0.0f), Entry(crack, 0.5f), Entry(thud, 0.5f)};
    fx.Initialize(2.0f, DamageGroups::Player, true);
    // The first update fires the entry at 0; the two at half-way fire
    // together at the first update whose elapsed time (before it advances)
    // has reached 1 s.
    std::vector<std::string> perUpdate;
    std::vector<std::string> expected;
    float elapsed = 0.0f;
    bool halfFired = false;
    // The 25 steps of 0.1 s run to 2.5 s, past the 2 s length, so an entry that fired again near
    // or after the end would show.
    for (int i = 0; i < 25; ++i) {
        played.clear();
        fx.Update(Vector3(), Vector3(), 0.1f);
        perUpdate.push_back(played);
        std::string wanted = i == 0 ? "S" : "";
        // The check comes before elapsed grows, as Update fires before it advances its timer. The
        // crack and thud are expected at i = 10, when ten steps of 0.1 s have been added up.
        if (!halfFired && elapsed / 2.0f >= 0.5f) {
            wanted += "CT";
            halfFired = true;
        }
        expected.push_back(wanted);
        elapsed += 0.1f;
    }
    // Comparing the list call by call catches an entry that fires early, late or twice, which one
    // joined string would not.
    EXPECT_EQ(perUpdate, expected);
    EXPECT_EQ(fx.SoundPlayedCount(), 3);

    played.clear();
    fx.Initialize(2.0f, DamageGroups::Player, true);
    // A delta of 0 keeps the progress at 0, so the swing is the one entry due.
    fx.Update(Vector3(), Vector3(), 0.0f);
    EXPECT_EQ(played, "S") << "a restart clears the fired marks";
    EXPECT_EQ(fx.SoundPlayedCount(), 1);
}

TEST_F(AnimationSyncFXTest, AnUpdateBeforeInitializeIsLoggedAndPlaysNothing) {
    fx.SyncFxDataList() = {Entry(swing, 0.0f)};
    platform::LogCapture capture;
    fx.Update(Vector3(), Vector3(), 0.1f);
    EXPECT_EQ(played, "");
    EXPECT_TRUE(capture.Contains("[ERROR] Animation sounds should be initialized."));
}

// Only a physics sound is a noise for the creatures, with the owner's side
// and the entry's intensity; any other plays for no side.
TEST_F(AnimationSyncFXTest, OnlyAPhysicsSoundIsHeardWithTheOwnersSideAndTheEntrysIntensity) {
    // PlaySound registers a noise only while the manager's hearing system is on and a
    // HearingController exists, so both are set up before the cases run.
    sounds->SetUseHearingSystem(true);
    auto* hearing = platform::GameObject::Create("Hearing")->AddComponent<HearingController>();
    struct Case {
        bool physics;
        HearingIntensities intensity;
        // The unheard case stands first, before another case has registered a noise that the
        // controller could still hold.
        bool heard;
    } const cases[] = {{false, HearingIntensities::Loud, false},
                       {true, HearingIntensities::Loud, true},
                       {true, HearingIntensities::Low, true}};
    for (const Case& c : cases) {
        // Combines both inputs into one number, so a failure shows which case it came from.
        SCOPED_TRACE(static_cast<int>(c.intensity) * 10 + c.physics);
        AnimationSyncFX::SyncFxData entry = Entry(crack, 0.0f);
        entry.m_doPhysicsSound = c.physics;
        entry.m_soundIntensity = c.intensity;
        fx.SyncFxDataList() = {entry};
        fx.Initialize(1.0f, DamageGroups::Zombie, false);
        fx.Update({2.0f, 0.0f, 0.0f}, Vector3(), 0.1f);
        const HearingController::HearingSound& sound = hearing->NoLoopHearingSound();
        ASSERT_EQ(sound.InUse(), c.heard);
        if (c.heard) {
            EXPECT_EQ(sound.Intensity(), c.intensity);
            EXPECT_EQ(sound.SideTag(), DamageGroups::Zombie);
        }
    }
}

}  // namespace
}  // namespace game
