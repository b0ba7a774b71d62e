/*
 * Checks the particle system by stepping frames of a fixed length and comparing particle counts
 * and play states with values worked out by hand. Most tests build their system through Make,
 * which gives a known rate, lifetime and duration, then drive it with Play, Pause, Stop or Emit
 * between calls to Frames. The template test instead goes through JSON and Instantiate, covering
 * the defaults, play on awake and the rejection of bad fields. The burst test uses a step that
 * floats represent exactly, since its counts depend on where each cycle wraps.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

class ParticleSystemTest : public testkit::EngineTest {
protected:
    // A system that emits 10 particles a second for one second, each living
    // 0.45 s (so one step of 0.1 s births one and five are alive at a time),
    // and waits to be played.
    static ParticleSystem* Make(GameObject* go, bool loop = false) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().duration = 1.0f;
        ps->main().loop = loop;
        ps->main().startLifetime = 0.45f;
        ps->main().playOnAwake = false;
        // At the step of 0.1 s this comes to one birth a step. A particle is not aged in the step
        // that births it, so it has 0.05 s left after four more steps and goes in the fifth.
        ps->emission().rateOverTime = 10.0f;
        // It played on awake, before its fields were set.
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        return ps;
    }
    static constexpr float kStep = 0.1f;
};

}  // namespace

TEST_F(ParticleSystemTest, NonLoopingCycleEmitsForItsDurationThenDiesWithItsLastParticle) {
    ParticleSystem* ps = Make(GameObject::Create("Fx"));
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "alive while more particles are to come";

    Frames(5, kStep);
    EXPECT_EQ(ps->particleCount(), 5) << "one per step, none old enough to die";
    // Eleven steps in all, one more than the cycle's nominal ten, so rounding in the summed time
    // cannot leave the system still emitting. For the same reason the count below is checked as
    // above zero, not as an exact number.
    Frames(6, kStep);
    EXPECT_FALSE(ps->isEmitting()) << "the one-second cycle is over";
    EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_GT(ps->particleCount(), 0);
    // The last birth falls around step ten and lives for five more, so step seventeen is well past
    // the end.
    Frames(6, kStep);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemEmitsUntilStoppedAndStopLetsParticlesDieOrClearsThem) {
    struct Case {
        ParticleSystemStopBehavior behavior;
        bool particlesRemainAfterStop;
    };
    for (const Case& c : {Case{ParticleSystemStopBehavior::StopEmitting, true},
                          Case{ParticleSystemStopBehavior::StopEmittingAndClear, false}}) {
        ParticleSystem* ps = Make(GameObject::Create("Fx"), true);
        ps->Play();
        // Three and a half cycles, so the time has wrapped several times, while births and deaths
        // have long balanced at five particles.
        Frames(35, kStep);
        EXPECT_TRUE(ps->isEmitting()) << "a looping cycle starts over";
        EXPECT_EQ(ps->particleCount(), 5);
        EXPECT_LT(ps->time(), 1.0f);

        ps->Stop(true, c.behavior);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_EQ(ps->particleCount() > 0, c.particlesRemainAfterStop);
        EXPECT_EQ(ps->IsAlive(), c.particlesRemainAfterStop);
        // The youngest particle has at most 0.45 s left, so 0.6 s outlasts it. With
        // StopEmittingAndClear there is nothing left to age.
        Frames(6, kStep);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->IsAlive());
    }
}

TEST_F(ParticleSystemTest, EmittedParticlesStayWhereTheyWereBornAndAgeInScaledTime) {
    GameObject* go = GameObject::Create("Fx");
    ParticleSystem* ps = Make(go);
    ps->main().maxParticles = 5;
    go->transform()->SetPosition({1, 0, 0});
    ps->Emit(2);
    go->transform()->SetPosition({5, 0, 0});
    // Two of the five places are taken, so three of these seven are born. New particles go to the
    // end, which puts index 4 among those born at the second position.
    ps->Emit(7);
    ASSERT_EQ(ps->particleCount(), 5) << "births beyond the maximum are dropped";
    EXPECT_EQ(ps->GetParticles()[0].position, Vector3(1, 0, 0));
    EXPECT_EQ(ps->GetParticles()[1].position, Vector3(1, 0, 0));
    EXPECT_EQ(ps->GetParticles()[4].position, Vector3(5, 0, 0));
    EXPECT_FALSE(ps->isPlaying()) << "emitting by hand does not play the system";
    EXPECT_TRUE(ps->IsAlive());

    Time::SetTimeScale(0.0f);
    // Two seconds of unscaled steps, far beyond the 0.45 s lifetime, would have emptied the system
    // if ageing ignored the time scale.
    Frames(20, kStep);
    EXPECT_EQ(ps->particleCount(), 5) << "paused time does not age particles";
    Time::SetTimeScale(1.0f);
    // Half a second of scaled time, just more than the lifetime.
    Frames(5, kStep);
    EXPECT_EQ(ps->particleCount(), 0);

    go->SetActive(false);
    ps->Emit(3);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0) << "an inactive system neither emits nor plays";
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParentWhenAskedAndCountForAlive) {
    GameObject* root = GameObject::Create("Fx");
    GameObject* child = GameObject::Create("Sparks");
    child->transform()->SetParent(root->transform());
    ParticleSystem* parent = Make(root);
    ParticleSystem* sparks = Make(child);

    // Without children the call must leave the system below alone. The parent is then stopped,
    // since a second Play on a playing system would be ignored.
    parent->Play(false);
    EXPECT_FALSE(sparks->isPlaying());
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    parent->Play();
    EXPECT_TRUE(sparks->isPlaying());
    Frames(3, kStep);
    // Clears the parent alone, so whatever IsAlive reports with children included comes from the
    // child.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive()) << "a child still emits";
    parent->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    // The default Stop ends the child's emission but leaves its particles alive, so they must be
    // removed before the whole effect counts as dead.
    sparks->Clear();
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, TemplateFieldsAreReadAndActivationPlaysOrClearsTheEffect) {
    WriteFile("templates/Dust.json", R"({ "name": "Dust", "components": [
        { "type": "ParticleSystem", "duration": 2, "loop": false, "startLifetime": 0.25,
          "maxParticles": 40, "rateOverTime": 20,
          "bursts": [ { "time": 0.5, "count": 3 }, { "time": 1, "count": 2, "probability": 0.25 } ]
        } ] })");
    GameObject* go = Instantiate("Dust");
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main().duration, 2.0f);
    EXPECT_FALSE(ps->main().loop);
    EXPECT_EQ(ps->main().startLifetime, 0.25f);
    EXPECT_EQ(ps->main().maxParticles, 40);
    EXPECT_TRUE(ps->main().playOnAwake) << "plays on awake unless told otherwise";
    EXPECT_EQ(ps->emission().rateOverTime, 20.0f);
    ASSERT_EQ(ps->emission().bursts.size(), 2u);
    EXPECT_EQ(ps->emission().bursts[0].time, 0.5f);
    EXPECT_EQ(ps->emission().bursts[0].count, 3);
    EXPECT_EQ(ps->emission().bursts[0].probability, 1.0f) << "sure unless told otherwise";
    EXPECT_EQ(ps->emission().bursts[1].probability, 0.25f);
    EXPECT_TRUE(ps->isPlaying()) << "played when the instance woke";

    // Two steps reach 0.2 s, before the first burst at 0.5 s, so the particles counted here come
    // from the rate.
    Frames(2, kStep);
    EXPECT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "a switched-off effect vanishes";
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());

    LogCapture log;
    // Each entry breaks a single rule, and the last one lacks the required burst time. The count
    // after the loop therefore expects exactly one error for each entry.
    const char* const bad[] = {R"("duration": 0)",
                               R"("startLifetime": -1)",
                               R"("maxParticles": -2)",
                               R"("rateOverTime": -3)",
                               R"("bursts": [ { "time": -1, "count": 1 } ])",
                               R"("bursts": [ { "time": 0, "count": -1 } ])",
                               R"("bursts": [ { "time": 0, "count": 1, "probability": 2 } ])",
                               R"("bursts": [ { "count": 1 } ])"};
    for (const char* field : bad) {
        WriteFile(
            "templates/Bad.json",
            std::string(R"({ "components": [ { "type": "ParticleSystem", )") + field + " } ] }");
        // The same template name is rewritten on every pass, so a cached copy must not stand in
        // for the new text.
        ObjectTemplate::ClearCache();
        EXPECT_EQ(Instantiate("Bad"), nullptr) << field;
    }
    EXPECT_EQ(log.Count(LogType::Error), std::size(bad));
}

TEST_F(ParticleSystemTest, APausedSystemFreezesUntilPlayResumesIt) {
    GameObject* go = GameObject::Create("Fx");
    ParticleSystem* ps = Make(go, true);
    // The child is never played directly; it is here to show that Pause and Play pass down the
    // hierarchy.
    ParticleSystem* child = Make(GameObject::Create("Sparks"), true);
    child->transform()->SetParent(go->transform(), false);
    ps->Play();
    Frames(3, kStep);
    ASSERT_EQ(ps->particleCount(), 3);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_TRUE(child->isPaused()) << "with its children";
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "its particles are still there";
    // The front particle is the oldest, born in the first step and aged by the two after it, so it
    // has about 0.25 s left.
    const float ageBefore = ps->GetParticles().front().remainingLifetime;
    // One second is longer than any particle here could live, so an unchanged count proves that
    // ageing has stopped, not just emission.
    Frames(10, kStep);
    EXPECT_EQ(ps->particleCount(), 3) << "nothing born, nothing dies";
    EXPECT_FLOAT_EQ(ps->GetParticles().front().remainingLifetime, ageBefore);
    EXPECT_FLOAT_EQ(ps->time(), 3 * kStep);

    ps->Play();
    EXPECT_FALSE(child->isPaused());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 3 * kStep) << "it goes on where it stopped";
    // One more birth and still no death: the oldest particle drops to about 0.15 s.
    Frames(1, kStep);
    EXPECT_EQ(ps->particleCount(), 4);

    // Stopping straight from the paused state checks that Stop resets that flag too; otherwise
    // isStopped would stay false.
    ps->Pause();
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPaused()) << "a stopped system is no longer paused";
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleByTheirProbability) {
    struct Case {
        float probability;
        uint32_t seed;
    };
    // Eight steps a cycle, with no rounding in the cycle's time.
    constexpr float kExactStep = 0.125f;
    // Over 200 cycles a certain burst fires every time, one of 0 never, and
    // one of 0.25 about a quarter of the time.
    for (const Case c : {Case{1.0f, 3}, Case{0.0f, 3}, Case{0.25f, 3}, Case{0.25f, 11}}) {
        Random::InitState(c.seed);
        ParticleSystem* ps = Make(GameObject::Create("Fx"), true);
        // Shorter than a step, so each particle is gone at the next update and the count after a
        // frame equals the births of that frame. Summing the counts then gives the number of
        // firings.
        ps->main().startLifetime = 0.05f;
        ps->main().maxParticles = 100000;
        ps->emission().rateOverTime = 0.0f;
        ps->emission().bursts = {{0.5f, 1, c.probability}};
        ps->Play();
        int fired = 0;
        // 1600 steps at eight to a cycle make 200 cycles. The burst at 0.5 s falls in the fifth
        // step of each, which covers [0.5, 0.625).
        for (int frame = 0; frame < 1600; ++frame) {
            Frames(1, kExactStep);
            fired += ps->particleCount();
        }
        if (c.probability >= 1.0f) {
            EXPECT_EQ(fired, 200);
        } else if (c.probability <= 0.0f) {
            EXPECT_EQ(fired, 0);
        } else {
            // The expected number is 50, a quarter of 200. The bounds lie more than three standard
            // deviations, of about 6 each, to either side.
            EXPECT_GT(fired, 30) << "seed " << c.seed;
            EXPECT_LT(fired, 70) << "seed " << c.seed;
        }
    }

    // A burst at the start of a cycle fires as the system plays, and again
    // as a looping cycle wraps.
    ParticleSystem* ps = Make(GameObject::Create("Fx"), true);
    ps->emission().rateOverTime = 0.0f;
    // Longer than the nine steps below, which take 1.125 s, so the first burst's particles are
    // still there to be counted with the second's.
    ps->main().startLifetime = 5.0f;
    ps->emission().bursts = {{0.0f, 4, 1.0f}};
    ps->Play();
    Frames(1, kExactStep);
    EXPECT_EQ(ps->particleCount(), 4);
    // The eighth step lands exactly on the duration and wraps to 0. The interval from 0 to 0 is
    // empty, so the burst waits for the ninth step, which covers [0, 0.125).
    Frames(7, kExactStep);
    EXPECT_EQ(ps->particleCount(), 4) << "once per cycle";
    Frames(1, kExactStep);
    EXPECT_EQ(ps->particleCount(), 8) << "the next cycle's start";
}
