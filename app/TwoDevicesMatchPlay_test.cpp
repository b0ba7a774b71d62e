// The shipped game played headless in a match on survivor-devserver with a
// second device: this device travels into "Mission1", creates the match of
// its level and hosts it; the other device (a bare game-server client that
// sends what a device sends: its player's record, its survivor's
// registration, its movement samples) joins. Each sees the other's survivor
// move, the other hears the host's hits and creatures, and a leave takes
// only the leaver out. Then this device loses its network mid-match: it
// plays on alone, offline, and the save on disk holds what the player
// gained before and after the loss.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayMatch.h"
#include "app/MatchPlayKit.h"
#include "app/PlayDriver.h"
#include "app/TrapPlayKit.h"
#include "combat/Damage.h"
#include "combat/IRangeWeaponListener.h"
#include "combat/RangedWeapon.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "needs/PickupSource.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "player/AutoplayAI.h"
#include "player/EquipmentHelper.h"
#include "player/SurvivorPlayer.h"
#include "realtime/AttachableEntity.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTPlayerData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"
#include "save/SaveGameManager.h"

namespace game {
namespace {

namespace p = play;

// Counts the shots a weapon fires, its replayed ones included.
class ShotCounter : public IRangeWeaponListener {
public:
    void Shoot(const PartialDamage&) override { ++shots; }
    void ReloadingStateChanged(bool) override {}
    void AmmoChanged(AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override {}
    platform::GameObject* GetGameObject() const override { return nullptr; }
    int shots = 0;
};

class TwoDevicesMatchPlayTest : public matchplay::MatchPlayTest {
protected:
    using MatchPlayTest::OtherDeviceWalks;

    // The survivors' records the match told the other device of (their own
    // devices' registrations, overrideData).
    std::vector<nlohmann::json> SurvivorRecordsHeard() const {
        std::vector<nlohmann::json> records;
        for (const nlohmann::json& message : m_other->systemMessages)
            if (message.contains("entities") && message["entities"].is_array())
                for (const nlohmann::json& record : message["entities"])
                    if (record.is_object() && record.value("overrideData", false))
                        records.push_back(record);
        return records;
    }
    // The shots the other device heard, from the `from`th on, as read.
    std::vector<ShotPacketParameter> ShotsHeard(size_t from = 0) const {
        std::vector<ShotPacketParameter> shots;
        const auto it = m_other->packets.find(static_cast<int64_t>(RTOpCodes::Shot));
        if (it == m_other->packets.end())
            return shots;
        for (size_t i = from; i < it->second.size(); ++i) {
            ShotPacketParameter shot;
            std::string error;
            if (shot.FromBytes(it->second[i], error))
                shots.push_back(shot);
        }
        return shots;
    }
    size_t ShotCountHeard() const {
        const auto it = m_other->packets.find(static_cast<int64_t>(RTOpCodes::Shot));
        return it != m_other->packets.end() ? it->second.size() : 0;
    }
    // Where the last movement sample the other device heard of entity `id`
    // put it; false before any.
    bool MovedToHeard(int id, platform::Vector3& at) const {
        const auto it = m_other->packets.find(static_cast<int64_t>(RTOpCodes::PlayerMovement));
        bool found = false;
        if (it != m_other->packets.end())
            for (const std::vector<uint8_t>& bytes : it->second) {
                PlayerMovementParameter sample;
                std::string error;
                if (sample.FromBytes(bytes, error) && sample.EntityId == id &&
                    sample.HasPositionChanged) {
                    at = sample.Position;
                    found = true;
                }
            }
        return found;
    }

