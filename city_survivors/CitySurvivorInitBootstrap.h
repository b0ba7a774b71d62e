// The step-wise start-up of a city survivor's object: takes a free actor of
// the scene or loads the survivor item's template, places it by a building
// of the city, registers its networked entity, loads its weapon and clothes
// and hooks it to the scene's inventory user. The portrait renderer's
// preview copies come out of the same start-up in preview mode.
#pragma once

#include "flow/InitBootstrap.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class CitySurvivor;
class EquipmentHelper;
class CitySurvivorData;

class CitySurvivorInitBootstrap : public InitBootstrap {
public:
    static constexpr const char* BASIC_INIT_STATE = "Basic init.";
    static constexpr const char* LOAD_WEAPON_STATE = "Load weapon.";
    static constexpr const char* REGISTER_INVENTORY_USER_STATE = "Register inventory user.";
    static constexpr const char* FINISH_STATE = "Finish bootstrap.";

    // Makes the actor of the record (not owned: the city owns it) and calls
    // back once: success with the actor's bootstrap, or failure (logged) when
    // no actor could be had.
    static void CreateCitySurvivor(CitySurvivorData* citySurvivorData, bool previewMode,
                                   InitCallback callback);
    // The first actor of the loaded scenes that is not in use, or null.
    static CitySurvivor* SearchCitySurvivorInScene();
    // Where a new survivor stands: on the perimeter of one of the main local
    // player's buildings, drawn at random, else on a free grid spot.
    static platform::Vector3 GetSpawnPosition();

    void SetupContextForMainLocalPlayer(CitySurvivor* citySurvivor,
                                        CitySurvivorData* citySurvivorData);
    CitySurvivor* GetCitySurvivor() const { return m_citySurvivor.Get(); }
    CitySurvivorData* GetCitySurvivorData() const { return m_citySurvivorData; }

    // The base recycling, then the hearing listener unregistered, the
    // networked entity recycled and the object destroyed.
    void InitBootstrapRecycle(bool recycleAllCall) override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    // Takes a free actor or loads the item's template; `loaded` gets the
    // object or null (logged) once there is an answer.
    static void CreateCitySurvivorPrefabInstance(CitySurvivorData* citySurvivorData,
                                                 std::function<void(CitySurvivor*)> loaded);
    static void StartOn(CitySurvivor* actor, CitySurvivorData* data, bool previewMode,
                        const InitCallback& callback);

    platform::Ref<EquipmentHelper> m_equipmentHelper;
    CitySurvivorData* m_citySurvivorData = nullptr;
    platform::Ref<CitySurvivor> m_citySurvivor;
};

}  // namespace game
