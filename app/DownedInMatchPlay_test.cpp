// The shipped game played headless in a match on survivor-devserver with a
// second device (a bare game-server client that sends what a device sends):
// this device hosts Mission1's match and Bea's device joins with her
// survivor. A survivor killed while a team mate lives is downed: on its own
// device the dying window opens and the revive point on its body is offered
// to everybody but itself. A revive heard from the other device is applied
// by the device that manages the downed survivor, which asks the match for
// its health; this device's survivor revives Bea's through the contextual
// button, which sends the revive; and a downed survivor whose time runs out
// dies for good and stays dead.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/MatchPlayKit.h"
#include "app/PlayDriver.h"
#include "combat/Damage.h"
#include "combat/DeathSequence.h"
#include "combat/DeathWindow.h"
#include "combat/ReviveActionSource.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameController.h"
#include "items/tasks/TimeManager.h"
#include "needs/ContextualActionUser.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "player/PlayerDamageTarget.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTPlayerData.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ServerEntity.h"
#include "ui/GameUI.h"

namespace game {
namespace {

namespace p = play;
using States = PlayerDamageTarget::PlayerDeathStates;

// The warning and error lines of the log, one per line; empty when none.
std::string Problems(const platform::LogCapture& log) {
    std::string lines;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.message.find("[WARNING]") != std::string::npos ||
            entry.message.find("[ERROR]") != std::string::npos)
            lines += "\n  " + entry.message;
    return lines;
}

// Heard packets of one op code, decoded with the parameter's own reader.
template <class Parameter>
std::vector<Parameter> HeardAs(const matchplay::BareDevice& device, RTOpCodes op) {
    std::vector<Parameter> heard;
    const auto it = device.packets.find(static_cast<int64_t>(op));
    if (it == device.packets.end())
        return heard;
    for (const std::vector<uint8_t>& bytes : it->second) {
        Parameter parameter;
        std::string error;
        if (parameter.FromBytes(bytes, error))
            heard.push_back(parameter);
    }
    return heard;
}

class DownedInMatchPlayTest : public matchplay::MatchPlayTest {
protected:
    static int ServerIdOf(const platform::Component* component) {
        const auto* entity = component->GetComponent<ServerEntity>();
        int id = -1;
        return entity != nullptr && entity->TryToGetServerId(id) ? id : -1;
    }

