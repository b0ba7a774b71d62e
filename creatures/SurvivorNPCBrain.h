// The brain of a city survivor (a recruited survivor walking in the city): it
// looks after its own needs by taking a station from the vital charger
// manager, walking there, using it, and receiving the refill when the use
// completes. Its tree's survivor tasks call the operations below.
#pragma once

#include <utility>

#include "creatures/NPCBrain.h"
#include "needs/NeedsTypes.h"

namespace game {

class VitalCharger;
class VitalStatesNPCController;

class SurvivorNPCBrain : public NPCBrain {
public:
    // The tree variable of this brain type, filled besides "Brain".
    static constexpr const char* SURVIVOR_BRAIN_VARIABLE = "SurvivorBrain";

    SurvivorNPCBrain();
    ~SurvivorNPCBrain() override;

    void Awake() override;
    // A survivor taken out of the scene gives its station back, not
    // completed, so the station is bookable again.
    void OnDisable() override;

    bool CityUnderAttack() const { return m_cityUnderAttack; }
    // Setting it ends the use of a held station, not completed (no gain).
    void ToggleCityUnderAttack(bool underAttack);

    bool HasVitalCharger() const { return m_hasVitalCharger; }
    void SetHasVitalCharger(bool has) { m_hasVitalCharger = has; }
    VitalCharger* CurrentVitalCharger() const;
    // Also sets HasVitalCharger to whether the station is not null.
    void SetCurrentVitalCharger(VitalCharger* charger);

    // A free marked work place when the manager has one (no need refilled
    // when it has none free); otherwise the manager's station for the worst
    // need, and without one that need refilled to full at once. A station
    // found is locked for this survivor. A survivor that already holds a
    // station keeps it. Null when none is held.
    VitalCharger* GetVitalCharger();
    // DesiredPosition := the held station's position; whether one is held.
    bool SetDestinationToVitalCharger();
    // Starts using the held station: its looping animation plays and its need
    // pauses. (used, seconds); (false, 0) without a station or when refused.
    std::pair<bool, float> UseVitalCharger();
    // Ends the use: the need unpaused, the animation stopped, the station
    // freed through the manager (a completed use refills through AddVital).
    void FinishVitalAction(bool completed);
    // Adds the quantity to that need; a station calls it on a completed use.
    void AddVital(VitalStateTypes type, float quantity);

    VitalStatesNPCController* VitalsStateController() const;

protected:
    void BindTree() override;

private:
    platform::Ref<VitalStatesNPCController> m_vitalsStateController;
    platform::Ref<VitalCharger> m_currentCurrentVitalCharger;
    bool m_cityUnderAttack = false;
    bool m_hasVitalCharger = false;
};

}  // namespace game
