// Two devices in one match on survivor-devserver (loopback): this device's
// game session and another device's socket. Each registers its player's
// survivor as its own record, and the match's handler then lets each
// device's movement of its own survivor through to the other, and gives a
// pickup both reach for to one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/GameEventEntity.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/MatchEntityDataJson.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/PlayerEntityTesting.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using nlohmann::json;
using platform::Vector3;
using Result = InteractiveEntity::InteractionResult;

class PickupResults : public platform::Component {
public:
    void OnResult(Result result, int, int) { results.push_back(result); }
    std::vector<Result> results;
};

class PlayerEntityOnServerTest : public testing::MatchOnServerTest {
protected:
    // This device: the game's session, signed in with its socket up, its
    // start-up finished and its packet manager.
    NakamaSessionManager* ThisDevice() {
        NakamaSessionManager* session = SignedInSession();
        platform::GameObject::Create("Init")
            ->AddComponent<GameInitBootstrap>()
            ->FinishInitBootstrap();
        platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        return session;
    }

    // The other device: its account and socket, in a private match it
    // creates; what the match sends it is kept on it.
    std::string OtherDeviceCreatesMatch() {
        m_other = &ConnectDevice("bravo-device-0002");
        CreateMatch(*m_other, "Bravo", "");
        return m_other->matchId;
    }
    void OtherSends(int64_t op, std::span<const uint8_t> bytes) { m_other->Send(op, bytes); }
    void OtherSendsText(int64_t op, const std::string& text) { m_other->Send(op, text); }
    // The entity records the match sent the other device so far.
    std::vector<MatchEntityData> RecordsSeenByOther() const {
        std::vector<MatchEntityData> records;
        for (const json& e : m_other->records) {
            MatchEntityData record;
            if (MatchEntityDataFromJson(e, record))
                records.push_back(record);
        }
        return records;
    }
    bool OtherSawRecord(const std::function<bool(const MatchEntityData&)>& match) const {
        for (const MatchEntityData& record : RecordsSeenByOther())
            if (match(record))
                return true;
        return false;
    }

    testing::OtherDevice* m_other = nullptr;
    testing::PlayerRigMaker m_rigs;
};

