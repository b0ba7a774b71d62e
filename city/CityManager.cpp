#include "city/CityManager.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "flow/CityAutoWindowsInitBootstrap.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CityManager);

CityManager::CityManager() : m_initialCity(std::make_unique<game::CityData>()) {}

CityManager::~CityManager() = default;

void CityManager::SetInitialCity(std::unique_ptr<game::CityData> city) {
    m_initialCity = city != nullptr ? std::move(city) : std::make_unique<game::CityData>();
}

platform::Routine CityManager::Initialize(game::CityData* city) {
    m_progress = 0.0f;
    m_cityData = city;
    // The scene's buildings are shown by their own objects; the record is
    // all the build needs.
    co_await platform::NextFrame{};
    m_progress = 1.0f;
}

platform::Routine CityManager::InitializeFtue() {
    co_return;
}

void CityManager::InitializeAutoWindowsInitBootstrap() {
    auto* autoWindows = GetComponent<CityAutoWindowsInitBootstrap>();
    if (autoWindows == nullptr)
        autoWindows = gameObject()->AddComponent<CityAutoWindowsInitBootstrap>();
    if (!autoWindows->IsRunning())
        autoWindows->StartInit(nullptr);
}

void CityManager::Deserialize(platform::JsonReader& reader) {
    auto city = std::make_unique<game::CityData>();
    bool present = false;
    reader.Object(
        "m_initialCity",
        [&city, &present](platform::JsonReader& cityReader) {
            present = true;
            const auto readItem = [](platform::JsonReader& item, std::string& uniqueId,
                                     ItemIds& itemId, int& nodeX, int& nodeZ,
                                     std::unique_ptr<Inventory>& inventory) {
                item.Required("m_uniqueId", uniqueId);
                ReadItemIdField(item, "m_itemId", itemId, true);
                item.Optional("m_nodeX", nodeX);
                item.Optional("m_nodeZ", nodeZ);
                int slots = 0;
                item.Optional("m_slots", slots);
                if (slots > 0)
                    inventory =
                        std::make_unique<Inventory>(InventoryTypes::Chest, slots, uniqueId, 0);
            };
            cityReader.Array(
                "m_buildings",
                [&](platform::JsonReader& item, size_t) {
                    std::string uniqueId;
                    ItemIds itemId = ItemIds::None;
                    int nodeX = 0, nodeZ = 0;
                    std::unique_ptr<Inventory> inventory;
                    readItem(item, uniqueId, itemId, nodeX, nodeZ, inventory);
                    city->AddBuildingData(std::make_unique<BuildingData>(
                        uniqueId, nodeX, nodeZ, itemId, std::move(inventory)));
                },
                false);
            cityReader.Array(
                "m_cityItems",
                [&](platform::JsonReader& item, size_t) {
                    std::string uniqueId;
                    ItemIds itemId = ItemIds::None;
                    int nodeX = 0, nodeZ = 0;
                    std::unique_ptr<Inventory> inventory;
                    readItem(item, uniqueId, itemId, nodeX, nodeZ, inventory);
                    city->AddCityItemData(std::make_unique<CityItemData>(
                        uniqueId, nodeX, nodeZ, itemId, std::move(inventory)));
                },
                false);
        },
        false);
    if (present)
        m_initialCity = std::move(city);
}

CityManager* CityManager::Instance() {
    return s_instance.Get();
}

void CityManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void CityManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void CityManager::DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ) {
    if (m_cityData == nullptr || cityItemSO == nullptr)
        return;
    // TODO: restore the walkable and save-area state of the grid nodes under
    // the footprint once the city has its construction grid (a grid graph of
    // the navigation layer, city/).
    std::erase_if(m_cityData->m_buildingData, [&](const auto& building) {
        return building->m_itemId == cityItemSO->Id() && building->m_nodeXIndex == nodeX &&
               building->m_nodeZIndex == nodeZ;
    });
}

}  // namespace game
