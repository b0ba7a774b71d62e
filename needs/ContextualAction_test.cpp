/*
 * Checks contextual actions end to end inside a simulated engine: a source registers in the
 * manager's slot table, the user's sample asks which registered sources it can use, and the
 * best-scoring one becomes the active source. The fixture builds the manager and one initialised
 * user at the origin, and a helper builds sources that are registered at once, so a test can call
 * SampleNow directly without stepping frames. Tests that do step frames check what start-up and
 * timing do on their own. A fake target and recording triggers log the calls they get, so the
 * exact order of an interaction can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/errors/ErrorRegistry.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionTrigger.h"
#include "needs/ContextualActionUser.h"
#include "needs/GenericContextualActionSource.h"
#include "needs/IContextualActionTarget.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// A target that records what it is told and accepts users while `accept`.
class FakeTarget : public platform::Component, public IContextualActionTarget {
public:
    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override { return accept; }
    const ErrorRegistry& CheckForErrorsBeforeTriggered(GameObject* /*who*/) override {
        return ErrorRegistry::NO_ERRORS();
    }
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == binds;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {
        calls.push_back("target.start");
    }
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool success) override {
        calls.push_back(success ? "target.ok" : "target.fail");
    }
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {
        ++ready;
    }

    bool accept = true;
    // Loot is also the type the fixture gives its sources, so a source binds this target unless a
    // test changes the value.
    ContextualActionTypes binds = ContextualActionTypes::Loot;
    // One sample adds one for a usable source; asking the manager about usability adds nothing.
    int ready = 0;
    std::vector<std::string> calls;
};

// Appends to a vector it does not own: `calls` starts null and must be set before the first
// interaction, and the vector must outlive the last event. The tag tells several triggers on one
// source apart.
class RecordingTrigger : public ContextualActionTrigger {
public:
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/,
                                      IContextualActionTarget* target,
                                      ContextualActionSource* /*source*/) override {
        // A missing target shows as a suffix, for example "first.start.notarget", so comparing the
        // recorded list also proves that the target was handed over.
        calls->push_back(std::string(tag) + ".start" + (target != nullptr ? "" : ".notarget"));
    }
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/,
                                       IContextualActionTarget* /*target*/,
                                       ContextualActionSource* /*source*/) override {
        calls->push_back(std::string(tag) + ".end");
    }
    const char* tag = "";
    std::vector<std::string>* calls = nullptr;
};

class ContextualActionTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("Managers")->AddComponent<ContextualActionManager>();
        // No position or rotation is set, so the user stands at the origin facing +z; the
        // coordinates in the tests are measured from there.
        GameObject* body = GameObject::Create("Survivor");
        user = body->AddComponent<ContextualActionUser>();
        // Without Initialize, switching a user on has no effect, as the end of the sampling test
        // shows.
        user->Initialize("p1");
    }

    // A usable loot source at `at`, reach 3 m, seen without a line-of-sight
    // test unless `raycast`.
    ContextualActionSource* Source(const Vector3& at, const std::string& name = "Chest") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<ServerEntity>();
        auto* target = go->AddComponent<FakeTarget>();
        (void)target;
        auto* source = go->AddComponent<ContextualActionSource>();
        // The type is set before RefreshComponents because a target is chosen by whether it binds
        // to that type.
        source->SetType(ContextualActionTypes::Loot);
        source->SetCanBeInteractedDistance(3.0f);
        source->RefreshComponents();
        // Gives the source its slot right away, without a frame being stepped.
        source->EnableAndRegister();
        return source;
    }

    static FakeTarget* TargetOf(ContextualActionSource* source) {
        return source->GetComponent<FakeTarget>();
    }

    ContextualActionManager* manager = nullptr;
    ContextualActionUser* user = nullptr;
};

