// The city's scene objects: one per placed record once the scene is built,
// following the records' moves and removals, with the buildings' roofs,
// stations and doors and the walls' repair.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera_hud/MiniMap.h"
#include "city/Building.h"
#include "city/CityData.h"
#include "city/CityItem.h"
#include "city/CityManager.h"
#include "city/CityTestSupport.h"
#include "city/Wall.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/inventory/Inventory.h"
#include "needs/VitalCharger.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using namespace city_test;
using platform::GameObject;

class CitySceneTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::ObjectTemplate::SetTemplatesFolder(std::filesystem::path(SURVIVOR_ASSETS_DIR) /
                                                     "templates");
        m_defs = std::make_unique<CityDefinitions>();
        m_manager = GameObject::Create("City")->AddComponent<CityManager>();
        m_city.AddBuildingData(
            std::make_unique<BuildingData>("house", 4, 4, m_defs->house.get(), false,
                                           std::vector<std::unique_ptr<CityItemData>>(), nullptr));
        m_city.AddCityItemData(std::make_unique<CityItemData>("wall", 10, 10, kWall, Directions::Up,
                                                              nullptr, false, nullptr, true));
        m_city.AddCityItemData(std::make_unique<CityItemData>(
            "chest", 12, 12, kChest, Directions::None, nullptr, false, nullptr, false));
        m_manager->StartCoroutine(m_manager->Initialize(&m_city));
        Frames(2);
    }
    void TearDown() override {
        platform::ObjectTemplate::ClearCache();
        EngineTest::TearDown();
    }

    std::unique_ptr<CityDefinitions> m_defs;
    CityManager* m_manager = nullptr;
    CityData m_city;
};

TEST_F(CitySceneTest, EveryRecordGetsItsObjectOnItsNodeAndLosesItWithTheRecord) {
    ASSERT_FLOAT_EQ(m_manager->Progress(), 1.0f);
    ASSERT_EQ(m_manager->SceneItems().size(), 3u);
    struct Case {
        CityItemData* record;
        bool building;
        bool wall;
    };
    const Case cases[] = {{m_city.m_buildingData[0].get(), true, false},
                          {m_city.m_cityItemsData[0].get(), false, true},
                          {m_city.m_cityItemsData[1].get(), false, false}};
    for (const Case& c : cases) {
        CityItem* shown = m_manager->GetSceneItem(*c.record);
        ASSERT_NE(shown, nullptr) << c.record->m_uniqueId;
        EXPECT_EQ(shown->Data(), c.record);
        EXPECT_EQ(dynamic_cast<Building*>(shown) != nullptr, c.building);
        EXPECT_EQ(dynamic_cast<Wall*>(shown) != nullptr, c.wall);
        EXPECT_EQ(shown->transform()->position(),
                  CityGrid::GetNodePosition(CityGrid::GetNode(*c.record)));
    }

    // Placed, moved and removed pieces take their objects along.
    CityItemData* placed = nullptr;
    ASSERT_EQ(m_manager->PlaceCityItem(*m_defs->chest, 20, 20, Directions::None, nullptr, &placed),
              PlacementResult::Ok);
    CityItem* placedObject = m_manager->GetSceneItem(*placed);
    ASSERT_NE(placedObject, nullptr);
    ASSERT_EQ(m_manager->MoveCityItem(*placed, 22, 21), PlacementResult::Ok);
    EXPECT_EQ(placedObject->transform()->position(), CityGrid::GetNodePosition({22, 21}));
    platform::Ref<CityItem> gone(placedObject);
    ASSERT_TRUE(m_manager->DeleteCityItem(*placed));
    Frames(1);
    EXPECT_FALSE(gone);
    m_manager->DeleteBuildBuilding(m_defs->house.get(), 4, 4);
    Frames(1);
    EXPECT_EQ(m_manager->SceneItems().size(), 2u);

    // The commander view switches every object.
    m_manager->ToggleCityItems(true);
    for (const auto& item : m_manager->SceneItems())
        EXPECT_TRUE(item->InCommanderView());
    m_manager->ToggleCityItems(false);
    for (const auto& item : m_manager->SceneItems())
        EXPECT_FALSE(item->InCommanderView());
}

TEST_F(CitySceneTest, ABuildingsRoofZoomsTheMapAndItsDoorAndStationsAreLookedAfter) {
    auto* building = dynamic_cast<Building*>(m_manager->GetSceneItem(*m_city.m_buildingData[0]));
    ASSERT_NE(building, nullptr);

    auto* map = GameObject::Create("Map")->AddComponent<MiniMap>();
    auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    map->RegisterPlayer(GameObject::Create("Player")->transform(), camera);
    const float shown = map->RadiusScale();
    building->ToggleRoof(false);
    EXPECT_FALSE(building->RoofShown());
    EXPECT_FLOAT_EQ(map->RadiusScale(), shown * Building::ROOF_HIDDEN_ZOOM);
    building->ToggleRoof(true);
    EXPECT_FLOAT_EQ(map->RadiusScale(), shown * Building::ROOF_SHOWN_ZOOM);

    // Stations in the building's order; held or free.
    std::vector<VitalCharger*> chargers;
    for (VitalStateTypes type :
         {VitalStateTypes::Hungry, VitalStateTypes::Stamina, VitalStateTypes::Hungry}) {
        GameObject* object = GameObject::Create("Station");
        object->transform()->SetParent(building->transform(), false);
        auto* charger = object->AddComponent<VitalCharger>();
        charger->SetVitalType(type);
        chargers.push_back(charger);
    }
    auto* survivor = GameObject::Create("Survivor")->AddComponent<SurvivorNPCBrain>();
    ASSERT_TRUE(chargers[0]->Lock(survivor));
    survivor->SetCurrentVitalCharger(chargers[0]);
    EXPECT_EQ(building->GetVitalCharger(VitalStateTypes::Hungry, true), chargers[0]);
    EXPECT_EQ(building->GetVitalCharger(VitalStateTypes::Hungry, false), chargers[2]);
    EXPECT_EQ(building->GetVitalCharger(VitalStateTypes::Stamina, true), nullptr);
    EXPECT_EQ(building->GetVitalCharger(VitalStateTypes::Thirst, false), nullptr);
    // Editing the building gives the held station back.
    m_manager->StartEditingBuilding(*m_city.m_buildingData[0]);
    EXPECT_FALSE(chargers[0]->Locked());
    EXPECT_FALSE(survivor->HasVitalCharger());

    // The door's repair names its record.
    m_city.m_buildingData[0]->m_buildingDoorData.m_life = 0;
    BuildingData other("other", 0, 0, kHouse, nullptr);
    other.m_buildingDoorData.m_life = 0;
    m_manager->RepairBuildingDoor(other);
    EXPECT_EQ(m_city.m_buildingData[0]->m_buildingDoorData.m_life, 0);
    m_manager->RepairBuildingDoor(*m_city.m_buildingData[0]);
    EXPECT_EQ(m_city.m_buildingData[0]->m_buildingDoorData.m_life, 100);
}

TEST_F(CitySceneTest, ARepairedWallIsWholeAgain) {
    auto* wall = dynamic_cast<Wall*>(m_manager->GetSceneItem(*m_city.m_cityItemsData[0]));
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(m_city.m_cityItemsData[0]->m_isDestroyed);
    wall->Repair();
    EXPECT_FALSE(m_city.m_cityItemsData[0]->m_isDestroyed);
}

}  // namespace
}  // namespace game
