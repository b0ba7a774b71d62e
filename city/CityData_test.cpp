/*
 * Checks the city record through its public calls: deep copying, chest listing, survivor counts
 * and removal, and the sum of active attribute points. The fixture first registers a small item
 * database, because the city tells chests from other items by their definitions. Each test then
 * fills its own city by hand and compares what the calls return with fixed numbers.
 */
#include "city/CityData.h"

#include <gtest/gtest.h>

#include <memory>

#include "city/CityItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"

using namespace game;

namespace {

constexpr ItemIds kChest = ItemIds::ChestBox1;
constexpr ItemIds kBuilding = ItemIds::StorageLevel1;
constexpr ItemIds kRope = ItemIds::Rope;

// A real ChestSO type is needed here: the chest listing goes by the kind of definition, so a plain
// item with the chest's id would not do.
class TestChest : public ChestSO {
public:
    explicit TestChest(ItemIds id) { m_id = id; }
};

class CityDataTest : public game::testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        m_chest = std::make_unique<TestChest>(kChest);
        // The database receives raw pointers, so the chest definition has to exist before this
        // list is built and stay alive in the fixture.
        std::vector<const GameItemSO*> items = {m_chest.get(), Make({kBuilding, 1}),
                                                Make({kRope, 10})};
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
    }
    // A count of zero or less gives an empty inventory.
    static std::unique_ptr<Inventory> ChestInventory(int rope) {
        auto inventory = std::make_unique<Inventory>(InventoryTypes::Chest, 3, "Chest", 0);
        if (rope > 0)
            inventory->AddItems(kRope, rope);
        return inventory;
    }

    // Owns the definition that the database refers to by pointer.
    std::unique_ptr<TestChest> m_chest;
};

TEST_F(CityDataTest, ACloneSharesNothingWithItsCityAndFindsTheSameChests) {
    CityData city;
    auto building = std::make_unique<BuildingData>("b1", 2, 3, kBuilding, nullptr);
    // The five-argument constructor leaves the anchor list empty, so it must grow before place 1
    // is filled. Place 0 stays null, which makes the clone deal with an empty place.
    building->SetAnchorsContentLength(2);
    building->m_anchorsContent[1] =
        std::make_unique<CityItemData>("anchored", 2, 3, kChest, ChestInventory(1));
    // This constructor takes no parent, so the link is set by hand. It stays valid after the move
    // below, which hands over the pointer and leaves the building at its address.
    building->m_anchorsContent[1]->m_parentBuilding = building.get();
    // Differs from the default of 100, so a clone that forgot the door would be noticed.
    building->m_buildingDoorData.m_life = 40;
    city.AddBuildingData(std::move(building));
    city.AddCityItemData(std::make_unique<CityItemData>("free", 5, 5, kChest, ChestInventory(4)));
    city.AddCityItemData(std::make_unique<CityItemData>("rope", 6, 6, kRope, nullptr));
    city.m_citySurvivorsData.push_back(std::make_unique<CitySurvivorData>("ana"));
    city.m_citySurvivorsData[0]->SetName("Ana");

    const std::unique_ptr<CityData> clone = city.Clone();
    ASSERT_EQ(clone->m_buildingData.size(), 1u);
    const BuildingData& copied = *clone->m_buildingData[0];
    EXPECT_EQ(copied.m_uniqueId, "b1");
    EXPECT_EQ(copied.m_buildingDoorData.m_life, 40);
    ASSERT_EQ(copied.m_anchorsContent.size(), 2u);
    EXPECT_EQ(copied.m_anchorsContent[0], nullptr);
    ASSERT_NE(copied.m_anchorsContent[1], nullptr);
    // The copied item must point to the copied building; a link to the original would dangle once
    // that city is gone.
    EXPECT_EQ(copied.m_anchorsContent[1]->m_parentBuilding, &copied);
    ASSERT_EQ(clone->m_citySurvivorsData.size(), 1u);
    EXPECT_EQ(clone->m_citySurvivorsData[0]->Name(), "Ana");
    EXPECT_NE(clone->m_citySurvivorsData[0]->Inventory(), city.m_citySurvivorsData[0]->Inventory());

    // Chests: free-standing first, then anchored; the rope is none.
    const auto original = city.GetAllCityChest();
    const auto chests = clone->GetAllCityChest();
    ASSERT_EQ(chests.size(), 2u);
    ASSERT_EQ(original.size(), 2u);
    EXPECT_EQ(chests[0]->m_uniqueId, "free");
    EXPECT_EQ(chests[1]->m_uniqueId, "anchored");
    for (size_t i = 0; i < chests.size(); ++i) {
        EXPECT_NE(chests[i]->Inventory(), original[i]->Inventory());
        EXPECT_EQ(chests[i]->Inventory()->GetItemCount(kRope),
                  original[i]->Inventory()->GetItemCount(kRope));
    }
    // Taking from the copy leaves the original's stacks alone.
    chests[0]->Inventory()->SubtractItems(kRope, 3);
    // The free chest held 4 ropes: 4 - 3 leaves 1 in the copy, while the original keeps 4.
    EXPECT_EQ(chests[0]->Inventory()->GetItemCount(kRope), 1);
    EXPECT_EQ(original[0]->Inventory()->GetItemCount(kRope), 4);
}

