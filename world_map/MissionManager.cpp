/*
 * Charges travel points for entering a mission, refills them by the wall clock, and starts the
 * trip either as a scene load or as the join of a squad member's match. TravelToMission checks the
 * points but takes none; RemoveTravelPoints takes them in a separate call, and
 * m_freeEntryMissionId carries a skipped cost from one to the other. Initialize credits the time
 * since the last save, then Update credits whole intervals counted from m_refillStart. The refill
 * does nothing until Initialize has succeeded, which needs the mission directory and the player's
 * global inventory.
 */
#include "world_map/MissionManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/GameConfig.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "online/NakamaSessionManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/PartySystem.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "world_map/EventMissionLauncher.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {

REGISTER_COMPONENT(MissionManager);

namespace {

// Null covers both a missing player and a player without a Global inventory, so callers need a
// single check.
Inventory* MainGlobalInventory() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Inventory* global = nullptr;
    if (player == nullptr ||
        !player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global))
        return nullptr;
    return global;
}

// Without an active configuration travel costs nothing.
bool TravelPointsInUse() {
    const GameConfig* config = GameConfig::Instance();
    return config != nullptr && config->UseTravelPoints();
}

bool IsLastPlayedMission(std::string_view missionId) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr && player->UserMissions().LastPlayedMissionId() == missionId;
}

// The first squad member the player can travel to in the mission (online,
// in its level, in a match other than the one this device plays, its node
// unlocked here) and that member's match; false when there is none (or no
// squad).
bool FindSquadMemberInMission(const MissionConfig& config, platform::GroupUser& member,
                              std::string& matchId) {
    Party party;
    if (!PartySystem::GetActiveParty(party))
        return false;
    std::vector<platform::GroupUser> members;
    if (SurvivorUtils::GetPartyMembersInMission(&config, &party, true, members) == 0)
        return false;
    // The count above is not 0, so front() is valid. The outputs are written only after the status
    // is found, so a false return leaves the caller's values untouched.
    OnlinePlayerStatusData status;
    if (!OnlinePlayerStatusController::GetPlayerStatus(members.front().user.id, status))
        return false;
    member = members.front();
    matchId = status.m_matchId;
    return true;
}

}  // namespace

void MissionManager::Deserialize(platform::JsonReader& reader) {
    // Starts from the current value, so an absent field keeps it. Zero is refused because the
    // interval is a divisor in Initialize and Update.
    double seconds = m_travelPointsRefillSeconds;
    if (reader.Optional("m_travelPointsRefillSeconds", seconds)) {
        if (seconds > 0.0)
            m_travelPointsRefillSeconds = seconds;
        else
            reader.Error("m_travelPointsRefillSeconds", "must be above 0");
    }
}

void MissionManager::Awake() {
    // The first manager to wake keeps the slot; a later one does not replace it, and OnDestroy
    // clears the slot only for the manager that holds it.
    if (!s_instance)
        s_instance = this;
}

void MissionManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

bool MissionManager::Initialize() {
    if (m_initialized)
        return true;
    if (!MissionDirectory::IsInitialized()) {
        platform::Debug::LogError(MISSION_DIRECTORY_NULL_ERROR);
        return false;
    }
    if (MainGlobalInventory() == nullptr) {
        platform::Debug::LogError(GLOBAL_INVENTORY_NULL_ERROR);
        return false;
    }
    // Set only once both requirements are met, so a failed call can be repeated later. The
    // inventory check also proves that the player used below is not null.
    m_initialized = true;
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const platform::DateTime lastSave = player->LastSaveGameDate();
    const platform::DateTime now = platform::Clock::UtcNow();
    // A player never saved (or saved "in the future" by a changed clock) has
    // earned nothing yet; the timer then runs from now.
    if (lastSave.Ticks() <= 0 || lastSave.Ticks() > now.Ticks()) {
        m_refillStart = now;
        // StartRefillTimerIfIdle returns early while the flag is set, so it is cleared first.
        m_refillRunning = false;
        StartRefillTimerIfIdle();
        return true;
    }
    // With a 600 second interval and a save 1500 seconds ago, floor(2.5) gives 2 intervals. The
    // start becomes the save time plus 1200 seconds, so the remaining 300 already count towards
    // the next point.
    const double elapsed = (now - lastSave).TotalSeconds();
    const auto intervals =
        static_cast<long long>(std::floor(elapsed / m_travelPointsRefillSeconds));
    m_refillStart =
        lastSave.AddSeconds(static_cast<double>(intervals) * m_travelPointsRefillSeconds);
    // Set before the credit, because CreditIntervals can only stop the timer, which it does when
    // both kinds are full.
    m_refillRunning = true;
    CreditIntervals(intervals);
    return true;
}

void MissionManager::CreditIntervals(long long intervals) {
    Inventory* global = MainGlobalInventory();
    if (global == nullptr) {
        m_refillRunning = false;
        return;
    }
    for (const ItemIds item : {ItemIds::TravelPoint, ItemIds::TravelPointVehicle}) {
        const int held = global->GetItemCount(item);
        // Holding 4 with 2 intervals due adds min(2, 1) = 1. Holding 7 gives 5 - 7 = -2, so
        // nothing is added and the surplus stays. Taking the minimum in long long keeps a very
        // long absence from overflowing the int cast.
        const long long add = std::min<long long>(intervals, MAX_TRAVEL_POINTS - held);
        if (add > 0)
            global->AddItems(item, static_cast<int>(add));
    }
    // One timer serves both kinds, so it stops only when neither has room.
    if (global->GetItemCount(ItemIds::TravelPoint) >= MAX_TRAVEL_POINTS &&
        global->GetItemCount(ItemIds::TravelPointVehicle) >= MAX_TRAVEL_POINTS)
        m_refillRunning = false;
}

