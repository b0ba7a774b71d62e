// The player's travel to missions: what entering a mission's level charges
// from the travel energy held in the global inventory, the energy's refill
// over time, and the trip itself from the world map.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class MissionConfig;

class MissionManager : public platform::Component {
public:
    // Each kind of travel point refills up to this many.
    static constexpr int MAX_TRAVEL_POINTS = 5;
    // The error key of a trip the held points do not pay for; the energy
    // window then offers to buy points.
    static constexpr std::string_view NOT_ENOUGH_TRAVEL_POINTS_KEY = "NOT_ENOUGH_TRAVEL_POINTS";
    static constexpr std::string_view MISSION_DIRECTORY_NULL_ERROR =
        "[ERROR] Mission directory can not be null.";
    static constexpr std::string_view GLOBAL_INVENTORY_NULL_ERROR =
        "[ERROR] Global inventory can no be null.";

    // The registered manager, or null.
    static MissionManager* Instance() { return s_instance.Get(); }

    // Once: needs the initialised mission directory and the main local
    // player's global inventory (each missing one logged, and nothing done).
    // Then credits one point of each kind per refill interval passed since
    // the player's last save (up to MAX_TRAVEL_POINTS) and, while a kind is
    // below that, keeps the refill timer running from where the credited
    // intervals end. False when a requirement is missing.
    bool Initialize();
    bool IsInitialized() const { return m_initialized; }

    // Takes min(points, held) of TravelPointVehicle (with a vehicle) or
    // TravelPoint from the main local player's global inventory. Nothing is
    // charged when the game configuration does not use travel points, when
    // the mission is the player's last played one (re-entering is free), when
    // points is negative, without a player or global inventory, or when the
    // trip there was started without its cost. Starts the manager's refill
    // timer when idle. Returns the points taken.
    static int RemoveTravelPoints(std::string_view missionId, int points, bool hasVehicle);

    // Starts the trip to the mission's level, behind the loading screen, with
    // the mission id and the vehicle flag as the level's load data. With
    // travel points in use and the mission not the last played one, a trip
    // the held points do not pay for is refused with
    // NOT_ENOUGH_TRAVEL_POINTS_KEY in errorKey; skipCost neither checks nor
    // (when the level is entered) charges. False, with errorKey empty and
    // logged, for a mission without an id, or (once the points suffice)
    // without a scene, or when the loading bootstrap is missing or refuses
    // the load. When an online squad member's last known status has it in
    // the mission's level and in a match other than this device's, the trip
    // is instead the join of that match (with the member's match id, user id
    // and display name), without the points check; false when the join
    // cannot start.
    bool TravelToMission(const MissionConfig& config, bool vehicle, std::string& errorKey,
                         bool skipCost);

    // The developer console's end of an event: takes the event mission out
    // of the active events and the directory and deletes its chest files
    // (EventMissionLauncher.RemoveEventMission, which also runs the event's
    // end every frame).
    void DebugRemoveMission(const MissionConfig& eventConfig);

    // Seconds between two refilled points; "m_travelPointsRefillSeconds" in
    // the manager's serialized fields.
    double RefillIntervalSeconds() const { return m_travelPointsRefillSeconds; }
    void SetRefillIntervalSeconds(double seconds) { m_travelPointsRefillSeconds = seconds; }
    // The refill timer runs while a kind of point is below the maximum.
    bool RefillTimerRunning() const { return m_refillRunning; }

    // Optional "m_travelPointsRefillSeconds" (above 0).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // Credits the intervals passed on the wall clock, one point each.
    void Update() override;
    void OnDestroy() override;

private:
    // Adds up to `intervals` points of each kind, none beyond the maximum;
    // then stops the timer when both kinds are full.
    void CreditIntervals(long long intervals);
    void StartRefillTimerIfIdle();

    double m_travelPointsRefillSeconds = 30.0 * 60.0;
    bool m_initialized = false;
    bool m_refillRunning = false;
    // The start of the interval in progress (wall clock, UTC).
    platform::DateTime m_refillStart;
    // The mission whose next entry is free because its trip skipped the cost.
    std::string m_freeEntryMissionId;

    static inline platform::Ref<MissionManager> s_instance;
};

}  // namespace game
