// The city scene's owner of every change to the city record: buildings are
// placed and taken out through it.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class CityData;
class CityItemSO;

class CityManager : public platform::Component {
public:
    // The city scene's manager; null outside the city.
    static CityManager* Instance();

    // The record the city shows; not owned (it belongs to the player).
    game::CityData* CityData() const { return m_cityData; }
    void SetCityData(game::CityData* cityData) { m_cityData = cityData; }

    // Takes the building of that definition at that grid position out of
    // the city record.
    void DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ);

    void Awake() override;
    void OnDestroy() override;

private:
    game::CityData* m_cityData = nullptr;

    static inline platform::Ref<CityManager> s_instance;
};

}  // namespace game
