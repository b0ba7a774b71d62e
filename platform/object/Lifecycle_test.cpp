#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;
// The calls made before the registered reset below ran.
std::vector<std::string> g_callsAtReset;
REGISTER_RUN_STATE_RESET([] { g_callsAtReset = g_calls; });

class Recorder : public Component {
public:
    std::string id = "R";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class Spawned : public Recorder {
public:
    Spawned() { id = "S"; }
};

// Adds a component to its own object while updating, once.
class Spawner : public Component {
public:
    Spawned* spawned = nullptr;
    void Update() override {
        if (spawned == nullptr)
            spawned = gameObject()->AddComponent<Spawned>();
    }
};

using Calls = std::vector<std::string>;

class LifecycleTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        Time::SetFixedDeltaTime(0.02f);
    }
};

}  // namespace

TEST_F(LifecycleTest, CallsFollowEngineOrderFromAddToDestroy) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (Calls{"R.Awake", "R.OnEnable"}));

    g_calls.clear();
    Engine::RunFrame(0.05f);  // two fixed steps fit in 0.05 s
    EXPECT_EQ(g_calls,
              (Calls{"R.Start", "R.FixedUpdate", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));

    g_calls.clear();
    Engine::RunFrame(0.005f);  // time 0.055: the next fixed step (0.06) is not due
    EXPECT_EQ(g_calls, (Calls{"R.Update", "R.LateUpdate"}));

    g_calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    Engine::RunFrame(0.01f);
    EXPECT_EQ(g_calls,
              (Calls{"R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
}

// Class-wide state is cleared at every engine reset, once no object is left
// that could still use it in its OnDestroy.
TEST_F(LifecycleTest, AnEngineResetClearsRegisteredStateOnceEveryObjectIsGone) {
    GameObject::Create("A")->AddComponent<Recorder>();
    g_calls.clear();
    g_callsAtReset = {"not reset"};
    Engine::Reset();
    EXPECT_EQ(g_callsAtReset, (Calls{"R.OnDisable", "R.OnDestroy"}));
    g_calls.clear();
    Engine::Reset();
    EXPECT_TRUE(g_callsAtReset.empty());
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyEvenWhenTheSlotIsReused) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    Object::Destroy(go);
    EXPECT_TRUE(goRef) << "still alive until the end of the frame";
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    for (int i = 0; i < 8; ++i)
        GameObject::Create("filler")->AddComponent<Recorder>();
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_EQ(compRef.Get(), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"R.Awake", "R.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"R.OnDisable", "R.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    g_calls.clear();
    Engine::RunFrames(2, 0.01f);
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(true);
    Engine::RunFrame(0.01f);
    EXPECT_EQ(g_calls, (Calls{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Spawner>();
    Engine::RunFrame(0.005f);
    EXPECT_EQ(g_calls, (Calls{"S.Awake", "S.OnEnable"}));
    g_calls.clear();
    Engine::RunFrame(0.005f);
    EXPECT_EQ(g_calls, (Calls{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndDelayedDestroyWaits) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Recorder* r = child->AddComponent<Recorder>();
    r->id = "C";
    Ref<GameObject> childRef(child);
    Object::Destroy(parent, 0.1f);
    Engine::RunFrames(4, 0.02f);
    EXPECT_TRUE(childRef);
    Engine::RunFrames(2, 0.02f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls.back(), "C.OnDestroy");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotUpdate) {
    GameObject::Create("A")->AddComponent<Recorder>();
    Engine::RunFrame(0.02f);
    Time::SetTimeScale(0.0f);
    g_calls.clear();
    const float before = Time::time();
    Engine::RunFrames(3, 0.05f);
    EXPECT_EQ(Time::time(), before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 1e-6);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.Update"), 3);
}

TEST_F(LifecycleTest, ComponentLookupsWalkTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    Recorder* rb = b->AddComponent<Recorder>();
    Recorder* ra = a->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "Find skips inactive objects";
    a->SetActive(true);
    EXPECT_EQ(GameObject::Find("B"), b);
}

TEST_F(LifecycleTest, DestroyingTheTransformIsRefused) {
    GameObject* go = GameObject::Create("A");
    LogCapture log;
    Object::Destroy(go->transform());
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(log.Contains(LogType::Error, "transform"));
    EXPECT_NE(go->transform(), nullptr);
}

namespace {
// Counts, in its Awake, the active recorders below its object.
class ChildCounter : public Component {
public:
    size_t seenInAwake = 0;
    void Awake() override {
        seenInAwake = gameObject()->GetComponentsInChildren<Recorder>().size();
    }
};
}  // namespace

TEST_F(LifecycleTest, AnAwakeOfAnActivatedObjectSeesItsActiveChildren) {
    // Built inactive, as a template is, then woken at once.
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    auto* counter = root->AddComponent<ChildCounter>();
    for (const char* name : {"A", "B", "Hidden"}) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(root->transform());
        child->AddComponent<Recorder>()->id = name;
        child->SetActive(std::string(name) != "Hidden");
    }
    root->SetActive(true);
    EXPECT_EQ(counter->seenInAwake, 2u) << "the inactive child stays unseen";
    EXPECT_EQ(g_calls, (Calls{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
}

namespace {
// Sleeps through Update from its construction until woken; records the rest.
class Sleeper : public Recorder {
public:
    Sleeper() {
        id = "Z";
        SetUpdateSleeping(true);
    }
    void Wake(bool awake) { SetUpdateSleeping(!awake); }
};
}  // namespace

TEST_F(LifecycleTest, ASleepingComponentMissesOnlyUpdateUntilItWakes) {
    GameObject* go = GameObject::Create("A");
    auto* sleeper = go->AddComponent<Sleeper>();
    go->AddComponent<Recorder>();
    g_calls.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"Z.Start", "R.Start", "Z.FixedUpdate", "R.FixedUpdate", "R.Update",
                              "Z.LateUpdate", "R.LateUpdate"}))
        << "asleep from before it was added";
    sleeper->Wake(true);
    g_calls.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"Z.FixedUpdate", "R.FixedUpdate", "Z.Update", "R.Update",
                              "Z.LateUpdate", "R.LateUpdate"}));
    // Asleep again, disabled and enabled: still asleep.
    g_calls.clear();
    sleeper->Wake(false);
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"Z.OnDisable", "Z.OnEnable", "Z.FixedUpdate", "R.FixedUpdate",
                              "R.Update", "Z.LateUpdate", "R.LateUpdate"}));
}

namespace {
// Overrides Update alone; its FixedUpdate and LateUpdate are the base's.
class UpdateOnly : public Component {
public:
    std::string id;
    void Update() override { g_calls.push_back(id + ".Update"); }
    void OnApplicationPause(bool paused) override {
        g_calls.push_back(id + (paused ? ".Paused" : ".Resumed"));
    }
};

// Destroys a victim (or itself) at once in its first Update.
class Killer : public Component {
public:
    Object* victim = nullptr;
    void Update() override {
        g_calls.push_back("K.Update");
        Object* doomed = std::exchange(victim, nullptr);
        if (doomed != nullptr)
            Object::DestroyImmediate(doomed);
    }
};

Calls Only(const Calls& calls, const std::string& suffix) {
    Calls out;
    for (const std::string& c : calls) {
        if (c.size() > suffix.size() &&
            c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    }
    return out;
}
}  // namespace

// The loops visit only the components of their own phase and drop the dead
// as they come by; through destroys, the renumbering that follows them and
// components added after, the calls keep the order the components were added.
TEST_F(LifecycleTest, PhaseCallsKeepTheAddOrderThroughDestroysAndAdditions) {
    std::vector<Ref<GameObject>> objects;
    auto add = [&](const std::string& id, bool updateOnly) {
        GameObject* go = GameObject::Create(id);
        if (updateOnly)
            go->AddComponent<UpdateOnly>()->id = id;
        else
            go->AddComponent<Recorder>()->id = id;
        objects.emplace_back(go);
    };
    for (int i = 0; i < 6; ++i)
        add("A" + std::to_string(i), i % 2 == 1);
    Engine::RunFrame(0.02f);

    struct Step {
        std::vector<int> destroy;  // indices into objects
        std::vector<std::string> add;
        Calls updates;
        Calls fixedUpdates;
        Calls lateUpdates;
    };
    const Step steps[] = {
        {{},
         {},
         {"A0.Update", "A1.Update", "A2.Update", "A3.Update", "A4.Update", "A5.Update"},
         {"A0.FixedUpdate", "A2.FixedUpdate", "A4.FixedUpdate"},
         {"A0.LateUpdate", "A2.LateUpdate", "A4.LateUpdate"}},
        // One dead of six: the behaviours are renumbered. U0 is of a type
        // already known to lack FixedUpdate and LateUpdate.
        {{2},
         {"B0", "U0"},
         {"A0.Update", "A1.Update", "A3.Update", "A4.Update", "A5.Update", "B0.Update",
          "U0.Update"},
         {"A0.FixedUpdate", "A4.FixedUpdate", "B0.FixedUpdate"},
         {"A0.LateUpdate", "A4.LateUpdate", "B0.LateUpdate"}},
        {{0, 5},
         {"B1"},
         {"A1.Update", "A3.Update", "A4.Update", "B0.Update", "U0.Update", "B1.Update"},
         {"A4.FixedUpdate", "B0.FixedUpdate", "B1.FixedUpdate"},
         {"A4.LateUpdate", "B0.LateUpdate", "B1.LateUpdate"}},
        {{},
         {"U1"},
         {"A1.Update", "A3.Update", "A4.Update", "B0.Update", "U0.Update", "B1.Update",
          "U1.Update"},
         {"A4.FixedUpdate", "B0.FixedUpdate", "B1.FixedUpdate"},
         {"A4.LateUpdate", "B0.LateUpdate", "B1.LateUpdate"}},
    };
    int stepIndex = 0;
    for (const Step& step : steps) {
        for (int i : step.destroy)
            Object::DestroyImmediate(objects[static_cast<size_t>(i)].Get());
        for (const std::string& id : step.add)
            add(id, id[0] == 'U');
        g_calls.clear();
        Engine::RunFrame(0.02f);
        SCOPED_TRACE("step " + std::to_string(stepIndex++));
        EXPECT_EQ(Only(g_calls, ".Update"), step.updates);
        EXPECT_EQ(Only(g_calls, ".FixedUpdate"), step.fixedUpdates);
        EXPECT_EQ(Only(g_calls, ".LateUpdate"), step.lateUpdates);
    }
}

// A call that destroys a component at once, another one or its own, leaves
// the rest of the loop sound: the destroyed one is not called, nothing reads
// it afterwards, and the others go on in order.
TEST_F(LifecycleTest, AComponentDestroyedDuringTheLoopIsNotCalledNorRead) {
    struct Case {
        const char* name;
        bool killSelf;
        Calls firstFrameUpdates;
    };
    const Case cases[] = {
        {"another, later in the loop", false, {"K.Update", "C.Update"}},
        {"itself", true, {"K.Update", "V.Update", "C.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("A");
        auto* killer = go->AddComponent<Killer>();
        auto* victim = go->AddComponent<UpdateOnly>();
        victim->id = "V";
        go->AddComponent<UpdateOnly>()->id = "C";
        killer->victim = c.killSelf ? static_cast<Object*>(killer) : victim;
        Engine::RunFrame(0.02f);
        EXPECT_EQ(Only(g_calls, ".Update"), c.firstFrameUpdates);
        g_calls.clear();
        Engine::RunFrame(0.02f);
        EXPECT_EQ(Only(g_calls, ".Update"),
                  c.killSelf ? (Calls{"V.Update", "C.Update"}) : (Calls{"K.Update", "C.Update"}));
        Object::DestroyImmediate(go);
        g_calls.clear();
    }
}

TEST_F(LifecycleTest, PauseReachesTheRunningComponentsInAddOrder) {
    std::vector<UpdateOnly*> components;
    for (const char* id : {"P0", "P1", "P2", "P3"}) {
        components.push_back(GameObject::Create(id)->AddComponent<UpdateOnly>());
        components.back()->id = id;
    }
    Engine::RunFrame(0.02f);
    Object::Destroy(components[0]->gameObject());
    components[2]->SetEnabled(false);
    Engine::RunFrame(0.02f);
    GameObject::Create("P4")->AddComponent<UpdateOnly>()->id = "P4";
    Engine::RunFrame(0.02f);
    g_calls.clear();
    Engine::SetApplicationPaused(true);
    Engine::SetApplicationPaused(false);
    EXPECT_EQ(g_calls, (Calls{"P1.Paused", "P3.Paused", "P4.Paused", "P1.Resumed", "P3.Resumed",
                              "P4.Resumed"}));
}

namespace {
// In its Update, switches on the components it was given: enables them and
// wakes the sleepers.
class Switcher : public Component {
public:
    std::vector<Recorder*> enable;
    std::vector<Sleeper*> wake;
    void Update() override {
        g_calls.push_back("T.Update");
        for (Recorder* r : std::exchange(enable, {}))
            r->SetEnabled(true);
        for (Sleeper* z : std::exchange(wake, {}))
            z->Wake(true);
    }
};

// Has every phase and records nothing.
class Quiet : public Component {
public:
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};
}  // namespace

// Components switched off leave the loops; one switched on again while its
// phase's loop runs is called by that loop when the loop has not passed it
// yet, and from the next frame on when it has.
TEST_F(LifecycleTest, ComponentsSwitchedOnDuringALoopAreCalledWhenTheLoopHasNotPassedThem) {
    GameObject* go = GameObject::Create("A");
    auto* early = go->AddComponent<Recorder>();
    early->id = "E";
    auto* switcher = go->AddComponent<Switcher>();
    auto* late = go->AddComponent<Recorder>();
    late->id = "L";
    auto* sleeper = go->AddComponent<Sleeper>();
    // A crowd switched off with them: enough for the loops to let go.
    std::vector<Quiet*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(go->AddComponent<Quiet>());
    go->AddComponent<Recorder>();
    Engine::RunFrame(0.02f);
    early->SetEnabled(false);
    late->SetEnabled(false);
    for (Quiet* q : crowd)
        q->SetEnabled(false);
    Engine::RunFrames(2, 0.02f);
    g_calls.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"Z.FixedUpdate", "R.FixedUpdate", "T.Update", "R.Update",
                              "Z.LateUpdate", "R.LateUpdate"}));

    switcher->enable = {late, early};
    switcher->wake = {sleeper};
    g_calls.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"Z.FixedUpdate", "R.FixedUpdate", "T.Update", "L.OnEnable",
                              "E.OnEnable", "L.Update", "Z.Update", "R.Update", "E.LateUpdate",
                              "L.LateUpdate", "Z.LateUpdate", "R.LateUpdate"}));
    g_calls.clear();
    Engine::RunFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"E.FixedUpdate", "L.FixedUpdate", "Z.FixedUpdate", "R.FixedUpdate",
                              "E.Update", "T.Update", "L.Update", "Z.Update", "R.Update",
                              "E.LateUpdate", "L.LateUpdate", "Z.LateUpdate", "R.LateUpdate"}));
}
