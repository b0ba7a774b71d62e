// Placed traps in a private match on survivor-devserver (loopback), with two
// devices: the game's session and a bare game-server client. A trap's record
// carries its placement bytes, so the match names who picks it up apart from
// them; every device credits that survivor, not the trap's owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "realtime/AttachableEntity.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using Result = InteractiveEntity::InteractionResult;
using States = InteractionStates;

class TrapResults : public platform::Component {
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

class AttachableEntityOnServerTest : public testing::MatchOnServerTest {
protected:
    // A trap's entity on this device, its results heard.
    static AttachableEntity* MakeTrap(const std::string& name, TrapResults*& heard) {
        platform::GameObject* object = platform::GameObject::Create(name);
        auto* trap = object->AddComponent<AttachableEntity>();
        trap->SetRegisterInClientOnStart(false);
        trap->SetType(ItemIds::AntipersonnelMine);
        heard = object->AddComponent<TrapResults>();
        trap->AddInteractionResultCallback(heard, &TrapResults::OnResult);
        return trap;
    }
    // Placement bytes of a trap standing free at `at`, as Base64.
    static std::string PlacementAt(const platform::Vector3& at) {
        platform::GameObject* object = platform::GameObject::Create("Placement");
        auto* trap = object->AddComponent<AttachableEntity>();
        trap->SetRegisterInClientOnStart(false);
        object->transform()->SetPosition(at);
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        trap->WriteBytes(writer);
        platform::Object::DestroyImmediate(object);
        return platform::Base64::Encode(std::string(bytes.begin(), bytes.end()));
    }
};

// Each survivor picks up the other's trap: the picker's own device lets it
// complete, and the trap's owner's device hears that the other survivor
// took it.
TEST_F(AttachableEntityOnServerTest, APickupIsCreditedToThePickerOnEveryDevice) {
    platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    NakamaSessionManager* session = SignedInSession();
    platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();

    // This device's survivor and its trap go into the match it creates; the
    // survivor as the player's own entity.
    auto* survivor = platform::GameObject::Create("Survivor")->AddComponent<ServerEntity>();
    survivor->SetRegisterInClientOnStart(false);
    survivor->SetLocalId("player-g");
    survivor->SetIsManagedLocally(true);
    survivor->RegisterInServer("", false);
    TrapResults* onOwnTrap = nullptr;
    AttachableEntity* ownTrap = MakeTrap("Own trap", onOwnTrap);
    ownTrap->SetLocalId("player-g:tr1");
    ownTrap->SetIsManagedLocally(true);
    ownTrap->RegisterInServer("", false);
    std::vector<MatchEntityData> records = ServerEntities::PrepareEntitiesForMatchCreation();
    for (MatchEntityData& record : records)
        record.overrideData = record.localId == "player-g";
    bool created = false;
    session->CreatePrivateMatch("", "", &records, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_TRUE(
        Pump([&] { return survivor->IsLinkedWithServer() && ownTrap->IsLinkedWithServer(); }));
    int survivorId = -1;
    int ownTrapId = -1;
    ASSERT_TRUE(survivor->TryToGetServerId(survivorId));
    ASSERT_TRUE(ownTrap->TryToGetServerId(ownTrapId));

    // The other device registers its survivor and places a trap.
    testing::OtherDevice& peer = ConnectDevice("peer-device-0002");
    Join(peer, session->ActiveMatch()->matchId);
    ASSERT_FALSE(HasFatalFailure());
    peer.Send(-3, nlohmann::json::array(
                      {{{"localId", "player-p"}, {"health", 100}, {"overrideData", true}},
                       {{"localId", "player-p:tr2"},
                        {"type", "AntipersonnelMine"},
                        {"state", 0},
                        {"base64", PlacementAt(platform::Vector3(12.0f, 0.5f, 30.0f))}}})
                      .dump());
    MatchEntityData pending;
    ASSERT_TRUE(Pump([&] {
        return peer.Record("player-p") != nullptr &&
               ServerEntities::GetPendingEntityDataByLocalId("player-p:tr2", pending);
    }));
    const int peerSurvivorId = peer.Record("player-p")->value("id", -1);
    TrapResults* onTheirTrap = nullptr;
    AttachableEntity* theirTrap = MakeTrap("Their trap", onTheirTrap);
    ASSERT_TRUE(theirTrap->RegisterInClient("player-p:tr2"));
    ASSERT_TRUE(theirTrap->IsLinkedWithServer());
    EXPECT_NEAR(theirTrap->SpawnPos().x, 12.0f, 0.01f);

    // This device's survivor picks up the other's trap: the grant names it,
    // not the trap's owner, so the pickup completes here.
    ASSERT_TRUE(theirTrap->SetClientInteraction(States::Interacting, survivor));
    ASSERT_TRUE(Pump([&] { return theirTrap->ServerState() == States::Interacting; }));
    EXPECT_EQ(theirTrap->ServerUser(), survivorId);
    EXPECT_TRUE(onTheirTrap->results.empty());
    ASSERT_TRUE(theirTrap->SetClientInteraction(States::InteractionCompleted, survivor));
    ASSERT_TRUE(Pump([&] { return theirTrap->ServerState() == States::InteractionCompleted; }));
    EXPECT_EQ(onTheirTrap->results,
              (std::vector<Result>{Result::LocalPlayerCanInteract,
                                   Result::LocalPlayerCanCompleteInteraction}));
    EXPECT_EQ(onTheirTrap->lastServer, survivorId);
    // The other device hears who took it, with the placement bytes kept. Its
    // copy of the record may still be on the way when this device has its
    // answer.
    ASSERT_TRUE(Pump([&] {
        const nlohmann::json* record = peer.Record("player-p:tr2");
        return record != nullptr && record->value("state", -1) == 2;
    }));
    const nlohmann::json* taken = peer.Record("player-p:tr2");
    EXPECT_EQ(taken->value("user", -1), survivorId);
    EXPECT_EQ(taken->value("base64", std::string()), pending.base64);

    // The other device's survivor picks up this device's trap: heard here as
    // taken by that survivor.
    for (int state : {1, 2})
        peer.Send(
            4,
            nlohmann::json{
                {"id", ownTrapId}, {"lid", "player-g:tr1"}, {"uid", peerSurvivorId}, {"st", state}}
                .dump());
    ASSERT_TRUE(Pump([&] { return !onOwnTrap->results.empty(); }));
    EXPECT_EQ(onOwnTrap->results, std::vector<Result>{Result::RemotePlayerCompletedInteraction});
    EXPECT_EQ(onOwnTrap->lastServer, peerSurvivorId);
}

}  // namespace
}  // namespace game
