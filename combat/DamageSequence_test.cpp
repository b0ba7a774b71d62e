// The damage sequence: which hits it plays, the movement lock it holds for
// exactly as long as the reaction runs, and its state stream.
#include "combat/DamageSequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/HealthComponent.h"
#include "combat/HitFeedbackController.h"
#include "combat/ZombieDamageTarget.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/PlayerDamageTarget.h"
#include "player/StoppingPowerController.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::Vector3;

namespace {

// The direction is always Right, which the byte test relies on. A different sourceId is enough to
// make two hits unequal.
std::shared_ptr<DamageSequenceParam> Param(HitForceTypes force, int sourceId = 12,
                                           const Vector3& origin = Vector3(1, 0, 2)) {
    auto param = std::make_shared<DamageSequenceParam>();
    param->HitForce = force;
    param->DamageSourceId = sourceId;
    param->AttackDirection = AttackDirections::Right;
    param->DamageOrigin = origin;
    return param;
}

class DamageSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An asset with nothing but its type, so the reactions in these tests run on the default
        // values of their parameters.
        WriteFile("definitions/hits/Hit.json", R"({ "type": "HitReactionParamsSO" })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/DamageSeq.json", R"({ "name": "DamageSeq", "components": [
            { "type": "DamageSequence", "sequenceType": "Damage",
              "sequencePriority": "Priority5" } ] })");
    }
    void TearDown() override {
        // The folder is static state, so it is put back before the base takes its fixture down;
        // later tests would otherwise look for definitions in this test's folder.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // A survivor-like actor: movement, hit feedback (with or without its
    // parameter assets), a networked entity and the damage sequence.
    platform::GameObject* MakeActor(bool managedHere, bool withParams = true) {
        // The same text is used for all three reactions, so an actor has either all of its
        // parameter assets or none. The test of the missing asset counts three reports for that
        // reason.
        const std::string reaction = withParams ? R"({ "m_hitReactionParams": "hits/Hit" })" : "{}";
        // Written anew on each call, because the reactions in it depend on withParams.
        WriteFile("templates/Actor.json",
                  R"({ "name": "Actor", "components": [
            { "type": "ServerEntity" },
            { "type": "HumanController" },
            { "type": "HitFeedbackController", "m_hitReactionLightAdditive": )" +
                      reaction + R"(, "m_hitReactionLight": )" + reaction +
                      R"(, "m_hitReactionKnockBack": )" + reaction + R"( },
            { "type": "SequencePlayer", "sequenceTemplates": ["DamageSeq"] },
            { "type": "ActorStateSwitcher" } ] })");
        // The file keeps its name while its content may change between calls. Without clearing, an
        // actor could be built from the template of an earlier call.
        platform::ObjectTemplate::ClearCache();
        platform::GameObject* actor = platform::Instantiate("Actor");
        EXPECT_NE(actor, nullptr);
        // The entity and the hit feedback get the same flag: the step asks the entity whether it
        // may end itself, and the feedback decides with it how it runs.
        actor->GetComponent<ServerEntity>()->SetIsManagedLocally(managedHere);
        actor->GetComponent<HitFeedbackController>()->Initialize(nullptr, nullptr, managedHere);
        actor->GetComponent<ActorStateSwitcher>()->Initialize(actor);
        return actor;
    }
    // Returns the actor's own instance of the sequence, not the template, or null when the player
    // holds none.
    static DamageSequence* SequenceOf(platform::GameObject* actor) {
        for (const auto& ref : actor->GetComponent<SequencePlayer>()->Sequences()) {
            if (auto* sequence = dynamic_cast<DamageSequence*>(ref.Get()))
                return sequence;
        }
        return nullptr;
    }
    // True as soon as one of the four permissions is missing, so a false result proves a complete
    // release. FullyLocked needs all four missing, so a true result proves a complete lock.
    // Neither is the opposite of the other; tests use each in its strong direction.
    static bool Locked(platform::GameObject* actor) {
        const auto* movement = actor->GetComponent<BaseMovementController>();
        return !movement->CanApplyMovement() || !movement->CanApplyRotation() ||
               !movement->CanApplyAnimatorMovement() || !movement->CanApplyAim();
    }
    static bool FullyLocked(platform::GameObject* actor) {
        const auto* movement = actor->GetComponent<BaseMovementController>();
        return !movement->CanApplyMovement() && !movement->CanApplyRotation() &&
               !movement->CanApplyAnimatorMovement() && !movement->CanApplyAim();
    }
};

