#include "combat/DeathSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat/DeathController.h"
#include "combat/ReviveActionSource.h"
#include "flow/GameController.h"
#include "needs/ContextualActionManager.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SerializationExt.h"
#include "ui/GameUI.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using States = PlayerDamageTarget::PlayerDeathStates;

std::shared_ptr<DeathSequenceParam> MakeParam(bool canBeRevived, float damageReceived = 12.9f) {
    auto param = std::make_shared<DeathSequenceParam>();
    param->SetCanBeRevived(canBeRevived);
    param->SetTargetID(7);
    param->SetDeathTime(SerializationExt::REF_DATE.AddMilliseconds(1500));
    param->SetDeathOptions(DeathOptions(damageReceived, 100.5f, DeathType::Ragdoll,
                                        Vector3(1.0f, 2.0f, 3.0f), DeathHitPresetTypes::Explosion,
                                        0.25f, AmputableOptionTypes::Separate,
                                        Vector3(0.0f, 0.0f, -1.0f), true));
    return param;
}

class DeathSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow(SerializationExt::REF_DATE.AddSeconds(3600));
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
    }
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }

    // A survivor body that can be downed: the damage target with its entity,
    // the death controller and a revive point on a child object.
    void MakeSurvivor(bool withSurvivor = true) {
        GameObject::Create("Contextual")->AddComponent<ContextualActionManager>();
        body = GameObject::Create("Body");
        entity = body->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(11);
        if (withSurvivor) {
            survivor = body->AddComponent<Survivor>();
            survivor->SetIsLocalPlayer(true);
        }
        controller = body->AddComponent<DeathController>();
        target = body->AddComponent<PlayerDamageTarget>();
        target->Initialize(100.0f);
        GameObject* reviveObject = GameObject::Create("Revive");
        reviveObject->transform()->SetParent(body->transform(), false);
        revive = reviveObject->AddComponent<ReviveActionSource>();
        reviveObject->SetActive(false);
        target->SetReviveContextualAction(revive);
        death = GameObject::Create("Death")->AddComponent<DeathSequence>();
        death->SetOwner(body);
    }

    GameObject* body = nullptr;
    ServerEntity* entity = nullptr;
    Survivor* survivor = nullptr;
    DeathController* controller = nullptr;
    PlayerDamageTarget* target = nullptr;
    ReviveActionSource* revive = nullptr;
    DeathSequence* death = nullptr;
};

TEST_F(DeathSequenceTest, TheStateBlockIsTheHeaderThenFortyNineBytes) {
    MakeSurvivor();
    death->Play(1, MakeParam(false), nullptr);
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    death->Serialize(writer);
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0x00,                                // no step, none ended, mode None
        0x07, 0x00, 0x00, 0x00,                          // target id
        0x00,                                            // can be revived
        0xDC, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 1500 ms after the epoch
        0x0C, 0x00,                                      // damage 12.9 kept as 12
        0x00, 0x00, 0x80, 0x3E,                          // random 0.25
        0x64, 0x00,                                      // total life 100.5 kept as 100
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,
        0x01,  // amputation Separate
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF,
        0x02, 0x02, 0x01,  // Ragdoll, Explosion, execution
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 3u + DeathSequence::STATE_FIELDS_SIZE);

    platform::BinaryReader reader(bytes);
    const SequenceState state = death->Deserialize(reader);
    auto read = std::dynamic_pointer_cast<DeathSequenceParam>(state.Params);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SequenceType(), SequenceTypes::Death);
    EXPECT_EQ(read->DeathOptions().DamageReceived(), 12.0f);
    EXPECT_EQ(read->DeathOptions().ReceiverTotalLife(), 100.0f);
    EXPECT_EQ(read->DeathTime(), SerializationExt::REF_DATE.AddMilliseconds(1500));
    EXPECT_EQ(read->TargetID(), 7);
    EXPECT_FALSE(read->CanBeRevived());
    EXPECT_TRUE(read->DeathOptions().IsExecution());
    EXPECT_EQ(state.StepIndex, -1);
}

TEST_F(DeathSequenceTest, ADifferentDeathTimeAloneCorrectsTheRunningCountdown) {
    MakeSurvivor();
    death->Play(1, MakeParam(true), nullptr);
    ASSERT_EQ(death->GetCurrentStepIndex(), DeathSequence::DYING_STEP);
    auto later = MakeParam(true);
    later->SetDeathTime(later->DeathTime().AddSeconds(30));
    EXPECT_EQ(death->HaveToSyncSequence(later.get(), DeathSequence::DYING_STEP),
              BaseSequence::SequenceSyncReason::NoNeedToSync);
    EXPECT_EQ(death->Params()->DeathTime(), later->DeathTime());
    auto other = MakeParam(true);
    other->SetTargetID(8);
    EXPECT_EQ(death->HaveToSyncSequence(other.get(), DeathSequence::DYING_STEP),
              BaseSequence::SequenceSyncReason::ParamsAreDifferent);
}