// LastUsedIndex is one past the highest slot in use, not that slot itself: ten sources fill 0 to 9
// and the mark reads 10. The two recycling steps pin down how far below the mark the search for a
// free slot goes.
TEST_F(ContextualActionTest, SlotsAreReusedBelowTheMarkAndTheTableGrowsWhenFull) {
    std::vector<ContextualActionSource*> sources;
    for (int i = 0; i < 10; ++i)
        sources.push_back(Source(Vector3(100.0f, 0.0f, float(i)), "S" + std::to_string(i)));
    ASSERT_EQ(manager->LastUsedIndex(), 10);

    // Slot 3 free: the next source takes it.
    sources[3]->Recycle(false);
    EXPECT_EQ(sources[3]->Index(), ContextualActionSource::DEFAULT_INDEX);
    EXPECT_EQ(Source(Vector3(100.0f, 0.0f, 50.0f))->Index(), 3);
    // Only the mark's last slot free: the mark grows.
    sources[9]->Recycle(false);
    // Slot 9 is free and the mark is 10, yet the new source gets 10: the search stops short of the
    // mark's last slot, so the mark moves to 11.
    EXPECT_EQ(Source(Vector3(100.0f, 0.0f, 51.0f))->Index(), 10);
    EXPECT_EQ(manager->LastUsedIndex(), 11);

    {
        platform::LogCapture log;
        // An index of -1 is ignored without an error, while one past the end is reported. The 199
        // in the message is the last valid index of the initial 200 slots.
        manager->UnregisterSource(-1);
        EXPECT_FALSE(log.Contains("[ERROR]"));
        manager->UnregisterSource(5000);
        EXPECT_TRUE(
            log.Contains("[ERROR] Can't unregister because index: 5000 is out of "
                         "bounds. Max: 199"));
    }

    // Registering twice keeps the slot.
    {
        platform::LogCapture log;
        sources[0]->EnableAndRegister();
        EXPECT_TRUE(log.Contains("[ERROR] You are registering the contextual action"));
        EXPECT_EQ(sources[0]->Index(), 0);
    }

    manager->UnregisterAllSources();
    EXPECT_EQ(manager->LastUsedIndex(), 0);
    platform::LogCapture log;
    // RegisterSource, unlike EnableAndRegister, gives the same source a new slot on each call, so
    // one source is enough to fill indices 0 to 199.
    for (int i = 0; i < ContextualActionManager::ARRAY_SIZE; ++i)
        EXPECT_EQ(manager->RegisterSource(sources[0]), i);
    EXPECT_FALSE(log.Contains("Size overflow"));
    // The 201st registration finds no room: the table doubles from 200 to 400 and the source lands
    // in the first new slot, 200.
    EXPECT_EQ(manager->RegisterSource(sources[0]), 200);
    EXPECT_TRUE(
        log.Contains("[ERROR] Size overflow of Contextual Action Sources max size: 200. "
                     "We will increase the size but this operation is expensive"));
    EXPECT_EQ(manager->Capacity(), 400);
    // Unregistering by pointer clears more than one slot if the source holds several; the first
    // and the last one taken are checked.
    manager->UnregisterSource(sources[0]);
    EXPECT_EQ(manager->SourceAt(0), nullptr);
    EXPECT_EQ(manager->SourceAt(200), nullptr);
}