TEST_F(DamageSequenceTest, TheStateStreamIsTheHeaderThenTheHitsFieldsByteForByte) {
    platform::GameObject* actor = MakeActor(true);
    DamageSequence* sequence = SequenceOf(actor);
    ASSERT_NE(sequence, nullptr);
    ASSERT_TRUE(actor->GetComponent<ActorStateSwitcher>()->TryToChangeState(
        Param(HitForceTypes::KnockBack, -1, Vector3(1.0f, -2.0f, 0.5f))));
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    sequence->Serialize(writer);
    // 19 bytes in all: three of the header, two for the source, one each for direction and force,
    // and three floats of four bytes. The floats are little-endian, so 1.0, which is 0x3F800000,
    // appears as 00 00 80 3F.
    const std::vector<uint8_t> golden = {
        0x00, 0xFF, 0x00,        // step 0 runs, none ended before
        0xFF, 0xFF,              // source -1 as 65535
        0x02, 0x04,              // Right, KnockBack
        0x00, 0x00, 0x80, 0x3F,  // 1.0
        0x00, 0x00, 0x00, 0xC0,  // -2.0
        0x00, 0x00, 0x00, 0x3F,  // 0.5
    };
    EXPECT_EQ(bytes, golden);

    platform::BinaryReader reader(bytes);
    const SequenceState state = sequence->Deserialize(reader);
    EXPECT_EQ(state.StepIndex, 0);
    // The 0xFF of the header comes back as -1: no step ran before this one.
    EXPECT_EQ(state.OldStepIndex, -1);
    const auto* read = dynamic_cast<const DamageSequenceParam*>(state.Params.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SequenceType(), SequenceTypes::Damage);
    // The source id is read as unsigned, so the -1 that was sent is not restored. Code that
    // receives a state must not compare it with -1.
    EXPECT_EQ(read->DamageSourceId, 65535);
    EXPECT_EQ(read->HitForce, HitForceTypes::KnockBack);
    EXPECT_EQ(read->AttackDirection, AttackDirections::Right);
    EXPECT_EQ(read->DamageOrigin, Vector3(1.0f, -2.0f, 0.5f));
}

TEST_F(DamageSequenceTest, ParametersCompareTheirOriginsWithinATolerance) {
    const auto base = Param(HitForceTypes::Light, 3, Vector3(0, 0, 0));
    // The squared distance is compared with 0.1: an offset of 0.3 gives 0.09 and is equal, 0.4
    // gives 0.16 and is not.
    EXPECT_TRUE(base->IsEqualTo(Param(HitForceTypes::Light, 3, Vector3(0.3f, 0, 0)).get()));
    EXPECT_FALSE(base->IsEqualTo(Param(HitForceTypes::Light, 3, Vector3(0.4f, 0, 0)).get()));
    EXPECT_FALSE(base->IsEqualTo(Param(HitForceTypes::KnockBack, 3, Vector3()).get()));
    EXPECT_FALSE(base->IsEqualTo(nullptr));
    // The fields of the hit must be reset even when recycleAll is false.
    base->Recycle(false);
    EXPECT_EQ(base->DamageSourceId, -1);
    EXPECT_EQ(base->HitForce, HitForceTypes::None);
}

TEST_F(DamageSequenceTest, OnlyLightAndKnockBackHitsArePlayed) {
    platform::GameObject* actor = MakeActor(true);
    platform::LogCapture log;
    auto* switcher = actor->GetComponent<ActorStateSwitcher>();
    // These two forces are offered to the sequence as they are. Damage targets never get this
    // refusal for a knock-down, because they turn it into a knock-back first.
    for (HitForceTypes refused : {HitForceTypes::LightAdditive, HitForceTypes::KnockDown}) {
        EXPECT_FALSE(switcher->TryToChangeState(Param(refused)));
        // The refusal comes before Play, so no lock may have been taken.
        EXPECT_FALSE(Locked(actor));
    }
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "Supported HitForces are Light and Knockback"));
}

