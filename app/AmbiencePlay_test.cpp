// Ambience in "Mission1" as the survivor walks through it: the fields around
// the arrival point play their loop, walking up to the campfire switches to
// the campfire's loop once, and walking away again leaves it as it is. The
// level is dressed here with an ambience manager and the two areas' trigger
// volumes, made of the shipped ambience cues.
#include <gtest/gtest.h>

#include <string>

#include "app/PlayDriver.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"
#include "presentation/audio/AmbientSoundManager.h"

namespace game {
namespace {

namespace p = play;

// The helpers hold no state of their own. DressTheLevel has to run once the mission scene is live
// and before Area or PlayingLoop, since those find their objects by name and through the manager's
// instance.
class AmbiencePlayTest : public p::ShippedGameTest {
protected:
    static void AddArea(const char* name, const platform::Vector3& at,
                        const platform::Vector3& size, const char* loop) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(platform::LayerMask::NameToLayer("Ignore Raycast"));
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        // The boxes are 3 high and their objects stand at y 0, so a centre raised by 1.5 makes
        // each volume span y 0 to 3 instead of lying half below the ground.
        box->SetCenter({0.0f, 1.5f, 0.0f});
        box->SetSize(size);
        AmbientSound sound;
        sound.Set(AudioCue(platform::AssetDatabase::Load<AudioCueSO>(loop)), 1.0f, true);
        // The data is edited in place inside the component, and its address is what Area returns
        // for the identity checks in the test.
        go->AddComponent<AmbientSoundTrigger>()->GetAmbientSoundData().m_loopAmbientSounds = {
            sound};
    }
    // The fields cover x -15 to 15 and z -18 to 10, the campfire x -1 to 5 and z 1 to 7. The
    // fire's box lies wholly inside the fields' box, so stepping out of it never enters the fields
    // afresh.
    static void DressTheLevel() {
        auto* ambience =
            platform::GameObject::Create("Ambience")->AddComponent<AmbientSoundManager>();
        ambience->LoopSoundFadeIn() = {2.0f, platform::AnimationCurve::Linear(0, 0, 1, 1)};
        ambience->LoopSoundFadeOut() = {2.0f, platform::AnimationCurve::Linear(0, 1, 1, 0)};
        AddArea("Ambience Fields", {0.0f, 0.0f, -4.0f}, {30.0f, 3.0f, 28.0f},
                "audio/AmbientFields");
        AddArea("Ambience Campfire", {2.0f, 0.0f, 4.0f}, {6.0f, 3.0f, 6.0f},
                "audio/AmbientCampfire");
    }
    static const AmbientSoundData* Area(const char* trigger) {
        platform::GameObject* holder = platform::GameObject::Find(trigger);
        auto* component = holder != nullptr ? holder->GetComponent<AmbientSoundTrigger>() : nullptr;
        return component != nullptr ? &component->GetAmbientSoundData() : nullptr;
    }
    // The loop the manager plays now, by its cue's name; "" for none.
    static std::string PlayingLoop() {
        // Names are joined without a separator, so two loops sounding together give
        // "AmbientFieldsAmbientCampfire". Comparing with one name therefore also proves that the
        // other loop has stopped.
        const AmbientSoundManager* manager = AmbientSoundManager::Instance();
        std::string names;
        for (const AmbientSound& loop : manager->LoopAmbientSounds()) {
            if (loop.GetAudioCue().IsPlaying())
                names += loop.GetAudioCue().GetAudioCueSO()->name();
        }
        return names;
    }
};

TEST_F(AmbiencePlayTest, ATriggerSwitchesTheLoopsOnceAsTheSurvivorWalksInAndOut) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(11));
    p::StartInCity();
    // A fatal assertion inside a helper only returns from that helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    DressTheLevel();
    AmbientSoundManager* ambience = AmbientSoundManager::Instance();
    ASSERT_NE(ambience, nullptr);
    const AmbientSoundData* fields = Area("Ambience Fields");
    const AmbientSoundData* campfire = Area("Ambience Campfire");
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(campfire, nullptr);

    ASSERT_TRUE(p::StepUntil([&] { return ambience->CurrentAmbientSoundTrigger() == fields; }, 50))
        << "the survivor arrives in the fields, at " << p::SurvivorAt().x << ", "
        << p::SurvivorAt().z;
    p::Step(150);
    EXPECT_EQ(PlayingLoop(), "AmbientFields");
    std::string loopsStarted;
    // Subscribed only after the fields' loop has started, so the record begins empty. One-shot
    // cues are filtered out by Loop().
    SoundManager::Instance()->OnSoundPlayed.Subscribe(
        this, [&](const AudioCueSO* cue, platform::Vector3) {
            if (cue->Loop())
                loopsStarted += "[" + cue->name() + "]";
        });

    platform::GameObject* fire = platform::GameObject::Find("Ambience Campfire");
    ASSERT_TRUE(p::WalkToward(
        *fire, [&] { return ambience->CurrentAmbientSoundTrigger() == campfire; }, 3000, 1.0f))
        << p::DescribeScreen();
    // The steps give the fades time to end; a fields' loop still fading would show up in
    // PlayingLoop.
    p::Step(150);
    EXPECT_EQ(loopsStarted, "[AmbientCampfire]");
    EXPECT_EQ(PlayingLoop(), "AmbientCampfire") << "the fields' loop faded out";

    // Out of the campfire's volume, back in the fields: the area stays.
    const platform::Vector3 away = fire->transform()->position() + platform::Vector3(0, 0, -12);
    // The condition is never true, so the walk's result means nothing here and the distance check
    // below decides whether the survivor got away.
    p::WalkToward(
        away, [] { return false; }, 1500, 1.0f);
    // Half the flat diagonal of the 6 by 6 box is about 4.2, so more than 6 from its centre is
    // outside it in every direction.
    ASSERT_GT(p::FlatDistance(p::SurvivorAt(), fire->transform()->position()), 6.0f);
    p::Step(150);
    EXPECT_EQ(loopsStarted, "[AmbientCampfire]");
    EXPECT_EQ(ambience->CurrentAmbientSoundTrigger(), campfire);
    EXPECT_EQ(PlayingLoop(), "AmbientCampfire");

    // Walking in again does not restart it.
    ASSERT_TRUE(p::WalkToward(
        *fire, [&] { return p::FlatDistance(p::SurvivorAt(), fire->transform()->position()) < 2; },
        1500, 1.0f));
    // Less than 2 from the centre is well inside the box, whose sides are 3 away.
    p::Step(50);
    EXPECT_EQ(loopsStarted, "[AmbientCampfire]");
    SoundManager::Instance()->OnSoundPlayed.Unsubscribe(this);
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
