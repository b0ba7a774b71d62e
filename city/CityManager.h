// The city scene's owner of every change to the city record: it builds the
// scene from the player's city, holds the initial city a new save starts
// with, and places and takes out buildings.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace game {

class CityData;
class CityItemSO;

class CityManager : public platform::Component {
public:
    CityManager();
    ~CityManager() override;

    // The city scene's manager; null outside the city.
    static CityManager* Instance();

    // The record the city shows; not owned (it belongs to the player).
    game::CityData* CityData() const { return m_cityData; }
    void SetCityData(game::CityData* cityData) { m_cityData = cityData; }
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
    // the city record.
    void DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ);

    // "m_initialCity" (optional): { "m_buildings": [item], "m_cityItems":
    // [item] }, each item { "m_uniqueId", "m_itemId" (an item id name),
    // "m_nodeX", "m_nodeZ", "m_slots" (a chest's slot count, optional) }.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void OnDestroy() override;

private:
    game::CityData* m_cityData = nullptr;
    std::unique_ptr<game::CityData> m_initialCity;
    bool m_isBuildingCity = false;
    bool m_needToCenterCommanderCameraInPlayer = false;
    float m_progress = 0.0f;

    static inline platform::Ref<CityManager> s_instance;
};

}  // namespace game