TEST_F(DamageSequenceTest, MovementStaysLockedUntilTheReactionEndsAlsoWhenAHitRestartsIt) {
    platform::GameObject* actor = MakeActor(true);
    auto* switcher = actor->GetComponent<ActorStateSwitcher>();
    DamageSequence* sequence = SequenceOf(actor);
    ASSERT_TRUE(switcher->TryToChangeState(Param(HitForceTypes::KnockBack)));
    EXPECT_TRUE(FullyLocked(actor));
    // Far enough into the first reaction to be in the middle of it, yet before its end, so the
    // next hit restarts a running play.
    Frames(20);
    // Source 13 instead of 12 makes this a different hit from the one that is playing.
    ASSERT_TRUE(switcher->TryToChangeState(Param(HitForceTypes::KnockBack, 13)));
    EXPECT_TRUE(FullyLocked(actor));
    const auto* movement = actor->GetComponent<BaseMovementController>();
    // The limit of 80 frames keeps a play that never ends from hanging the test; the check after
    // the loop reports it instead. The lock is checked before each frame is run, so it is tested
    // for as long as the sequence is still running.
    for (int frame = 0; frame < 80 && sequence->RunningMode() != SequenceRunningModes::None;
         ++frame) {
        EXPECT_TRUE(FullyLocked(actor)) << frame;
        Frames(1);
    }
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled());
    EXPECT_TRUE(movement->CanApplyMovement());
    // Play ran twice but the reaction ended once, so that one unlock has to free everything.
    EXPECT_FALSE(Locked(actor));
}

TEST_F(DamageSequenceTest, ARemoteCopyReplaysTheStreamAndKeepsItsStepUntilTheStreamEndsIt) {
    platform::GameObject* local = MakeActor(true);
    ASSERT_TRUE(local->GetComponent<ActorStateSwitcher>()->TryToChangeState(
        Param(HitForceTypes::Light, 44, Vector3(3, 0, 1))));
    // The bytes come from a running play on a managing device, so the remote actor gets what a
    // peer would really send.
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    SequenceOf(local)->Serialize(writer);

    platform::GameObject* remote = MakeActor(false);
    DamageSequence* sequence = SequenceOf(remote);
    platform::BinaryReader reader(bytes);
    const SequenceState state = sequence->Deserialize(reader);
    // Takes the step index and the old step's result from the stream as well, the way a received
    // state is applied.
    ASSERT_TRUE(remote->GetComponent<ActorStateSwitcher>()->TryToSyncSequenceWithServer(
        SequenceTypes::Damage, state.Params, state.StepIndex, state.OldStepIndex,
        state.OldStepEndMode));
    ASSERT_NE(sequence->Params(), nullptr);
    EXPECT_EQ(sequence->Params()->DamageSourceId, 44);
    EXPECT_EQ(sequence->Params()->HitForce, HitForceTypes::Light);
    EXPECT_EQ(sequence->Params()->DamageOrigin, Vector3(3, 0, 1));
    Frames(60);  // well past the reaction
    // On a device that does not manage the actor the step never ends itself, so the finished
    // reaction leaves both the step and the lock in place.
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::Running);
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_TRUE(FullyLocked(remote));
    // The same parameters and the same step, so a repeated state must not restart the reaction.
    EXPECT_EQ(sequence->HaveToSyncSequence(state.Params.get(), 0),
              BaseSequence::SequenceSyncReason::NoNeedToSync);
    // Stands for the stream ending the play. No reaction end has released the lock before this, so
    // End has to do it.
    sequence->End(SequenceEndModes::OnlineSync);
    EXPECT_FALSE(Locked(remote));
}

