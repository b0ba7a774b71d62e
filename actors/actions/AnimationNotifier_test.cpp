/*
 * Drives an AnimationNotifier and checks what its subscribers and hit callbacks observe. The
 * fixture builds one object with an Animator and a notifier, on a controller written to disk for
 * the test. The first and last tests play a state of that controller, while the two hit callback
 * tests call AttackHitAnimationEvent directly, so no clip timing is involved. Results go into
 * locals captured by reference, which makes order and repeat counts checkable.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actions/AnimationNotifier.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;
using game::AnimationNotifier;

namespace {

// Stands in for the sound cue assets that clips hand to PlaySound.
class NotifierTestCueSO : public ScriptableObject {};
REGISTER_ASSET(NotifierTestCueSO);

// Attack has one event for each operation plus Footstep, which the notifier does not answer.
// Gather has two Hit events, so taking the first gives another result than taking the last, and
// its clip name differs from its state name to show which of them the log prints.
constexpr const char* kController = R"({ "layers": [ { "name": "Base", "defaultState": "Idle",
  "states": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Attack", "length": 1, "events": [
        { "time": 0.2, "functionName": "AnimationEvent", "stringParameter": "Swoosh" },
        { "time": 0.4, "functionName": "AttackHitAnimationEvent" },
        { "time": 0.5, "functionName": "PlaySound", "objectReferenceParameter": "audio/Swing" },
        { "time": 0.8, "functionName": "Footstep" },
        { "time": 0.9, "functionName": "AnimationFinishedEvent" } ] },
    { "name": "Gather", "clip": "gather_loop", "length": 2, "loop": true, "events": [
        { "time": 0.25, "functionName": "Start" },
        { "time": 0.5, "functionName": "Hit" },
        { "time": 1.5, "functionName": "Hit" } ] } ] } ] })";

class Listener : public Component {
public:
    int hits = 0;
    void OnHitFrame() { ++hits; }
};

class AnimationNotifierTest : public testkit::EngineTest {
protected:
    // Folders and files must be in place before SetController and the asset load look for them,
    // and the animator is added before the notifier that reports it.
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
        AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("controllers/Actor.json", kController);
        WriteFile("definitions/audio/Swing.json", R"({ "type": "NotifierTestCueSO" })");
        GameObject* model = GameObject::Create("Model");
        animator = model->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Actor"));
        notifier = model->AddComponent<AnimationNotifier>();
    }
    // Both folders are set through static calls, not on the test's objects, so they are put back
    // for whatever runs next.
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    Animator* animator = nullptr;
    AnimationNotifier* notifier = nullptr;
};

}  // namespace

TEST_F(AnimationNotifierTest, ClipEventsReachTheOperationsTheyName) {
    std::vector<std::string> heard;
    const ScriptableObject* cue = nullptr;
    notifier->OnAnimationEvent.Subscribe(&heard, [&](const std::string& t) { heard.push_back(t); });
    notifier->OnHit.Subscribe(&heard, [&] { heard.push_back("hit"); });
    notifier->OnPlaySound.Subscribe(&heard, [&](const ScriptableObject* s) {
        heard.push_back("sound");
        cue = s;
    });
    notifier->OnAnimationFinished.Subscribe(&heard, [&] { heard.push_back("finished"); });
    EXPECT_EQ(notifier->GetAnimator(), animator);

    animator->Play("Attack");
    animator->Update(0.45f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Swoosh", "hit"}));
    // Brings the clip from 0.45 to 1.0 s, past the events at 0.5, 0.8 and 0.9; the Footstep at 0.8
    // must add no entry.
    animator->Update(0.55f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Swoosh", "hit", "sound", "finished"}))
        << "names the notifier does not answer are left to other receivers";
    EXPECT_EQ(cue, AssetDatabase::LoadAny("audio/Swing"));
}

TEST_F(AnimationNotifierTest, HitCallbacksRunOnceInOrderAtTheNextHitFrame) {
    std::vector<int> calls;
    int onHit = 0;
    notifier->OnHit.Subscribe(&onHit, [&] { ++onHit; });
    notifier->RegistreHitCallback([&] { calls.push_back(1); });
    notifier->RegistreHitCallback([&] {
        calls.push_back(2);
        // Registers while the callbacks are being run: 3 must not join the hit in progress, nor
        // get lost when the finished ones are cleared.
        notifier->RegistreHitCallback([&] { calls.push_back(3); });
    });

    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(onHit, 1) << "OnHit after the callbacks";
    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}))
        << "one registered during a hit waits for the next";
    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(onHit, 3);

    GameObject* other = GameObject::Create("Other");
    auto* gone = other->AddComponent<Listener>();
    auto* kept = GameObject::Create("Kept")->AddComponent<Listener>();
    notifier->RegistreHitCallback(gone, &Listener::OnHitFrame);
    // Registered after the one whose target is destroyed, so its hit shows that a dead target is
    // skipped and does not end the run.
    notifier->RegistreHitCallback(kept, &Listener::OnHitFrame);
    Object::DestroyImmediate(other);
    LogCapture log;
    notifier->AttackHitAnimationEvent();
    EXPECT_TRUE(log.Contains(LogType::Log, "DETECTED NULL TARGET IN HIT CALLBACK"));
    EXPECT_EQ(kept->hits, 1) << "the rest still run";

    // Each of the two removal methods has one registration to drop, so kept stays at 1 hit.
    notifier->RegistreHitCallback(kept, &Listener::OnHitFrame);
    notifier->RemoveHitCallbacks();
    notifier->RegistreHitCallback(kept, &Listener::OnHitFrame);
    notifier->RemoveAllCallbacks();
    notifier->RemoveAllOnHitListeners();
    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(kept->hits, 1);
    // Three hits in the first part and one with the destroyed target make 4; the fifth finds no
    // handler.
    EXPECT_EQ(onHit, 4) << "no OnHit handler is left";
}

TEST_F(AnimationNotifierTest, ThrowingHitCallbackLeavesTheListForTheNextHitFrame) {
    std::vector<int> calls;
    bool thrown = false;
    int onHit = 0;
    notifier->OnHit.Subscribe(&onHit, [&] { ++onHit; });
    notifier->RegistreHitCallback([&] { calls.push_back(1); });
    notifier->RegistreHitCallback([&] {
        calls.push_back(2);
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("blade missing");
        }
    });
    notifier->RegistreHitCallback([&] { calls.push_back(3); });

    LogCapture log;
    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Iterating over callbacks: blade missing"));
    EXPECT_EQ(onHit, 1) << "OnHit is raised in every case";

    notifier->AttackHitAnimationEvent();
    // The list was kept whole after the throw: callback 1 runs again although it had succeeded,
    // and 3 gets its first turn.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 3}));
    notifier->AttackHitAnimationEvent();
    EXPECT_EQ(calls.size(), 5u) << "emptied once every callback ran";
}

TEST_F(AnimationNotifierTest, MeasuresTheTimeBetweenTwoEventsOfTheCurrentClip) {
    animator->Play("Gather");
    LogCapture log;
    // The last Hit at 1.5 minus Start at 0.25 gives 1.25; the first Hit at 0.5 would give 0.25.
    EXPECT_FLOAT_EQ(notifier->MeasureTimeBetweenTwoEventsInCurrentState("Start", "Hit"), 1.25f)
        << "the last event of a name counts";
    EXPECT_FLOAT_EQ(notifier->MeasureTimeBetweenTwoEventsInCurrentState("Hit", "Start"), -1.25f);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // -1 - 0.25 = -1.25, the same number as the reversed pair above, so only the log tells a
    // missing event from a real distance.
    EXPECT_FLOAT_EQ(notifier->MeasureTimeBetweenTwoEventsInCurrentState("Start", "End"), -1.25f)
        << "a missing event counts as -1";
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(log.Entries().back().message,
              "[ERROR] End event not found in the current clip: gather_loop ");
}
