/*
 * Checks which cues are played by raising events and reading back a string of letters. The fixture
 * creates a SoundManager and appends one letter per sound played, so order and repetition show up
 * along with the cue itself. The first test goes through a real AnimationNotifier; the second
 * calls the collision handler directly.
 */
#include "presentation/effects/FXController.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/actions/AnimationNotifier.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;

// Plays are written down as s (step), g (growl) and h (hit).
class FXControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, platform::Vector3) {
            // A cue that is none of the three adds '?', so an unexpected sound fails the
            // comparison instead of going unnoticed.
            played += cue == &step ? 's' : cue == &growl ? 'g' : cue == &hit ? 'h' : '?';
        });
    }

    game::testing::PlayableCueSO step;
    game::testing::PlayableCueSO growl;
    game::testing::PlayableCueSO hit;
    std::string played;
};

TEST_F(FXControllerTest, ClipEventsPlayTheirCuesThroughTheNotifier) {
    GameObject* body = GameObject::Create("Zombie");
    auto* notifier = body->AddComponent<AnimationNotifier>();
    auto* fx = body->AddComponent<FXController>();
    fx->SetAnimationNotifier(notifier);
    // "Footstep" is listed twice to show that duplicates all play, and "Silent" has a cue without
    // a definition.
    fx->Events() = {{"Footstep", AudioCue(&step)},
                    {"Growl", AudioCue(&growl)},
                    {"Footstep", AudioCue(&step)},
                    {"Silent", AudioCue()}};
    // The controller subscribes in Start, so a frame has to pass before the notifier raises
    // anything.
    Frames(1);
    // "footstep" differs from an entry only in case and must not match.
    struct Case {
        const char* event;
        const char* plays;
    } const cases[] = {{"Footstep", "ss"}, {"Growl", "g"}, {"footstep", ""},
                       {"", ""},           {"Silent", ""}, {"Other", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        played.clear();
        notifier->AnimationEvent(c.event);
        EXPECT_EQ(played, c.plays);
    }

    played.clear();
    notifier->PlaySound(&hit);
    const platform::ScriptableObject notACue;
    notifier->PlaySound(&notACue);
    notifier->PlaySound(nullptr);
    EXPECT_EQ(played, "h") << "only a cue definition plays";

    // Only the controller is destroyed. The notifier lives on and still raises the event, which
    // shows that the subscription went with its listener.
    GameObject::DestroyImmediate(fx);
    played.clear();
    notifier->AnimationEvent("Growl");
    EXPECT_EQ(played, "") << "a controller that is gone hears nothing";
}

TEST_F(FXControllerTest, ACollisionSoundPlaysForOtherObjectsOnItsLayersAndNeedsACollider) {
    platform::LogCapture log;
    // No frame is run here: the log and the flag are checked straight after AddComponent, so Awake
    // must already have run.
    auto* bare = GameObject::Create("Bare")->AddComponent<CollisionSoundsController>();
    EXPECT_TRUE(log.Contains("[ERROR] The CollisionSoundsController requires a collider to work."));
    EXPECT_FALSE(bare->enabled());

    GameObject* crate = GameObject::Create("Crate");
    // The collider has to be added before the controller, whose Awake looks for it.
    crate->AddComponent<platform::BoxCollider>();
    auto* sounds = crate->AddComponent<CollisionSoundsController>();
    sounds->HitAudioCue() = AudioCue(&hit);
    sounds->SetLayerMask(1 << 9);
    GameObject* other = GameObject::Create("Other");
    auto* otherCollider = other->AddComponent<platform::BoxCollider>();
    struct Case {
        int layer;
        bool enabled;
        // Layer 9 matches the mask, layer 8 does not, and the last case repeats the matching layer
        // with the component disabled.
        const char* plays;
    } const cases[] = {{9, true, "h"}, {8, true, ""}, {9, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        played.clear();
        other->SetLayer(c.layer);
        sounds->SetEnabled(c.enabled);
        sounds->OnCollisionEnter(platform::Collision(otherCollider, {}, {}));
        EXPECT_EQ(played, c.plays);
    }
}

}  // namespace
}  // namespace game