void MissionManager::StartRefillTimerIfIdle() {
    // A running timer keeps its start; restarting it on each charge would throw away the partial
    // interval.
    if (m_refillRunning)
        return;
    Inventory* global = MainGlobalInventory();
    if (global == nullptr ||
        (global->GetItemCount(ItemIds::TravelPoint) >= MAX_TRAVEL_POINTS &&
         global->GetItemCount(ItemIds::TravelPointVehicle) >= MAX_TRAVEL_POINTS))
        return;
    m_refillRunning = true;
    // Time spent with both kinds full earns nothing, so the first interval begins now.
    m_refillStart = platform::Clock::UtcNow();
}

void MissionManager::Update() {
    if (!m_initialized || !m_refillRunning)
        return;
    // If the clock is set back, elapsed turns negative and nothing is credited until the time
    // passes the start by an interval again.
    const double elapsed = (platform::Clock::UtcNow() - m_refillStart).TotalSeconds();
    if (elapsed < m_travelPointsRefillSeconds)
        return;
    const auto intervals =
        static_cast<long long>(std::floor(elapsed / m_travelPointsRefillSeconds));
    // Moves by whole intervals rather than to the current time: at 600.5 seconds with a 600 second
    // interval, one point is due and half a second carries over.
    m_refillStart =
        m_refillStart.AddSeconds(static_cast<double>(intervals) * m_travelPointsRefillSeconds);
    CreditIntervals(intervals);
}

int MissionManager::RemoveTravelPoints(std::string_view missionId, int points, bool hasVehicle) {
    MissionManager* manager = Instance();
    // The free entry is used up by the first charge for its mission, even where the rules below
    // would charge nothing. A charge for another mission leaves it in place.
    if (manager != nullptr && !manager->m_freeEntryMissionId.empty() &&
        manager->m_freeEntryMissionId == missionId) {
        manager->m_freeEntryMissionId.clear();
        return 0;
    }
    if (!TravelPointsInUse() || points < 0 || IsLastPlayedMission(missionId))
        return 0;
    Inventory* global = MainGlobalInventory();
    if (global == nullptr)
        return 0;
    const ItemIds item = hasVehicle ? ItemIds::TravelPointVehicle : ItemIds::TravelPoint;
    const int taken = std::min(points, global->GetItemCount(item));
    if (taken > 0)
        global->SubtractItems(item, taken);
    // Follows the subtraction because the timer starts only if a kind is below the maximum. Before
    // initialization it is left alone, since Initialize sets the timer itself.
    if (manager != nullptr && manager->m_initialized)
        manager->StartRefillTimerIfIdle();
    return taken;
}

bool MissionManager::TravelToMission(const MissionConfig& config, bool vehicle,
                                     std::string& errorKey, bool skipCost) {
    // Clearing it first lets the caller tell a shortage of points, which sets the key, from the
    // other refusals, which leave it empty.
    errorKey.clear();
    if (!config.IsValid()) {
        platform::Debug::LogError("[ERROR] Can't travel to a mission without an id.");
        return false;
    }
    // A squad member already plays the mission: the trip is the join of its
    // match, which loads the level the match's creator plays.
    platform::GroupUser member;
    std::string matchId;
    // Comes before the points check, so a player with no points can still join.
    if (FindSquadMemberInMission(config, member, matchId)) {
        if (!JoinMatchInitBootstrap::JoinToPrivateMatch(matchId, member.user.id,
                                                        member.user.displayName))
            return false;
        // Written only after the join has started. A trip with its cost stores an empty id, which
        // withdraws a free entry left unused by an earlier trip.
        m_freeEntryMissionId = skipCost ? config.m_missionId : std::string();
        return true;
    }
    const int cost = vehicle ? config.m_travelCostVehicle : config.m_travelCost;
    if (!skipCost && TravelPointsInUse() && cost > 0 && !IsLastPlayedMission(config.m_missionId)) {
        const Inventory* global = MainGlobalInventory();
        // A missing inventory counts as 0 points, so it is refused with the same key as a
        // shortage.
        const int held = global == nullptr
                             ? 0
                             : global->GetItemCount(vehicle ? ItemIds::TravelPointVehicle
                                                            : ItemIds::TravelPoint);
        if (held < cost) {
            errorKey = NOT_ENOUGH_TRAVEL_POINTS_KEY;
            return false;
        }
    }
    if (config.m_sceneName.empty()) {
        platform::Debug::LogError("[ERROR] Can't travel to a mission without a scene: " +
                                  config.m_missionId);
        return false;
    }
    LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    if (loading == nullptr) {
        platform::Debug::LogError("[ERROR] There is no LoadingInitBootstrap to load the scene: " +
                                  config.m_sceneName);
        return false;
    }
    const GenericDataContainer data =
        LevelInitBootstrap::PrepareDataForLoading(config.m_missionId, vehicle, nullptr);
    if (!loading->LoadScene(config.m_sceneName, &data))
        return false;
    m_freeEntryMissionId = skipCost ? config.m_missionId : std::string();
    return true;
}

void MissionManager::DebugRemoveMission(const MissionConfig& eventConfig) {
    // Without a launcher in the scene, the static EndEventMission is called instead.
    if (EventMissionLauncher* launcher = EventMissionLauncher::Instance())
        launcher->RemoveEventMission(eventConfig);
    else
        EventMissionLauncher::EndEventMission(eventConfig);
}

}  // namespace game