TEST_F(DeathSequenceTest, ARevivableDeathIsRefusedForAnOwnerThatIsNoSurvivor) {
    MakeSurvivor(false);
    const ErrorRegistry& errors = death->CanBePlayed(MakeParam(true));
    EXPECT_TRUE(errors.HasErrors());
    EXPECT_FALSE(death->CanBePlayed(MakeParam(false)).HasErrors());
}

TEST_F(DeathSequenceTest, AnUnrevivableDeathDiesAtOnceAndEndsThePlayer) {
    MakeSurvivor();
    target->OverrideHealth(0.0f, false);
    death->Play(1, MakeParam(false), nullptr);
    EXPECT_TRUE(controller->HasPlayedDeath());
    EXPECT_EQ(target->State(), States::FinalDeath);
    EXPECT_EQ(death->GetNormalizedDyingTime(), 1.0f);
}

class DownedSurvivorTest : public DeathSequenceTest {
protected:
    void SetUp() override {
        DeathSequenceTest::SetUp();
        ui = GameObject::Create("UI")->AddComponent<GameUI>();
        MakeSurvivor();
        target->OverrideHealth(0.0f, false);
        auto param = MakeParam(true);
        param->SetDeathTime(platform::Clock::UtcNow());
        death->Play(1, param, nullptr);
    }
    GameUI* ui = nullptr;
};

TEST_F(DownedSurvivorTest, TheDownedSurvivorIsOfferedARevivalAfterTwoSeconds) {
    EXPECT_EQ(target->State(), States::Dying);
    EXPECT_TRUE(controller->RagDollLock());
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    Frames(110, 0.02f);  // 2.2 s
    EXPECT_TRUE(revive->gameObject()->activeSelf());
    EXPECT_TRUE(revive->IsForbiddenUser(body)) << "a survivor never revives itself";
    EXPECT_TRUE(death->GetDyingStep().DyingWindowOpened());
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(30));
    Frames(1);
    EXPECT_NEAR(death->GetNormalizedDyingTime(), 0.5f, 0.01f);
}

TEST_F(DownedSurvivorTest, WhenTheTimeRunsOutTheSurvivorDiesForGood) {
    Frames(110, 0.02f);
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(61));
    Frames(3);
    EXPECT_EQ(target->State(), States::FinalDeath);
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(controller->RagDollLock());
    EXPECT_FALSE(death->GetDyingStep().DyingWindowOpened());
    EXPECT_EQ(death->GetDyingStep().LastEndMode(), SequenceEndModes::Success);
}

TEST_F(DownedSurvivorTest, ADeathTimeLongPastStillWaitsTwoSecondsThenEnds) {
    death->Params()->SetDeathTime(platform::Clock::UtcNow().AddSeconds(-70));
    Frames(1);
    EXPECT_EQ(death->GetNormalizedDyingTime(), 0.0f);
    EXPECT_EQ(target->State(), States::Dying);
    Frames(110, 0.02f);
    EXPECT_EQ(target->State(), States::FinalDeath);
}

TEST_F(DownedSurvivorTest, ARevivedSurvivorStandsWithAFifthOfItsHealth) {
    Frames(110, 0.02f);
    platform::LogCapture log;
    target->Revive(false);
    EXPECT_EQ(target->State(), States::Alive);
    EXPECT_FALSE(controller->HasPlayedDeath());
    EXPECT_NEAR(target->GetHealthProgress(), BasicDamageTarget::HEALTH_WHEN_REVIVED, 1e-4f);
    // The state switcher's running death sequence is cancelled by the revive.
    death->End(SequenceEndModes::Cancel);
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(controller->RagDollLock());
    EXPECT_EQ(death->GetNormalizedDyingTime(), 1.0f);
    target->DyingToDie();
    EXPECT_TRUE(log.Contains("[ERROR] Player: Body can't be revived because isn't dying"));
}

TEST_F(DeathSequenceTest, AKilledSurvivorIsDownedOnlyWithALivingMateOfItsTeam) {
    GameController* game = GameObject::Create("Game")->AddComponent<GameController>();
    SurvivorPlayer* me = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
    MakeSurvivor();
    me->SetSurvivor(survivor);
    Damage killing;
    killing.SetDamageReducedByArmor(40.0f);
    target->OverrideHealth(0.0f, false);
    target->Kill(killing);
    EXPECT_FALSE(target->LastDeathSequenceParam().CanBeRevived()) << "alone";
    EXPECT_EQ(target->LastDeathSequenceParam().TargetID(), 11);
    EXPECT_EQ(target->State(), States::FinalDeath);

    platform::LogCapture log;
    target->Kill(killing);
    EXPECT_TRUE(log.Contains("[ERROR] Can't kill Body because it's already killed'"));

    SurvivorPlayer* mate = game->RegisterNewPlayer(false, "Mate", "mate", 1, 0.0f, Teams::TeamA);
    mate->SetHealthNormalized(1.0f);
    target->Recycle(true);
    target->Kill(killing);
    EXPECT_TRUE(target->LastDeathSequenceParam().CanBeRevived());
}

}  // namespace
}  // namespace game