TEST_F(PlayerEntityOnServerTest, EachDeviceDrivesItsOwnSurvivorAndAPickupGoesToOne) {
    NakamaSessionManager* session = ThisDevice();
    const std::string matchId = OtherDeviceCreatesMatch();
    ASSERT_FALSE(HasFatalFailure());
    bool joined = false;
    session->JoinMatch(matchId, [&joined](bool ok) { joined = ok; });
    ASSERT_TRUE(Pump([&] { return joined && session->GetRTState() == RTState::InMatch; }));
    const std::string me = NakamaSessionManager::UserId();
    const std::string other = m_other->session.UserId();

    // This device's survivor registers through the match as its own record.
    testing::PlayerRig mine = m_rigs.Make("Me", true, true);
    mine.entity->RegisterInServer(me, false);
    ASSERT_TRUE(Pump([&] { return mine.entity->IsLinkedWithServer(); }));
    int myId = -1;
    mine.entity->TryToGetServerId(myId);
    ASSERT_TRUE(Pump([&] {
        return OtherSawRecord([&](const MatchEntityData& r) {
            return r.id == myId && r.localId == me && r.overrideData;
        });
    })) << "the other device hears of this player's own survivor";

    // The other device registers its player's survivor the same way: the
    // record its own entity writes, with its look.
    testing::PlayerRig theirs = m_rigs.Make("Bravo on its device", true);
    testing::PlayerRigMaker::Look(*theirs.player, false, 3, 1, 0, 2);
    MatchEntityData record;
    record.localId = other;
    record.type = ItemIds::SurvivorPlayerMale;
    record.base64 = platform::Base64::Encode(
        theirs.entity->Server(record, ServerEntityModificationTypes::Register));
    ASSERT_TRUE(record.overrideData);
    OtherSendsText(-3, MatchEntitiesToJson({record}).dump());

    // Here, the copy of the other player's survivor asks the match for it.
    testing::PlayerRig copy = m_rigs.Make("Bravo", false, true);
    copy.entity->RequestDataFromServer(other);
    ASSERT_TRUE(Pump([&] { return copy.entity->IsLinkedWithServer(); }));
    int otherId = -1;
    copy.entity->TryToGetServerId(otherId);
    EXPECT_NE(otherId, myId);
    EXPECT_FALSE(copy.player->IsMale()) << "the copy wears the other player's look";
    EXPECT_EQ(copy.player->SkinColorIndex(), 3);
    EXPECT_EQ(copy.player->BeardIndex(), 2);

    // This device's movement reaches the other device.
    mine.body->SetPosition(Vector3(2.0f, 0.0f, 5.0f));
    auto movedHere = [&] {
        for (const platform::MatchData& d : m_other->received) {
            PlayerMovementParameter sample;
            std::string error;
            if (d.opCode == 1 && sample.FromBytes(d.data, error) && sample.EntityId == myId &&
                sample.Position.z > 4.9f)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(Pump(movedHere)) << "the match relays this device's own survivor's movement";

    // And the other device's movement of its survivor moves the copy here.
    for (int i = 0; i < 20; ++i) {
        PlayerMovementParameter sample;
        sample.Index = i;
        sample.EntityId = otherId;
        sample.SecondsSincePreviousSent = 0.1f;
        sample.HasPositionChanged = true;
        sample.Position = Vector3(-3.0f, 0.0f, 0.2f * static_cast<float>(i));
        sample.HasRotationChanged = true;
        platform::BinaryWriter writer;
        sample.Serialize(writer);
        OtherSends(1, writer.Data());
    }
    EXPECT_TRUE(Pump([&] { return copy.body->position().z > 3.7f; }))
        << "the copy follows the other device's samples; z " << copy.body->position().z;
    EXPECT_NEAR(copy.body->position().x, -3.0f, 0.01f);

    // A pickup both survivors reach for goes to the first asker only; the
    // other's request is refused, and it hears of the other's grant and
    // completion.
    const struct {
        const char* localId;
        bool thisDeviceFirst;
    } cases[] = {{"pickup-1", true}, {"pickup-2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localId);
        platform::GameObject* object = platform::GameObject::Create(c.localId);
        auto* pickup = object->AddComponent<InteractiveEntity>();
        pickup->SetRegisterInClientOnStart(false);
        pickup->SetType(ItemIds::ContextualActionPickupWoodTier1);
        auto* heard = object->AddComponent<PickupResults>();
        pickup->AddInteractionResultCallback(heard, &PickupResults::OnResult);
        pickup->RegisterInClient(c.localId);
        MatchEntityData pickupRecord;
        pickupRecord.localId = c.localId;
        pickupRecord.type = ItemIds::ContextualActionPickupWoodTier1;
        const json theirRequest = {{"lid", c.localId},
                                   {"ed", MatchEntityDataToJson(pickupRecord)},
                                   {"uid", otherId},
                                   {"st", static_cast<int>(InteractionStates::Interacting)}};
        auto takenBy = [&](int user) {
            return [this, &c, user] {
                return OtherSawRecord([&](const MatchEntityData& r) {
                    return r.localId == c.localId && r.base64 == std::to_string(user);
                });
            };
        };
        if (c.thisDeviceFirst) {
            ASSERT_TRUE(pickup->SetClientInteraction(InteractionStates::Interacting, mine.entity));
            ASSERT_TRUE(Pump(takenBy(myId)));
            OtherSendsText(4, theirRequest.dump());
            Settle();
            ASSERT_TRUE(
                pickup->SetClientInteraction(InteractionStates::InteractionCompleted, mine.entity));
        } else {
            OtherSendsText(4, theirRequest.dump());
            ASSERT_TRUE(Pump(takenBy(otherId)));
            pickup->SetClientInteraction(InteractionStates::Interacting, mine.entity);
            ASSERT_TRUE(Pump([&] { return !heard->results.empty(); }));
            json done = theirRequest;
            done.erase("ed");
            done["st"] = static_cast<int>(InteractionStates::InteractionCompleted);
            OtherSendsText(4, done.dump());
        }
        ASSERT_TRUE(Pump([&] { return heard->results.size() >= 2; }));
        Settle();
        const auto heardOnce = [&](Result result) {
            return std::count(heard->results.begin(), heard->results.end(), result);
        };
        if (c.thisDeviceFirst) {
            EXPECT_EQ(heard->results,
                      (std::vector<Result>{Result::LocalPlayerCanInteract,
                                           Result::LocalPlayerCanCompleteInteraction}));
        } else {
            EXPECT_EQ(heardOnce(Result::LocalPlayerCanInteract), 0);
            EXPECT_GE(heardOnce(Result::RemotePlayerIsInteracting), 1);
            EXPECT_EQ(heard->results.back(), Result::RemotePlayerCompletedInteraction);
        }
        EXPECT_FALSE(pickup->CanInteract()) << "used up";
        EXPECT_FALSE(OtherSawRecord([&](const MatchEntityData& r) {
            return r.localId == c.localId &&
                   r.base64 == std::to_string(c.thisDeviceFirst ? otherId : myId);
        })) << "the second asker is never granted it";
    }
}

// A horde event that meets at the host, on a guest of the match: the guest's
// survivor goes to the meeting point when the host's survivor is further
// than the event's distance, and stays when it is near or not there yet.
TEST_F(PlayerEntityOnServerTest, AGuestsHordeEventMeetsAtTheHostsSurvivor) {
    NakamaSessionManager* session = ThisDevice();
    const std::string matchId = OtherDeviceCreatesMatch();
    ASSERT_FALSE(HasFatalFailure());
    bool joined = false;
    session->JoinMatch(matchId, [&joined](bool ok) { joined = ok; });
    ASSERT_TRUE(Pump([&] { return joined && session->GetRTState() == RTState::InMatch; }));
    ASSERT_FALSE(session->IsHost()) << "the match's creator hosts";

    platform::LogCapture quiet;
    GameController* game =
        platform::GameObject::Create("Game Controller")->AddComponent<GameController>();
    SurvivorPlayer* me =
        game->RegisterNewPlayer(true, "Me", NakamaSessionManager::UserId(), 1, 0.0f, Teams::None);
    SurvivorPlayer* host =
        game->RegisterNewPlayer(false, "Bravo", m_other->session.UserId(), 1, 0.0f, Teams::None);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), me);
    host->SetIsHost(true);
    auto* mine = platform::GameObject::Create("My survivor")->AddComponent<Survivor>();
    me->SetSurvivor(mine);
    auto* hosts = platform::GameObject::Create("Host's survivor")->AddComponent<Survivor>();

    const struct {
        const char* name;
        bool hostHasSurvivor;
        Vector3 hostAt;
        bool teleported;
    } cases[] = {
        {"the host is far", true, Vector3(30.0f, 0.0f, 30.0f), true},
        {"the host is near", true, Vector3(1.0f, 0.0f, 0.0f), false},
        {"the host's survivor is not there yet", false, Vector3(30.0f, 0.0f, 30.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mine->transform()->SetPosition(Vector3::zero());
        hosts->transform()->SetPosition(c.hostAt);
        host->SetSurvivor(c.hostHasSurvivor ? hosts : nullptr);
        // The level's horde event, playing once the survivor is there.
        platform::GameObject* object = platform::GameObject::Create("Horde");
        object->AddComponent<GameEventEntity>();
        platform::Component* event = object->AddComponent("HordeEvent");
        ASSERT_NE(event, nullptr);
        platform::ContentErrors errors;
        const json fields = {{"m_teleportMode", "ToHost"},
                             {"m_teleportPoint", {40.0f, 0.0f, 40.0f}},
                             {"m_spawnMode", "FixedPoints"},
                             {"m_playOnStart", true}};
        platform::JsonReader reader(fields, "Horde.json", "", errors);
        event->Deserialize(reader);
        for (int frame = 0; frame < 3; ++frame)
            platform::Engine::RunFrame(0.02f);
        const Vector3 at = mine->transform()->position();
        if (c.teleported) {
            EXPECT_NEAR(at.x, 40.0f, 0.001f);
            EXPECT_NEAR(at.y, 0.05f, 0.001f) << "raised onto the meeting point";
            EXPECT_NEAR(at.z, 40.0f, 0.001f);
        } else {
            EXPECT_EQ(at, Vector3::zero());
        }
        platform::Object::Destroy(object);
        platform::Engine::RunFrame(0.02f);
    }
}

}  // namespace
}  // namespace game
