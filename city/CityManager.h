// The city scene's owner of every change to the city record: it builds the
// scene from the player's city, holds the initial city a new save starts
// with, and places and takes out buildings.
#pragma once

#include <memory>
#include <string_view>

#include "city/CityGrid.h"
#include "city/Directions.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class GridGraph;
}

namespace game {

class AnchorableSO;
class BuildingData;
class BuildingSO;
class CityData;
class CityItemData;
class CityItemSO;
class CityLimitsSO;
class Inventory;

class CityManager : public platform::Component {
public:
    CityManager();
    ~CityManager() override;

    // The city scene's manager; null outside the city.
    static CityManager* Instance();

    // The record the city shows; not owned (it belongs to the player).
    game::CityData* CityData() const { return m_cityData; }
    // Shows that record (not owned) and lays the grid out from it; the
    // scene's path graph, when it has one, takes the grid's nodes and sides
    // and follows every later change.
    void SetCityData(game::CityData* cityData);
    // The city a player gets on the first city entry; never null.
    const game::CityData& InitialCity() const { return *m_initialCity; }
    void SetInitialCity(std::unique_ptr<game::CityData> city);

    // Set while the city scene is being built.
    bool IsBuildingCity() const { return m_isBuildingCity; }
    void SetIsBuildingCity(bool building) { m_isBuildingCity = building; }
    // Set while the survivor moves, so that the commander view starts
    // centred on it.
    bool NeedToCenterCommanderCameraInPlayer() const {
        return m_needToCenterCommanderCameraInPlayer;
    }
    void SetNeedToCenterCommanderCameraInPlayer(bool value) {
        m_needToCenterCommanderCameraInPlayer = value;
    }
    // How far the build is, 0 to 1 (1 when finished).
    float Progress() const { return m_progress; }

    // Builds the city scene from the record (kept, not owned).
    platform::Routine Initialize(game::CityData* city);
    // The city's part of the tutorial; nothing of its own to set up yet.
    platform::Routine InitializeFtue();
    // Starts the city's automatic windows (the notification question) on
    // this object, without waiting for them.
    void InitializeAutoWindowsInitBootstrap();

    // Takes the building of that definition at that grid position out of
    // the city record and frees its nodes on the grid.
    void DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ);

    // The construction grid of the shown city.
    CityGrid& Grid() { return m_grid; }
    const CityGrid& Grid() const { return m_grid; }
    // The limits of the city; the defaults of CityLimitsSO without an asset.
    const CityLimitsSO* CityLimits() const { return m_cityLimits; }
    void SetCityLimits(const CityLimitsSO* limits) { m_cityLimits = limits; }

    // Whether one more piece of the kind fits below its limit.
    bool CanBuildWallByLimit() const;
    bool CanBuildSmallDoorByLimit() const;
    bool CanBuildBigDoorByLimit() const;
    bool CanBuildChest() const;

    // Every rule for a new piece there: the limits of its kind, one building
    // of a kind, then the grid's. With `moving` (a piece of the city being
    // moved or turned) the limits are not asked and its own nodes are free.
    PlacementResult CanPlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ,
                                     Directions rotation,
                                     const CityItemData* moving = nullptr) const;
    // A new building record on the grid; `placed` (optional) gets it.
    PlacementResult PlaceBuilding(const BuildingSO& building, int nodeX, int nodeZ,
                                  bool inConstruction, BuildingData** placed = nullptr);
    // A new free-standing wall, fence door or anchorable on the grid.
    PlacementResult PlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ, Directions rotation,
                                  std::unique_ptr<Inventory> inventory,
                                  CityItemData** placed = nullptr);
    // An anchorable on a free anchor place of a building; the grid does not
    // change (the building covers its nodes).
    PlacementResult PlaceInBuilding(BuildingData& building, int anchorIndex,
                                    const AnchorableSO& item, Directions rotation,
                                    std::unique_ptr<Inventory> inventory,
                                    CityItemData** placed = nullptr);
    // Moves or turns a placed piece; refused without a change. Buildings keep
    // their turn (NotRotatable).
    PlacementResult MoveCityItem(CityItemData& item, int nodeX, int nodeZ);
    PlacementResult RotateCityItem(CityItemData& item, Directions rotation);
    // Takes a free-standing or anchored item out of the city and off the
    // grid; false when the city does not hold it. Buildings go with
    // DeleteBuildBuilding.
    bool DeleteCityItem(const CityItemData& item);
    // Records a scenery object of the city scene the player removed.
    void SaveContextualRemoved(std::string_view id);

    // "m_cityLimits" (optional): the key of a CityLimitsSO.
    // "m_initialCity" (optional): { "m_buildings": [item], "m_cityItems":
    // [item] }, each item { "m_uniqueId", "m_itemId" (an item id name),
    // "m_nodeX", "m_nodeZ", "m_slots" (a chest's slot count, optional) }.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void OnDestroy() override;

private:
    PlacementResult MovePiece(CityItemData& item, int nodeX, int nodeZ, Directions rotation);
    // Lays the active path graph over the grid once and keeps it in step.
    void BindPathGraph();

    game::CityData* m_cityData = nullptr;
    std::unique_ptr<game::CityData> m_initialCity;
    CityGrid m_grid;
    platform::Ref<platform::GridGraph> m_pathGraph;
    const CityLimitsSO* m_cityLimits = nullptr;
    bool m_isBuildingCity = false;
    bool m_needToCenterCommanderCameraInPlayer = false;
    float m_progress = 0.0f;

    static inline platform::Ref<CityManager> s_instance;
};

}  // namespace game
