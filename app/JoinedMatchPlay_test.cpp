// The shipped game played headless as the device that joins a match another
// device hosts on survivor-devserver. The other device (a bare game-server
// client that sends what a device sends) makes a squad this player joins,
// creates the match of "Mission1" and hosts it: its survivor and a creature
// it runs are in the match before this device comes. This device travels
// there from the world map as a player does, to the squad member's mission,
// and joins: the host's creature does not think here and moves from the
// host's samples, the host's survivor walks, the host's creature's hit
// arrives, this device's hits go out and the health comes back from the
// server; a pickup both reach for goes to one of them only; when the host
// leaves, this device hosts and plays on; and when this device's network goes
// mid-match, it plays on offline with the host's creature and saves what it
// gained.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MatchPlayKit.h"
#include "combat/Damage.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/PickupSource.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/core/NetworkReachability.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "player/PlayerDamageTarget.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTPlayerData.h"
#include "realtime/ServerEntity.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

namespace p = play;
using matchplay::BareDevice;

constexpr const char* kBeasZombie = "bea-zombie-1";
constexpr float kBeasZombieHealth = 60.0f;
// What the host's creature entity writes of its zombie: no sequence running,
// difficulty level 1 for two players, no automatic recycling.
constexpr const char* kBeasZombiePayload = "AAECAA==";

class JoinedMatchPlayTest : public matchplay::MatchPlayTest {
protected:
    BareDevice& Bea() { return *m_other; }

    // Bea's squad, made on her device; this player joins it from the City
    // as the squad window's join does.
    void JoinBeasSquad() {
        const nlohmann::json answer =
            OtherDeviceCalls("create_squad", {{"squadName", "joined-play"}, {"squadSize", 4}});
        ASSERT_TRUE(answer.is_object() && answer.contains("squad")) << answer.dump();
        const std::string groupId = answer["squad"].value("id", std::string());
        ASSERT_NE(PartySystem::Instance(), nullptr);
        bool done = false;
        bool joined = false;
        PartySystem::Instance()->JoinParty(groupId, [&](bool ok) {
            joined = ok;
            done = true;
        });
        ASSERT_TRUE(Pump([&] { return done; }));
        ASSERT_TRUE(joined);
        const std::string bea = Bea().UserId();
        ASSERT_TRUE(Pump([&] {
            Party party;
            PartyMember member;
            return PartySystem::GetActiveParty(party) && party.GetId() == groupId &&
                   party.GetMember(bea, member);
        })) << "the squad with Bea is this player's party";
    }