// The lowest score wins, and the direction the user faces only weighs into it: a source behind the
// user is still usable, it just costs more. That is why 2 m ahead beats the nearer source 1 m
// behind.
TEST_F(ContextualActionTest, TheScoreFavoursSourcesAheadAndTheLowerSlotOnTies) {
    // The user stands at the origin looking along +z.
    struct Case {
        const char* what;
        Vector3 first, second;
        bool expectFirst;
    };
    // In the tie both sources lie 1 m away, 90 degrees to either side of +z, so the slot alone
    // decides. In the last row the higher slot wins because its score is truly lower, not equal.
    const Case cases[] = {
        {"2 m ahead (0.4) beats 1 m behind (0.55)", {0, 0, 2}, {0, 0, -1}, true},
        {"equal scores: the lower slot", {1, 0, 0}, {-1, 0, 0}, true},
        {"at the user's feet scores 0", {0, 0, 1.5f}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Emptying the table puts `first` in slot 0 and `second` in slot 1 for each case, which
        // the tie row relies on.
        manager->UnregisterAllSources();
        ContextualActionSource* first = Source(c.first, "First");
        ContextualActionSource* second = Source(c.second, "Second");
        user->SampleNow();
        ASSERT_EQ(user->UsableContextualActions().size(), 2u) << c.what;
        EXPECT_EQ(user->ActiveContextualActionSource(), c.expectFirst ? first : second) << c.what;
        EXPECT_TRUE(user->ContextualActionSelected()) << c.what;
        // In the last row `first` loses the selection and is still readied once, so readying does
        // not depend on winning.
        EXPECT_EQ(TargetOf(first)->ready, 1) << c.what << ": every usable target is readied";
        first->gameObject()->SetActive(false);
        second->gameObject()->SetActive(false);
    }

    // A preferred point outweighs the angle.
    manager->UnregisterAllSources();
    Source(Vector3(0, 0, 2), "Ahead");
    ContextualActionSource* behind = Source(Vector3(0, 0, -2), "Behind");
    // Behind lies 1 m from the preferred point and Ahead 5 m. Both are 2 m from the user, so
    // without the point the angle would decide for Ahead.
    user->SetPreferredPoint(Vector3(0, 0, -3));
    user->SetHasPreferredPoint(true);
    user->SampleNow();
    EXPECT_EQ(user->ActiveContextualActionSource(), behind);
}

TEST_F(ContextualActionTest, ASampleFindsEverySourceWithinItsReachHoweverFarTheReach) {
    // The user at the origin; one source straight ahead at a time.
    struct Case {
        float reach, distance;
        bool usable;
    };
    const Case cases[] = {
        {3.0f, 2.9f, true},    {3.0f, 3.1f, false},  {3.0f, 10.5f, false},  {12.0f, 11.0f, true},
        {12.0f, 12.5f, false}, {25.0f, 24.0f, true}, {25.0f, 26.0f, false},
    };
    for (const Case& c : cases) {
        manager->UnregisterAllSources();
        ContextualActionSource* source = Source(Vector3(0, 0, c.distance));
        // The reach changes after the source has registered, so the sample must go by the current
        // value and not by the 3 m it registered with.
        source->SetCanBeInteractedDistance(c.reach);
        user->SampleNow();
        const auto& usable = user->UsableContextualActions();
        const bool found = std::find(usable.begin(), usable.end(), source) != usable.end();
        EXPECT_EQ(found, c.usable) << "reach " << c.reach << ", at " << c.distance;
        EXPECT_EQ(manager->CanUseContextualAction(user, source).Usable, c.usable)
            << "reach " << c.reach << ", at " << c.distance;
        // One sample and one direct query have run by now, yet a usable target counts 1: only the
        // sample readies it.
        EXPECT_EQ(TargetOf(source)->ready, c.usable ? 1 : 0) << "reach " << c.reach;
        source->gameObject()->SetActive(false);
    }
}

// The result flags build on each other: Interactable, then Reached, then Placed, then Usable. A
// failed stage leaves the later flags false, so the flags tell where a source was stopped.
TEST_F(ContextualActionTest, UsabilityFollowsTheTargetReachAngleAndRenderer) {
    ContextualActionSource* source = Source(Vector3(0, 0, 2));
    // No sample runs in this test, so the user's transform is cached by hand before the manager
    // measures from it.
    user->CacheTransform();

    ContextualActionUsability r = manager->CanUseContextualAction(user, source);
    EXPECT_TRUE(r.Usable && r.Interactable && r.Reached && r.Placed);
    EXPECT_FLOAT_EQ(r.SqrDistance, 4.0f);
    // The angle reads 0 although the user stands behind the source; the same position reads 180
    // below, once the use angle is switched on.
    EXPECT_NEAR(r.Angle, 0.0f, 1e-3f);

    // Out of reach: interactable only.
    source->SetCanBeInteractedDistance(1.0f);
    r = manager->CanUseContextualAction(user, source);
    EXPECT_TRUE(r.Interactable);
    EXPECT_FALSE(r.Reached || r.Placed || r.Usable);
    source->SetCanBeInteractedDistance(3.0f);

    // Used from behind its forward (the source faces +z, the user is at -z).
    source->SetUseAngle(true, 90.0f);
    r = manager->CanUseContextualAction(user, source);
    EXPECT_TRUE(r.Reached);
    EXPECT_FALSE(r.Placed || r.Usable);
    EXPECT_NEAR(r.Angle, 180.0f, 1e-3f);
    // Turned 180 degrees about y, the source faces -z and so the user, which brings the angle from
    // 180 to 0 and within the limit.
    source->transform()->SetRotation(platform::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_TRUE(manager->CanUseContextualAction(user, source).Usable);

    {
        platform::LogCapture log;
        // An angle of 0 would contradict the option being on, so the setter logs an error and
        // switches the option off.
        source->SetUseAngle(true, 0.0f);
        EXPECT_TRUE(
            log.Contains("[ERROR] Contextual action has Use Angle: True but with Angle: "
                         "0. We will set Use Angle to false."));
        EXPECT_FALSE(source->UseAngle());
    }

    // The target refuses, or the renderer is off: rejected before any
    // geometry.
    struct Reject {
        const char* what;
        bool accept, rendererOn;
    };
    auto* renderer = source->gameObject()->AddComponent<platform::Renderer>();
    source->SetRenderer(renderer);
    for (const Reject& c :
         {Reject{"target refuses", false, true}, Reject{"renderer off", true, false}}) {
        TargetOf(source)->accept = c.accept;
        renderer->SetEnabled(c.rendererOn);
        r = manager->CanUseContextualAction(user, source);
        EXPECT_FALSE(r.Interactable || r.Reached || r.Placed || r.Usable) << c.what;
        // The distance holds the largest float because it was not measured, so a rejected source
        // cannot pass for a near one in a comparison.
        EXPECT_EQ(r.SqrDistance, std::numeric_limits<float>::max()) << c.what;
    }
}

// Line of sight counts after placement: a hidden source keeps Placed, which the icon goes by, and
// loses only Usable.
TEST_F(ContextualActionTest, AWallBlocksTheSourceButNotItsInteractionIcon) {
    ContextualActionSource* source = Source(Vector3(0, 0, 2.5f));
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0, 1, 1.2f));
    // The wall spans z 1.1 to 1.3, so it crosses the line from the user at 0 to the source at 2.5.
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(4, 4, 0.2f));
    manager->SetVisibilityTestObstaclesLayer(platform::Physics::AllLayers);
    user->CacheTransform();

    ContextualActionUsability r = manager->CanUseContextualAction(user, source);
    EXPECT_TRUE(r.Placed) << "the icon of an InteractionDistance source shows";
    EXPECT_FALSE(r.Usable);

    // A collider on the source itself does not hide it.
    wall->SetActive(false);
    source->gameObject()->AddComponent<platform::BoxCollider>();
    EXPECT_TRUE(manager->CanUseContextualAction(user, source).Usable);
}

