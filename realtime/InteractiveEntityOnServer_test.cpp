// Interactive entities in a private match on survivor-devserver (loopback):
// the match's records decide who gets an object, an unanswered request is
// dropped after its time-out, and two survivors who both try to take one
// pickup get it once. The match's own ruling (first request wins) is played
// here by the test from the interaction packets the devices send.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "creatures/GatherSourceSpawnPoint.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using Result = InteractiveEntity::InteractionResult;
using States = InteractionStates;

class InteractionResults : public platform::Component {
public:
    void OnResult(Result result, int clientUser, int serverUser) {
        results.push_back(result);
        lastClient = clientUser;
        lastServer = serverUser;
    }
    std::vector<Result> results;
    int lastClient = -1;
    int lastServer = -1;
};

class InteractiveEntityOnServerTest : public testing::MatchOnServerTest {
protected:
    void SetUp() override {
        MatchOnServerTest::SetUp();
        if (!HasFatalFailure())
            InMatch();
    }

    // The game's session in a private match of its own; the interaction
    // packets are watched on their way out.
    void InMatch() {
        NakamaSessionManager* session = SignedInSession();
        ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
        bool created = false;
        session->CreatePrivateMatch("", "", nullptr, [&created](bool ok) { created = ok; });
        ASSERT_TRUE(Pump([&] { return created; }));
        ASSERT_TRUE(NakamaSessionManager::IsOnlineMatch());
        auto* manager = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        manager->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            if (op == RTOpCodes::EntityInteraction)
                m_packets.push_back(nlohmann::json::parse(bytes.begin(), bytes.end()));
            return true;
        });
    }

    InteractiveEntity* MakeEntity(const std::string& localId, InteractionResults*& heard,
                                  int serverId) {
        platform::GameObject* object = platform::GameObject::Create(localId);
        auto* entity = object->AddComponent<InteractiveEntity>();
        entity->SetRegisterInClientOnStart(false);
        heard = object->AddComponent<InteractionResults>();
        entity->AddInteractionResultCallback(heard, &InteractionResults::OnResult);
        entity->RegisterInClient(localId);
        entity->SetServerId(serverId);
        return entity;
    }
    static ServerEntity* MakeUser(const char* name, int serverId) {
        auto* user = platform::GameObject::Create(name)->AddComponent<ServerEntity>();
        user->SetRegisterInClientOnStart(false);
        user->SetServerId(serverId);
        user->SetIsManagedLocally(true);
        return user;
    }
    static MatchEntityData Record(int serverId, int state, const std::string& user) {
        MatchEntityData record;
        record.id = serverId;
        record.state = state;
        record.base64 = user;
        return record;
    }

    std::vector<nlohmann::json> m_packets;
};

// The match's records: the state is its decision and the Base64 field the
// granted user as decimal text. A record the entity binds with tells of the
// past.
TEST_F(InteractiveEntityOnServerTest, RecordsCarryTheMatchDecision) {
    const struct {
        const char* name;
        int state;
        const char* user;
        bool isUpdate;
        std::vector<Result> results;
        int serverUser;
        States serverState;
    } cases[] = {
        {"another survivor uses it", 1, "40", true, {}, 40, States::Interacting},
        {"another survivor took it",
         2,
         "40",
         true,
         {Result::RemotePlayerCompletedInteraction},
         40,
         States::InteractionCompleted},
        {"taken before this device came",
         2,
         "40",
         false,
         {Result::InteractionOccurredInThePast},
         40,
         States::InteractionCompleted},
        {"nobody",
         2,
         "",
         true,
         {Result::RemotePlayerCompletedInteraction},
         InteractiveEntity::NO_ID,
         States::InteractionCompleted},
        {"a user that is not a number", 1, "x7", true, {}, 0, States::Interacting},
        {"no decision yet", -1, "40", true, {}, InteractiveEntity::NO_ID, States::None},
    };
    int serverId = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionResults* heard = nullptr;
        InteractiveEntity* entity = MakeEntity(c.name, heard, serverId);
        EXPECT_TRUE(
            entity->ReadBytesFromServer(Record(serverId++, c.state, c.user), c.isUpdate, nullptr));
        EXPECT_EQ(heard->results, c.results);
        EXPECT_EQ(entity->ServerUser(), c.serverUser);
        EXPECT_EQ(entity->ServerState(), c.serverState);
    }
}

