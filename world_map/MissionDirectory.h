// The game's mission definitions by mission id: how a scene load's mission id
// becomes the definition the level is built from.
#pragma once

#include <string_view>
#include <vector>

namespace game {

class MissionConfig;

class MissionDirectory {
public:
    // Takes the shipped mission definitions ("missions/...").
    static void Initialize();
    // Takes the given definitions (not owned; they outlive the directory).
    static void Initialize(std::vector<const MissionConfig*> missions);
    static bool IsInitialized() { return s_initialized; }
    // Forgets the definitions: the state before any Initialize. Engine::Reset
    // runs it for each new run.
    static void Reset();

    // The first definition with that id; false when there is none, and,
    // logged, before the directory was initialised.
    static bool GetMissionConfig(std::string_view id, const MissionConfig*& config);

    // Initialised, and the config is not held yet (by itself or its id).
    static bool CanAddMissionConfig(const MissionConfig* config);
    // Adds the config (an event mission while its event runs); false when
    // CanAddMissionConfig is.
    static bool AddMissionConfig(const MissionConfig* config);
    // Takes the config out; a dead body left in that mission is then
    // recovered in the city. False when it was not held.
    static bool RemoveMissionConfig(const MissionConfig* config);

private:
    static inline std::vector<const MissionConfig*> s_missions;
    static inline bool s_initialized = false;
};

}  // namespace game
