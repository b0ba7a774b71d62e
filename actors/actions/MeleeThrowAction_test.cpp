/*
 * Plays real throws through an ActionControllerPlayer in fixed steps and checks in which frame the
 * voice, throw sound, callback and stop occur. The fixture builds a thrower with an animated child
 * model, writes the controller and templates to disk, and logs cues and callbacks. Throw starts an
 * action and resets the frame counter, then RunToEnd steps the engine until the action stops. The
 * tests cover timing, reuse of the trail, a callback that stops the action, and refusal without a
 * throwable.
 */
#include "actors/actions/MeleeThrowAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "combat/MeleeThrowable.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kFrame = 0.125f;  // exact in binary: events land on whole frames

// The thrower as a damage doer, as the survivor is one.
class TestThrower : public platform::Component, public IDamageDoer {
public:
    // Set to false, it makes the throwable yield no doer, which is how the trail test reaches the
    // null branch of Play.
    bool alive = true;

    bool IsAlive() const override { return alive; }
    int32_t GetEntityId() const override { return 3; }
    DamageDoerTypes GetDamageDoerType() const override { return DamageDoerTypes::LocalDamageDoer; }
    float ModifyWeaponDamage(float weaponDamage) const override { return weaponDamage; }
    // The object under which Play parents the trail.
    GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    Vector3 GetDamageOrigin() const override { return transform()->position(); }
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::Zombie; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Player; }
    float SneakAttackModifier() const override { return 1.0f; }
};

// The parameter name must equal the string hashed by the action, and the second state the
// m_throwStateName given in MakeThrowable.
constexpr const char* kController = R"({
  "parameters": [ { "name": "MeleeAttackSpeed", "type": "Float", "default": 1 } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "ThrowKnife", "length": 1 } ] } ] })";

class MeleeThrowActionTest : public platform::testkit::EngineTest {
protected:
    // Folder and files come first, because SetController and ObjectTemplate::Load below read them.
    // The template leaves out m_speedMultiplier on purpose of the check on 1.3, which is the
    // member's default.
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Thrower.json", kController);
        WriteFile("templates/MeleeThrowAction.json",
                  R"({ "name": "MeleeThrowAction", "components": [
                       { "type": "MeleeThrowAction", "m_attackDurationSecs": 1,
                         "m_trailStartTime": 0.5, "m_useTrail": true,
                         "m_trailParticles": "Trail" } ] })");
        WriteFile("templates/Trail.json", R"({ "name": "Trail", "components": [
                       { "type": "ParticleSystem", "playOnAwake": false } ] })");

        GameObject* scene = GameObject::Create("SceneManagers");
        scene->AddComponent<ActionContainer>();
        sounds = scene->AddComponent<SoundManager>();
        // Cues are told apart by address. An unexpected one is logged as "?", so it fails the
        // comparison with the expected list instead of passing unnoticed.
        sounds->OnSoundPlayed.Subscribe(this, [this](const AudioCueSO* cue, Vector3) {
            played.push_back(cue == &throwSound ? "throw" : cue == &voice ? "voice" : "?");
        });

        survivor = GameObject::Create("Survivor");
        thrower = survivor->AddComponent<TestThrower>();
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(survivor->transform());
        animator = model->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Thrower"));
        model->AddComponent<AnimationNotifier>();
        survivor->AddComponent<AnimatorHelper>();
        player = survivor->AddComponent<ActionControllerPlayer>();
        action = player->CreateAction<MeleeThrowAction>(
            *platform::ObjectTemplate::Load("MeleeThrowAction"));
        ASSERT_NE(action, nullptr);
        // Stores the number of the frame being run, since RunToEnd raises the counter before it
        // steps.
        action->RegisterThrowObjectCallback([this] { thrownAt.push_back(frame); });
        knife = MakeThrowable("Knife");
    }
    void TearDown() override {
        // The folder is a static setting that outlives the fixture, so it is put back for later
        // tests.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    // Throwables share the same two cues and the same owner; just the object name differs.
    MeleeThrowable* MakeThrowable(const char* name) {
        auto* throwable = GameObject::Create(name)->AddComponent<MeleeThrowable>();
        throwable->m_throwStateName = "ThrowKnife";
        throwable->m_throwSound = AudioCue(&throwSound);
        throwable->m_attackVoice = AudioCue(&voice);
        throwable->SetOwner(thrower);
        return throwable;
    }
    // Only starts the action. The counter returns to 0 here, so the first step of RunToEnd is
    // frame 1.
    ErrorRegistry& Throw(MeleeThrowable* throwable, float offset = 0.0f) {
        MeleeThrowActionParameter parameter;
        parameter.Executer = survivor;
        parameter.MeleeThrowable = throwable;
        parameter.AttackAnimationTimeOffset = offset;
        frame = 0;
        return player->PlayAction(action, parameter);
    }
    // Frames until the action stops; the frame numbers count from 1.
    int RunToEnd() {
        // The cap of 40 frames is 5 s, well beyond the 1 s action: one that never stops yields a
        // wrong frame number instead of a hang.
        while (action->IsRunning() && frame < 40) {
            ++frame;
            // Only cues added during this step are examined, so the voice played by Throw is left
            // out.
            const size_t before = played.size();
            Frames(1, kFrame);
            for (size_t i = before; i < played.size(); ++i)
                if (played[i] == "throw")
                    throwSoundAt.push_back(frame);
        }
        return frame;
    }

    game::testing::PlayableCueSO throwSound;
    game::testing::PlayableCueSO voice;
    SoundManager* sounds = nullptr;
    GameObject* survivor = nullptr;
    TestThrower* thrower = nullptr;
    platform::Animator* animator = nullptr;
    ActionControllerPlayer* player = nullptr;
    MeleeThrowAction* action = nullptr;
    MeleeThrowable* knife = nullptr;
    int frame = 0;
    std::vector<std::string> played;
    std::vector<int> thrownAt;
    std::vector<int> throwSoundAt;
};

