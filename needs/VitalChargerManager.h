// The city scene's registry of vital charging stations (beds, food, water,
// work places): it hands a survivor the best free station of a need, keeps
// which survivor holds which station, and marks the work places of benches
// whose crafting task is running so that idle survivors go and work there.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "items/crafting/ICraftingControllerListener.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class SurvivorNPCBrain;
class VitalCharger;

class VitalChargerManager : public platform::Component, public ICraftingControllerListener {
public:
    static constexpr const char* NO_MANAGER_LOG =
        "[ERROR] Can't find Vital state Charger manager in the scene";
    static constexpr size_t LIST_CAPACITY = 5;

    VitalChargerManager();
    ~VitalChargerManager() override;

    // The stored manager; without one the loaded scenes are searched (every
    // call) and NO_MANAGER_LOG is logged when none is there.
    static VitalChargerManager* Instance();
    // The stored manager or null, without searching or logging.
    static VitalChargerManager* InstanceIfAny();

    // Subscribed to the crafting controller's task changes.
    bool Initialized() const { return m_initialized; }
    // Once; subscribes when a crafting controller exists. The city's
    // initialisation calls it.
    void Initialize();

    // Appends the station to the list of its need; registering twice lists
    // it twice.
    void RegisterVitalCharger(VitalCharger* charger);
    // Takes every listing of the station out (its need list and the marks)
    // and releases the survivor holding it, use not completed. Stations call
    // it when they are disabled or destroyed, so a removed building's bed is
    // no longer handed out.
    void UnregisterVitalCharger(VitalCharger* charger);

    // The station the survivor holds; otherwise the free station of that need
    // with the lowest priority (the first of equal priorities), recorded as
    // held by the survivor (the survivor locks it itself). Null when none of
    // that need is registered or all are held.
    VitalCharger* GetVitalCharger(VitalStateTypes type, SurvivorNPCBrain* survivor);
    // The first marked work place nobody holds, recorded as held by the
    // survivor; null when every marked one is held.
    VitalCharger* GetFreeHighlightedVitalCharger(SurvivorNPCBrain* survivor);
    // A marked work place is still untaken.
    bool IsFreeHighlightedVitalChargers() const;
    // Unlocks the survivor's station with `completed` and forgets the
    // survivor's hold. Logs an error and does nothing when the survivor
    // holds nothing.
    void FreeVitalCharger(SurvivorNPCBrain* survivor, bool completed);
    // On: appends a station not yet marked and counts it untaken; off:
    // unmarks it (the untaken count stays).
    void ToggleHighLightVitalCharger(bool on, VitalCharger* charger);

    // The station the survivor holds, or null.
    VitalCharger* GetLockedVitalCharger(const SurvivorNPCBrain* survivor) const;
    // Every registered station of a need, in registration order (null entries
    // are stations gone since).
    std::vector<VitalCharger*> GetVitalChargers(VitalStateTypes type) const;
    const std::vector<platform::Ref<VitalCharger>>& HighlightedVitalChargers() const {
        return m_highlightedVitalChargers;
    }
    int NumberOfFreeHighlightedVitalChargers() const {
        return m_numberOfFreeHighlightedVitalChargers;
    }

    // Marks a work place of the bench's building while its task runs; when
    // the task ends it unmarks the held one, else a marked one nobody took.
    void CraftingTaskUpdated(const TaskDataPtr& task) override;

    void Awake() override;
    void OnDestroy() override;

private:
    struct LockedEntry {
        platform::Ref<SurvivorNPCBrain> survivor;
        platform::Ref<VitalCharger> charger;
    };

    LockedEntry* FindLocked(const SurvivorNPCBrain* survivor);
    const LockedEntry* FindLocked(const SurvivorNPCBrain* survivor) const;
    void RecordLocked(SurvivorNPCBrain* survivor, VitalCharger* charger);
    // The holder recorded for a station, or null.
    SurvivorNPCBrain* WhoHolds(const VitalCharger* charger) const;
    bool IsHeld(const VitalCharger* charger) const;
    // The first work station (NPCWork) standing on the nodes of the city
    // building that houses the bench, held (inUse) or free; null outside the
    // city or without such a building or station.
    VitalCharger* GetBenchWorkStation(const std::string& benchUniqueId, bool inUse) const;

    std::map<VitalStateTypes, std::vector<platform::Ref<VitalCharger>>> m_vitalChargers;
    std::vector<LockedEntry> m_lockedVitalChargers;
    std::vector<platform::Ref<VitalCharger>> m_highlightedVitalChargers;
    int m_numberOfFreeHighlightedVitalChargers = 0;
    bool m_initialized = false;

    static inline platform::Ref<VitalChargerManager> s_instance;
};

}  // namespace game
