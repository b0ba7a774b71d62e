// Test definitions of the city tests: buildings, walls, fence doors and
// anchorables whose footprints a test sets, in an item database of their own.
#pragma once

#include <memory>
#include <vector>

#include "city/CityItemSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/object/GameObject.h"

namespace game::city_test {

constexpr ItemIds kHouse = ItemIds::StorageLevel1;        // building 2 × 3
constexpr ItemIds kWorkshop = ItemIds::Bunkhouse1Level1;  // building 2 × 2 with a bench
constexpr ItemIds kWall = ItemIds::FenceWallLevel1;
constexpr ItemIds kWall2 = ItemIds::FenceWallLevel2;
constexpr ItemIds kSmallDoor = ItemIds::FenceDoorSmallLevel1;
constexpr ItemIds kBigDoor = ItemIds::FenceDoorBigLevel1;
constexpr ItemIds kChest = ItemIds::AnchorableChestLevel1;  // 1 × 1, may stand inside
constexpr ItemIds kCrate = ItemIds::SecurityCamera;         // 2 × 1, fills its nodes
constexpr ItemIds kBuildingDoor = ItemIds::BuildingDoorLevel1;

class TestPiece : public CityItemSO {
public:
    TestPiece(ItemIds id, ItemCategories category) {
        m_id = id;
        m_category = category;
        m_maxStackPerSlot = 1;
    }
};

class TestAnchorable : public AnchorableSO {
public:
    TestAnchorable(ItemIds id, int xSize, int zSize, bool inside, bool fill) {
        m_id = id;
        m_category = ItemCategories::Anchorable;
        m_maxStackPerSlot = 1;
        m_xSize = xSize;
        m_zSize = zSize;
        m_canBePlaceInsideBuilding = inside;
        m_fillAllNode = fill;
    }
};

class TestChest : public ChestSO {
public:
    explicit TestChest(ItemIds id) {
        m_id = id;
        m_category = ItemCategories::Anchorable;
        m_maxStackPerSlot = 1;
        m_canBePlaceInsideBuilding = true;
    }
};

class TestBench : public BenchSO {
public:
    explicit TestBench(ItemIds id) {
        m_id = id;
        m_category = ItemCategories::Anchorable;
        m_inventoryBenchCapacity = 2;
    }
};

class TestBuilding : public BuildingSO {
public:
    TestBuilding(ItemIds id, int xSize, int zSize, const BenchSO* bench = nullptr) {
        m_id = id;
        m_category = ItemCategories::Building;
        m_maxStackPerSlot = 1;
        m_xSize = xSize;
        m_zSize = zSize;
        m_minBuildingDoor = kBuildingDoor;
        m_benchSO = bench;
    }
};

// The definitions above in a new item database (an engine test's object).
struct CityDefinitions {
    CityDefinitions() {
        bench = std::make_unique<TestBench>(ItemIds(900));
        house = std::make_unique<TestBuilding>(kHouse, 2, 3);
        workshop = std::make_unique<TestBuilding>(kWorkshop, 2, 2, bench.get());
        wall = std::make_unique<TestPiece>(kWall, ItemCategories::Wall);
        wall2 = std::make_unique<TestPiece>(kWall2, ItemCategories::Wall);
        smallDoor = std::make_unique<TestPiece>(kSmallDoor, ItemCategories::Door);
        bigDoor = std::make_unique<TestPiece>(kBigDoor, ItemCategories::Door);
        chest = std::make_unique<TestChest>(kChest);
        crate = std::make_unique<TestAnchorable>(kCrate, 2, 1, false, true);
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({bench.get(), house.get(), workshop.get(), wall.get(), wall2.get(),
                            smallDoor.get(), bigDoor.get(), chest.get(), crate.get()});
        database->Init();
    }

    std::unique_ptr<TestBench> bench;
    std::unique_ptr<TestBuilding> house, workshop;
    std::unique_ptr<TestPiece> wall, wall2, smallDoor, bigDoor;
    std::unique_ptr<TestChest> chest;
    std::unique_ptr<TestAnchorable> crate;
};

}  // namespace game::city_test