    // Into Mission1 from the city, the match of the level hosted here; Bea's
    // device joins and registers her survivor two metres away, as a device
    // registers its own (the host's record stands in for hers).
    void HostMission1WithBeasSurvivor() {
        SignInAndStartInCity();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        CreateMatchInitBootstrap* creation = CreateMatchInitBootstrap::CreatePrivateMatch();
        ASSERT_NE(creation, nullptr);
        ASSERT_TRUE(Pump([&] { return !creation->IsRunning(); }));
        ASSERT_FALSE(creation->InitErrors().HasErrors()) << creation->InitErrors().ToString();
        ASSERT_TRUE(Pump([&] { return Session()->IsHost(); }));

        ConnectOtherDevice("bea-downed-device");
        ASSERT_FALSE(HasFatalFailure());
        matchplay::BareDevice& d = *m_other;
        bool joined = false;
        d.socket->JoinMatch(Session()->ActiveMatch()->matchId, {},
                            [&](const platform::GameServerError& e, const platform::Match& m) {
                                EXPECT_TRUE(e.Ok()) << e.message;
                                d.matchId = m.matchId;
                                joined = true;
                            });
        ASSERT_TRUE(Pump([&] { return joined; }));
        RTPlayerData record;
        record.m_userId = d.UserId();
        record.m_displayName = "Bea";
        record.m_elo = 1;
        record.m_configBase64 =
            MultiplayerGameController::Instance()->GetPlayerConfigBase64(*p::Player());
        record.m_isConnected = true;
        d.Send(static_cast<RTOpCodes>(-8), record.ToDict().dump());
        const std::string bea = d.UserId();
        ASSERT_TRUE(Pump([&] {
            return Registered(bea) != nullptr &&
                   !MultiplayerGameController::Instance()->PlayersBeingCreated();
        })) << "Bea's player is made here";

        const std::string me = NakamaSessionManager::UserId();
        ASSERT_TRUE(Pump([&] { return d.ServerIdOf(me) >= 0; }))
            << "Bea hears the host's survivor record";
        nlohmann::json survivor = d.records[me];
        survivor.erase("id");
        survivor["localId"] = bea;
        const platform::Vector3 at = p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 2.0f);
        survivor["x"] = at.x;
        survivor["y"] = at.y;
        survivor["z"] = at.z;
        d.Send(RTOpCodes::RegisterEntities, nlohmann::json::array({survivor}).dump());
        ASSERT_TRUE(Pump([&] {
            SurvivorPlayer* player = Registered(bea);
            return player != nullptr && player->GetSurvivor() != nullptr &&
                   ServerIdOf(player->GetSurvivor()) >= 0 && ServerIdOf(p::Body()) >= 0;
        })) << "Bea's survivor stands in the level and both survivors have their match ids";
        m_beaBody = Registered(bea)->GetSurvivor();
        // Her device's samples put her survivor where it stands.
        OtherDeviceWalks(ServerIdOf(m_beaBody.Get()), at, at, 3);
        ASSERT_TRUE(Pump([&] {
            return m_beaBody && p::FlatDistance(m_beaBody->transform()->position(), at) < 0.3f;
        })) << "her survivor stands where her samples put it";
    }
    std::vector<OverrideHealthPacketParameter> HealthOverridesHeard() const {
        return HeardAs<OverrideHealthPacketParameter>(*m_other, RTOpCodes::OverrideHealth);
    }
    std::vector<RevivePacketParameter> RevivesHeard() const {
        return HeardAs<RevivePacketParameter>(*m_other, RTOpCodes::Healing);
    }

    // A zombie of the level strikes `target` down with one blow, dealt on
    // the device whose zombie it is (this one, the host): the blow goes to
    // the match and takes the health when it comes back.
    static void StrikeDown(PlayerDamageTarget* target) {
        const ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>(
            [](ZombieDamageTarget* z) { return !z->IsDead() && ServerIdOf(z) >= 0; });
        ASSERT_NE(zombie, nullptr);
        const platform::Vector3 at = target->transform()->position();
        const float blow = target->GetHealth() + 10.0f;
        Damage damage(1, ServerIdOf(zombie), DamageDoerTypes::LocalDamageDoer, DamageGroups::Zombie,
                      zombie->transform()->position(), DamageSourceTypes::MeleeWeapon,
                      FXMaterials::None, FXHitTypes::None, DeathType::None, AmputableOptionTypes{},
                      target, at + platform::Vector3(0.0f, 1.0f, 0.0f),
                      platform::Vector3(0.0f, 0.0f, 1.0f), blow, blow, AttackDirections::Center,
                      HitForceTypes::None, FXHitIntensities::None, DamageTypes::Melee,
                      DeathHitPresetTypes::None, false, 0.0f, 0.5f);
        target->AccumulateDamage(damage);
    }
    static DeathSequence* RunningDeath(const platform::Component* body) {
        const auto* switcher = body->GetComponent<ActorStateSwitcher>();
        return switcher != nullptr ? dynamic_cast<DeathSequence*>(switcher->RunningSequence())
                                   : nullptr;
    }
    static bool DyingWindowOpen() {
        const GameUI* ui = GameUI::Instance();
        return ui != nullptr && ui->DyingOverlay() != nullptr && ui->DyingOverlay()->IsOpen();
    }
    // The revive point on a body, offered (active, enabled and registered).
    static const GenericContextualActionSource* OfferedRevive(const PlayerDamageTarget* target) {
        const GenericContextualActionSource* revive = target->ReviveContextualAction();
        return revive != nullptr && revive->isActiveAndEnabled() && revive->IsRegistered()
                   ? revive
                   : nullptr;
    }