// Steps frames of 0.02 s so that the rhythm itself is tested: 0.35 s is 17.5 frames, so 10 frames
// after a sample nothing has changed, and after 20 the next one has run.
TEST_F(ContextualActionTest, SamplingRaisesSelectedAndUnselectedOnTheUnscaledRhythm) {
    ContextualActionSource* source = Source(Vector3(0, 0, 1));
    Frames(2);  // the user samples from its first physics step after it starts
    EXPECT_EQ(user->ActiveContextualActionSource(), source);
    EXPECT_TRUE(user->ContextualActionSelected());
    EXPECT_TRUE(source->IsCandidate());

    // The next sample comes 0.35 s after the last, not before.
    TargetOf(source)->accept = false;
    Frames(10);  // 0.2 s
    EXPECT_EQ(user->ActiveContextualActionSource(), source);
    Frames(10);
    EXPECT_EQ(user->ActiveContextualActionSource(), nullptr);
    EXPECT_TRUE(user->ContextualActionUnselected());
    EXPECT_FALSE(user->HasContextualAction());
    EXPECT_FALSE(source->IsCandidate());

    // Nothing found while nothing was active: selected, with no source.
    user->SampleNow();
    // Selected alone is therefore no proof of a source; a caller also has to check that the active
    // source is not null.
    EXPECT_TRUE(user->ContextualActionSelected());
    EXPECT_FALSE(user->ContextualActionUnselected());
    EXPECT_EQ(user->ActiveContextualActionSource(), nullptr);

    // Off stops sampling; on before Initialize does nothing.
    user->Toggle(false);
    EXPECT_FALSE(user->Listening());
    EXPECT_FALSE(user->IsEnabled());
    auto* fresh = GameObject::Create("Other")->AddComponent<ContextualActionUser>();
    // Switched off first, so that the check after Toggle(true) shows that this call had no effect,
    // whatever state the component was created in.
    fresh->Toggle(false);
    fresh->Toggle(true);
    EXPECT_FALSE(fresh->IsEnabled());
    EXPECT_FALSE(fresh->IsInitialized());
}

// In each phase the target is told before the triggers, and the triggers follow in the order they
// were added. A one-shot source leaves the table when the interaction starts, not when it ends,
// and still delivers the finish to everyone.
TEST_F(ContextualActionTest, AnInteractionTellsTheTargetAndTriggersAndAOneShotSourceLeaves) {
    ContextualActionSource* source = Source(Vector3(0, 0, 1));
    std::vector<std::string>& calls = TargetOf(source)->calls;
    for (const char* tag : {"first", "second"}) {
        auto* trigger = source->gameObject()->AddComponent<RecordingTrigger>();
        trigger->tag = tag;
        // Triggers and target share one vector; with separate ones the order between them would be
        // lost.
        trigger->calls = &calls;
    }
    // The source gathered its components before the triggers existed, so it has to gather them
    // again.
    source->RefreshComponents();
    source->SetActivateOnce(true);
    int started = 0, finished = 0;
    source->OnInteractionStarted.Subscribe(this, [&](ContextualActionUser*) { ++started; });
    source->OnInteractionFinished.Subscribe(this, [&](ContextualActionUser*, bool) { ++finished; });

    source->InteractionStarted(user);
    EXPECT_FALSE(source->IsRegistered());
    user->SampleNow();
    EXPECT_TRUE(user->UsableContextualActions().empty()) << "gone from the candidates";
    source->InteractionFinished(user, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"target.start", "first.start", "second.start",
                                               "target.ok", "first.end", "second.end"}));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(source->ToString(), "Chest, m_type: Loot, m_priorities: None");
}