    // Bea's device creates the private match of Mission1 and joins it, sends
    // her player's record, registers her survivor (her own record) and a
    // zombie it runs, and publishes her status: in Mission1, in that match.
    void BeaHostsMission1() {
        const MissionConfig* config = nullptr;
        ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", config));
        MissionData mission;
        mission.SetMissionId("Mission1");
        mission.SetSceneName(config->m_sceneName);
        std::shared_ptr<LevelConfigData> levelState;
        ASSERT_TRUE(mission.GetOrCreateLevelConfigData(0, true, levelState));
        levelState->SetIsDay(true);
        MultiplayerGameController* controller = MultiplayerGameController::Instance();
        ASSERT_NE(controller, nullptr);
        const std::string playerBlob = controller->GetPlayerConfigBase64(*p::Player());
        const nlohmann::json created = OtherDeviceCalls(
            "private_match", {{"name", "Bea"},
                              {"playerConfig64", playerBlob},
                              {"missionConfig64", controller->GetMissionConfigBase64(&mission)},
                              {"tick_rate", 10}});
        ASSERT_TRUE(created.is_object() && created.contains("id")) << created.dump();
        BareDevice& d = Bea();
        bool done = false;
        d.socket->JoinMatch(created["id"].get<std::string>(), {},
                            [&](const platform::GameServerError& e, const platform::Match& m) {
                                EXPECT_TRUE(e.Ok()) << e.message;
                                d.matchId = m.matchId;
                                done = true;
                            });
        ASSERT_TRUE(Pump([&] { return done; }));
        RTPlayerData record;
        record.m_userId = d.UserId();
        record.m_displayName = "Bea";
        record.m_elo = 1;
        record.m_configBase64 = playerBlob;
        record.m_isConnected = true;
        d.Send(RTOpCodes::PlayerConfig, record.ToDict().dump());
        // Her survivor and her zombie stand where the level starts; her
        // samples bring them to this device's survivor later.
        const nlohmann::json entities = nlohmann::json::array({
            {{"localId", d.UserId()},
             {"type", "SurvivorPlayerMale"},
             {"health", 100.0},
             {"overrideData", true}},
            {{"localId", kBeasZombie},
             {"type", "ZombieMale0"},
             {"health", kBeasZombieHealth},
             {"base64", kBeasZombiePayload}},
        });
        d.Send(RTOpCodes::RegisterEntities, entities.dump());
        ASSERT_TRUE(Pump([&] {
            return d.ServerIdOf(d.UserId()) >= 0 && d.ServerIdOf(kBeasZombie) >= 0;
        })) << "Bea's entities have their match ids";
        OnlinePlayerStatusData status;
        status.m_playerId = d.UserId();
        status.m_playerLevel = 1;
        status.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
        status.m_currentMissionId = "Mission1";
        status.m_matchId = d.matchId;
        done = false;
        d.socket->UpdateStatus(OnlinePlayerStatusController::GetStatusString(status),
                               [&](const platform::GameServerError& e) {
                                   EXPECT_TRUE(e.Ok()) << e.message;
                                   done = true;
                               });
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    // From the City to the world map and on to Mission1, which the squad
    // member plays: the trip joins her match and loads her level.
    void TravelToBeasMission() {
        ASSERT_TRUE(Pump([&] {
            OnlinePlayerStatusData status;
            return OnlinePlayerStatusController::GetPlayerStatus(Bea().UserId(), status) &&
                   status.m_matchId == Bea().matchId;
        })) << "this device hears where Bea plays";
        // The join waits on the server: frames are given wall time.
        p::Step(50);
        p::WalkOutToTheWorldMap("City");
        ASSERT_FALSE(HasFatalFailure());
        p::TapTravelOnTheWorldMap("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Pump([] { return p::MissionLevelBuilt("Mission1"); }, 60.0))
            << "the level of Bea's mission is built; " << p::DescribeScreen();
        ASSERT_TRUE(Pump([] { return !JoinMatchInitBootstrap::JoiningMatch(); }));
        ASSERT_EQ(Session()->GetRTState(), RTState::InMatch);
        ASSERT_EQ(Session()->ActiveMatch()->matchId, Bea().matchId) << "Bea's match";
        EXPECT_FALSE(Session()->IsHost()) << "Bea hosts it";
    }

    // Signed in, in the City, in Bea's squad; she hosts Mission1 and this
    // device travels to it and joins.
    void JoinBeasMatchFromTheCity() {
        SignInAndStartInCity();
        ASSERT_FALSE(HasFatalFailure());
        ConnectOtherDevice("bea-device-0002");
        ASSERT_FALSE(HasFatalFailure());
        JoinBeasSquad();
        ASSERT_FALSE(HasFatalFailure());
        BeaHostsMission1();
        ASSERT_FALSE(HasFatalFailure());
        TravelToBeasMission();
    }

    // Bea's zombie as this device made it from her record.
    static ZombieDamageTarget* BeasZombie() {
        return p::Nearest<ZombieDamageTarget>([](ZombieDamageTarget* z) {
            const auto* entity = z->GetComponent<ServerEntity>();
            return entity != nullptr && entity->LocalId() == kBeasZombie &&
                   z->gameObject()->activeInHierarchy();
        });
    }
    static int ServerIdOf(const platform::Component* c) {
        int id = -1;
        const auto* entity = c != nullptr ? c->GetComponent<ServerEntity>() : nullptr;
        if (entity != nullptr)
            entity->TryToGetServerId(id);
        return id;
    }

    // A creature sample from Bea's device, as the host's movement sync sends
    // it.
    void BeaMovesHerZombie(const platform::Vector3& to) {
        NPCMovementParameter sample;
        sample.Index = m_npcIndex++;
        sample.SecondsSincePreviousSent = 0.1f;
        sample.TimeStamp = platform::Clock::UtcNow().ToUnixTimeMilliseconds();
        sample.HasPositionChanged = true;
        sample.Position = to;
        sample.EntityId = Bea().ServerIdOf(kBeasZombie);
        Bea().Send(RTOpCodes::NPCMovement, NpcMovementBytes().Bytes(sample));
    }

    // Bea's zombie hits this device's survivor for `quantity`: the damage
    // packet her device sends.
    void BeasZombieHits(float quantity) {
        Damage damage;
        damage.SetDamageTarget(p::Health());
        damage.SetRawDamageQuantity(quantity);
        damage.SetDamageReducedByArmor(quantity);
        damage.Seal();
        EntityDamagePacketParameter packet;
        packet.SetData(damage);
        nlohmann::ordered_json json = packet.ToJson();
        json["sid"] = Bea().ServerIdOf(kBeasZombie);
        Bea().Send(RTOpCodes::Damage, json.dump());
    }

    // Bea's survivor asks for `entity` (this device's copy of it) in state
    // `state`; while the match does not know it yet, her request carries
    // its registration record, as a device's request for an unbound entity
    // does.
    void BeaInteracts(const InteractiveEntity& entity, InteractionStates state) {
        const std::string& localId = entity.LocalId();
        const int id = Bea().ServerIdOf(localId);
        nlohmann::json record = nullptr;
        if (id < 0) {
            const platform::Vector3 at = entity.transform()->position();
            record = {{"localId", localId},
                      {"type", ToString(entity.Type())},
                      {"x", at.x},
                      {"y", at.y},
                      {"z", at.z}};
        }
        const nlohmann::json request = {{"id", id},
                                        {"lid", localId},
                                        {"uid", Bea().ServerIdOf(Bea().UserId())},
                                        {"st", static_cast<int>(state)},
                                        {"ed", record}};
        Bea().Send(RTOpCodes::EntityInteraction, request.dump());
    }

    // The level's pickups still there that the survivor can walk to,
    // nearest first.
    static std::vector<PickupSource*> PickupsToWalkTo() {
        std::vector<PickupSource*> found;
        for (platform::GameObject* root : p::AllRoots())
            for (PickupSource* source : root->GetComponentsInChildren<PickupSource>())
                if (source->gameObject()->activeInHierarchy() && !source->Consumed() &&
                    source->GetInteractiveEntity() != nullptr &&
                    p::Reachable(source->transform()->position(), 1.0f))
                    found.push_back(source);
        const platform::Vector3 at = p::SurvivorAt();
        std::sort(found.begin(), found.end(), [&](PickupSource* a, PickupSource* b) {
            return p::FlatDistance(a->transform()->position(), at) <
                   p::FlatDistance(b->transform()->position(), at);
        });
        return found;
    }
    // How many of `item` the survivor's bag holds.
    static int Holds(const InventoryItemSO* item) {
        const Inventory* bag = p::Body() != nullptr ? p::Body()->GetBag() : nullptr;
        return item != nullptr && bag != nullptr ? bag->GetItemCount(item->Id()) : 0;
    }

    // Walks up to `source` until the contextual button offers it, stopping
    // within `stopAt` metres; whether it is offered.
    bool WalkUntilOffered(PickupSource& source, float stopAt) {
        auto* user = p::Body()->GetComponent<ContextualActionUser>();
        auto* offered = source.GetComponent<ContextualActionSource>();
        platform::Ref<PickupSource> ref(&source);
        p::WalkToward(
            *source.gameObject(),
            [&] {
                return ref.Get() == nullptr || p::FlatDistance(ref.Get()->transform()->position(),
                                                               p::SurvivorAt()) < stopAt;
            },
            600);
        return user != nullptr && offered != nullptr &&
               Pump([&] { return user->ActiveContextualActionSource() == offered; }, 3.0);
    }

    // Bea's device alone hears the server, with no frame of this device's,
    // until done() holds.
    bool BeaHears(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            Bea().client->DispatchCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int m_npcIndex = 0;
};

// The results a pickup's entity reports on this device.
struct InteractionResults {
    std::vector<InteractiveEntity::InteractionResult> seen;
    void OnResult(InteractiveEntity::InteractionResult result, int /*client*/, int /*server*/) {
        seen.push_back(result);
    }
    bool Saw(InteractiveEntity::InteractionResult result) const {
        return std::find(seen.begin(), seen.end(), result) != seen.end();
    }
};

TEST_F(JoinedMatchPlayTest, ThisDeviceJoinsTheMatchAnotherHostsAndPlaysOnWhenTheHostLeaves) {
    platform::LogCapture log(std::getenv("JOINED_MATCH_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    JoinBeasMatchFromTheCity();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bea = Bea().UserId();

    // Bea's survivor and her zombie were in the match before this device
    // came: both are made here from their records.
    ASSERT_TRUE(Pump([&] {
        return Registered(bea) != nullptr && Registered(bea)->GetSurvivor() != nullptr &&
               BeasZombie() != nullptr;
    })) << "Bea's survivor and zombie stand in the level; "
        << p::DescribeScreen();
    EXPECT_EQ(ToastsWith("Bea is joining the game"), 1);
    Survivor* beaBody = Registered(bea)->GetSurvivor();
    ZombieDamageTarget* zombie = BeasZombie();
    EXPECT_NE(beaBody, p::Body());
    EXPECT_EQ(ServerIdOf(zombie), Bea().ServerIdOf(kBeasZombie));
    EXPECT_FALSE(zombie->GetComponent<ServerEntity>()->IsManagedLocally());
    EXPECT_FALSE(zombie->GetComponent<NPCBrain>()->IsThinking()) << "it thinks on the host only";
    EXPECT_FLOAT_EQ(zombie->GetHealth(), kBeasZombieHealth) << "the health of its record";

    // Her samples walk her survivor, and her zombie, up to this survivor.
    const platform::Vector3 here = p::SurvivorAt();
    const platform::Vector3 beaTo = here + platform::Vector3(0.0f, 0.0f, 2.0f);
    OtherDeviceWalks(Bea().ServerIdOf(bea), beaTo + platform::Vector3(3.0f, 0.0f, 0.0f), beaTo, 8);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(
        Pump([&] { return p::FlatDistance(beaBody->transform()->position(), beaTo) < 0.3f; }, 5.0))
        << "her survivor follows her samples";
    const platform::Vector3 zombieTo = here + platform::Vector3(1.2f, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i) {
        BeaMovesHerZombie(zombieTo);
        p::Step(3);
    }
    EXPECT_TRUE(Pump(
        [&] { return p::FlatDistance(zombie->transform()->position(), zombieTo) < 0.3f; }, 5.0))
        << "her zombie follows her samples; at " << zombie->transform()->position().x << ", "
        << zombie->transform()->position().z;
    EXPECT_FALSE(zombie->GetComponent<NPCBrain>()->IsThinking());

    // Her zombie's hit: the health the server settled comes with it.
    const float healthBefore = p::Health()->GetHealth();
    BeasZombieHits(7.0f);
    EXPECT_TRUE(Pump([&] { return p::Health()->GetHealth() < healthBefore; }, 5.0))
        << "the host's creature's hit arrives";
    EXPECT_NEAR(p::Health()->GetHealth(), healthBefore - 7.0f, 0.5f);

    // This survivor's blows at her zombie go to the match as damage packets,
    // and the zombie's health here is the one the server sends back.
    const int zombieId = Bea().ServerIdOf(kBeasZombie);
    const auto hitsOnTheZombie = [&] {
        int hits = 0;
        for (const std::vector<uint8_t>& bytes :
             Bea().packets[static_cast<int64_t>(RTOpCodes::Damage)]) {
            const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
            if (json.is_object() && json.value("tid", -1) == zombieId)
                ++hits;
        }
        return hits;
    };
    for (int round = 0; round < 20 && hitsOnTheZombie() == 0; ++round) {
        p::WalkToward(
            *zombie->gameObject(),
            [&] {
                return p::FlatDistance(zombie->transform()->position(), p::SurvivorAt()) < 1.0f;
            },
            60);
        const platform::Vector3 way = zombie->transform()->position() - p::SurvivorAt();
        const platform::Vector3 dir = platform::Vector3(way.x, 0, way.z).normalized();
        p::HoldStick(dir.x, dir.z);
        p::Step(2);
        p::HoldStick(0, 0);
        p::PressHud("Weapons/Melee Button", 3);
        Pump([&] { return hitsOnTheZombie() > 0; }, 0.5);
    }
    ASSERT_GT(hitsOnTheZombie(), 0)
        << "this device's hits on the host's creature go out; its health " << zombie->GetHealth()
        << " at " << p::FlatDistance(zombie->transform()->position(), p::SurvivorAt())
        << " m; damage heard " << Bea().heard[static_cast<int64_t>(RTOpCodes::Damage)] << "; "
        << p::DescribeScreen();
    ASSERT_TRUE(Pump([&] { return zombie->GetHealth() < kBeasZombieHealth; }, 5.0));
    float serverHealth = -1.0f;
    for (const std::vector<uint8_t>& bytes :
         Bea().packets[static_cast<int64_t>(RTOpCodes::Damage)]) {
        const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
        if (json.is_object() && json.value("tid", -1) == zombieId && json.contains("h"))
            serverHealth = json["h"].get<float>();
    }
    EXPECT_NEAR(zombie->GetHealth(), serverHealth, 0.1f) << "the server's health";

    // Bea leaves: her survivor goes with one toast, this device hosts the
    // match now and plays on.
    bool left = false;
    Bea().socket->LeaveMatch(Bea().matchId,
                             [&left](const platform::GameServerError&) { left = true; });
    ASSERT_TRUE(Pump([&] { return left && Registered(bea) == nullptr; }));
    ASSERT_TRUE(Pump([&] { return Session()->IsHost(); })) << "this device is the host now";
    Settle(1.0);
    EXPECT_EQ(ToastsWith("Bea left the game"), 1);
    EXPECT_EQ(ToastsWith("left the game"), 1);
    EXPECT_EQ(Session()->GetRTState(), RTState::InMatch);
    EXPECT_TRUE(Pump([&] { return zombie->GetComponent<NPCBrain>()->IsThinking(); }, 5.0))
        << "the creature Bea ran thinks here now";
    EXPECT_EQ(p::ActiveScene(), "Mission1");
    ASSERT_NE(p::Body(), nullptr);
    EXPECT_FALSE(p::Health()->IsDead());
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// Both devices reach for one pickup: the match grants it to the first
// request only. Bea's request goes first while this survivor is on its way
// to a pickup, so this device's own request meets her grant: its action ends
// and the player gets nothing, and her completion takes the pickup away
// here. At the next pickup this device asks first: Bea's request is refused
// (her device alone hears the record naming this survivor), and the player
// gets the yield.
TEST_F(JoinedMatchPlayTest, APickupBothReachForIsGrantedToTheFirstRequestOnly) {
    platform::LogCapture log(std::getenv("JOINED_MATCH_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    JoinBeasMatchFromTheCity();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return ServerIdOf(p::Body()) >= 0; }));
    const int mine = ServerIdOf(p::Body());
    ASSERT_GE(PickupsToWalkTo().size(), 2u) << "the level has two pickups to walk to";

    // Bea goes first.
    platform::Ref<PickupSource> first(PickupsToWalkTo().front());
    InteractiveEntity* firstEntity = first.Get()->GetInteractiveEntity();
    const std::string firstId = firstEntity->LocalId();
    InteractionResults firstResults;
    firstEntity->AddInteractionResultCallback(&firstResults, &InteractionResults::OnResult);
    const platform::Ref<InteractiveEntity> firstRef(firstEntity);
    const InventoryItemSO* firstItem = first.Get()->GatherResultItem();
    const int firstHeld = Holds(firstItem);
    ASSERT_TRUE(WalkUntilOffered(*first.Get(), 1.8f)) << p::DescribeScreen();
    // Her request reaches the match first; this player presses the button,
    // which still offers the pickup, before this device's next frame.
    BeaInteracts(*firstEntity, InteractionStates::Interacting);
    const int beasSurvivor = Bea().ServerIdOf(Bea().UserId());
    ASSERT_TRUE(BeaHears([&] {
        return Bea().RecordField(firstId, "base64") == std::to_string(beasSurvivor);
    })) << "the match grants Bea's request";
    ASSERT_TRUE(p::PressContextual());
    ASSERT_TRUE(Pump([&] { return firstEntity->ServerUser() == beasSurvivor; }, 5.0))
        << "this device hears that the match granted it to Bea";
    Settle(0.5);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(firstEntity->ServerState(), InteractionStates::Interacting);
    EXPECT_EQ(firstEntity->ClientState(), InteractionStates::None) << "no request of its own";
    EXPECT_FALSE(first.Get()->Consumed());
    EXPECT_EQ(Holds(firstItem), firstHeld) << "the loser gets nothing";
    EXPECT_NE(p::Body()->GetComponent<ContextualActionUser>()->ActiveContextualActionSource(),
              first.Get()->GetComponent<ContextualActionSource>())
        << "the button no longer offers it";
    // Bea takes longer than a request's time-out: this device has no request
    // to give up, and the pickup stays hers.
    const float longAfter = platform::Time::time() + InteractiveEntity::INTERACTION_TIME_OUT + 1.0f;
    ASSERT_TRUE(Pump([&] { return platform::Time::time() > longAfter; }, 30.0));
    EXPECT_EQ(firstEntity->ServerUser(), beasSurvivor);
    EXPECT_FALSE(firstEntity->CanInteract());
    BeaInteracts(*firstEntity, InteractionStates::InteractionCompleted);
    ASSERT_TRUE(Pump([&] { return first.Get() == nullptr || first.Get()->Consumed(); }, 5.0))
        << "Bea's completion takes it away here";
    EXPECT_TRUE(
        firstResults.Saw(InteractiveEntity::InteractionResult::RemotePlayerCompletedInteraction));
    if (InteractiveEntity* gone = firstRef.Get())
        gone->RemoveInteractionResultCallback(&firstResults, &InteractionResults::OnResult);
    EXPECT_EQ(Bea().RecordField(firstId, "base64"),
              std::to_string(Bea().ServerIdOf(Bea().UserId())));

    // This device goes first.
    std::vector<PickupSource*> left = PickupsToWalkTo();
    ASSERT_FALSE(left.empty());
    platform::Ref<PickupSource> second(left.front());
    const std::string secondId = second.Get()->GetInteractiveEntity()->LocalId();
    const InventoryItemSO* secondItem = second.Get()->GatherResultItem();
    const int secondHeld = Holds(secondItem);
    const int yield = second.Get()->Quantity();
    InteractiveEntity* secondEntity = second.Get()->GetInteractiveEntity();
    ASSERT_TRUE(WalkUntilOffered(*second.Get(), 1.8f)) << p::DescribeScreen();
    ASSERT_TRUE(p::PressContextual());
    // Bea's request comes while the match has granted this survivor's.
    ASSERT_TRUE(
        Pump([&] { return second.Get() == nullptr || secondEntity->ServerUser() == mine; }, 10.0))
        << "the match grants this survivor's request";
    const size_t beforeRefusal = Bea().systemMessages.size();
    BeaInteracts(*secondEntity, InteractionStates::Interacting);
    ASSERT_TRUE(Pump([&] { return second.Get() == nullptr || second.Get()->Consumed(); }, 30.0))
        << "this device's pickup completes; its states "
        << static_cast<int>(secondEntity->ClientState()) << " and "
        << static_cast<int>(secondEntity->ServerState()) << "; " << p::DescribeScreen();
    EXPECT_GE(Holds(secondItem), secondHeld + yield) << "the winner gets the yield";
    // Her refusal (the record as it stands, to her device alone) comes
    // before the completion everyone hears.
    EXPECT_TRUE(Pump([&] { return Bea().RecordField(secondId, "state") == 2; }, 5.0))
        << "Bea's device hears this survivor's completion";
    bool refusedToBea = false;
    for (size_t i = beforeRefusal; i < Bea().systemMessages.size(); ++i) {
        const nlohmann::json& m = Bea().systemMessages[i];
        if (m.contains("modified"))
            for (const nlohmann::json& r : m["modified"])
                if (r.value("localId", std::string()) == secondId && r.value("state", -1) >= 1 &&
                    r.value("base64", std::string()) == std::to_string(mine))
                    refusedToBea = true;
    }
    EXPECT_TRUE(refusedToBea) << "Bea's device hears the record naming this survivor";
    EXPECT_EQ(Bea().RecordField(secondId, "base64"), std::to_string(mine));
    EXPECT_EQ(p::LoggedErrors(log), "");
}

// This device loses its network in the match it joined: the host leaves its
// level with one toast, the creature the host ran thinks here now, and the
// player kills it offline and walks out; the save on disk holds the kill's
// experience. (The level played is the host's mission record, which the
// match sent: its level state is not this player's to keep.)
TEST_F(JoinedMatchPlayTest, AJoinedDeviceThatLosesItsNetworkPlaysOnWithTheHostsCreature) {
    platform::LogCapture log(std::getenv("JOINED_MATCH_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    JoinBeasMatchFromTheCity();
    ASSERT_FALSE(HasFatalFailure());
    const std::string bea = Bea().UserId();
    ASSERT_TRUE(Pump([&] { return Registered(bea) != nullptr && BeasZombie() != nullptr; }));
    ZombieDamageTarget* zombie = BeasZombie();
    ASSERT_FALSE(zombie->GetComponent<NPCBrain>()->IsThinking());

    // The network goes; Bea's device, which shares this process's network,
    // stays quiet.
    m_otherListens = false;
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    ASSERT_TRUE(Pump([&] {
        return Session()->GetRTState() != RTState::InMatch && Registered(bea) == nullptr;
    })) << "the match is over here";
    Settle(0.5);
    EXPECT_EQ(ToastsWith("Bea left the game"), 1);
    EXPECT_EQ(ToastsWith("left the game"), 1);
    EXPECT_EQ(p::ActiveScene(), "Mission1");
    ASSERT_EQ(BeasZombie(), zombie) << "her zombie stays in the level";
    EXPECT_TRUE(zombie->GetComponent<NPCBrain>()->IsThinking()) << "offline it thinks here";

    // Offline, the player kills it and walks out to the world map, which
    // saves.
    const float before = p::Player()->Experience();
    p::KillNearest<ZombieDamageTarget>("Weapons/Melee Button", 3, 1.6f,
                                       "the host's zombie, offline",
                                       [](ZombieDamageTarget* z) { return z == BeasZombie(); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(p::Player()->Experience(), before);
    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(30);
    const nlohmann::json saved = p::ShownSave(FileSaveModes::Plain);
    ASSERT_TRUE(saved.is_object() && saved.contains("body")) << "the save on disk reads";
    EXPECT_GE(saved["body"]["m_serializablePlayer"].value("m_experience", -1.0f),
              p::Player()->Experience() - 0.01f)
        << "the kill's experience is saved";
    // Offline, the only errors are the session's failed sign-ins, retried.
    std::string errors = p::LoggedErrors(log);
    for (size_t at;
         (at = errors.find("\n  Authentication Failed. Trying again in ")) != std::string::npos;)
        errors.erase(at, errors.find('\n', at + 1) - at);
    EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace game
