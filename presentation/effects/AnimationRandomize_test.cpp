/*
 * Runs the three behaviours inside real animators, built from a JSON controller that each test
 * writes to a temporary folder. The fixture pins the server clock to a known minute, and Creature
 * builds the root and model pair that the seed lookup walks through. The tests step frames by
 * hand, then read back the animator parameters and the random stream's state. They cover the range
 * of the draws, their agreement between devices, and the repeated exit trigger.
 */
#include "presentation/effects/AnimationRandomize.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/Time.h"
#include "player/RootMotionBypass.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::Animator;
using platform::GameObject;

// "Idle" changes after its random time to one of `exits` exits; "Start"
// leads into the "Variants" machine, whose selector picks one of three.
std::string Controller(int exits) {
    // No transition here uses DoRandomChange or Leave, so those triggers stay set until a test
    // reads and resets them. Variants has entries for 1 and 2 only; a Variant of 0 matches neither
    // and falls to the default state V0.
    return R"({
  "parameters": [ { "name": "DoRandomChange", "type": "Trigger" },
                  { "name": "RandomChangeSelector", "type": "Int" },
                  { "name": "Variant", "type": "Int" }, { "name": "Go", "type": "Trigger" },
                  { "name": "Leave", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [
      { "name": "Idle", "length": 1, "loop": true, "behaviours": [ { "type": "AnimationRandomize",
          "inStateTime": { "min": 1, "max": 3 }, "numberOfExits": )" +
           std::to_string(exits) + R"( } ] },
      { "name": "Wait", "length": 1, "loop": true, "behaviours": [ { "type": "RandomExitTime",
          "m_exitParameterTrigger": "Leave", "m_minTime": 0.5, "m_maxTime": 0.5 } ] },
      { "name": "Start", "length": 1, "loop": true },
      { "name": "V0", "length": 1 }, { "name": "V1", "length": 1 }, { "name": "V2", "length": 1 } ],
    "stateMachines": [ { "name": "Variants", "defaultState": "V0",
      "entries": [
        { "to": "V1", "conditions": [ { "parameter": "Variant", "mode": "Equals", "threshold": 1 } ] },
        { "to": "V2", "conditions": [ { "parameter": "Variant", "mode": "Equals", "threshold": 2 } ] } ],
      "behaviours": [ { "type": "AnimatorRandomAnimSelector", "m_numberOfAnimations": 3,
                        "m_animatorParameter": "Variant" } ] } ],
    "transitions": [ { "from": "Start", "to": "Variants",
                       "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] } ] })";
}

// Shared setup for the tests: the controller folder and the clock are global state, so each test
// gets its own values for them.
class AnimatorRandomizersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        // Minute 17 is what the expected seeds build on, and second 30 keeps the start well away
        // from the turn of the minute.
        platform::Clock::SetUtcNow(
            platform::DateTime(2027, 1, 1, 9, 17, 30, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        // The folder setting is static and would otherwise still point at this test's directory in
        // later tests.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    // An animated creature: the animator on a child model, forwarding its
    // root motion to the root, which is networked when serverId is given.
    Animator* Creature(const std::string& controller, int serverId = -2) {
        // -2 stands for no ServerEntity at all. It differs from -1, the id that an unbound entity
        // has.
        GameObject* root = GameObject::Create("Zombie");
        if (serverId != -2)
            root->AddComponent<ServerEntity>()->SetServerId(serverId);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform());
        model->AddComponent<RootMotionBypass>();
        auto* animator = model->AddComponent<Animator>();
        EXPECT_TRUE(animator->SetController(controller));
        return animator;
    }
};

// Collects the selector values over many stream seeds and compares them with the exact set
// expected for each number of exits.
TEST_F(AnimatorRandomizersTest, NExitsGiveSelectorValuesFromZeroToNMinusTwo) {
    struct Case {
        int exits;
        std::set<int> values;
    } const cases[] = {{1, {0}}, {2, {0}}, {3, {0, 1}}, {4, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exits);
        // Every case reuses the name Idle with different contents, so a cached controller from the
        // previous case must not be served.
        platform::AnimatorController::ClearCache();
        WriteFile("controllers/Idle.json", Controller(c.exits));
        Animator* animator = Creature("Idle");
        std::set<int> seen;
        // The creature is not networked, so its seed comes from the stream and each run number
        // gives a different draw. Sixty runs for at most three values make a missed value very
        // unlikely.
        for (int run = 0; run < 60; ++run) {
            // The draws put the stream back: the game's other draws move it on.
            platform::Random::InitState(run);
            animator->Play("Idle");
            // A trigger left set by the previous run would end the wait below before this run's
            // time is up.
            animator->ResetTrigger("DoRandomChange");
            Frames(1, 0.05f);
            // 80 frames of 0.05 s cover 4 s, more than the 3 s maximum in the controller.
            for (int i = 0; i < 80 && !animator->GetBool("DoRandomChange"); ++i)
                Frames(1, 0.05f);
            ASSERT_TRUE(animator->GetBool("DoRandomChange"));
            seen.insert(animator->GetInteger("RandomChangeSelector"));
        }
        // Comparing whole sets fails both on a value that never came up and on one outside the
        // range.
        EXPECT_EQ(seen, c.values);
    }
}

// Two devices of a match: the same creature (one server id) entering the
// state within one server minute picks the same moment and exit whatever the
// devices' random streams; a creature that is not networked draws from the
// stream. Neither leaves the stream changed.
TEST_F(AnimatorRandomizersTest, ANetworkedCreatureDrawsTheSameOnEveryDeviceWithinAServerMinute) {
    WriteFile("controllers/Idle.json", Controller(4));
    struct Drawn {
        float change = 0.0f;
        int choice = -1;
        // Exact float comparison is intended: equal seeds must yield the very same time, not
        // merely a close one.
        bool operator==(const Drawn&) const = default;
    };
    // Plays one creature through a full wait on one device, where streamSeed stands for whatever
    // state that device's stream happens to be in.
    auto draw = [this](int serverId, int streamSeed) {
        Animator* animator = Creature("Idle", serverId);
        platform::Random::InitState(streamSeed);
        // Taken before the first frame, in which the default state Idle is entered and the change
        // time is drawn, so the later comparison covers both the entry draw and the exit draw.
        const platform::Random::State before = platform::Random::state();
        Frames(1, 0.05f);
        Drawn drawn;
        drawn.change = animator->GetBehaviour<AnimationRandomize>()->ChangeTime();
        for (int i = 0; i < 80 && !animator->GetBool("DoRandomChange"); ++i)
            Frames(1, 0.05f);
        EXPECT_TRUE(animator->GetBool("DoRandomChange"));
        drawn.choice = animator->GetInteger("RandomChangeSelector");
        EXPECT_EQ(platform::Random::state(), before) << "the stream is as it was";
        // Removes the whole creature from the root down, so that it does not run on beside the
        // next one.
        GameObject::DestroyImmediate(animator->transform()->root()->gameObject());
        return drawn;
    };
    platform::LogCapture log;
    const Drawn first = draw(7, 1);
    // The message is logged only when the networked seed is used, so it proves that path was
    // taken. The name is Model because the animator sits on the child, not on the root.
    EXPECT_TRUE(log.Contains("FIXED IDLE ANIMATION SEED in: Model"));
    EXPECT_GE(first.change, 1.0f);
    EXPECT_LE(first.change, 3.0f);
    EXPECT_EQ(draw(7, 99), first) << "the other device";
    EXPECT_EQ(draw(7, 12345), first);

    // With no entity the seed is drawn from the stream, so different stream seeds should lead to
    // different times.
    const Drawn alone = draw(-2, 1);
    EXPECT_NE(draw(-2, 2).change, alone.change) << "not networked: the stream decides";
}

// Repeats the selector's draw with a hand-computed seed and checks the parameter, the state
// reached and the untouched stream.
TEST_F(AnimatorRandomizersTest, TheSelectorPicksByTheServerMinuteAndTheCreaturesServerId) {
    WriteFile("controllers/Idle.json", Controller(1));
    struct Case {
        int serverId;  // -2: not networked
        // The pinned minute plus the id: 17 + 7 = 24 and 17 + 30 = 47. Without an entity the
        // minute 17 stands alone.
        int seed;
    } const cases[] = {{-2, 17}, {7, 24}, {30, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverId);
        int expected = 0;
        {
            // The same draw as the selector makes for three animations, with 3 - 1 = 2 as the
            // excluded bound. The inner block ends the scoped seed before the creature runs.
            const platform::Random::ScopedSeed seed(c.seed);
            expected = platform::Random::Range(0, 2);
        }
        Animator* animator = Creature("Idle", c.serverId);
        animator->Play("Start");
        animator->SetTrigger("Go");
        const platform::Random::State before = platform::Random::state();
        Frames(2, 0.05f);
        EXPECT_EQ(platform::Random::state(), before);
        EXPECT_EQ(animator->GetInteger("Variant"), expected);
        // Appended rather than "V" + ..., which GCC 12's release build warns on falsely.
        std::string state = "V";
        state += std::to_string(expected);
        // Checks that the parameter was set in time to steer the entry into Variants, not just
        // that it holds the right value.
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(state));
        EXPECT_LT(expected, 2) << "three animations give 0 and 1 only";
        GameObject::DestroyImmediate(animator->transform()->root()->gameObject());
    }
}

// Wait has equal minimum and maximum times, which makes the random time exactly 0.5 s and the
// pattern of firings predictable.
TEST_F(AnimatorRandomizersTest, RandomExitTimeFiresItsTriggerOnEveryUpdateOnceItsTimeIsUp) {
    WriteFile("controllers/Idle.json", Controller(1));
    Animator* animator = Creature("Idle");
    animator->Play("Wait");
    std::string fired;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.125f);
        fired += animator->GetBool("Leave") ? 'x' : '.';
        // Cleared after each reading, so every x stands for a trigger set anew in that frame and
        // not for one left over.
        animator->ResetTrigger("Leave");
    }
    // The entry frame sets 0.5 s; four later updates of 0.125 s use it up.
    EXPECT_EQ(fired, "....xxxx");
}

}  // namespace
}  // namespace game