TEST_F(CityDataTest, SurvivorCountsFollowTheActiveFlagsAndRemovalFindsByUniqueId) {
    CityData city;
    for (const auto& [id, active] :
         {std::pair{"a", true}, std::pair{"b", false}, std::pair{"c", true}}) {
        city.m_citySurvivorsData.push_back(std::make_unique<CitySurvivorData>(id));
        city.m_citySurvivorsData.back()->SetActive(active);
    }
    EXPECT_EQ(city.GetTotalCitySurvivorsQuantity(), 3);
    EXPECT_EQ(city.GetCitySurvivorsActiveQuantity(), 2);
    EXPECT_TRUE(city.AnyCitySurvivorsActive());

    // A separate record with the same id, so the removal can succeed only by comparing ids, not
    // addresses.
    const CitySurvivorData gone("a");
    EXPECT_TRUE(city.RemoveCitySurvivor(gone));
    EXPECT_FALSE(city.RemoveCitySurvivor(gone)) << "no longer there";
    ASSERT_EQ(city.GetTotalCitySurvivorsQuantity(), 2);
    EXPECT_EQ(city.m_citySurvivorsData[0]->UniqueID(), "b") << "the others keep their order";
    // With "a" gone the list is "b", "c". Index 1 is "c", the last active one.
    city.m_citySurvivorsData[1]->SetActive(false);
    EXPECT_FALSE(city.AnyCitySurvivorsActive());
}

TEST_F(CityDataTest, ActivePointsSumTheActiveSurvivorsAttributeUnderItsCaps) {
    using Type = CitySurvivorAttributeTypes;
    struct Case {
        std::vector<std::pair<bool, std::vector<AttributePoints>>> survivors;
        Type asked;
        // The sum after the cap on normal points; `unclamped` is the same sum before it.
        int total;
        int unclamped;
    };
    const Case cases[] = {
        {{}, Type::Crafting, 0, 0},
        {{{true, {{Type::Crafting, 3}, {Type::Military, 5}}}, {false, {{Type::Crafting, 4}}}},
         Type::Crafting,
         3,
         3},
        {{{true, {{Type::Crafting, 3}}}, {true, {{Type::Crafting, 4}}}}, Type::Crafting, 7, 7},
        // Normal points stop at 10.
        {{{true, {{Type::Survival, 9}}}, {true, {{Type::Survival, 16}}}}, Type::Survival, 10, 25},
        {{{true, {{Type::Military, 2}}}}, Type::Intelligence, 0, 0},
    };
    for (const Case& c : cases) {
        CityData city;
        for (const auto& [active, points] : c.survivors) {
            auto survivor = std::make_unique<CitySurvivorData>();
            survivor->SetActive(active);
            // Passed along because the call asks for it; the expectations do not use it.
            int total = 0;
            for (const AttributePoints& entry : points)
                survivor->AddPointsToAttribute(entry.CitySurvivorAttributeType(), entry.Points(),
                                               total);
            city.m_citySurvivorsData.push_back(std::move(survivor));
        }
        const GlobalAttributePointsData points = city.GetAllActivePoints(c.asked);
        EXPECT_EQ(points.CitySurvivorAttributeType, c.asked);
        // The unclamped sum is printed on failure to help tell which case broke.
        EXPECT_EQ(points.TotalPoints(), c.total) << c.unclamped;
        EXPECT_EQ(points.NormalPointsUnclamped, c.unclamped);
        EXPECT_EQ(points.SpecialPoints, 0);
    }
    // Special points take precedence inside the total cap.
    EXPECT_EQ(GlobalAttributePointsData(Type::Crafting, 8, 6).NormalPoints, 6);
    // Special points alone reach the total cap of 12, so no normal point fits. With 8 normal and 6
    // special above, 12 - 6 leaves room for 6.
    EXPECT_EQ(GlobalAttributePointsData(Type::Crafting, 3, 20).NormalPoints, 0);
    EXPECT_EQ(GlobalAttributePointsData(Type::Crafting, 3, 20).TotalPoints(), 12);
    // Negative points count as zero instead of lowering the total to -5.
    EXPECT_EQ(GlobalAttributePointsData(Type::Crafting, -4, -1).TotalPoints(), 0);
}

}  // namespace
