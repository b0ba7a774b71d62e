// The player's travel to missions: what entering a mission's level charges
// from the travel energy held in the global inventory.
#pragma once

#include <string_view>

namespace game {

class MissionManager {
public:
    // Takes min(points, held) of TravelPointVehicle (with a vehicle) or
    // TravelPoint from the main local player's global inventory. Nothing is
    // charged when the game configuration does not use travel points, when
    // the mission is the player's last played one (re-entering is free), when
    // points is negative, or without a player or global inventory. Returns
    // the points taken.
    static int RemoveTravelPoints(std::string_view missionId, int points, bool hasVehicle);
};

}  // namespace game