TEST_F(DamageSequenceTest, AReactionWithoutItsParameterAssetStillEndsAndReleasesTheActor) {
    // Created before the actor, so that reports made while the actor is being set up are counted
    // too.
    platform::LogCapture log;
    platform::GameObject* actor = MakeActor(true, false);
    auto* switcher = actor->GetComponent<ActorStateSwitcher>();
    DamageSequence* sequence = SequenceOf(actor);
    // The second hit shows that the actor was really freed by the first, and that the missing
    // assets are not reported again.
    for (int hit = 0; hit < 2; ++hit) {
        ASSERT_TRUE(switcher->TryToChangeState(Param(HitForceTypes::KnockBack, 20 + hit)));
        // Three frames are far fewer than a real reaction takes: with nothing active the step has
        // to end almost at once.
        Frames(3);
        EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
        EXPECT_FALSE(Locked(actor));
    }
    size_t reports = 0;
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.message.find("There is no Hitreaction params assigned to Actor") !=
            std::string::npos)
            ++reports;
    }
    EXPECT_EQ(reports, 3u);  // once per reaction, not once per hit or frame
}

// --- What a hit on a creature or a survivor starts ---------------------------

class TargetHitReactionTest : public DamageSequenceTest {
protected:
    void SetUp() override {
        DamageSequenceTest::SetUp();
        // The registry is static and hands out ids in sequence. Resetting it on both sides of a
        // test lets the first registered actor get INITIAL_SERVER_ID and leaves nothing behind for
        // later tests.
        ServerEntities::ResetAll();
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        DamageSequenceTest::TearDown();
    }
    // An offline zombie: registered as a level's creature set-up does it.
    template <class Target>
    Target* MakeTarget(const char* localId, bool registerInServer = true) {
        // The actor is managed here, so its reactions may move it and its damage sequence ends by
        // itself.
        platform::GameObject* actor = MakeActor(true);
        // The local id is set before registering. Tests that create several actors give each its
        // own id.
        actor->GetComponent<ServerEntity>()->SetLocalId(localId);
        if (registerInServer)
            actor->GetComponent<ServerEntity>()->RegisterInServer(std::string_view(), false);
        auto* target = actor->AddComponent<Target>();
        target->Initialize(100.0f);
        return target;
    }
    // Raw and reduced quantity are the same, so a hit of 10 takes exactly 10 of the 100 health
    // that MakeTarget gives.
    static Damage Hit(HitForceTypes force, float quantity = 10.0f) {
        Damage damage;
        damage.SetRawDamageQuantity(quantity);
        damage.SetDamageReducedByArmor(quantity);
        damage.SetDamageType(DamageTypes::Melee);
        damage.SetHitForce(force);
        return damage;
    }
    static float Health(const DamageTarget* target) {
        return target->GetComponent<HealthComponent>()->GetCurrentHealth();
    }
    // Both conditions count: the running sequence must be the damage sequence, and it must still
    // be in a running mode. When nothing runs the cast gives null and the answer is false.
    static bool DamageSequenceRuns(const DamageTarget* target) {
        const BaseSequence* running = target->GetComponent<ActorStateSwitcher>()->RunningSequence();
        return dynamic_cast<const DamageSequence*>(running) != nullptr &&
               running->RunningMode() != SequenceRunningModes::None;
    }
};

