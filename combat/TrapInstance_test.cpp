// Placed traps: who sets them off, the snare rule, what their blast spares,
// their death, and the record and state that carry them between devices.
#include "combat/TrapInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "combat/DamageManager.h"
#include "combat/ExplosionController.h"
#include "combat/ITrapEffect.h"
#include "combat/ProximityTrigger.h"
#include "core/pools/PoolInstances.h"
#include "needs/ContextualActionUser.h"
#include "needs/PickupSource.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// Tests count time in frames of this length: 40 frames are 0.8 s, 50 are 1.0 s. A change here
// shifts the sound and snare tests, whose frame counts are written out as numbers.
constexpr float DT = 0.02f;

// A trap effect that records what the trap hands it.
class RecordingEffect : public platform::Component, public ITrapEffect {
public:
    bool handlesDestruction = false;
    float duration = 1.0f;
    float probability = 1.0f;
    std::vector<DamageTarget*> damaged;
    int stopped = 0;
    // One byte on the wire, so a trap with this effect adds exactly one byte to its record. The
    // layout test finds it at index 10.
    uint8_t recordByte = 42;
    // Starts at -1, which no byte can hold, so an effect that was not read differs from one that
    // read 0.
    int readByte = -1;

    bool HandlesDestruction() const override { return handlesDestruction; }
    float Duration() const override { return duration; }
    void SetDuration(float d) override { duration = d; }
    float Probability() const override { return probability; }
    void SetProbability(float p) override { probability = p; }
    // Stores the pointer as it comes, null included. The destruction test relies on this, because
    // there the trap reports damage without a target.
    void OnDamage(DamageTarget* target, const Damage&) override { damaged.push_back(target); }
    void Serialize(platform::BinaryWriter& writer) override { writer.Write(recordByte); }
    void Deserialize(platform::BinaryReader& reader) override { readByte = reader.ReadByte(); }
    void Stop() override { ++stopped; }
};

class TrapInstanceTest : public platform::physicstest::PhysicsTest {
protected:
    // The base fixture goes first, then the trap's statics are cleared. The trap counter is one of
    // them: the numbering test expects its first trap to get number 0 whatever ran before.
    void SetUp() override {
        PhysicsTest::SetUp();
        TrapInstance::ResetStatics();
        ServerEntities::ResetAll();
        // Without gravity, objects stay where a test puts them while it runs frames.
        platform::Physics::SetGravity(Vector3::zero());
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        PhysicsTest::TearDown();
    }

    // A trap at the origin facing +z. It has no collider of its own: the
    // tests hand it the contacts its zone would report.
    TrapInstance* MakeTrap(bool withExplosion, bool withEffect = false) {
        // Each call overwrites `entity`, and `effect` only if one is asked for, so a test with two
        // traps must save the first one's pointers. Init is left to the caller, since many tests
        // set fields before it and some do without it.
        GameObject* go = GameObject::Create("Trap");
        entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        if (withExplosion)
            go->AddComponent<ExplosionController>();
        if (withEffect)
            effect = go->AddComponent<RecordingEffect>();
        // The trap is added last, so the explosion and the effect are already on the object
        // whenever the trap looks for them.
        auto* trap = go->AddComponent<TrapInstance>();
        return trap;
    }

    // A body with a damage target of `group` at (x, 0, z).
    platform::Collider* MakeBody(float x, float z, DamageGroups group = DamageGroups::Zombie) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition(Vector3(x, 0.0f, z));
        auto* body = go->AddComponent<platform::Rigidbody>();
        body->SetUseGravity(false);
        // A kinematic body is not pushed by the simulation; it moves only when a test sets its
        // position.
        body->SetIsKinematic(true);
        auto* collider = go->AddComponent<platform::CapsuleCollider>();
        auto* target = go->AddComponent<BasicDamageTarget>();
        target->SetDamageGroup(group);
        target->Initialize(100.0f);
        // Runs one frame before the collider is handed out, as callers read its attachedRigidbody
        // at once. The frame also advances the clock for whatever else is in the scene, such as a
        // trap already triggered.
        platform::Engine::RunFrame(DT);
        return collider;
    }
    // A body `degrees` off the trap's forward, `distance` away.
    platform::Collider* BodyAt(float degrees, float distance = 1.0f) {
        // Angles are measured from +z, the trap's forward, towards +x, so sine gives x and cosine
        // gives z. 40 degrees at distance 1 lands at about (0.643, 0, 0.766).
        const float r = degrees * platform::Mathf::Deg2Rad;
        return MakeBody(std::sin(r) * distance, std::cos(r) * distance);
    }
    static DamageTarget* TargetOf(platform::Collider* c) {
        // Goes through the rigidbody, so the collider must already be attached to one; a null
        // there would crash the test.
        return c->attachedRigidbody()->GetComponent<DamageTarget>();
    }

    ServerEntity* entity = nullptr;
    // Belongs to the latest trap made with an effect. A later trap without one leaves the old
    // pointer in place.
    RecordingEffect* effect = nullptr;
};

