#include "flow/CityInitBootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivorData.h"
#include "flow/CityAutoWindowsInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightManager.h"

using namespace game;
using platform::GameObject;

namespace {

constexpr ItemIds kChest = ItemIds::ChestBox1;
constexpr ItemIds kBuilding = ItemIds::StorageLevel1;
constexpr ItemIds kRope = ItemIds::Rope;

class TestChest : public ChestSO {
public:
    explicit TestChest(ItemIds id) { m_id = id; }
};

class CityInitBootstrapTest : public game::testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        platform::PlayerPrefs::DeleteAll();
        m_chest = std::make_unique<TestChest>(kChest);
        std::vector<const GameItemSO*> items = {m_chest.get(), Make({kBuilding, 1}),
                                                Make({kRope, 10})};
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "id", 1, 0.0f, Teams::None);

        m_manager = GameObject::Create("City Manager")->AddComponent<CityManager>();
        auto initial = std::make_unique<CityData>();
        initial->AddBuildingData(
            std::make_unique<BuildingData>("storage", 1, 1, kBuilding, nullptr));
        auto chestInventory = std::make_unique<Inventory>(InventoryTypes::Chest, 4, "Chest", 0);
        chestInventory->AddItems(kRope, 2);
        initial->AddCityItemData(
            std::make_unique<CityItemData>("chest", 3, 3, kChest, std::move(chestInventory)));
        m_manager->SetInitialCity(std::move(initial));
        GameObject::Create("Day Night")->AddComponent<DayNightManager>();
        m_city = GameObject::Create("City")->AddComponent<CityInitBootstrap>();
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        InventoryTest::TearDown();
    }

    bool Run() {
        EXPECT_TRUE(m_city->SetupContextFromLoadingData(nullptr));
        bool success = false;
        int calls = 0;
        m_city->StartInit([&](bool ok, InitBootstrap*) {
            success = ok;
            ++calls;
        });
        for (int i = 0; i < 10 && calls == 0; ++i)
            Frames(1);
        EXPECT_EQ(calls, 1);
        return success;
    }
    bool InPool(const Inventory* inventory) const {
        const auto& all = m_player->InventoryPool().Inventories();
        return std::find(all.begin(), all.end(), inventory) != all.end();
    }
    Inventory* PlayerChest() const {
        const auto chests = m_player->CityData().GetAllCityChest();
        return chests.size() == 1 ? chests[0]->Inventory() : nullptr;
    }

    std::unique_ptr<TestChest> m_chest;
    SurvivorPlayer* m_player = nullptr;
    CityManager* m_manager = nullptr;
    CityInitBootstrap* m_city = nullptr;
};

TEST_F(CityInitBootstrapTest, TheFirstEntryBuildsTheInitialCityAndLaterEntriesKeepThePlayers) {
    ASSERT_TRUE(Run()) << m_city->InitErrors().ToString();
    EXPECT_EQ(CityInitBootstrap::Active(), m_city);
    EXPECT_TRUE(m_player->BuiltInitialCity());
    EXPECT_FALSE(m_manager->IsBuildingCity());
    EXPECT_EQ(m_manager->CityData(), &m_player->CityData());
    ASSERT_EQ(m_player->CityData().m_buildingData.size(), 1u);
    Inventory* chest = PlayerChest();
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(chest, m_manager->InitialCity().GetAllCityChest()[0]->Inventory());
    EXPECT_EQ(chest->GetItemCount(kRope), 2);
    // While the city runs, the chest counts as the player's stock.
    EXPECT_TRUE(InPool(chest));

    // Leaving takes the chest out of the pool again.
    m_city->InitBootstrapRecycle(false);
    EXPECT_FALSE(InPool(chest));
    EXPECT_EQ(CityInitBootstrap::Active(), nullptr);

    // The player's city changed meanwhile; entering again keeps it.
    chest->AddItems(kRope, 5);
    ASSERT_TRUE(Run());
    ASSERT_EQ(PlayerChest(), chest);
    EXPECT_EQ(chest->GetItemCount(kRope), 7);
    EXPECT_TRUE(InPool(chest));

    // A city that lost every building is built from the initial city
    // again, and its hired survivors stay.
    m_city->InitBootstrapRecycle(false);
    m_player->CityData().m_buildingData.clear();
    m_player->CityData().m_citySurvivorsData.push_back(
        std::make_unique<CitySurvivorData>(std::string("hired-1")));
    ASSERT_TRUE(Run());
    ASSERT_EQ(m_player->CityData().m_buildingData.size(), 1u);
    ASSERT_EQ(m_player->CityData().m_citySurvivorsData.size(), 1u);
    EXPECT_EQ(m_player->CityData().m_citySurvivorsData[0]->UniqueID(), "hired-1");
}

TEST_F(CityInitBootstrapTest, OnlyAFinishedTutorialStartsTheCitysAutomaticWindows) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_manager->GetComponent<CityAutoWindowsInitBootstrap>(), nullptr);
    m_city->InitBootstrapRecycle(false);

    m_player->SetFtueCompleted(true);
    ASSERT_TRUE(Run());
    auto* autoWindows = m_manager->GetComponent<CityAutoWindowsInitBootstrap>();
    ASSERT_NE(autoWindows, nullptr);
    EXPECT_TRUE(autoWindows->IsRunning());
    EXPECT_TRUE(CityAutoWindowsInitBootstrap::NeedToShowNotifications());
}

TEST_F(CityInitBootstrapTest, TheCityFailsWithoutAMainLocalPlayerAndIsNotActive) {
    platform::Object::DestroyImmediate(m_player->gameObject());
    EXPECT_FALSE(Run());
    EXPECT_EQ(CityInitBootstrap::Active(), nullptr);
}

}  // namespace