TEST_F(MeleeThrowActionTest, ItsMomentsCountFromTheStartAndAreNoticedTheFrameAfter) {
    // The duration is 1 s less the offset; the sound is at 0.5 s. A moment t
    // is seen in frame t / 0.125 + 1, and the action stops one frame after
    // its duration.
    struct Case {
        float throwAt;
        float offset;
        std::vector<int> thrownAt;
        std::vector<int> throwSoundAt;
        int stopFrame;
    } cases[] = {
        {0.0f, 0.0f, {1}, {5}, 9},  // a throw left at 0 runs in the first frame
        {0.25f, 0.0f, {3}, {5}, 9},
        {0.25f, 0.5f, {3}, {5}, 5},  // the offset shortens only the end
        {0.75f, 0.5f, {}, {5}, 5},   // a throw beyond the shortened end never runs
    };
    // The same action serves all cases, so this also shows that a new play rearms the timer. In
    // the last case the throw would fall in frame 0.75 / 0.125 + 1 = 7, but the end at 0.5 s stops
    // the action in frame 5.
    for (const Case& c : cases) {
        thrownAt.clear();
        throwSoundAt.clear();
        played.clear();
        action->SetTimeEventThrow(c.throwAt);
        ASSERT_FALSE(Throw(knife, c.offset).HasErrors());
        // Checked before any frame runs: the voice comes from Play itself, while the throw sound
        // waits for the timer.
        EXPECT_EQ(played, std::vector<std::string>{"voice"}) << "the voice at the start";
        EXPECT_EQ(RunToEnd(), c.stopFrame) << c.throwAt << " " << c.offset;
        EXPECT_EQ(thrownAt, c.thrownAt) << c.throwAt << " " << c.offset;
        EXPECT_EQ(throwSoundAt, c.throwSoundAt) << c.throwAt << " " << c.offset;
    }
    EXPECT_FLOAT_EQ(animator->GetFloat("MeleeAttackSpeed"), 1.3f);
}

TEST_F(MeleeThrowActionTest, TheTrailIsMadeAtTheFirstThrowWithALivingOwnerAndKept) {
    // The first throw must not leave anything behind that blocks the trail from being made once
    // the owner is alive.
    thrower->alive = false;
    Throw(knife);
    EXPECT_EQ(action->TrailInstance(), nullptr) << "no doer, no trail";
    RunToEnd();

    thrower->alive = true;
    Throw(knife);
    platform::ParticleSystem* trail = action->TrailInstance();
    ASSERT_NE(trail, nullptr);
    // It hangs on the thrower, not on the knife, and so can serve a different throwable later.
    EXPECT_EQ(trail->transform()->parent(), survivor->transform());
    // The template turns playOnAwake off, so playback can only come from the action's sound
    // moment.
    EXPECT_FALSE(trail->isPlaying());
    RunToEnd();
    // Still playing after the action has ended, as Update starts the trail but does not stop it.
    EXPECT_TRUE(trail->isPlaying()) << "played at the sound moment";

    Throw(MakeThrowable("Hatchet"));
    EXPECT_EQ(action->TrailInstance(), trail) << "reused for another throwable";
    RunToEnd();
}

// The throw at 0.25 s falls in frame 3, before the sound at 0.5 s in frame 5. Stopping there must
// end the run at 3 with no throw sound.
TEST_F(MeleeThrowActionTest, ACallbackThatStopsTheActionEndsItThere) {
    action->SetTimeEventThrow(0.25f);
    action->RegisterThrowObjectCallback([this] {
        thrownAt.push_back(frame);
        action->Stop(false);
    });
    Throw(knife);
    EXPECT_EQ(RunToEnd(), 3);
    EXPECT_EQ(thrownAt, std::vector<int>{3});
    EXPECT_TRUE(throwSoundAt.empty());
}

TEST_F(MeleeThrowActionTest, AThrowWithoutThrowableIsRefused) {
    EXPECT_TRUE(Throw(nullptr).HasErrors());
    EXPECT_FALSE(action->IsRunning());
    // A separate check on the record alone: even with the flag false, Recycle clears the throwable
    // and the offset.
    MeleeThrowActionParameter parameter;
    parameter.MeleeThrowable = knife;
    parameter.AttackAnimationTimeOffset = 0.3f;
    parameter.Recycle(false);
    EXPECT_FALSE(parameter.MeleeThrowable);
    EXPECT_FLOAT_EQ(parameter.AttackAnimationTimeOffset, 0.0f);
}

}  // namespace
}  // namespace game