    // The other device joins the match and sends its player's record (-8),
    // as a device's join does.
    void OtherDeviceJoins(const std::string& matchId, const std::string& name) {
        matchplay::BareDevice& d = *m_other;
        bool done = false;
        d.socket->JoinMatch(matchId, {},
                            [&](const platform::GameServerError& e, const platform::Match& m) {
                                EXPECT_TRUE(e.Ok()) << e.message;
                                d.matchId = m.matchId;
                                done = true;
                            });
        ASSERT_TRUE(Pump([&] { return done; }));
        RTPlayerData record;
        record.m_userId = d.session.UserId();
        record.m_displayName = name;
        record.m_elo = 1;
        record.m_configBase64 =
            MultiplayerGameController::Instance()->GetPlayerConfigBase64(*p::Player());
        record.m_isConnected = true;
        const std::string text = record.ToDict().dump();
        d.socket->SendMatchData(
            d.matchId, -8,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    // Bea's device registers her survivor as a device registers its own
    // (the player's record, overrideData), with the payload of the host's
    // survivor record (the same equipment and look), standing at `at`.
    void OtherDeviceRegistersItsSurvivor(const platform::Vector3& at) {
        matchplay::BareDevice& d = *m_other;
        const std::string me = NakamaSessionManager::UserId();
        std::vector<nlohmann::json> heard;
        ASSERT_TRUE(Pump([&] {
            heard = SurvivorRecordsHeard();
            return std::any_of(heard.begin(), heard.end(), [&](const nlohmann::json& r) {
                return r.value("localId", "") == me;
            });
        })) << "Bea hears the host's survivor record";
        nlohmann::json record =
            *std::find_if(heard.begin(), heard.end(),
                          [&](const nlohmann::json& r) { return r.value("localId", "") == me; });
        record.erase("id");
        record["localId"] = d.session.UserId();
        record["x"] = at.x;
        record["y"] = at.y;
        record["z"] = at.z;
        const std::string text = nlohmann::json::array({record}).dump();
        d.socket->SendMatchData(
            d.matchId, static_cast<int64_t>(RTOpCodes::RegisterEntities),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    // The match id of Bea's survivor, once the match has told it.
    int OtherSurvivorId() {
        matchplay::BareDevice& d = *m_other;
        const std::string bea = d.session.UserId();
        int entityId = -1;
        EXPECT_TRUE(Pump([&] {
            for (const nlohmann::json& r : SurvivorRecordsHeard())
                if (r.value("localId", "") == bea && r.contains("id"))
                    entityId = r["id"].get<int>();
            return entityId >= 0;
        })) << "Bea's survivor has its match id";
        return entityId;
    }
    void OtherDeviceSends(RTOpCodes op, const std::vector<uint8_t>& bytes) {
        m_other->Send(op, bytes);
    }
    void OtherDeviceSends(RTOpCodes op, const nlohmann::json& message) {
        m_other->Send(op, message.dump());
    }

    // Bea's survivor walks from `from` to `to` in `count` movement samples
    // a tenth of a second apart, each sent a few frames after the last.
    void OtherDeviceWalks(const platform::Vector3& from, const platform::Vector3& to, int count) {
        const int entityId = OtherSurvivorId();
        ASSERT_GE(entityId, 0);
        OtherDeviceWalks(entityId, from, to, count);
    }

    static std::string LocalIdOf(const ZombieDamageTarget* zombie) {
        const auto* entity = zombie->GetComponent<ServerEntity>();
        return entity != nullptr ? entity->LocalId() : std::string();
    }
    // The nearest living zombie the level placed, killed with the HUD's
    // attack button; its local id.
    std::string KillANearZombie(const char* what) {
        const ZombieDamageTarget* nearest =
            p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
                return !z->IsDead() && z->gameObject()->activeInHierarchy() &&
                       !LocalIdOf(z).empty() && p::Reachable(z->transform()->position(), 1.0f);
            });
        EXPECT_NE(nearest, nullptr) << what << ": " << p::DescribeScreen();
        if (nearest == nullptr)
            return {};
        const std::string id = LocalIdOf(nearest);
        p::KillNearest<ZombieDamageTarget>(
            "Weapons/Melee Button", 3, 1.6f, what,
            [&id](ZombieDamageTarget* z) { return LocalIdOf(z) == id; });
        return id;
    }

    // What the save on disk holds: the experience and Mission1's records.
    static float SavedExperience(const nlohmann::json& saved) {
        const nlohmann::json& player = saved["body"]["m_serializablePlayer"];
        return player.contains("m_experience") ? player["m_experience"].get<float>() : -1.0f;
    }
    static bool SavedDead(const nlohmann::json& saved, const std::string& localId) {
        for (const nlohmann::json& mission : saved["body"]["m_userMissions"]["m_missions"])
            if (mission.value("m_missionId", std::string()) == "Mission1" &&
                !mission["m_levelsData"].empty())
                for (const nlohmann::json& e : mission["m_levelsData"][0]["m_entities"])
                    if (e.value("localId", std::string()) == localId)
                        return e.value("health", 1.0f) <= 0.0f;
        return false;
    }

    // Signed in, into Mission1 from the city, the match of the level
    // created here; Bea's device joins and her player is made here.
    // `beforeMatch` runs in the level before the match is created.
    void HostMission1WithBea(const std::function<void()>& beforeMatch = {}) {
        SignInAndStartInCity();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        if (beforeMatch) {
            beforeMatch();
            ASSERT_FALSE(HasFatalFailure());
        }

        // The match of this level, created and hosted here; Bea's device joins.
        CreateMatchInitBootstrap* creation = CreateMatchInitBootstrap::CreatePrivateMatch();
        ASSERT_NE(creation, nullptr) << "the gameplay root holds the match creation";
        ASSERT_TRUE(Pump([&] { return !creation->IsRunning(); }));
        ASSERT_FALSE(creation->InitErrors().HasErrors()) << creation->InitErrors().ToString();
        ASSERT_EQ(Session()->GetRTState(), RTState::InMatch);
        ASSERT_TRUE(Pump([&] { return Session()->IsHost(); }));
        ConnectOtherDevice("bea-device-0002");
        ASSERT_FALSE(HasFatalFailure());
        OtherDeviceJoins(Session()->ActiveMatch()->matchId, "Bea");
        ASSERT_FALSE(HasFatalFailure());
        MultiplayerGameController* controller = MultiplayerGameController::Instance();
        const std::string bea = m_other->session.UserId();
        ASSERT_TRUE(Pump([&] {
            return Registered(bea) != nullptr && !controller->PlayersBeingCreated();
        })) << "Bea's player is made here";
        EXPECT_FALSE(Registered(bea)->IsLocalPlayer());
        EXPECT_EQ(ToastsWith("Bea is joining the game"), 1);
    }
};

TEST_F(TwoDevicesMatchPlayTest, ADeviceThatLosesItsNetworkMidMatchPlaysOnOfflineAndSavesItsGains) {
    platform::LogCapture log(std::getenv("TWO_DEVICES_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBea();
    ASSERT_FALSE(HasFatalFailure());
    const std::string me = NakamaSessionManager::UserId();
    const std::string bea = m_other->session.UserId();

    // A kill while in the match.
    const float atStart = p::Player()->Experience();
    const std::string firstKill = KillANearZombie("in the match");
    ASSERT_FALSE(HasFatalFailure());
    const float afterFirst = p::Player()->Experience();
    EXPECT_GT(afterFirst, atStart) << "the kill in the match gives experience";

    // The network goes. Bea's device stays quiet meanwhile (its client
    // shares this process's network), and hears the rest afterwards.
    m_otherListens = false;
    EXPECT_EQ(p::LoggedErrors(log), "") << "before the loss";
    ASSERT_EQ(m_other->closed, "") << "Bea's socket, before the loss";
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    ASSERT_TRUE(Pump([&] {
        return Session()->GetRTState() != RTState::InMatch && Registered(bea) == nullptr;
    })) << "the match is over here; rt state "
        << static_cast<int>(Session()->GetRTState());
    int settle = 0;
    Pump([&] { return ++settle > 60; });
    EXPECT_EQ(ToastsWith("Bea left the game"), 1);
    EXPECT_EQ(ToastsWith("left the game"), 1);
    EXPECT_EQ(p::ActiveScene(), "Mission1") << p::DescribeScreen();
    ASSERT_NE(p::Body(), nullptr);
    EXPECT_NE(Registered(me), nullptr) << "this device's own player stays";
    EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "nothing holds the game";
    EXPECT_EQ(p::OpenWindow(WindowTypes::WaitingServerWindow), nullptr) << p::DescribeScreen();

    // Offline it plays on: another kill, then out to the world map, which
    // saves.
    const std::string secondKill = KillANearZombie("offline");
    ASSERT_FALSE(HasFatalFailure());
    const float afterSecond = p::Player()->Experience();
    EXPECT_GT(afterSecond, afterFirst) << "the kill offline gives experience";
    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(30);
    ASSERT_EQ(p::ActiveScene(), "World Map") << p::DescribeScreen();
    const nlohmann::json saved = p::ShownSave(FileSaveModes::Plain);
    ASSERT_TRUE(saved.is_object() && saved.contains("body")) << "the save on disk reads";
    EXPECT_GE(SavedExperience(saved), afterSecond) << "both kills' experience is saved";
    EXPECT_TRUE(SavedDead(saved, firstKill)) << firstKill << ", killed in the match";
    EXPECT_TRUE(SavedDead(saved, secondKill)) << secondKill << ", killed offline";

    // The network comes back: Bea's device has heard this one leave the
    // match, once.
    platform::Network::SetInternetReachability(
        platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    m_otherListens = true;
    ASSERT_TRUE(Pump([&] {
        return std::count(m_other->leftMatch.begin(), m_other->leftMatch.end(), me) > 0;
    })) << "Bea's device hears this one leave";
    EXPECT_EQ(std::count(m_other->leftMatch.begin(), m_other->leftMatch.end(), me), 1);
    // Offline, the only errors are the session's failed sign-ins, retried.
    std::string errors = p::LoggedErrors(log);
    for (size_t at;
         (at = errors.find("\n  Authentication Failed. Trying again in ")) != std::string::npos;)
        errors.erase(at, errors.find('\n', at + 1) - at);
    EXPECT_EQ(errors, "");
}

// What the host does reaches the other device: its survivor's movement
// samples follow it as it walks, its hits go out, and its creatures, which
// think only here, send theirs. When Bea leaves, her survivor goes with one
// toast and the host plays on in the match.
TEST_F(TwoDevicesMatchPlayTest, TheOtherDeviceHearsTheHostPlayAndItsLeaveLeavesTheHostPlaying) {
    platform::LogCapture log(std::getenv("TWO_DEVICES_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBea();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bea = m_other->session.UserId();
    const platform::Vector3 beaAt = p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 2.0f);
    OtherDeviceRegistersItsSurvivor(beaAt);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] {
        return Registered(bea) != nullptr && Registered(bea)->GetSurvivor() != nullptr;
    })) << "Bea's survivor stands in the level";
    Survivor* beaBody = Registered(bea)->GetSurvivor();
    EXPECT_NE(beaBody, p::Body()) << "her own survivor, not this device's";
    // Her device's samples walk her survivor here.
    const platform::Vector3 beaTo = beaAt + platform::Vector3(2.0f, 0.0f, 0.0f);
    OtherDeviceWalks(beaAt, beaTo, 10);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(
        Pump([&] { return p::FlatDistance(beaBody->transform()->position(), beaTo) < 0.3f; }, 5.0))
        << "her survivor follows her samples; at " << beaBody->transform()->position().x << ", "
        << beaBody->transform()->position().z;

    // The survivor walks a few metres; Bea hears where it went.
    int survivorId = -1;
    ASSERT_TRUE(p::Body()->GetComponent<ServerEntity>() != nullptr && Pump([&] {
                    return p::Body()->GetComponent<ServerEntity>()->TryToGetServerId(survivorId);
                }))
        << "the survivor's entity has its match id";
    const platform::Vector3 from = p::SurvivorAt();
    ASSERT_TRUE(p::HoldStick(1.0f, 0.0f));
    p::Step(45);
    ASSERT_TRUE(p::HoldStick(0.0f, 0.0f));
    p::Step(5);
    ASSERT_GT(p::FlatDistance(from, p::SurvivorAt()), 1.0f) << "the stick walks the survivor";
    ASSERT_TRUE(Pump([&] {
        platform::Vector3 at;
        return MovedToHeard(survivorId, at) && p::FlatDistance(at, p::SurvivorAt()) < 0.5f;
    })) << "Bea hears the survivor's samples up to where it stands";

    // A fight: the hits go out, and so do the samples of the creatures,
    // which run here.
    const std::string killed = KillANearZombie("in the match");
    ASSERT_FALSE(HasFatalFailure());
    Pump([&] { return m_other->heard[static_cast<int64_t>(RTOpCodes::Damage)] > 0; });
    EXPECT_GT(m_other->heard[static_cast<int64_t>(RTOpCodes::Damage)], 0) << "the hits";
    EXPECT_GT(m_other->heard[static_cast<int64_t>(RTOpCodes::NPCMovement)], 0)
        << "the creatures' samples";

    // Bea leaves: her survivor goes, once, and the host plays on.
    bool left = false;
    m_other->socket->LeaveMatch(m_other->matchId,
                                [&left](const platform::GameServerError&) { left = true; });
    ASSERT_TRUE(Pump([&] { return left && Registered(bea) == nullptr; }));
    int settle = 0;
    Pump([&] { return ++settle > 60; });
    EXPECT_EQ(ToastsWith("Bea left the game"), 1);
    EXPECT_EQ(ToastsWith("left the game"), 1);
    EXPECT_EQ(Session()->GetRTState(), RTState::InMatch) << "the host stays in its match";
    EXPECT_TRUE(Session()->IsHost());
    EXPECT_EQ(p::ActiveScene(), "Mission1");
    ASSERT_NE(p::Body(), nullptr);
    EXPECT_FALSE(p::Health()->IsDead());
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// Bea fires her weapon at a zombie that runs here: her shot reaches this
// device and her survivor's copy of the weapon replays it, its projectiles
// taking no health (a remote doer's hits); the health goes once, when her
// device's damage packet for the hit comes round through the server. And
// this survivor's shots reach her device. A pistol's shot carries its target,
// a shotgun's the random value and spread its pellets fan out by.
class TwoDevicesShotTest : public TwoDevicesMatchPlayTest,
                           public ::testing::WithParamInterface<ItemIds> {};

TEST_P(TwoDevicesShotTest, ShotsReachTheOtherDeviceBothWaysAndAReplayedHitTakesHealthOnce) {
    const ItemIds gun = GetParam();
    platform::LogCapture log(std::getenv("TWO_DEVICES_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    // The host carries the weapon in the main weapon slot; Bea's survivor
    // record is the host's, so her survivor holds one too.
    HostMission1WithBea([gun] {
        Inventory* bag = nullptr;
        ASSERT_TRUE(p::Player()->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag));
        int guns = 1;
        ASSERT_TRUE(bag->AddItems(gun, guns, false));
        int stack = -1;
        ASSERT_TRUE(bag->GetItemIndex(gun, stack));
        p::EquipFromBag(stack, 1);
    });
    ASSERT_FALSE(HasFatalFailure());
    const std::string bea = m_other->session.UserId();
    const platform::Vector3 beaAt = p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 2.0f);
    OtherDeviceRegistersItsSurvivor(beaAt);
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = nullptr;
    ASSERT_TRUE(Pump([&] {
        SurvivorPlayer* player = Registered(bea);
        const Survivor* body = player != nullptr ? player->GetSurvivor() : nullptr;
        const auto* hands = body != nullptr ? body->GetComponent<EquipmentHelper>() : nullptr;
        pistol = hands != nullptr ? dynamic_cast<RangedWeapon*>(hands->PrimaryItem()) : nullptr;
        return pistol != nullptr;
    })) << "Bea's survivor holds her weapon";
    ASSERT_EQ(pistol->GetUniqueItemId(), gun);
    platform::Ref<RangedWeapon> weapon = pistol;
    ShotCounter counter;
    pistol->RegisterListener(&counter);
    const int beaId = OtherSurvivorId();
    ASSERT_GE(beaId, 0);

    // A zombie of the level with its match id, near enough to shoot at.
    ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
        return !z->IsDead() && z->gameObject()->activeInHierarchy() && !LocalIdOf(z).empty();
    });
    ASSERT_NE(zombie, nullptr) << p::DescribeScreen();
    int zombieId = -1;
    ASSERT_TRUE(Pump([&] {
        const auto* entity = zombie->GetComponent<ServerEntity>();
        return entity != nullptr && entity->TryToGetServerId(zombieId);
    })) << "the zombie has its match id";
    platform::Ref<ZombieDamageTarget> target = zombie;
    const float before = zombie->GetHealth();

    // Her shot, as her burst module sends it: aimed at the zombie's chest.
    ShotPacketParameter shot;
    shot.ShooterId = beaId;
    shot.WeaponId = gun;
    shot.ShotOrigin = beaAt + platform::Vector3(0.0f, 1.4f, 0.0f);
    const platform::Vector3 offset(0.0f, 1.0f, 0.0f);
    shot.ShotDirection = (zombie->transform()->position() + offset - shot.ShotOrigin).normalized();
    shot.Multishot = ShotPacketParameter::UsesMultishotLayout(shot.WeaponId);
    if (shot.Multishot) {
        shot.RandomValue = 0.37f;
        shot.Spread = 0.2f;
    } else {
        shot.HasTarget = true;
        shot.TargetId = zombieId;
        shot.TargetOffset = offset;
    }
    EXPECT_EQ(shot.Multishot, gun != ItemIds::RangedPistolP30);
    OtherDeviceSends(RTOpCodes::Shot, shot.ToBytes());
    ASSERT_TRUE(Pump([&] { return counter.shots > 0; })) << "her weapon replays the shot";
    // The flight: a remote doer's hits take nothing here.
    p::Step(30);
    EXPECT_EQ(counter.shots, 1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetHealth(), before) << "the replayed shot took health";

    // Her device's damage packet for the hit: the health goes, once.
    const float hit = std::min(5.0f, before / 4.0f);
    Damage damage(1, beaId, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player, shot.ShotOrigin,
                  DamageSourceTypes::RangeWeapon, FXMaterials::None, FXHitTypes::None,
                  DeathType::None, AmputableOptionTypes{}, zombie,
                  zombie->transform()->position() + offset, shot.ShotDirection, hit, hit,
                  AttackDirections::Center, HitForceTypes::None, FXHitIntensities::None,
                  DamageTypes::Bullet, DeathHitPresetTypes::None, false, 0.0f, 0.5f);
    EntityDamagePacketParameter packet;
    packet.SetData(damage);
    ASSERT_EQ(packet.TargetId(), zombieId);
    OtherDeviceSends(RTOpCodes::Damage, packet.ToBytes());
    ASSERT_TRUE(Pump([&] { return !target || target->GetHealth() < before; }))
        << "her hit's damage packet takes health";
    p::Step(30);
    ASSERT_TRUE(target);
    EXPECT_NEAR(target->GetHealth(), before - hit, 0.01f) << "the hit's health goes once";
    if (weapon)
        weapon->RemoveListener(&counter);
    EXPECT_EQ(p::LoggedErrors(log), "");

    // The other way: this survivor's own play fights with its weapon, and
    // each shot goes out to Bea's device under its match id.
    int survivorId = -1;
    ASSERT_TRUE(p::Body()->GetComponent<ServerEntity>()->TryToGetServerId(survivorId));
    // The server hands every device its own shots back too: Bea's is not
    // what this part listens for.
    const size_t shotsBefore = ShotCountHeard();
    ASSERT_TRUE(p::PressHud("Actions/Auto Button")) << p::DescribeScreen();
    const auto* autoplay = p::Body()->GetComponent<AutoplayAI>();
    ASSERT_TRUE(autoplay != nullptr && autoplay->IsPlaying()) << "the auto button starts it";
    ASSERT_TRUE(Pump([&] { return !ShotsHeard(shotsBefore).empty(); }, 40.0))
        << "Bea hears this survivor shoot; " << p::DescribeScreen();
    const ShotPacketParameter heard = ShotsHeard(shotsBefore).front();
    EXPECT_EQ(heard.ShooterId, survivorId);
    EXPECT_EQ(heard.WeaponId, gun);
}

INSTANTIATE_TEST_SUITE_P(Guns, TwoDevicesShotTest,
                         ::testing::Values(ItemIds::RangedPistolP30, ItemIds::RangedShotgunMP133),
                         [](const ::testing::TestParamInfo<ItemIds>& info) {
                             return std::string(ItemIdsName(info.param));
                         });

// A trap placed on either device stands on the other at the same place, and
// once its owner takes it up again it is gone from both.
TEST_F(TwoDevicesMatchPlayTest, ATrapPlacedOnOneDeviceStandsOnTheOtherUntilItsOwnerTakesItUp) {
    platform::LogCapture log(std::getenv("TWO_DEVICES_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBea();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bea = m_other->session.UserId();
    OtherDeviceRegistersItsSurvivor(p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 3.0f));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] {
        return Registered(bea) != nullptr && Registered(bea)->GetSurvivor() != nullptr;
    })) << "Bea's survivor stands in the level";
    const int beaSurvivorId = OtherSurvivorId();
    ASSERT_GE(beaSurvivorId, 0);
    auto placement = [](const nlohmann::json& record) {
        std::vector<uint8_t> bytes;
        const bool decoded = platform::Base64::Decode(record.value("base64", std::string()), bytes);
        platform::GameObject* object = platform::GameObject::Create("Placement");
        auto* entity = object->AddComponent<AttachableEntity>();
        entity->SetRegisterInClientOnStart(false);
        platform::BinaryReader reader(bytes);
        const bool read = decoded && entity->ReadBytes(&reader);
        const platform::Vector3 at = entity->SpawnPos();
        platform::Object::DestroyImmediate(object);
        return read ? at : platform::Vector3(-999.0f, -999.0f, -999.0f);
    };
    auto trapWithId = [](const std::string& localId) {
        return p::PlacedTrapWhere(ItemIds::SpikeTrap, [&](TrapInstance* trap) {
            const auto* entity = trap->GetComponent<ServerEntity>();
            return entity != nullptr && entity->LocalId() == localId;
        });
    };

