// A scene's bootstrap connects the entity registry to the game-server session
// when the scene starts: what the match sends before any of the scene's
// entities registers is kept, and binds once its object registers.
#include "flow/SceneInitBootstrap.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "online/NakamaSessionManager.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;

// A level object of the item database: the level places it and it
// registers itself.
class SceneStartCrateItem : public GameItemSO {
public:
    SceneStartCrateItem() {
        m_id = ItemIds::Cloth;
        m_category = ItemCategories::Resources;
    }
};

class SceneInitBootstrapTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems({&m_crate});
        database->Init();
        m_session = GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        m_session->SetAutoConnect(false);
    }
    void TearDown() override {
        platform::Engine::Reset();
        EngineTest::TearDown();
    }

    // The match's system message with one entity record, as the socket hands it over.
    void Receive(const std::string& entityJson) {
        const std::string text = R"({"entities":[)" + entityJson + "]}";
        platform::MatchData message;
        message.opCode = -1;
        message.data.assign(text.begin(), text.end());
        m_session->ProcessMatchState(message);
    }

    SceneStartCrateItem m_crate;
    NakamaSessionManager* m_session = nullptr;
};

TEST_F(SceneInitBootstrapTest, ARecordReceivedBeforeAnyEntityOfTheSceneRegistersBindsLater) {
    GameObject* level = GameObject::Create("Level");
    level->AddComponent<RandomSpawnPointGenerator>();
    level->AddComponent<LevelInitBootstrap>();
    ASSERT_EQ(ServerEntities::GetEntitiesCount(), 0);

    Receive(R"({"id":7,"localId":"crate-1","type":"Cloth","state":2})");
    MatchEntityData pending;
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId("crate-1", pending))
        << "the scene's registry heard the match before any entity registered";
    EXPECT_EQ(pending.id, 7);

    auto* crate = GameObject::Create("Crate")->AddComponent<ServerEntity>();
    crate->SetType(ItemIds::Cloth);
    ASSERT_TRUE(crate->RegisterInClient("crate-1"));
    int id = -1;
    ASSERT_TRUE(crate->TryToGetServerId(id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(crate->ServerEntityData().state, 2);
    EXPECT_FALSE(ServerEntities::GetPendingEntityDataByLocalId("crate-1", pending));

    // A later record of the same session reaches the bound entity once.
    Receive(R"({"id":7,"state":3})");
    EXPECT_EQ(crate->ServerEntityData().state, 3);
}

}  // namespace
}  // namespace game
