/*
 * Runs cues, controller and ears together: a cue is played through the sound manager, frames are
 * stepped, and the ear is asked what it hears. One-shots share a single record, while loops have
 * records of their own that are evaluated again every half second. Frames of 0.125 s make the
 * timing exact, so the frame counts in the tests are chosen just before or just after a limit.
 * Unless a test says otherwise, cues are of Normal intensity, with a range of 7.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "creatures/HearingController.h"
#include "creatures/HearingListener.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Four frames make the 0.5 s between evaluations exactly.
constexpr float kFrame = 0.125f;

class HearingTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sound manager is told to use hearing before any cue plays; with the switch off, cues
        // raise no hearing at all, as a later test shows.
        sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->SetUseHearingSystem(true);
        hearing = GameObject::Create("Hearing")->AddComponent<HearingController>();
        oneShot = Definition(false);
        loop = Definition(true);
    }

    // Builds a cue definition through the real reader instead of setters. A hearing time of 0
    // means that a one-shot has no time limit.
    std::unique_ptr<AudioCueSO> Definition(bool isLoop, float hearingTime = 0.0f) {
        auto definition = std::make_unique<AudioCueSO>();
        platform::ContentErrors errors;
        const nlohmann::json node = {{"m_hearingIntensity", "Normal"},
                                     {"m_loop", isLoop},
                                     {"m_hearingTimeEnabled", hearingTime}};
        platform::JsonReader reader(node, "cue.json", "", errors);
        definition->Deserialize(reader);
        // Finish must succeed, so a misspelt or refused field fails here and not later as a
        // puzzling silence.
        EXPECT_TRUE(reader.Finish());
        definition->SetPlayList({false, {&clip}});
        return definition;
    }

    // An ear at `at`, near a player, hearing `sides`.
    HearingListener* Ear(const Vector3& at, DamageGroups sides = DamageGroups::All) {
        GameObject* body = GameObject::Create("Zombie");
        body->transform()->SetPosition(at);
        auto* ear = body->AddComponent<HearingListener>();
        ear->SetWhatSidesDoIHear(sides);
        // The mask of 1 stands for one near zone holding the creature. Without this call the ear
        // would not be registered and would stay deaf.
        ear->OnEnterNearZone(nullptr, 1);
        return ear;
    }

    // Finds the loop record in use that follows this cue's audio source. When there is none, the
    // question falls back to the record that one-shots share.
    static bool Hears(const HearingListener& ear, const AudioCue& cue) {
        for (const auto& sound : HearingController::Instance()->HearingSounds()) {
            if (sound.InUse() && sound.SoundTransform() == cue.MyAudioSource()->transform())
                return ear.IsHearing(sound);
        }
        return ear.IsHearing(HearingController::Instance()->NoLoopHearingSound());
    }

    static void Move(const AudioCue& cue, const Vector3& to) {
        cue.MyAudioSource()->transform()->SetPosition(to);
    }

    SoundManager* sounds = nullptr;
    HearingController* hearing = nullptr;
    const platform::AudioClip clip{10.0f};
    std::unique_ptr<AudioCueSO> oneShot;
    std::unique_ptr<AudioCueSO> loop;
};

TEST_F(HearingTest, ASoundIsHeardWithinTheRangeOfItsIntensityInThreeDimensions) {
    HearingListener* ear = Ear(Vector3::zero());
    struct Case {
        const char* name;
        HearingIntensities intensity;
        Vector3 at;
        bool heard;
    };
    // Each intensity is tried on both sides of its limit. The case with 5 across and 5 up shows
    // that height counts: each part is below 7, but the squares add up to 50 against 49.
    const Case cases[] = {
        {"loud inside", HearingIntensities::Loud, {19.9f, 0, 0}, true},
        {"loud at the edge", HearingIntensities::Loud, {20, 0, 0}, false},
        {"normal inside", HearingIntensities::Normal, {0, 0, 6.9f}, true},
        {"normal 5 across and 5 up", HearingIntensities::Normal, {5, 5, 0}, false},
        {"low inside", HearingIntensities::Low, {0, 0, -2.4f}, true},
        {"low beyond", HearingIntensities::Low, {2.6f, 0, 0}, false},
    };
    AudioCue cue(oneShot.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each one-shot re-evaluates the shared record: the last one decides.
        ASSERT_EQ(cue.PlaySound(c.at, DamageGroups::Player, c.intensity), &cue);
        EXPECT_EQ(ear->HasHeardASound(), c.heard);
    }
}

TEST_F(HearingTest, AOneShotIsForgottenOnceItsHearingTimeHasPassed) {
    HearingListener* near = Ear(Vector3::zero());
    HearingListener* far = Ear({3, 0, 0});
    const std::unique_ptr<AudioCueSO> shout = Definition(false, 1.0f);
    AudioCue timed(shout.get());
    ASSERT_EQ(timed.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::Normal), &timed);
    EXPECT_TRUE(near->HasHeardASound());
    EXPECT_TRUE(far->HasHeardASound());
    // Seven frames are 0.875 s, short of the hearing time of 1 s; the two that follow bring it to
    // 1.125 s.
    Frames(7, kFrame);
    EXPECT_TRUE(near->HasHeardASound()) << "still within its second";
    Frames(2, kFrame);
    EXPECT_FALSE(near->HasHeardASound());
    EXPECT_FALSE(far->HasHeardASound());
    EXPECT_FALSE(HearingController::Instance()->NoLoopHearingSound().InUse());

    // A cue without a hearing time keeps its sound until the next one-shot.
    AudioCue lasting(oneShot.get());
    lasting.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::Normal);
    // Forty frames are 5 s, far more than the second after which the shout was forgotten.
    Frames(40, kFrame);
    EXPECT_TRUE(near->HasHeardASound());
}

TEST_F(HearingTest, SidesAreMatchedByTheSharedRule) {
    struct Case {
        const char* name;
        DamageGroups ear;
        DamageGroups sound;
        bool heard;
    };
    const Case cases[] = {
        {"hears all, player noise", DamageGroups::All, DamageGroups::Player, true},
        {"hears all, noise of all", DamageGroups::All, DamageGroups::All, true},
        {"hears zombies only, noise of all", DamageGroups::Zombie, DamageGroups::All, false},
        {"hears players, own side's groan", DamageGroups::Player, DamageGroups::Zombie, false},
        {"hears players or animals", DamageGroups::Player | DamageGroups::Animal,
         DamageGroups::Animal, true},
        {"side None is no noise", DamageGroups::All, DamageGroups::None, false},
    };
    AudioCue cue(oneShot.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh ear, because an ear keeps a record it already holds when a later
        // sound comes from a side it ignores.
        HearingListener* ear = Ear(Vector3::zero(), c.ear);
        // Intensity None leaves the choice to the definition, here Normal, so a distance of 1 is
        // well in range and the side alone decides.
        cue.PlaySound({1, 0, 0}, c.sound, HearingIntensities::None);
        EXPECT_EQ(ear->HasHeardASound(), c.heard);
        // Leaves the controller before the object is destroyed; a destroyed ear that is still
        // registered is logged as an error.
        ear->UnRegister();
        GameObject::DestroyImmediate(ear->gameObject());
    }
}

TEST_F(HearingTest, NoHearingEventWhileTheSoundManagerDoesNotHear) {
    HearingListener* ear = Ear(Vector3::zero());
    sounds->SetUseHearingSystem(false);
    AudioCue cue(oneShot.get());
    // Loud at a distance of 1 would be heard if hearing were on, so the silence can come from the
    // switch alone.
    cue.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::Loud);
    EXPECT_FALSE(ear->HasHeardASound());
}

TEST_F(HearingTest, ALoopIsFollowedEveryHalfSecondUntilItStops) {
    HearingListener* ear = Ear(Vector3::zero());
    AudioCue cue(loop.get());
    ASSERT_EQ(cue.PlaySound({5, 0, 0}, DamageGroups::Player, HearingIntensities::None), &cue);
    EXPECT_TRUE(Hears(*ear, cue)) << "heard at once when it starts";
    Frames(1, kFrame);  // the registration's evaluation

    // Moves the loop from 5 to 8, beyond the normal range of 7. The next three frames are 0.375 s,
    // so the ear still goes by the old evaluation; the fourth completes the half second.
    Move(cue, {8, 0, 0});
    Frames(3, kFrame);
    EXPECT_TRUE(Hears(*ear, cue)) << "not re-evaluated before half a second";
    Frames(1, kFrame);
    EXPECT_FALSE(Hears(*ear, cue)) << "out of range at the next evaluation";

    Move(cue, {0, 0, 4});
    Frames(4, kFrame);
    EXPECT_TRUE(Hears(*ear, cue)) << "back in range";
    const HearingController::HearingSound* heard = ear->GetClosestSound();
    ASSERT_NE(heard, nullptr);
    // The record holds the moved position, which shows that it follows the audio source and does
    // not keep the place where the loop began.
    EXPECT_EQ(heard->LastPosition(), Vector3(0, 0, 4));

    cue.StopSound();
    // Stopping the cue does not reach into the ears. The record is dropped when Hear next sees it
    // no longer in use.
    EXPECT_TRUE(ear->HasHeardASound()) << "dropped only at the next evaluation";
    Frames(4, kFrame);
    EXPECT_FALSE(ear->HasHeardASound());
    for (const auto& sound : hearing->HearingSounds())
        EXPECT_FALSE(sound.InUse());
}

TEST_F(HearingTest, PausedTimeStopsHearing) {
    HearingListener* ear = Ear(Vector3::zero());
    AudioCue cue(loop.get());
    cue.PlaySound({5, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    Frames(1, kFrame);
    // At time scale 0 the frames go on but game time stands still, so even forty of them bring no
    // new evaluation of the loop, now at 15 and out of range.
    platform::Time::SetTimeScale(0.0f);
    Move(cue, {15, 0, 0});
    Frames(40, kFrame);
    EXPECT_TRUE(ear->HasHeardASound());
    platform::Time::SetTimeScale(1.0f);
    // Four frames of running time are one full interval, enough for the ear to notice the move.
    Frames(4, kFrame);
    EXPECT_FALSE(ear->HasHeardASound());
}

TEST_F(HearingTest, TenSoundsAtMostAndTheNearestIsChosen) {
    HearingListener* ear = Ear(Vector3::zero());
    platform::LogCapture log;
    // One cue more than there are slots, so the last must be refused.
    std::vector<AudioCue> cues(HearingController::MAX_SOUNDS_AT_THE_SAME_TIME + 1,
                               AudioCue(loop.get()));
    // Each cue starts half a metre nearer than the one before: the first at 6, the tenth at 1.5
    // and the eleventh at 1. The refused one would be the nearest, so finding 1.5 below proves
    // that it was left out.
    for (size_t i = 0; i < cues.size(); ++i)
        cues[i].PlaySound({6.0f - 0.5f * static_cast<float>(i), 0, 0}, DamageGroups::Player,
                          HearingIntensities::None);
    EXPECT_TRUE(
        log.Contains("[ERROR] Hearing controller You have run out of space in the initial "
                     "allocation. This sound will be avoided"));
    EXPECT_EQ(ear->NumberOfHeardSounds(), HearingController::MAX_SOUNDS_AT_THE_SAME_TIME);
    const HearingController::HearingSound* nearest = ear->GetClosestSound();
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->LastPosition(), Vector3(1.5f, 0, 0)) << "the tenth, not the dropped one";

    // A one-shot always registers, but this ear has no room left.
    AudioCue shot(oneShot.get());
    // Nearer than all the loops, yet it pushes none of them out: a full ear logs an error and
    // keeps what it has.
    shot.PlaySound({0.5f, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    EXPECT_TRUE(log.Contains("[ERROR] Can't find space for new sound on Zombie"));
    EXPECT_TRUE(hearing->NoLoopHearingSound().InUse());
}

// Both loops are at a squared distance of 9. The first takes slot 9 and the second slot 8; the
// scan meets slot 8 first, and an equal distance does not replace it.
TEST_F(HearingTest, OnEqualDistancesTheLowerSlotWins) {
    HearingListener* ear = Ear(Vector3::zero());
    AudioCue first(loop.get());
    AudioCue second(loop.get());
    first.PlaySound({3, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    second.PlaySound({-3, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    // Sounds fill the highest free slot first, so the second heard is lower.
    const HearingController::HearingSound* nearest = ear->GetClosestSound();
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->LastPosition(), Vector3(-3, 0, 0));
}

TEST_F(HearingTest, NearZonesDecideWhoListens) {
    HearingListener* ear = Ear(Vector3::zero());
    EXPECT_EQ(hearing->ListenerCount(), 1);
    // A second zone raises the mask to 3, but the ear is already near and must not register twice.
    ear->OnEnterNearZone(nullptr, 3);
    EXPECT_EQ(hearing->ListenerCount(), 1) << "registered once";
    // Mask 2 means that one zone still holds the creature, so the ear stays registered until the
    // mask is 0.
    ear->OnExitNearZone(nullptr, 2);
    EXPECT_TRUE(ear->IsNear()) << "another near zone still holds it";
    ear->OnExitNearZone(nullptr, 0);
    EXPECT_FALSE(ear->IsNear());
    EXPECT_EQ(hearing->ListenerCount(), 0);

    AudioCue cue(oneShot.get());
    cue.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    EXPECT_FALSE(ear->HasHeardASound()) << "not near: deaf";
}

TEST_F(HearingTest, ASwitchedOffEarKeepsWhatItHeardAndARecycledOneForgets) {
    HearingListener* ear = Ear(Vector3::zero());
    AudioCue cue(loop.get());
    cue.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    ASSERT_TRUE(ear->HasHeardASound());
    ear->Toggle(false);
    // At 19 the loop is far outside the normal range. The eight frames cover two evaluations, but
    // a switched-off ear returns before the range check and so keeps the record.
    Move(cue, {19, 0, 0});
    Frames(8, kFrame);
    EXPECT_TRUE(ear->HasHeardASound());

    ear->Recycle(false);
    EXPECT_FALSE(ear->HasHeardASound());
    EXPECT_EQ(ear->GetClosestSound(), nullptr);
    EXPECT_EQ(hearing->ListenerCount(), 0);
}

TEST_F(HearingTest, ADestroyedEarIsDroppedWithAnErrorAndTheOthersStillHear) {
    HearingListener* gone = Ear({1, 0, 0});
    HearingListener* ear = Ear({2, 0, 0});
    // Destroyed without UnRegister on purpose, so the controller is left with an ear that no
    // longer exists.
    GameObject::DestroyImmediate(gone->gameObject());
    // The capture may start after the destruction because the controller reports the lost ear when
    // the next sound is evaluated.
    platform::LogCapture log;
    AudioCue cue(oneShot.get());
    cue.PlaySound(Vector3::zero(), DamageGroups::Player, HearingIntensities::None);
    EXPECT_TRUE(
        log.Contains("[ERROR] A hearing listener has been destroyed without removing it "
                     "from the controller"));
    EXPECT_EQ(hearing->ListenerCount(), 1);
    EXPECT_TRUE(ear->HasHeardASound());
}

TEST_F(HearingTest, AGoneControllerLeavesNoDanglingSounds) {
    HearingListener* ear = Ear(Vector3::zero());
    AudioCue cue(oneShot.get());
    cue.PlaySound({1, 0, 0}, DamageGroups::Player, HearingIntensities::None);
    ASSERT_TRUE(ear->HasHeardASound());
    // The ear still has a filled slot pointing into the controller that goes away here.
    // GetClosestSound must notice this before it reads the record.
    GameObject::DestroyImmediate(hearing->gameObject());
    EXPECT_EQ(ear->GetClosestSound(), nullptr);
    EXPECT_FALSE(ear->HasHeardASound());
}

}  // namespace
}  // namespace game