TEST_F(TargetHitReactionTest, AnOfflineCreatureTakesDamageOnlyOnceRegistered) {
    auto* zombie = MakeTarget<ZombieDamageTarget>("spawn-1", false);
    // Force None keeps reactions out of this test, so only the damage itself is judged.
    Damage early = Hit(HitForceTypes::None);
    EXPECT_FALSE(zombie->ApplyDamageFinal_(early, true, true, true, false, false));
    EXPECT_EQ(Health(zombie), 100.0f) << "no server id yet";

    auto* entity = zombie->GetComponent<ServerEntity>();
    // The same call that MakeTarget leaves out when registerInServer is false. From here on the
    // identical hit is accepted and takes 10 health.
    entity->RegisterInServer(std::string_view(), false);
    int id = -1;
    ASSERT_TRUE(entity->TryToGetServerId(id));
    EXPECT_EQ(id, ServerEntities::INITIAL_SERVER_ID);
    Damage hit = Hit(HitForceTypes::None);
    EXPECT_TRUE(zombie->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_EQ(Health(zombie), 90.0f);
}

TEST_F(TargetHitReactionTest, TheHitForceAndFlagsChooseTheReaction) {
    struct Case {
        HitForceTypes force;
        bool showFx;
        bool affectMovement;
        bool additive;  // the light additive reaction plays
        bool sequence;  // the damage sequence starts
    };
    // The additive reaction depends on showFx: without it the same force plays nothing. The
    // sequence depends on affectMovement instead, so a knock-back with effects off still starts
    // it, and a light hit without movement does not.
    const Case cases[] = {
        {HitForceTypes::LightAdditive, true, true, true, false},
        {HitForceTypes::LightAdditive, false, true, false, false},
        {HitForceTypes::Light, true, true, false, true},
        {HitForceTypes::Light, true, false, false, false},
        {HitForceTypes::KnockBack, false, true, false, true},
        // A knock-down (a close shotgun blast, a heavy swing) plays the
        // knock-back: the sequence has no reaction of its own for it.
        {HitForceTypes::KnockDown, true, true, false, true},
        {HitForceTypes::None, true, true, false, false},
    };
    platform::LogCapture log;
    int n = 0;
    for (const Case& c : cases) {
        // n grows by two per row, once for each kind of target, so the row printed as 6 is the
        // fourth of the table.
        SCOPED_TRACE(n);
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(kind == 0 ? "zombie" : "survivor");
            // All actors of this test are registered side by side, so each one needs an id of its
            // own.
            const std::string id = "actor-" + std::to_string(n++);
            DamageTarget* target =
                kind == 0 ? static_cast<DamageTarget*>(MakeTarget<ZombieDamageTarget>(id.c_str()))
                          : static_cast<DamageTarget*>(MakeTarget<PlayerDamageTarget>(id.c_str()));
            Damage hit = Hit(c.force);
            EXPECT_TRUE(static_cast<BasicDamageTarget*>(target)->ApplyDamageFinal_(
                hit, true, c.showFx, c.affectMovement, false, false));
            EXPECT_EQ(Health(target), 90.0f) << "the damage counts whatever the reaction";
            const auto* feedback = target->GetComponent<HitFeedbackController>();
            // Compared as booleans, so the rows with false also prove that the additive reaction
            // did not play.
            EXPECT_EQ(feedback->CurrentState() == HitForceTypes::LightAdditive, c.additive);
            EXPECT_EQ(DamageSequenceRuns(target), c.sequence);
        }
    }
    // A knock-down passed on unchanged would be refused by CanBePlayed and logged as an error, so
    // the zero also shows that it was turned into a knock-back beforehand.
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(TargetHitReactionTest, AZombieAtItsStoppingFloorIsKnockedBackEvenByAForcelessHit) {
    auto* zombie = MakeTarget<ZombieDamageTarget>("spawn-1");
    // Added after MakeTarget has initialized the target, so the target must also find a controller
    // that arrives this late.
    auto* stopping = zombie->gameObject()->AddComponent<StoppingPowerController>();
    Damage hit = Hit(HitForceTypes::None);
    hit.SetStoppingPowerQuantity(100.0f);  // drives the speed factor to its floor
    EXPECT_TRUE(zombie->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_TRUE(DamageSequenceRuns(zombie));
    // The hit itself carried None, so the KnockBack in the parameter was chosen by the target
    // because of the stopping force.
    EXPECT_EQ(zombie->LastDamageSequenceParam().HitForce, HitForceTypes::KnockBack);
    EXPECT_EQ(stopping->CurrentStoppingForce(), 1.0f) << "the force was reset";
}

TEST_F(TargetHitReactionTest, TheKillingHitPlaysNoReaction) {
    auto* survivor = MakeTarget<PlayerDamageTarget>("player-1");
    // Takes exactly the full 100 health. The same force starts the sequence on a survivor who
    // lives, so its absence below is due to the death alone.
    Damage hit = Hit(HitForceTypes::KnockBack, 100.0f);
    EXPECT_TRUE(survivor->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_TRUE(survivor->IsDead());
    EXPECT_FALSE(DamageSequenceRuns(survivor));
}

}  // namespace
