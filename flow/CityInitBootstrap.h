// The scene bootstrap of the city: gives a new save its initial city, builds
// the city scene from the player's city, runs the city's part of the tutorial
// or its automatic windows, and makes the city's chests part of the main
// local player's stock while the city runs.
#pragma once

#include "flow/SceneInitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

class CityData;
class SurvivorPlayer;

class CityInitBootstrap : public SceneInitBootstrap {
public:
    // The city being played: set by a finish without errors, cleared when
    // the bootstrap is recycled or destroyed.
    static CityInitBootstrap* Active() { return s_active.Get(); }

    // The city ignores the scene-load data: always true.
    bool SetupContextFromLoadingData(const GenericDataContainer* dataContainer) override;

    // For the main local player only: adds (removes) the inventory of every
    // city chest to (from) the player's inventory pool.
    static void SetupCityInventories(SurvivorPlayer* player);
    static void RemoveCityInventories(SurvivorPlayer* player);

    // This visit played the city's part of the tutorial, which reports the
    // city's start itself.
    bool RanFtue() const { return m_ranFtue; }

    void FinishInitBootstrap() override;
    // Takes the chests out of the main local player's pool first.
    void InitBootstrapRecycle(bool recycleAllCall) override;
    void OnDestroy() override;

protected:
    // Without a main local player, or without a city manager, the run fails.
    platform::Routine StartInitRoutine() override;

private:
    // With the portrait cache on: the slot of every survivor whose picture
    // is on disk is taken again; the others are photographed.
    static void RequestSurvivorPortraits(CityData& city);

    bool m_ranFtue = false;
    static inline platform::Ref<CityInitBootstrap> s_active;
};

}  // namespace game