    platform::Ref<Survivor> m_beaBody;
};

// This device's survivor is struck down while Bea's lives: it is downed,
// the dying window opens, the revive point on its body is offered to all
// but itself and "Dying Idle" plays. Bea's revive reaches this device,
// which manages the survivor: it asks the match for a fifth of the health
// (op 6, sent from here only), and the survivor stands up with it.
TEST_F(DownedInMatchPlayTest, ADownedSurvivorIsRevivedFromTheOtherDeviceWithItsHealthAskedHere) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* mine = p::Body()->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(mine, nullptr);
    const int myId = ServerIdOf(mine);

    StrikeDown(mine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return mine->IsDead(); })) << "the blow comes back from the match";
    EXPECT_EQ(mine->State(), States::Dying) << "a team mate lives: downed, not dead";
    ASSERT_TRUE(Pump([&] { return OfferedRevive(mine) != nullptr; }, 10.0))
        << "the revive point is offered";
    EXPECT_TRUE(DyingWindowOpen()) << p::DescribeScreen();
    const GenericContextualActionSource* revivePoint = OfferedRevive(mine);
    EXPECT_NE(dynamic_cast<const ReviveActionSource*>(revivePoint), nullptr);
    EXPECT_TRUE(revivePoint->IsForbiddenUser(p::Body()->gameObject()))
        << "a survivor never revives itself";
    EXPECT_FALSE(revivePoint->IsForbiddenUser(m_beaBody->gameObject()));
    EXPECT_GT(RunningDeath(mine)->GetNormalizedDyingTime(), 0.9f);
    EXPECT_EQ(mine->State(), States::Dying);

    RevivePacketParameter revive;
    revive.SetData(myId);
    m_other->Send(RTOpCodes::Healing, revive.ToBytes());
    ASSERT_TRUE(Pump([&] { return !mine->IsDead() && !HealthOverridesHeard().empty(); }))
        << "revived with its health from the match";
    EXPECT_NEAR(mine->GetHealth(), 0.2f * mine->GetMaxHealth(), 0.01f);
    EXPECT_EQ(mine->State(), States::Alive);
    Pump([&] { return !DyingWindowOpen() && OfferedRevive(mine) == nullptr; }, 2.0);
    EXPECT_FALSE(DyingWindowOpen());
    EXPECT_EQ(OfferedRevive(mine), nullptr) << "the revive point is off again";
    // Bea's device sent none: the one heard is this device's, the one that
    // manages the survivor.
    const std::vector<OverrideHealthPacketParameter> asked = HealthOverridesHeard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].EntityId, myId);
    EXPECT_TRUE(asked[0].IsRevive);
    EXPECT_NEAR(asked[0].Quantity, 0.2f * mine->GetMaxHealth(), 0.01f);
    EXPECT_EQ(p::OpenWindow(WindowTypes::DeathWindow), nullptr);
    EXPECT_EQ(Problems(log), "");
}