    // The host's trap: Bea's device hears its record, placed where it lies.
    TrapInstance* own = nullptr;
    p::PlaceTrapFromHand(ItemIds::SpikeTrap, own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string ownId = own->GetComponent<ServerEntity>()->LocalId();
    const platform::Vector3 ownAt = own->transform()->position();
    ASSERT_TRUE(Pump([&] { return m_other->records.count(ownId) != 0; }))
        << "Bea hears of " << ownId;
    const nlohmann::json heard = m_other->records[ownId];
    // Armed: no state yet, or 0; a spent trap's would be 2 or more.
    EXPECT_LE(heard.value("state", 0), TrapInstance::STATE_ARMED) << heard.dump();
    EXPECT_EQ(heard.value("type", nlohmann::json()).dump(), "\"SpikeTrap\"");
    const platform::Vector3 heardAt = placement(heard);
    EXPECT_LT(p::FlatDistance(heardAt, ownAt), 0.01f)
        << "at (" << heardAt.x << ", " << heardAt.z << ") for (" << ownAt.x << ", " << ownAt.z
        << ")";
    EXPECT_NEAR(heardAt.y, ownAt.y, 0.01f);

    // Bea's trap, a few metres off: it stands here at its place, hers.
    const std::string beaTrapId = bea + ":tr0";
    const platform::Vector3 beaTrapAt = ownAt + platform::Vector3(3.0f, 0.0f, 0.0f);
    {
        platform::GameObject* object = platform::GameObject::Create("Bea's placement");
        auto* entity = object->AddComponent<AttachableEntity>();
        entity->SetRegisterInClientOnStart(false);
        object->transform()->SetPosition(beaTrapAt);
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        entity->WriteBytes(writer);
        platform::Object::DestroyImmediate(object);
        OtherDeviceSends(RTOpCodes::RegisterEntities,
                         nlohmann::json::array({{{"localId", beaTrapId},
                                                 {"type", "SpikeTrap"},
                                                 {"state", 0},
                                                 {"base64", platform::Base64::Encode(bytes)}}}));
    }
    ASSERT_TRUE(Pump([&] { return trapWithId(beaTrapId) != nullptr; }))
        << "Bea's trap stands here; " << p::DescribeScreen();
    TrapInstance* hers = trapWithId(beaTrapId);
    EXPECT_LT(p::FlatDistance(hers->transform()->position(), beaTrapAt), 0.01f);
    EXPECT_FALSE(hers->IsOwnerByLocalPlayer());
    EXPECT_FALSE(hers->IsTriggered());
    survivor::AutoplayMatchLog matchLog;
    ASSERT_TRUE(Pump([&] {
        matchLog.AfterFrame();
        return log.Contains("Match: Bea's trap SpikeTrap appears at");
    }));
    EXPECT_TRUE(log.Contains(platform::Format(
        "Match: Bea's trap SpikeTrap appears at ({0:F1}, {1:F1})", beaTrapAt.x, beaTrapAt.z)));

    // Bea takes hers up again: it is gone here.
    for (int state : {1, 2})
        OtherDeviceSends(RTOpCodes::EntityInteraction, {{"id", hers->GetEntityId()},
                                                        {"lid", beaTrapId},
                                                        {"uid", beaSurvivorId},
                                                        {"st", state}});
    EXPECT_TRUE(Pump([&] { return trapWithId(beaTrapId) == nullptr; }))
        << "Bea's trap is gone here once she took it up";

    // The host takes its own up with the contextual button: Bea hears it
    // taken.
    ASSERT_TRUE(p::WalkToward(
        *own->gameObject(), [] { return p::Offered<PickupSource>(); }, 600))
        << "the trap's pickup is offered; " << p::DescribeScreen();
    ASSERT_TRUE(p::PressContextual());
    ASSERT_TRUE(Pump([&] { return p::CarriedTraps(ItemIds::SpikeTrap) == 1; }))
        << "the trap is back in the bag; " << p::DescribeScreen();
    EXPECT_TRUE(Pump([&] { return trapWithId(ownId) == nullptr; })) << "and gone from the level";
    EXPECT_TRUE(Pump([&] { return m_other->records[ownId].value("state", -1) == 2; }))
        << "Bea hears it taken: " << m_other->records[ownId].dump();
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game