TEST_F(ContextualActionTest, CreationChoosesTheLastTargetAndSwitchesOffWhatCannotWork) {
    {
        GameObject* go = GameObject::Create("Twice");
        go->AddComponent<ServerEntity>();
        go->AddComponent<FakeTarget>();
        auto* last = go->AddComponent<FakeTarget>();
        // Added last but bound to Gather, so it shows that the last compatible target wins, not
        // simply the last component.
        go->AddComponent<FakeTarget>()->binds = ContextualActionTypes::Gather;
        platform::LogCapture log;
        auto* source = go->AddComponent<ContextualActionSource>();
        source->SetType(ContextualActionTypes::Loot);
        source->RefreshComponents();
        EXPECT_EQ(source->ContextualTarget(), last);
        EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains("has more than one compatible target"));
        // Nothing here registers the source by hand; its own start-up does so during this frame.
        Frames(1);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_TRUE(source->IsRegistered());
        go->SetActive(false);
        EXPECT_FALSE(source->IsRegistered()) << "a disabled source leaves the table";
        go->SetActive(true);
        EXPECT_TRUE(source->IsRegistered()) << "and enabling registers it again";
    }
    struct Case {
        const char* what;
        bool target, entity, manager;
        const char* message;
    };
    const Case cases[] = {
        {"no target", false, true, true, "has no target"},
        {"no server entity", true, false, true, "needs a ServerEntity component attached"},
        {"no manager", true, true, false, "ContextualActionManager doesn't exist in the scene"},
    };
    // The row without a manager has to stay last: it destroys the fixture's manager, nothing
    // creates another, and `manager` must not be used afterwards.
    for (const Case& c : cases) {
        if (!c.manager)
            platform::Object::DestroyImmediate(manager->gameObject());
        GameObject* go = GameObject::Create(c.what);
        if (c.entity)
            go->AddComponent<ServerEntity>();
        if (c.target)
            go->AddComponent<FakeTarget>();
        go->AddComponent<ContextualActionSource>()->SetType(ContextualActionTypes::Loot);
        platform::LogCapture log;
        // The missing part is noticed in this frame, which logs the reason and switches the whole
        // object off, not just the source.
        Frames(1);
        EXPECT_FALSE(go->activeSelf()) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}

TEST_F(ContextualActionTest, AGenericSourceIsItsOwnTargetAndRefusesForbiddenUsers) {
    GameObject* go = GameObject::Create("Revive");
    go->AddComponent<ServerEntity>();
    auto* generic = go->AddComponent<GenericContextualActionSource>();
    generic->SetType(ContextualActionTypes::Dummy);
    generic->RefreshComponents();
    EXPECT_EQ(generic->ContextualTarget(), generic);
    EXPECT_TRUE(generic->IgnoreRaycastTest());
    EXPECT_TRUE(generic->CanBeInteracted(user));
    EXPECT_FALSE(generic->CanBeInteracted(nullptr));
    // Users are banned by game object but asked about by component, so the answer depends on the
    // object that carries the user.
    generic->AddForbiddenUser(user->gameObject());
    EXPECT_FALSE(generic->CanBeInteracted(user));
    // The ban shows in CanBeInteracted only; the error check still comes back empty for the same
    // user.
    EXPECT_FALSE(generic->CheckForErrorsBeforeTriggered(user->gameObject()).HasErrors());

    // Its own target is not told about its own interaction.
    bool finished = false;
    generic->OnInteractionFinished.Subscribe(
        this, [&](ContextualActionUser*, bool ok) { finished = ok; });
    // Passing these calls on to the target would bring them back to the same object. The event is
    // still raised and carries the success value.
    generic->InteractionStarted(user);
    generic->InteractionFinished(user, true);
    EXPECT_TRUE(finished);
}

}  // namespace
