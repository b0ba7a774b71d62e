#include "realtime/InteractiveEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using Result = InteractiveEntity::InteractionResult;

class ResultRecorder : public platform::Component {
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

class InteractiveEntityTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* object = platform::GameObject::Create("Node");
        entity = object->AddComponent<InteractiveEntity>();
        recorder = object->AddComponent<ResultRecorder>();
        entity->AddInteractionResultCallback(recorder, &ResultRecorder::OnResult);
        user = platform::GameObject::Create("User")->AddComponent<ServerEntity>();
        user->SetServerId(12);
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        EngineTest::TearDown();
    }
    static std::vector<uint8_t> Record(uint8_t state, int32_t userId) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        writer.Write(state);
        writer.Write(userId);
        return bytes;
    }
    InteractiveEntity* entity = nullptr;
    ResultRecorder* recorder = nullptr;
    ServerEntity* user = nullptr;
};

TEST_F(InteractiveEntityTest, LocalUserInteractsThenCompletesOnce) {
    EXPECT_TRUE(entity->CanInteract());
    entity->SetClientInteraction(InteractionStates::Interacting, user);
    EXPECT_FALSE(entity->CanInteract());
    entity->SetClientInteraction(InteractionStates::InteractionCompleted, user);
    entity->SetClientInteraction(InteractionStates::Interacting, user);
    EXPECT_EQ(recorder->results, (std::vector<Result>{Result::LocalPlayerCanInteract,
                                                      Result::LocalPlayerCanCompleteInteraction,
                                                      Result::InteractionOccurredInThePast}));
    EXPECT_EQ(recorder->lastClient, 12);
    EXPECT_EQ(entity->LocalEntityData().state,
              static_cast<int>(InteractionStates::InteractionCompleted));
}

TEST_F(InteractiveEntityTest, CancelFreesTheEntity) {
    entity->SetClientInteraction(InteractionStates::Interacting, user);
    entity->SetClientInteraction(InteractionStates::InteractionCanceled, user);
    EXPECT_TRUE(entity->CanInteract());
    EXPECT_EQ(recorder->results.back(), Result::None);
}

// Peers' records: what they report, and malformed ones refused whole.
TEST_F(InteractiveEntityTest, PeerRecordsReportTheirResult) {
    const struct {
        std::vector<uint8_t> bytes;
        bool isUpdate;
        bool accepted;
        std::vector<Result> results;
    } cases[] = {
        {Record(1, 40), true, true, {Result::RemotePlayerIsInteracting}},
        {Record(2, 40), true, true, {Result::RemotePlayerCompletedInteraction}},
        {Record(2, 40), false, true, {Result::InteractionOccurredInThePast}},
        {Record(1, 40), false, true, {}},
        {Record(9, 40), true, false, {}},
        {{0x02, 0x01}, true, false, {}},
        {{}, true, true, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        platform::GameObject* object = platform::GameObject::Create("Peer Node");
        auto* peer = object->AddComponent<InteractiveEntity>();
        auto* heard = object->AddComponent<ResultRecorder>();
        peer->AddInteractionResultCallback(heard, &ResultRecorder::OnResult);
        platform::BinaryReader reader(c.bytes);
        EXPECT_EQ(peer->ReadBytesFromServer(peer->ServerEntityData(), c.isUpdate, &reader),
                  c.accepted)
            << i;
        EXPECT_EQ(heard->results, c.results) << i;
    }
}

}  // namespace
}  // namespace game
