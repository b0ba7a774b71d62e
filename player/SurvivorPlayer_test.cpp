#include "player/SurvivorPlayer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

class SurvivorPlayerTest : public platform::testkit::EngineTest {
protected:
    SurvivorPlayer* Register(int index, const char* id, bool local = true) {
        platform::LogCapture quiet;
        auto* player = m_controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(local, index, id, id, 1, 0.0f, Teams::None);
        return player;
    }

    void SetUp() override {
        EngineTest::SetUp();
        m_controller = platform::GameObject::Create("Game Controller");
    }

    platform::GameObject* m_controller = nullptr;
};

}  // namespace

TEST_F(SurvivorPlayerTest, TheFirstPlayerSetUpIsTheMainLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), a);
    EXPECT_TRUE(a->IsMainLocalPlayer());
    EXPECT_FALSE(b->IsMainLocalPlayer());
}

TEST_F(SurvivorPlayerTest, TheMainRolePassesToTheFirstOtherLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* remote = Register(1, "R", false);
    SurvivorPlayer* c = Register(2, "C");
    SurvivorPlayer::ChooseNewMainLocalPlayer(a, {a, remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), c);
    EXPECT_FALSE(a->IsMainLocalPlayer());
    EXPECT_TRUE(c->IsMainLocalPlayer());

    SurvivorPlayer::ChooseNewMainLocalPlayer(c, {remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr) << "no other local player";
    SurvivorPlayer* d = Register(3, "D");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), d) << "the next one set up takes the role";
}

TEST_F(SurvivorPlayerTest, ADestroyedMainPlayerLeavesTheRoleFree) {
    SurvivorPlayer* a = Register(0, "A");
    platform::Object::DestroyImmediate(a);
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr);
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), b);
}

TEST_F(SurvivorPlayerTest, AnEmptyIdIsStoredAsTheLocalPlayerId) {
    SurvivorPlayer* a = Register(0, "A");
    a->SetPlayerId("");
    EXPECT_EQ(a->PlayerId(), "LOCAL_PLAYER_ID");
    a->SetPlayerId("user-7");
    EXPECT_EQ(a->PlayerId(), "user-7");
}

namespace {

class PointItemSO : public InventoryItemSO {
public:
    explicit PointItemSO(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1000;
        m_slotType = InventorySlotType::All;
    }
};

// Levels start at 0, 30, 100 and 200 experience; levels 2 and 3 grant one
// and two skill points and one learning point each.
class PlayerExperienceTest : public SurvivorPlayerTest {
protected:
    void SetUp() override {
        SurvivorPlayerTest::SetUp();
        auto* database = m_controller->AddComponent<ItemDatabase>();
        database->SetItems({&m_skillPoint, &m_learningPoint});
        database->Init();
        m_table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 30.0f}, {3, 100.0f}, {4, 200.0f}};
        m_skillPoints.m_pointElements = {{2, 1}, {3, 2}};
        m_learningPoints.m_pointElements = {{2, 1}, {3, 1}};
        player = Register(0, "A");
        player->SetTableExperience(&m_table);
        player->SetSkillPointTable(&m_skillPoints);
        player->SetLearningPointTable(&m_learningPoints);
        player->InventoryPool().AddInventory(&global);
        player->OnLevelUp.Subscribe(this, [this](int from, int to, PointsData points) {
            levelUps.emplace_back(from, to, points.skillPoints, points.learningPoints);
        });
        player->OnExperienceAdded.Subscribe(
            this, [this](float added, float total) { added_.emplace_back(added, total); });
    }
    int Count(ItemIds id) const {
        int count = 0;
        for (const auto& slot : global.GetSlots()) {
            if (!slot->IsEmpty() && slot->InventoryItem()->Id() == id)
                count += slot->Quantity();
        }
        return count;
    }

    SurvivorPlayer* player = nullptr;
    Inventory global{InventoryTypes::Global, 4, "Global", 0};
    std::vector<std::tuple<int, int, int, int>> levelUps;
    std::vector<std::pair<float, float>> added_;

private:
    PointItemSO m_skillPoint{ItemIds::SkillPoint};
    PointItemSO m_learningPoint{ItemIds::LearningPoint};
    TableExperienceModule m_table;
    GenericPointsPerLevelSO m_skillPoints;
    GenericPointsPerLevelSO m_learningPoints;
};

}  // namespace

TEST_F(PlayerExperienceTest, AJumpOverLevelsGrantsEveryLevelsPointsInOneLevelUp) {
    player->SetHealthNormalized(0.25f);
    player->AddExperience(150.0f, "Reward");
    EXPECT_EQ(player->Level(), 3);
    EXPECT_FLOAT_EQ(player->Experience(), 150.0f);
    EXPECT_FLOAT_EQ(player->GetExperienceProgress(), 0.5f);
    EXPECT_EQ(levelUps, (std::vector<std::tuple<int, int, int, int>>{{1, 3, 3, 2}}));
    EXPECT_EQ(Count(ItemIds::SkillPoint), 3);
    EXPECT_EQ(Count(ItemIds::LearningPoint), 2);
    EXPECT_FLOAT_EQ(player->HealthNormalized(), 1.0f);
    // The part that reached level 3 is taken off what the notice reports.
    ASSERT_EQ(added_.size(), 1u);
    EXPECT_FLOAT_EQ(added_[0].first, 50.0f);
    EXPECT_FLOAT_EQ(added_[0].second, 150.0f);

    // Within a level: no level-up; beyond the table: capped at its end.
    player->AddExperience(10.0f, "Reward");
    EXPECT_EQ(levelUps.size(), 1u);
    player->AddExperience(1000.0f, "Reward");
    EXPECT_FLOAT_EQ(player->Experience(), 200.0f);
    EXPECT_EQ(player->Level(), 4);
    EXPECT_EQ(Count(ItemIds::SkillPoint), 3) << "level 4 grants nothing: no empty stack";
    EXPECT_EQ(global.GetFilledSlotCount(), 2);
}

TEST_F(PlayerExperienceTest, NothingIsGainedFromNoExperienceOrWithoutATable) {
    for (float amount : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
        player->AddExperience(amount, "Reward");
    EXPECT_TRUE(added_.empty());
    player->SetTableExperience(nullptr);
    platform::LogCapture log;
    player->AddExperience(50.0f, "Reward");
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "has no experience table"));
    EXPECT_FLOAT_EQ(player->Experience(), 0.0f);
    EXPECT_EQ(player->Level(), 1);
}
