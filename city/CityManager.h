// The city scene's owner of every change to the city record: it builds the
// scene from the player's city, holds the initial city a new save starts
// with, and places and takes out buildings.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "city/CityGrid.h"
#include "city/Directions.h"
#include "platform/core/Event.h"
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
class CityItem;
class CityLimitsSO;
class ICommanderViewItem;
class CraftRecipeSO;
class Inventory;

class CityManager : public platform::Component {
public:
    // Scene objects of the records, by kind.
    static constexpr const char* BUILDING_TEMPLATE = "CityBuilding";
    static constexpr const char* WALL_TEMPLATE = "CityWall";
    static constexpr const char* ITEM_TEMPLATE = "CityItem";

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
    // The city's part of the tutorial, while it is unfinished: it ends here
    // (the flag, story 1's first quest, "ftue_completed").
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
    // Raises the commander screen's door repair for the building: its
    // object restores the door to full life.
    void RepairBuildingDoor(BuildingData& building);
    // A building starts being edited: the survivors holding its stations
    // give them back, not completed.
    void StartEditingBuilding(const BuildingData& building);

    // The scene object of a record of the shown city; null for a record
    // without one (anchored items stand in their building's object).
    CityItem* GetSceneItem(const CityItemData& item) const;
    const std::vector<platform::Ref<CityItem>>& SceneItems() const { return m_sceneItems; }

    // The commander-view items besides the city's own objects (the city
    // survivors); not owned, each one removes itself before it goes.
    void AddCityItem(ICommanderViewItem* item);
    void RemoveCityItem(ICommanderViewItem* item);
    // Switches the player's survivor, the city's objects and every added
    // item between the commander view (true) and the game view.
    void ToggleCityItems(bool toggle);

    // Records a scenery object of the city scene the player removed.
    void SaveContextualRemoved(std::string_view id);

    // Starts building the blueprint's building at that node: the placement
    // rules are asked first (anything but Ok is returned and nothing else
    // happens), then the building construction is paid; once paid, the
    // building joins the city in construction with a Construction task of
    // the recipe's time under its unique id. `built` (optional) gets the new
    // record, or null when the payment failed or the place was taken
    // meanwhile.
    PlacementResult ConstructBuilding(const CraftRecipeSO& recipe, int nodeX, int nodeZ,
                                      std::function<void(BuildingData*)> built = {});

    // Opens the commander view for the local player of that id (-1: the
    // main local player), centred on `building` when one is given; false
    // without such a player, survivor or commander manager.
    bool GoToCommanderMode(int playerId, const BuildingData* building);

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
    // The record's scene object, made from the template of its kind; null,
    // logged, when the template can't be made.
    CityItem* SpawnSceneItem(CityItemData& item);
    void DestroySceneItem(const CityItemData& item);
    void DestroySceneItems();

    game::CityData* m_cityData = nullptr;
    std::unique_ptr<game::CityData> m_initialCity;
    CityGrid m_grid;
    platform::Ref<platform::GridGraph> m_pathGraph;
    std::vector<platform::Ref<CityItem>> m_sceneItems;
    // Set by Initialize: from then on placed records get scene objects.
    bool m_sceneBuilt = false;
    std::vector<ICommanderViewItem*> m_commanderItems;
    const CityLimitsSO* m_cityLimits = nullptr;
    bool m_isBuildingCity = false;
    bool m_needToCenterCommanderCameraInPlayer = false;
    float m_progress = 0.0f;

    static inline platform::Ref<CityManager> s_instance;
};

}  // namespace game