TEST_F(TrapInstanceTest, OnlyAValidBodyInsideTheTriggerArcSetsTheTrapOff) {
    struct Case {
        const char* name;
        float degrees;
        // A share of the blast arc, except that 1.0 lifts the limit altogether: the body at 170
        // degrees is accepted, although 60 * 1.0 would reach only 30 degrees either side.
        float triggerArcNormalized;
        // Passed to IsValidTarget as the sign that the contact came from a hard trigger. It skips
        // the arc check but not the group checks, as the last two cases show.
        bool hard;
        DamageGroups group;
        // The groups the trap reacts to. Scenario bodies are refused even when this is All, so
        // that rule stands apart from the mask.
        DamageGroups triggerGroups;
        bool valid;
    };
    // Blast arc 60: a trigger arc of 0.5 reaches 15 degrees either side.
    const Case cases[] = {
        {"inside the trigger arc", 10.0f, 0.5f, false, DamageGroups::Zombie, DamageGroups::All,
         true},
        {"outside the trigger arc", 40.0f, 0.5f, false, DamageGroups::Zombie, DamageGroups::All,
         false},
        {"a hard trigger ignores the arc", 40.0f, 0.5f, true, DamageGroups::Zombie,
         DamageGroups::All, true},
        {"a full trigger arc", 170.0f, 1.0f, false, DamageGroups::Zombie, DamageGroups::All, true},
        {"scenery never sets it off", 0.0f, 1.0f, true, DamageGroups::Scenario, DamageGroups::All,
         false},
        {"a group it may not hurt", 0.0f, 1.0f, true, DamageGroups::Zombie, DamageGroups::Player,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrapInstance* trap = MakeTrap(false);
        trap->m_damageArc = 60.0f;
        trap->m_triggerArcNormalized = c.triggerArcNormalized;
        trap->m_triggerGroups = c.triggerGroups;
        platform::Collider* body = BodyAt(c.degrees);
        // BodyAt makes a Zombie body, so the group of the case is set afterwards, before the trap
        // is asked.
        body->attachedRigidbody()->GetComponent<DamageTarget>()->SetDamageGroup(c.group);
        EXPECT_EQ(trap->IsValidTarget(body, c.hard), c.valid);
    }
}

TEST_F(TrapInstanceTest, AHardTriggerFiresForATargetTheZoneRefuses) {
    TrapInstance* trap = MakeTrap(false);
    trap->m_damageArc = 60.0f;
    trap->m_triggerArcNormalized = 0.5f;
    GameObject* wire = GameObject::Create("Wire");
    // The wire stands 50 units away, so the body is nowhere near it. Only the direct call to its
    // OnTriggerEnter makes the contact.
    wire->transform()->SetPosition(Vector3(50.0f, 0.0f, 0.0f));
    wire->AddComponent<platform::BoxCollider>();
    auto* hard = wire->AddComponent<ProximityTrigger>();
    // The test never marks the box as a trigger itself; adding ProximityTrigger did that. The
    // collider therefore has to be on the object first.
    EXPECT_TRUE(wire->GetComponent<platform::BoxCollider>()->isTrigger());
    // The wire is listed before Init, so it is known to the trap by the time Init has run and its
    // contacts can reach the trap.
    trap->m_hardTriggers.emplace_back(hard);
    trap->Init(nullptr, false);
    // The trigger arc is 60 * 0.5 = 30 degrees, 15 either side, so a body at 40 is outside it for
    // the zone and still counts for the wire.
    platform::Collider* body = BodyAt(40.0f);

    trap->OnTriggerEnter(body);
    EXPECT_FALSE(trap->IsTriggered());
    hard->OnTriggerEnter(body);
    EXPECT_TRUE(trap->IsTriggered());
    EXPECT_EQ(trap->GetServerStateIndex(), TrapInstance::STATE_TRIGGERED);
}

TEST_F(TrapInstanceTest, TheSnareFiresWhenItsTargetStopsComesCloseOrMovesAway) {
    struct Case {
        const char* name;
        // In the walk-through case the closest contact is 0.3, which stays above 0.22. The step
        // back to 0.31 is too small to fire; 0.45, which is 0.15 past the closest point, fires at
        // index 4.
        std::vector<float> distances;  // one contact per frame
        size_t firesAtContact;         // index of the contact that fires
        // Contact 75 comes 1.50 s after the first and contact 76 at 1.52 s, so rounding in the
        // clock may move the firing by one. The distance rules do not depend on time and get 0.
        size_t tolerance;              // contacts either side, for a rule on the clock
    };
    // 76 frames of 0.02 s pass 1.5 s after the first contact.
    std::vector<float> standing(80, 0.5f);
    const Case cases[] = {
        {"stops 0.5 from the centre", standing, 76, 1},
        {"comes within 0.22", {1.0f, 0.2f}, 1, 0},
        {"walks through", {1.0f, 0.5f, 0.3f, 0.31f, 0.45f}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrapInstance* trap = MakeTrap(false);
        trap->m_isSnareTrap = true;
        platform::Collider* body = MakeBody(0.0f, c.distances[0]);
        // The size doubles as "has not fired". It is beyond the accepted range in all three cases,
        // so a snare that stays silent fails the upper bound below.
        size_t fired = c.distances.size();
        for (size_t i = 0; i < c.distances.size() && fired == c.distances.size(); ++i) {
            body->transform()->SetPosition(Vector3(0.0f, 0.0f, c.distances[i]));
            // The contact is delivered by hand once per frame, and the frame after it moves the
            // clock on. The rule for a standing target needs both.
            trap->OnTriggerStay(body);
            if (trap->IsTriggered())
                fired = i;
            platform::Engine::RunFrame(DT);
        }
        EXPECT_LE(fired, c.firesAtContact + c.tolerance);
        // The tolerance is added on the left instead of subtracted on the right, because these are
        // unsigned and a difference below zero would wrap to a huge number.
        EXPECT_GE(fired + c.tolerance, c.firesAtContact);
        // Without an explosion the snare strikes its target itself.
        ASSERT_TRUE(trap->IsTriggered());
        const DamageTarget* target = TargetOf(body);
        EXPECT_EQ(trap->SnareTarget(), target);
    }
}

TEST_F(TrapInstanceTest, ASnareWithoutExplosionHurtsItsTargetDirectly) {
    TrapInstance* trap = MakeTrap(false);
    trap->m_isSnareTrap = true;
    trap->m_damage = 30.0f;
    // At 0.1 the body is inside the 0.22 limit, so closeness alone fires the snare without any
    // waiting.
    platform::Collider* body = MakeBody(0.0f, 0.1f);
    trap->OnTriggerEnter(body);
    // The second contact must not add a second hit: however the two calls share the work, the
    // buffer below holds one entry.
    trap->OnTriggerEnter(body);
    ASSERT_TRUE(trap->IsTriggered());
    // No frame runs between the contact and this check, so the hit is read while it still waits in
    // the target's buffer.
    const auto& buffer = TargetOf(body)->DamageBuffer();
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_FLOAT_EQ(buffer[0].RawDamageQuantity(), 30.0f);
    EXPECT_EQ(buffer[0].WeaponType(), DamageSourceTypes::Trap);
    EXPECT_EQ(buffer[0].AttackDirection(), AttackDirections::Center);
}

TEST_F(TrapInstanceTest, ALimitedBlastArcSparesWhatLiesOutsideIt) {
    TrapInstance* trap = MakeTrap(true, true);
    trap->m_damageArc = 60.0f;
    trap->Init(nullptr, false);
    // A blast arc of 60 reaches 30 degrees either side, so 40 is spared and 20 is hit.
    for (const auto& [degrees, hit] : {std::pair{40.0f, false}, std::pair{20.0f, true}}) {
        SCOPED_TRACE(degrees);
        // Both rounds share one trap and one effect; without clearing, a hit from one round would
        // count in the next.
        effect->damaged.clear();
        DamageTarget* target = TargetOf(BodyAt(degrees, 2.0f));
        const PartialDamage partial = trap->GeneratePartialDamage(100.0f, 1.0f);
        Damage damage(partial, target, 100.0f, target->transform()->position(), Vector3::forward(),
                      AttackDirections::Center);
        // Called directly in place of a real blast. The trap edits the damage it is given, so a
        // spared target ends with zero in both quantities and the effect is not told about it.
        trap->OnExplosionDamage(target, damage);
        EXPECT_FLOAT_EQ(damage.DamageReducedByArmor(), hit ? 100.0f : 0.0f);
        EXPECT_FLOAT_EQ(damage.RawDamageQuantity(), hit ? 100.0f : 0.0f);
        EXPECT_EQ(effect->damaged.size(), hit ? 1u : 0u);
    }
}

TEST_F(TrapInstanceTest, TheBlastIsTheTrapsOwn) {
    TrapInstance* trap = MakeTrap(true);
    // Set before Init and expected back as the explosion's DamageArea once the trap has been
    // triggered.
    trap->m_damageRadius = 4.0f;
    trap->Init(nullptr, false);
    trap->Trigger(false, false);
    const ExplosionController* explosion = trap->Explosion();
    // The explosion is already set up when Trigger returns; no frame has run in between.
    ASSERT_TRUE(explosion->Initialized());
    EXPECT_FLOAT_EQ(explosion->DamageArea(), 4.0f);
    // This trap was placed without an owner and not read from a record, and its blast counts as
    // Scenario. The record test shows the other case, where a received side is kept.
    EXPECT_EQ(explosion->ThrownBy(), DamageGroups::Scenario);
    const PartialDamage& partial = explosion->PartialDamage();
    EXPECT_EQ(partial.DamageSourceType, DamageSourceTypes::Trap);
    EXPECT_EQ(partial.DamageType, DamageTypes::Explosion);
    EXPECT_EQ(partial.FXHitType, FXHitTypes::Explosion);
    EXPECT_EQ(partial.DeathHitPresetType, DeathHitPresetTypes::Explosion);
    EXPECT_EQ(partial.HitForce, HitForceTypes::KnockBack);
    EXPECT_EQ(partial.DamageDoerId, trap->GetEntityId());
    EXPECT_EQ(trap->GetDamageDoerType(), DamageDoerTypes::LocalDamageDoer);
}

TEST_F(TrapInstanceTest, TheWarningSoundStopsWhenTheWarningEnds) {
    platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
    // The trap's sound is given the address of this cue, so the cue has to outlive the frames run
    // below.
    const game::testing::PlayableCueSO warning(10.0f);
    TrapInstance* trap = MakeTrap(false);
    // With a delay of 1.0 s the warning ends at 0.9 s. The checks sit on both sides of that: 40
    // frames reach 0.8 s, 10 more reach 1.0 s.
    trap->m_triggerDelay = 1.0f;
    trap->m_triggerSound.SetAudioCueSO(&warning);
    trap->Init(nullptr, false);
    trap->Trigger(false, false);
    platform::AudioSource* source = trap->m_triggerSound.MyAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(trap->IsPlayingSound());
    platform::Engine::RunFrames(40, DT);
    EXPECT_TRUE(source->isPlaying()) << "0.8 s: still warning";
    platform::Engine::RunFrames(10, DT);
    EXPECT_FALSE(source->isPlaying()) << "the warning ends 0.1 s before the blast";
    EXPECT_FALSE(trap->IsPlayingSound());
}

TEST_F(TrapInstanceTest, AShotTrapGoesOffAtOnceWithoutWarning) {
    TrapInstance* trap = MakeTrap(true);
    trap->Init(nullptr, false);
    DamageTarget* shooter = TargetOf(MakeBody(5.0f, 0.0f));
    Damage bullet(PartialDamage(), trap, 5.0f, trap->transform()->position(), Vector3::forward(),
                  AttackDirections::Center);
    // The bullet carries its own raw quantity, as the PartialDamage it is built from is left at
    // its defaults.
    bullet.SetRawDamageQuantity(5.0f);
    trap->ApplyDamageFinal_(bullet, true, false, false, false, true);
    (void)shooter;
    EXPECT_TRUE(trap->IsTriggered());
    EXPECT_TRUE(trap->TriggeredByDamage());
    EXPECT_FALSE(trap->IsPlayingSound());
    // The damage path overwrites the trap's delay with 0.01, the value that otherwise reports
    // STATE_TRIGGERED_AT_ONCE. The state below still says by damage, so that cause takes
    // precedence over the short delay.
    EXPECT_FLOAT_EQ(trap->m_triggerDelay, 0.01f);
    EXPECT_EQ(trap->GetServerStateIndex(), TrapInstance::STATE_TRIGGERED_BY_DAMAGE);
}

TEST_F(TrapInstanceTest, ADestroyedTrapThatMayNotFireEndsByItsEffectOrGoesAway) {
    {
        SCOPED_TRACE("an effect that handles destruction");
        TrapInstance* trap = MakeTrap(false, true);
        // Keeps death from setting the trap off in the usual way, which leaves the two endings
        // tested here.
        trap->m_triggerOnDeath = false;
        effect->handlesDestruction = true;
        trap->Init(nullptr, false);
        trap->Kill(Damage());
        EXPECT_TRUE(trap->IsTriggered());
        ASSERT_EQ(effect->damaged.size(), 1u);
        // The effect is called once with a null target, so any effect that handles destruction
        // must accept null in OnDamage.
        EXPECT_EQ(effect->damaged[0], nullptr);
        platform::Engine::RunFrame(DT);
        // Killing the trap does not remove the object here; ending it is left to the effect.
        EXPECT_FALSE(trap->gameObject()->IsPendingDestroy());
    }
    {
        SCOPED_TRACE("no such effect");
        TrapInstance* trap = MakeTrap(false);
        trap->m_triggerOnDeath = false;
        trap->Init(nullptr, false);
        // The reference turns false when the object is destroyed. After the next frame the raw
        // pointer must not be used, so the last check goes through the reference.
        platform::Ref<TrapInstance> ref(trap);
        trap->Kill(Damage());
        EXPECT_FALSE(trap->IsTriggered());
        platform::Engine::RunFrame(DT);
        EXPECT_FALSE(ref);
    }
}

TEST_F(TrapInstanceTest, ATrapOnAMovingCarrierFiresWhenItIsHurtAndHoldsItsPoolSlot) {
    for (const bool triggerOnDeath : {true, false}) {
        SCOPED_TRACE(triggerOnDeath ? "fires" : "goes away");
        GameObject* carrierObject = GameObject::Create("Carrier");
        auto* pool = carrierObject->AddComponent<SceneObjectPoolInstance>();
        carrierObject->AddComponent<BaseMovementController>();
        carrierObject->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        auto* carrierCollider = carrierObject->AddComponent<platform::CapsuleCollider>();
        auto* carrier = carrierObject->AddComponent<BasicDamageTarget>();
        carrier->Initialize(100.0f);
        TrapInstance* trap = MakeTrap(true);
        trap->m_triggerOnDeath = triggerOnDeath;
        // The parent is set before Init, and right after Init the trap already knows it is
        // attached and holds one lock on the carrier's pool.
        trap->transform()->SetParent(carrierObject->transform());
        trap->Init(nullptr, false);
        platform::Ref<TrapInstance> ref(trap);
        EXPECT_TRUE(trap->IsAttachedMobileObject());
        EXPECT_EQ(pool->RecycleLock(), 1);
        // Its own carrier never sets it off.
        platform::Engine::RunFrame(DT);
        ASSERT_NE(carrierCollider->attachedRigidbody(), nullptr);
        // Asked as a hard trigger, which skips the arc check, so the refusal comes from the body
        // being the trap's own carrier.
        EXPECT_FALSE(trap->IsValidTarget(carrierCollider, true));

        Damage scratch;
        scratch.SetDamageReducedByArmor(0.0f);
        // The carrier's event is raised by hand. With 0 in DamageReducedByArmor the trap ignores
        // the hit; with 3 below, it reacts.
        carrier->DamageApplied.Invoke(*carrier, scratch, false);
        EXPECT_FALSE(trap->IsTriggered());
        Damage hit;
        hit.SetDamageReducedByArmor(3.0f);
        carrier->DamageApplied.Invoke(*carrier, hit, false);
        if (triggerOnDeath) {
            EXPECT_TRUE(trap->IsTriggered());
            EXPECT_TRUE(trap->TriggeredByDamage());
            // A trap that fires lets go of its carrier first and stands in the scene without a
            // parent.
            EXPECT_EQ(trap->transform()->parent(), nullptr);
        }
        platform::Engine::RunFrame(DT);
        // The trap that fired is still there after one frame, while the one that may not fire has
        // been destroyed.
        EXPECT_EQ(static_cast<bool>(ref), triggerOnDeath);
        // Only the surviving trap needs removing. Either way the pool lock must be back at 0 once
        // the trap is gone, or the carrier's slot would stay held.
        if (ref)
            platform::Object::Destroy(trap->gameObject());
        platform::Engine::RunFrame(DT);
        EXPECT_EQ(pool->RecycleLock(), 0);
    }
}

TEST_F(TrapInstanceTest, TheStateIndexTellsHowTheTrapFired) {
    struct Case {
        const char* name;
        float delay;
        bool byDamage;
        int state;
    };
    const Case cases[] = {
        {"with a delay", 2.0f, false, TrapInstance::STATE_TRIGGERED},
        {"at once", 0.01f, false, TrapInstance::STATE_TRIGGERED_AT_ONCE},
        {"by damage", 2.0f, true, TrapInstance::STATE_TRIGGERED_BY_DAMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrapInstance* trap = MakeTrap(true);
        trap->Init(nullptr, false);
        EXPECT_EQ(trap->GetServerStateIndex(), TrapInstance::STATE_ARMED);
        // Set after Init and still decides the state, so the delay is read when the trap is
        // triggered.
        trap->m_triggerDelay = c.delay;
        trap->Trigger(false, c.byDamage);
        EXPECT_EQ(trap->GetServerStateIndex(), c.state);
    }
}

TEST_F(TrapInstanceTest, AReceivedStateSpendsOrFiresTheCopy) {
    struct Case {
        int index;
        // False for the first state a copy reads, true for later changes. A copy that first hears
        // of a trap already fired or picked up is switched off without firing; the same triggered
        // state as an update fires it.
        bool isUpdate;
        bool active;
        bool triggered;
        // STATE_TRIGGERED_AT_ONCE also arrives as triggered by damage, although the sender reports
        // it for a trap that was not hurt.
        bool byDamage;
    };
    const Case cases[] = {
        {TrapInstance::STATE_TRIGGERED, false, false, false, false},
        {TrapInstance::STATE_PICKED_UP, false, false, false, false},
        {TrapInstance::STATE_ARMED, false, true, false, false},
        {TrapInstance::STATE_TRIGGERED, true, true, true, false},
        {TrapInstance::STATE_TRIGGERED_BY_DAMAGE, true, true, true, true},
        {TrapInstance::STATE_TRIGGERED_AT_ONCE, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << (c.isUpdate ? " update" : " first read"));
        TrapInstance* trap = MakeTrap(true);
        trap->Init(nullptr, false);
        trap->ReadServerStateIndex(c.index, c.isUpdate);
        EXPECT_EQ(trap->gameObject()->activeSelf(), c.active);
        EXPECT_EQ(trap->IsTriggered(), c.triggered);
        EXPECT_EQ(trap->TriggeredByDamage(), c.byDamage);
    }
}

TEST_F(TrapInstanceTest, TheRecordCarriesDamageGroupsBlastAndEffects) {
    TrapInstance* trap = MakeTrap(true, true);
    trap->Init(nullptr, false);
    trap->m_damage = 100.5f;
    trap->m_triggerGroups = DamageGroups::Zombie;
    trap->Explosion()->SetThrownBy(DamageGroups::Player);
    trap->Explosion()->SetHeight(1.0f);
    platform::BinaryWriter writer;
    trap->Serialize(writer);
    const std::vector<uint8_t> bytes = writer.Data();
    // One marker byte, two bytes each for damage, trigger groups and the blast's side, two more at
    // 7 and 8, one for the effect count and one from the effect: 1 + 2 + 2 + 2 + 2 + 1 + 1 = 11.
    ASSERT_EQ(bytes.size(), 11u);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 100);  // halves to even
    EXPECT_EQ(bytes[3] | bytes[4] << 8, static_cast<int>(DamageGroups::Zombie));
    EXPECT_EQ(bytes[5] | bytes[6] << 8, static_cast<int>(DamageGroups::Player));
    EXPECT_EQ(bytes[9], 1);    // one effect
    EXPECT_EQ(bytes[10], 42);  // its record

    // MakeTrap points `effect` at the copy's effect from here on, so the readByte check below
    // looks at the receiver.
    TrapInstance* copy = MakeTrap(true, true);
    platform::BinaryReader reader(bytes);
    copy->Deserialize(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(copy->IsDeserialized());
    // The record holds whole points only, so 100.5 arrives as 100.
    EXPECT_FLOAT_EQ(copy->m_damage, 100.0f);
    EXPECT_EQ(copy->m_triggerGroups, DamageGroups::Zombie);
    EXPECT_EQ(copy->Explosion()->ThrownBy(), DamageGroups::Player);
    EXPECT_NEAR(copy->Explosion()->Height(), 1.0f, 1e-3f);
    EXPECT_EQ(effect->readByte, 42);

    // A copy that was deserialized keeps the sender's blast side and damage.
    copy->Trigger(true, false);
    EXPECT_EQ(copy->Explosion()->ThrownBy(), DamageGroups::Player);
    EXPECT_FLOAT_EQ(copy->Explosion()->PartialDamage().RawDamageQuantity, 100.0f);
}

TEST_F(TrapInstanceTest, TheRecordedDamageIsCappedAtTheFieldsWidth) {
    TrapInstance* trap = MakeTrap(false);
    trap->m_damage = 70000.0f;
    platform::BinaryWriter writer;
    trap->Serialize(writer);
    const std::vector<uint8_t>& bytes = writer.Data();
    // Capped, not wrapped: keeping only the low 16 bits of 70000 would give 4464.
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 65535);
    // The side is written as 0 instead of being left out, so the fields after it keep their
    // positions.
    EXPECT_EQ(bytes[5] | bytes[6] << 8, 0);  // no explosion: no side
}

TEST_F(TrapInstanceTest, ACorruptRecordChangesNothingItCannotRead) {
    struct Case {
        const char* name;
        // The second and third records hold a readable damage of 1, so they show whether the trap
        // takes over values before the whole record has been read.
        std::vector<uint8_t> bytes;
        bool readerOk;
    };
    const Case cases[] = {
        {"another marker", {7, 1, 0, 1, 0, 0, 0, 0, 0, 0}, true},
        {"truncated", {255, 1, 0}, false},
        {"more effects than the trap has", {255, 1, 0, 1, 0, 0, 0, 0, 0, 3, 1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        TrapInstance* trap = MakeTrap(true);
        trap->m_damage = 80.0f;
        platform::BinaryReader reader(c.bytes);
        trap->Deserialize(reader);
        // A wrong marker is turned down without a failed read, so the reader stays Ok. The other
        // two records leave it failed.
        EXPECT_EQ(reader.Ok(), c.readerOk);
        // Still 80, not the 1 from the record: a record that fails part way changes nothing, even
        // in fields that were read before the failure.
        EXPECT_FLOAT_EQ(trap->m_damage, 80.0f);
        EXPECT_EQ(trap->AdditionalEffects().size(), 0u);
    }
}

TEST_F(TrapInstanceTest, NewTrapsAreNumberedForTheirOwner) {
    TrapInstance* first = MakeTrap(false);
    // Saved now, because the next MakeTrap replaces `entity`.
    ServerEntity* firstEntity = entity;
    first->Init(nullptr, false);
    TrapInstance* second = MakeTrap(false);
    second->Init(nullptr, false);
    EXPECT_EQ(firstEntity->LocalId(), ":tr0");
    EXPECT_EQ(entity->LocalId(), ":tr1");
    EXPECT_TRUE(entity->IsLinkedWithServer());
    // The counter holds the next number to give out: two traps took 0 and 1, so it stands at 2.
    EXPECT_EQ(TrapInstance::TrapIndex(), 2);
    EXPECT_FALSE(second->PlacedByHuman());
}

TEST_F(TrapInstanceTest, TheOwnersRemoteTriggerFiresItsLiveRemoteTrapsOnce) {
    auto* survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
    std::vector<TrapInstance*> traps;
    for (const bool remote : {true, false, true, true}) {
        TrapInstance* trap = MakeTrap(false);
        // Set before Init, since Init is what enters a remotely triggered trap in the survivor's
        // list. The second trap has it off and is missing there.
        trap->m_isRemotelyTriggered = remote;
        trap->Init(survivor, false);
        traps.push_back(trap);
    }
    // Placing again (a re-read record) keeps one entry.
    survivor->RegisterRemotelyTriggeredObject(traps[0]);
    ASSERT_EQ(survivor->RemotelyTriggeredObjects(),
              (std::vector<IAttachableObject*>{traps[0], traps[2], traps[3]}));
    EXPECT_TRUE(survivor->CanTriggerObjects());

    // A destroyed trap and a killed one leave the list.
    traps[3]->m_triggerOnDeath = false;
    // With m_triggerOnDeath off, the kill removes the trap without firing it.
    traps[3]->Kill(Damage());
    platform::Object::Destroy(traps[2]->gameObject());
    // The frame carries out both removals. After it, traps[2] and traps[3] must not be
    // dereferenced, and the checks below use only the other two.
    platform::Engine::RunFrame(DT);
    ASSERT_EQ(survivor->RemotelyTriggeredObjects(), (std::vector<IAttachableObject*>{traps[0]}));

    survivor->RemotelyTriggerAllObjects();
    EXPECT_TRUE(traps[0]->IsTriggered());
    EXPECT_FALSE(traps[0]->TriggeredByDamage());
    EXPECT_FALSE(traps[1]->IsTriggered()) << "not remotely fired";
    // Firing also empties the list, so a second remote trigger finds nothing to set off.
    EXPECT_TRUE(survivor->RemotelyTriggeredObjects().empty());
    EXPECT_FALSE(survivor->CanTriggerObjects());
}

// A placed trap is picked up again only by its owner, never counts for wall
// placement, and a peer's pick-up spends the local copy's pick-up source.
TEST_F(TrapInstanceTest, APlacedTrapsPickUpServesOnlyItsOwner) {
    GameObject* owner = GameObject::Create("Survivor");
    // The user component shares an object with the Survivor. Init is given only the Survivor, and
    // the pick-up ends up restricted to this user.
    auto* ownerUser = owner->AddComponent<ContextualActionUser>();
    auto* survivor = owner->AddComponent<Survivor>();
    auto* stranger = GameObject::Create("Stranger")->AddComponent<ContextualActionUser>();
    TrapInstance* trap = MakeTrap(false);
    trap->gameObject()->AddComponent<InteractiveEntity>();
    // The pick-up parts are added before Init, which sets their restriction and placement flags.
    auto* pickup = trap->gameObject()->AddComponent<PickupSource>();
    // The second argument marks the trap as wall mounted, which the pick-up reports below; the
    // other tests pass false.
    trap->Init(survivor, true);
    EXPECT_TRUE(pickup->IsRestricted());
    EXPECT_EQ(pickup->RestrictedToUser(), ownerUser);
    EXPECT_FALSE(pickup->CanBeInteracted(stranger));
    EXPECT_TRUE(pickup->IgnoreForWallPlacment());
    EXPECT_FALSE(pickup->IgnoreForBuildingPlacement()) << "no parent";
    EXPECT_TRUE(pickup->IsWallMounted());

    // Stands in for an update from a peer. It consumes the local pick-up source, and the trap then
    // reports that same state itself.
    trap->ReadServerStateIndex(TrapInstance::STATE_GATHER_CONSUMED, true);
    EXPECT_TRUE(pickup->Consumed());
    EXPECT_EQ(trap->GetServerStateIndex(), TrapInstance::STATE_GATHER_CONSUMED);
}

TEST_F(TrapInstanceTest, AreaQueriesCanLeaveTrapsOut) {
    auto* manager = GameObject::Create("Managers")->AddComponent<DamageManager>();
    TrapInstance* trap = MakeTrap(false);
    trap->Init(nullptr, false);
    DamageTarget* body = TargetOf(MakeBody(0.5f, 0.0f));
    for (const bool ignoreTraps : {false, true}) {
        // The query points this at a list the test does not own, so each round reads its result
        // before asking again.
        const std::vector<DamageTarget*>* found = nullptr;
        DamageTarget* nearest = nullptr;
        manager->GetDamageTargetsInArea(Vector3::zero(), 3.0f, DamageGroups::All, found, nearest,
                                        nullptr, false, ignoreTraps);
        ASSERT_NE(found, nullptr);
        const bool hasTrap = std::find(found->begin(), found->end(), trap) != found->end();
        EXPECT_EQ(hasTrap, !ignoreTraps);
        // The body is the control: it is found in both rounds, so the flag leaves out traps and
        // not everything near the centre.
        EXPECT_NE(std::find(found->begin(), found->end(), body), found->end());
    }
}

TEST(TrapInstanceDisplayTest, ArcOutlinesRunFromTheCentreAcrossTheArcAndBack) {
    struct Case {
        float arc;
        bool wall;
        size_t count;
    };
    const Case cases[] = {
        {60.0f, false, 16}, {10.0f, false, 7}, {60.0f, true, 17}, {62.5f, false, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.arc << (c.wall ? " wall" : ""));
        const auto points = TrapInstance::ArcOutlinePoints(2.0f, c.arc, c.wall, 1.5f);
        ASSERT_EQ(points.size(), c.count);
        // A wall outline has one extra point in front, at the given height, which is why 60
        // degrees gives 17 points instead of 16. The flat outline starts after it.
        const size_t first = c.wall ? 1 : 0;
        if (c.wall) {
            EXPECT_FLOAT_EQ(points[0].y, 1.5f);
        }
        EXPECT_FLOAT_EQ(points[first].magnitude(), 0.0f);
        EXPECT_FLOAT_EQ(points.back().magnitude(), 0.0f);
        // For 60 degrees and radius 2 the half arc is 30, so the outline runs from x = -1 to x =
        // 1, both at z = 1.732.
        const float half = c.arc / 2.0f * platform::Mathf::Deg2Rad;
        EXPECT_NEAR(points[first + 1].x, -2.0f * std::sin(half), 1e-4f);
        // The last point is the centre again, so the arc ends one before it. At 62.5 degrees it
        // must still end exactly on the edge, at x = 2 * sin(31.25) = 1.037.
        EXPECT_NEAR(points[points.size() - 2].x, 2.0f * std::sin(half), 1e-4f);
        EXPECT_NEAR(points[first + 1].z, 2.0f * std::cos(half), 1e-4f);
    }
}

TEST(TrapInstanceDisplayTest, TheMiniMapIconFollowsTheItemAndTheOwner) {
    struct Case {
        ItemIds item;
        EntityIconType mine;
        EntityIconType ally;
    };
    const Case cases[] = {
        {ItemIds::BearTrap, EntityIconType::BearTrapPlayer, EntityIconType::BearTrapAlly},
        {ItemIds::AntipersonnelMine, EntityIconType::AntiPersonalMinePlayer,
         EntityIconType::AntiPersonalMineAlly},
        {ItemIds::C4, EntityIconType::C4Player, EntityIconType::C4Ally},
        {ItemIds::ClaymoreMine, EntityIconType::ClaymorePlayer, EntityIconType::ClaymoreAlly},
        {ItemIds::None, EntityIconType::PlayerAttachable, EntityIconType::AllyAttachable},
    };
    // The second argument chooses between the owner's icon and the ally's. An item without an icon
    // of its own, here None, gets the general attachable pair.
    for (const Case& c : cases) {
        EXPECT_EQ(TrapInstance::GetMiniMapIcon(c.item, true), c.mine);
        EXPECT_EQ(TrapInstance::GetMiniMapIcon(c.item, false), c.ally);
    }
}

}  // namespace
