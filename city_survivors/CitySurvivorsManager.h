// The city scene's survivors: one actor for each active survivor record of
// the city, spawned one after another when the city starts, spawned or taken
// out when a record's active flag changes. The actors are made by their
// start-up (CitySurvivorInitBootstrap) from the survivor item's template.
#pragma once

#include <vector>

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorInventoryUser.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace game {

class CityData;
class CitySurvivorData;

class CitySurvivorsManager : public platform::Component {
public:
    // Room for the usual number of active survivors; the city's beds bound
    // them, not this list.
    static constexpr size_t ACTIVE_CAPACITY = 6;

    static CitySurvivorsManager* Instance() { return s_instance.Get(); }

    // Takes the city's survivor records (owned by the city) and spawns an
    // actor for each active one, each after the previous one has answered;
    // a survivor that can't be made is logged and the others still come.
    platform::Routine Initialize(CityData* cityData);
    platform::Routine CreateSurvivors();
    platform::Routine CreateSurvivor(CitySurvivorData* citySurvivorData);
    // Ends at once for an inactive record.
    platform::Routine CreateSurvivorInstance(CitySurvivorData* citySurvivorData);
    // After the city accepted a change of the record's active flag: spawns
    // the actor of an active record, takes out that of an inactive one.
    void CitySurvivorStatusChange(CitySurvivorData* data);
    // Takes the record's in-use actor out of the scene; nothing without one.
    void RemoveCitySurvivor(const CitySurvivorData& citySurvivorData);
    // The first spawned actor whose in-use flag is `inUse` and that shows
    // this very record; false (actor null) without one.
    bool GetCitySurvivorInScene(const CitySurvivorData& citySurvivorData,
                                CitySurvivor*& citySurvivor, bool inUse) const;

    // The spawned actors; an entry reads empty once its object is gone.
    const std::vector<platform::Ref<CitySurvivor>>& CitySurvivorsActive() const {
        return m_citySurvivorsActive;
    }
    CitySurvivorInventoryUser* GetCitySurvivorInventoryUser() const {
        return m_citySurvivorInventoryUser.Get();
    }

    // Registers the manager and gives its object the scene's inventory user
    // when it has none.
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<platform::Ref<CitySurvivor>> m_citySurvivorsActive;
    platform::Ref<CitySurvivorInventoryUser> m_citySurvivorInventoryUser;
    std::vector<CitySurvivorData*> m_survivorsData;

    static inline platform::Ref<CitySurvivorsManager> s_instance;
};

}  // namespace game