// Two survivors reach for one pickup at the same moment. The match grants
// the first request; the other survivor's action meets the grant, and the
// pickup is completed once, by the first.
TEST_F(InteractiveEntityOnServerTest, PickupBothTryToTakeIsGrantedOnce) {
    ServerEntity* first = MakeUser("First survivor", 11);
    ServerEntity* second = MakeUser("Second survivor", 12);
    // Each device's copy of the same pickup.
    InteractionResults* onFirst = nullptr;
    InteractionResults* onSecond = nullptr;
    InteractiveEntity* firstCopy = MakeEntity("pickup-on-first", onFirst, 7);
    InteractiveEntity* secondCopy = MakeEntity("pickup-on-second", onSecond, 7);
    InteractiveEntity* copies[] = {firstCopy, secondCopy};
    // The match's ruling, applied to every device.
    int granted = InteractiveEntity::NO_ID;
    auto rule = [&](const nlohmann::json& packet) {
        const int user = packet["uid"];
        const int state = packet["st"];
        if (state == 1 && granted == InteractiveEntity::NO_ID)
            granted = user;
        if (user != granted)
            return;
        for (InteractiveEntity* copy : copies)
            copy->ReadBytesFromServer(Record(7, state, std::to_string(user)), true, nullptr);
    };

    ASSERT_TRUE(firstCopy->SetClientInteraction(States::Interacting, first));
    ASSERT_TRUE(secondCopy->SetClientInteraction(States::Interacting, second));
    ASSERT_EQ(m_packets.size(), 2u);
    rule(m_packets[0]);
    rule(m_packets[1]);
    EXPECT_EQ(onSecond->results, std::vector<Result>{Result::RemotePlayerIsInteracting});
    EXPECT_TRUE(onFirst->results.empty());

    // The second survivor's action ends with its error and cancels.
    EXPECT_TRUE(secondCopy->SetClientInteraction(States::InteractionCanceled, second));

    ASSERT_TRUE(firstCopy->SetClientInteraction(States::InteractionCompleted, first));
    EXPECT_EQ(onFirst->results, std::vector<Result>{Result::LocalPlayerCanInteract});
    for (size_t i = 2; i < m_packets.size(); ++i)
        rule(m_packets[i]);
    EXPECT_EQ(onFirst->results, (std::vector<Result>{Result::LocalPlayerCanInteract,
                                                     Result::LocalPlayerCanCompleteInteraction}));
    EXPECT_EQ(onSecond->results, (std::vector<Result>{Result::RemotePlayerIsInteracting,
                                                      Result::RemotePlayerCompletedInteraction}));
    EXPECT_EQ(onSecond->lastServer, 11);

    // Used up on both devices: neither survivor can start it again.
    EXPECT_FALSE(secondCopy->CanInteract());
    EXPECT_FALSE(firstCopy->CanInteract());
}

// A request the match never answers is dropped after ten seconds, and the
// object can be used again.
TEST_F(InteractiveEntityOnServerTest, UnansweredRequestTimesOut) {
    ServerEntity* user = MakeUser("Survivor", 11);
    InteractionResults* heard = nullptr;
    InteractiveEntity* entity = MakeEntity("crate", heard, 9);
    ASSERT_TRUE(entity->SetClientInteraction(States::Interacting, user));
    platform::LogCapture log;
    for (int i = 0; i < 39; ++i)
        platform::Engine::RunFrame(0.25f);
    EXPECT_EQ(entity->ClientState(), States::Interacting) << "9.75 s: still waiting";
    platform::Engine::RunFrame(0.25f);
    platform::Engine::RunFrame(0.25f);
    EXPECT_TRUE(entity->CanInteract());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Entity crate timeout."));

    // An answered request does not time out.
    ASSERT_TRUE(entity->SetClientInteraction(States::Interacting, user));
    entity->ReadBytesFromServer(Record(9, 1, "11"), true, nullptr);
    for (int i = 0; i < 60; ++i)
        platform::Engine::RunFrame(0.25f);
    EXPECT_EQ(entity->ClientState(), States::Interacting);
    EXPECT_EQ(entity->ServerState(), States::Interacting);

    // Cancelling what the match granted is no case the match expects: a
    // warning, and the object is free again.
    ASSERT_TRUE(entity->SetClientInteraction(States::InteractionCanceled, user));
    EXPECT_TRUE(log.Contains(platform::LogType::Warning, "Non controlled case"));
    EXPECT_TRUE(entity->CanInteract());
    EXPECT_TRUE(heard->results.empty());

    // Another device interacting, however long, is no request of this one:
    // nothing times out, and the object stays taken here.
    platform::LogCapture later;
    entity->ReadBytesFromServer(Record(9, 1, "12"), true, nullptr);
    for (int i = 0; i < 60; ++i)
        platform::Engine::RunFrame(0.25f);
    EXPECT_EQ(entity->ServerState(), States::Interacting);
    EXPECT_EQ(entity->ServerUser(), 12);
    EXPECT_FALSE(entity->CanInteract());
    EXPECT_FALSE(later.Contains(platform::LogType::Error, "timeout"));
}

// In a match, the record the match holds for a gather source this device
// has not made yet decides whether its spawn point is used up, over what the
// level saved from an earlier visit.
TEST_F(InteractiveEntityOnServerTest, MatchRecordTellsWhetherAGatherPointIsUsedUp) {
    MissionConfig mission;
    mission.m_fixedSeed = 10;
    LevelConfigData level;
    GameItemSO wood;
    auto makePoint = [&](int index) {
        platform::GameObject* object = platform::GameObject::Create("Point");
        auto* point = object->AddComponent<GatherSourceSpawnPoint>();
        point->SetType(EntityType::SpawnPoint);
        point->SetItemToSpawn(&wood);
        point->Initialize(index, &mission, nullptr, &level);
        return point;
    };
    const struct {
        const char* name;
        int savedState;
        int matchState;
        bool consumed;
    } cases[] = {
        {"taken in the match", -1, 2, true},
        {"taken before, back in the match", 2, -1, false},
        {"no match record: the level decides", 2, -2, true},
    };
    int index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GatherSourceSpawnPoint* point = makePoint(index++);
        const std::string& localId = point->GetLocalId();
        ASSERT_FALSE(localId.empty());
        MatchEntityData saved;
        saved.localId = localId;
        saved.state = c.savedState;
        saved.type = ItemIds::Wood1Log;
        level.CreateOrUpdateEntity(saved);
        if (c.matchState >= -1) {
            MatchEntityData record = Record(200 + index, c.matchState, "");
            record.localId = localId;
            ServerEntities::EntityModificationReceivedFromServer(record);
        }
        EXPECT_EQ(point->IsConsumed(&level), c.consumed);
    }
}

}  // namespace
}  // namespace game