// Bea's survivor is struck down here: on this device it lies downed with
// no dying window (this survivor stands) and its revive point is offered to
// this survivor, whose contextual button revives her: the revive goes to
// the match from here, and her health comes from her own device.
TEST_F(DownedInMatchPlayTest, TheContextualButtonRevivesTheOtherDevicesDownedSurvivor) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* hers = m_beaBody->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(hers, nullptr);
    const int herId = ServerIdOf(hers);

    StrikeDown(hers);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return hers->IsDead(); }));
    EXPECT_EQ(hers->State(), States::Dying);
    ASSERT_TRUE(Pump([&] { return OfferedRevive(hers) != nullptr; }, 10.0));
    EXPECT_FALSE(DyingWindowOpen()) << "this device's survivor stands";

    auto* user = p::Body()->GetComponent<ContextualActionUser>();
    ASSERT_NE(user, nullptr);
    auto offeredHere = [&] {
        return user->ActiveContextualActionSource() == hers->ReviveContextualAction();
    };
    p::WalkToward(*m_beaBody->gameObject(), offeredHere, 200, 1.0f);
    ASSERT_TRUE(Pump(offeredHere, 5.0))
        << "the contextual button offers the revive; " << p::DescribeScreen();
    ASSERT_TRUE(p::PressContextual());
    ASSERT_TRUE(Pump([&] { return !RevivesHeard().empty(); }, 15.0))
        << "the revive goes to the match when the revive animation is through";
    // Bea's device sent none: the revive heard went out from here.
    ASSERT_EQ(RevivesHeard().size(), 1u);
    EXPECT_EQ(RevivesHeard()[0].TargetId(), herId);
    EXPECT_TRUE(HealthOverridesHeard().empty()) << "her health is not this device's to ask";

    // Her device asks for her health, as the device that manages her.
    m_other->Send(
        RTOpCodes::OverrideHealth,
        nlohmann::json{{"id", herId}, {"hq", 0.2f * hers->GetMaxHealth()}, {"h", 0}, {"rv", 1}}
            .dump());
    ASSERT_TRUE(Pump([&] { return !hers->IsDead() && hers->State() == States::Alive; }));
    EXPECT_NEAR(hers->GetHealth(), 0.2f * hers->GetMaxHealth(), 0.01f);
    EXPECT_EQ(Problems(log), "");
}

// The time of a downed survivor runs out (its death lies a minute back):
// it dies for good, the death window follows, and a revive that reaches it
// afterwards changes nothing. Back in the city it lives again, out of the
// match.
TEST_F(DownedInMatchPlayTest, ADownedSurvivorWhoseTimeRunsOutDiesForGood) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* mine = p::Body()->GetComponent<PlayerDamageTarget>();
    const int myId = ServerIdOf(mine);
    StrikeDown(mine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return mine->State() == States::Dying; }));
    DeathSequence* death = RunningDeath(mine);
    ASSERT_NE(death, nullptr);
    death->Params()->SetDeathTime(TimeManager::ServerNow().AddSeconds(-61.0));

    ASSERT_TRUE(Pump([&] { return mine->State() == States::FinalDeath; }, 10.0));
    EXPECT_EQ(OfferedRevive(mine), nullptr);
    ASSERT_TRUE(Pump([] { return p::OpenWindow(WindowTypes::DeathWindow) != nullptr; }, 10.0))
        << p::DescribeScreen();
    EXPECT_FALSE(DyingWindowOpen());

    RevivePacketParameter revive;
    revive.SetData(myId);
    m_other->Send(RTOpCodes::Healing, revive.ToBytes());
    int frames = 0;
    Pump([&] { return ++frames > 90; });
    EXPECT_TRUE(mine->IsDead()) << "a survivor dead for good stays dead";
    EXPECT_EQ(mine->State(), States::FinalDeath);
    EXPECT_TRUE(HealthOverridesHeard().empty());
    DeathWindow* window = p::OpenWindow<DeathWindow>(WindowTypes::DeathWindow);
    ASSERT_NE(window, nullptr);

    // Back to the city: the match stays behind with its level, and the life
    // that starts there asks no match for its health.
    ASSERT_TRUE(p::Tap(window->BackToCityButton())) << p::DescribeScreen();
    ASSERT_TRUE(Pump([] { return p::Arrived("City") && p::Body() != nullptr; }, 60.0))
        << p::DescribeScreen();
    EXPECT_NE(Session()->GetRTState(), RTState::InMatch);
    ASSERT_NE(p::Health(), nullptr);
    EXPECT_FLOAT_EQ(p::Health()->GetHealth(), p::Health()->GetMaxHealth());
    EXPECT_EQ(Problems(log), "");
}

}  // namespace
}  // namespace game
