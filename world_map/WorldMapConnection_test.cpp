/*
 * Checks the scene's list of connections, the choice of a spawn point from it, and the placing of
 * a survivor that cannot walk. Every test starts from three valid connections at x = 0, 10 and 20,
 * so a position or an index tells which one was used. The fixture runs one frame after creating
 * them, because connections enter the list in Start and not on creation. The spawn choice also
 * depends on a stored preference, which is deleted before and after each test.
 */
#include "world_map/WorldMapConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class WorldMapConnectionTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A stored index takes precedence over the last mission, so a value left by another test
        // would decide the result here.
        platform::PlayerPrefs::DeleteKey(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
        // Created ahead of the connections, which look the manager up when they start and stay
        // unlisted if there is none.
        m_manager = GameObject::Create("Connections")->AddComponent<SceneConnectionManager>();
        for (int i = 0; i < 3; ++i)
            m_connections.push_back(MakeConnection(static_cast<float>(i * 10)));
        // Keeps the messages of the player's set-up out of the test output until the end of this
        // method.
        platform::LogCapture quiet;
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "id", 1, 0.0f, Teams::None);
        m_survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
        // Runs the Start calls; before this frame the manager's list is still empty.
        Frames(1);
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteKey(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
        EngineTest::TearDown();
    }

    // Exit at x, safe point 2 m in, entry point 4 m in.
    WorldMapConnection* MakeConnection(float x) {
        GameObject* root = GameObject::Create("Connection");
        root->transform()->SetPosition(Vector3(x, 0, 0));
        auto* connection = root->AddComponent<WorldMapConnection>();
        const auto point = [root](const char* name, float z) {
            GameObject* child = GameObject::Create(name);
            // The parent is set first, so that the local position is an offset from the
            // connection. For the connection at x = 10 the safe point lands at (10, 0, 2).
            child->transform()->SetParent(root->transform());
            child->transform()->SetLocalPosition(Vector3(0, 0, z));
            return child->transform();
        };
        connection->SetExitPoint(point("Exit", 0));
        connection->SetSafePoint(point("Safe", 2));
        connection->SetEntryPoint(point("Entry", 4));
        return connection;
    }

    SceneConnectionManager* m_manager = nullptr;
    // In creation order, which is expected to match the manager's list; the spawn tests use one
    // index for both.
    std::vector<WorldMapConnection*> m_connections;
    SurvivorPlayer* m_player = nullptr;
    Survivor* m_survivor = nullptr;
};

TEST_F(WorldMapConnectionTest, ConnectionsJoinTheSceneListOnceEach) {
    ASSERT_EQ(m_manager->Connections().size(), 3u);
    m_manager->AddConnection(m_connections[1]);
    EXPECT_EQ(m_manager->Connections().size(), 3u);
    // Checks the order as well as the number, since an index stored in the preferences names a
    // position in this list.
    EXPECT_EQ(m_manager->Connections()[2].Get(), m_connections[2]);
}

TEST_F(WorldMapConnectionTest, AValidSpawnPointIsActiveWithAllThreePoints) {
    EXPECT_TRUE(m_connections[0]->IsValidSpawnPoint());
    // Each connection loses a different condition, so every refusal has a single cause: a missing
    // point here, then an inactive object, then the cleared mark.
    m_connections[0]->SetSafePoint(nullptr);
    EXPECT_FALSE(m_connections[0]->IsValidSpawnPoint());
    m_connections[1]->gameObject()->SetActive(false);
    EXPECT_FALSE(m_connections[1]->IsValidSpawnPoint());
    m_connections[2]->SetValidSpawnPoint(false);
    EXPECT_FALSE(m_connections[2]->IsValidSpawnPoint());
}

TEST_F(WorldMapConnectionTest, TheSpawnPointComesFromTheStoredIndexThenTheLastMission) {
    struct Case {
        const char* what;
        // The marker is -9 because -1 could be mistaken for the index used when nothing is found.
        int storedIndex;  // -9: no stored preference
        const char* lastPlayed;
        bool allowFallback;
        bool found;
        int expected;  // index of the chosen connection
    };
    // With three connections the valid indexes are 0 to 2, so 7 lies beyond the list. In the last
    // case index 0 exists but is switched off, and the search moves on to 1.
    const Case cases[] = {
        {"stored index", 2, "Mission1", false, true, 2},
        {"last played mission's digit", -9, "Mission1", false, true, 1},
        {"neither, with a fallback", -9, "", true, true, 0},
        {"neither, without a fallback", -9, "", false, false, -1},
        {"index beyond the list, fallback", 7, "", true, true, 0},
        {"invalid connection, fallback to the next valid", 0, "", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.storedIndex == -9)
            platform::PlayerPrefs::DeleteKey(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
        else
            platform::PlayerPrefs::SetInt(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY,
                                          c.storedIndex);
        m_player->UserMissions().SetLastPlayedMissionId(c.lastPlayed);
        // Switches connection 0 off only in the case whose description begins with "invalid", and
        // on again in all others. Rewording that description would change what the case tests.
        m_connections[0]->SetValidSpawnPoint(std::string(c.what).starts_with("invalid") == false);
        // Cleared so that a failed choice can be seen to leave the spawn point null.
        m_player->SetSpawnPoint(nullptr);
        // The id of 99 matches no connection, which shows that it has no influence on the choice.
        EXPECT_EQ(SceneConnectionManager::SetPlayerSpawnPoint(m_player, 99, c.allowFallback),
                  c.found);
        // The expected index is used only when something was found, so the -1 in the table never
        // reaches the vector.
        EXPECT_EQ(m_player->SpawnPoint(), c.found ? m_connections[c.expected] : nullptr);
    }
}

TEST_F(WorldMapConnectionTest, ASurvivorThatCannotTravelStandsAtTheSafePoint) {
    // No state switcher: the walk is refused and the survivor is placed.
    m_connections[1]->SpawnSurvivor(m_survivor);
    // Connection 1 stands at x = 10 with its safe point 2 in. A z of 0 would mean that the
    // survivor was left at the exit point.
    EXPECT_EQ(m_survivor->transform()->position(), Vector3(10, 0, 2));

    // The player's survivor goes to its stored spawn point shortly after it
    // is set.
    m_player->SetSpawnPoint(m_connections[2]);
    m_player->SetSurvivor(m_survivor);
    // Assigning the survivor does not move it at once; it still stands where the first half of the
    // test put it.
    EXPECT_EQ(m_survivor->transform()->position(), Vector3(10, 0, 2));
    // Leaves a few frames for the delayed placement, after which it stands at the safe point of
    // connection 2.
    Frames(5);
    EXPECT_EQ(m_survivor->transform()->position(), Vector3(20, 0, 2));
}

}  // namespace
}  // namespace game
