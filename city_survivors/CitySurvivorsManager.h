// The city scene's survivors: one actor for each active survivor record of
// the city, spawned one after another when the city starts. The survivors'
// own start-up (their looks, weapons, clothes and networked entity) and the
// spawning on a change of the active flag wait for the city survivors'
// screens; the actors are the shared "CitySurvivor" template.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace game {

class CityData;
struct CitySurvivorData;

class CitySurvivorsManager : public platform::Component {
public:
    // The object template every city survivor actor is made from.
    static constexpr const char* CITY_SURVIVOR_TEMPLATE = "CitySurvivor";

    // One spawned actor and the record it shows (owned by the city).
    struct SpawnedSurvivor {
        platform::Ref<platform::GameObject> m_actor;
        const CitySurvivorData* m_data = nullptr;
        bool m_inUse = false;
    };

    static CitySurvivorsManager* Instance() { return s_instance.Get(); }

    // Takes the city's survivor records and spawns an actor for each active
    // one, a frame apart; a survivor that can't be made is logged and the
    // others still come.
    platform::Routine Initialize(CityData* cityData);
    // The first spawned actor whose in-use flag is `inUse` and that shows
    // this very record; false (actor null) without one.
    bool GetCitySurvivorInScene(const CitySurvivorData& citySurvivorData,
                                platform::GameObject*& citySurvivor, bool inUse) const;
    // Takes the record's in-use actor out of the scene; nothing without one.
    void RemoveCitySurvivor(const CitySurvivorData& citySurvivorData);

    const std::vector<SpawnedSurvivor>& CitySurvivorsActive() const {
        return m_citySurvivorsActive;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    // Null (logged) when the actor can't be made.
    platform::GameObject* CreateSurvivorInstance(const CitySurvivorData& citySurvivorData);

    std::vector<SpawnedSurvivor> m_citySurvivorsActive;
    std::vector<const CitySurvivorData*> m_survivorsData;

    static inline platform::Ref<CitySurvivorsManager> s_instance;
};

}  // namespace game
