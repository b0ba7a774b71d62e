/*
 * Tests the travel points and trips of MissionManager against a real player, inventory and mission
 * directory, with the clock fixed so that elapsed time is exact. The fixture prepares one mission,
 * unlocked for the player, and a manager that is not yet initialized; tests of the refill call
 * Initialize themselves after setting the points and the last save date. Time moves only when a
 * test advances the clock, and a frame must follow before Update can credit it. The travel tests
 * tell a join from a trip alone by holding no points, or look at what a later charge takes.
 */
#include "world_map/MissionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/GameConfig.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/PartySystem.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using platform::GameObject;

// Seconds per refilled point, set on each manager the tests create in place of the 30 minute
// default.
constexpr double kInterval = 600.0;

// Owns the mission and the global inventory whose addresses the directory and the player's pool
// are given.
class MissionManagerTest : public game::testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Make({ItemIds::TravelPoint, 100});
        Make({ItemIds::TravelPointVehicle, 100});
        StartDatabase();
        std::string error;
        // Travel points must be switched on here; otherwise TravelPointsInUse is false and neither
        // the charge nor the shortage check takes effect.
        const auto config = GameConfig::FromJson(R"({ "m_useTravelPoints": true })", error);
        ASSERT_TRUE(config.has_value()) << error;
        GameConfig::SetActiveGameConfig(*config);
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));

        m_mission.m_missionId = "Mission4";
        m_mission.m_sceneName = "Mission4";
        // The two costs differ, so a mix-up between walking and driving would change the results.
        m_mission.m_travelCost = 2;
        m_mission.m_travelCostVehicle = 3;
        m_mission.m_worldMapNodeIndex = 3;
        MissionDirectory::Initialize({&m_mission});

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "id", 1, 0.0f, Teams::None);
        // Connects node 1 to node 3, the mission's own node, so the mission counts as unlocked
        // unless a test replaces the connections.
        m_player->UserMissionConnectionData().AddConnection(ConnectionData(1, 3), false);
        m_global = std::make_unique<Inventory>(InventoryTypes::Global, 2, "Global", 0);
        m_player->InventoryPool().AddInventory(m_global.get());
        m_manager = GameObject::Create("Missions")->AddComponent<MissionManager>();
        m_manager->SetRefillIntervalSeconds(kInterval);
    }
    // The directory, the active configuration and the clock are shared by the whole process, so
    // each is put back before the next test.
    void TearDown() override {
        MissionDirectory::Reset();
        GameConfig::ResetActiveGameConfig();
        platform::Clock::UseSystemClock();
        InventoryTest::TearDown();
    }

    // Empties both kinds before adding, so the counts are exactly those asked for whatever an
    // earlier case left. Counts above MAX_TRAVEL_POINTS are possible, as the maximum binds only
    // the refill.
    void Hold(int onFoot, int vehicle) {
        m_global->SubtractItems(ItemIds::TravelPoint, Held(ItemIds::TravelPoint));
        m_global->SubtractItems(ItemIds::TravelPointVehicle, Held(ItemIds::TravelPointVehicle));
        if (onFoot > 0)
            m_global->AddItems(ItemIds::TravelPoint, onFoot);
        if (vehicle > 0)
            m_global->AddItems(ItemIds::TravelPointVehicle, vehicle);
    }
    int Held(ItemIds id) const { return m_global->GetItemCount(id); }

    MissionConfig m_mission;
    SurvivorPlayer* m_player = nullptr;
    std::unique_ptr<Inventory> m_global;
    MissionManager* m_manager = nullptr;
};

TEST_F(MissionManagerTest, InitializeNeedsTheDirectoryAndTheGlobalInventory) {
    {
        MissionDirectory::Reset();
        platform::LogCapture log;
        EXPECT_FALSE(m_manager->Initialize());
        EXPECT_TRUE(
            log.Contains(platform::LogType::Error, "[ERROR] Mission directory can not be null."));
    }
    {
        // With the directory back, the missing inventory is the one requirement left to fail.
        MissionDirectory::Initialize({&m_mission});
        m_player->InventoryPool().RemoveInventory(m_global.get());
        platform::LogCapture log;
        EXPECT_FALSE(m_manager->Initialize());
        EXPECT_TRUE(
            log.Contains(platform::LogType::Error, "[ERROR] Global inventory can no be null."));
    }
    m_player->InventoryPool().AddInventory(m_global.get());
    // The same manager succeeds after two refusals, which shows that a failed Initialize does not
    // mark it as initialized.
    EXPECT_TRUE(m_manager->Initialize());
    EXPECT_TRUE(m_manager->IsInitialized());
}

TEST_F(MissionManagerTest, InitializeCreditsTheIntervalsSinceTheLastSaveUpToTheMaximum) {
    struct Case {
        double secondsSinceSave;
        int heldOnFoot, heldVehicle;
        int expectOnFoot, expectVehicle;
        bool timerRuns;
    };
    // In the first case 2.5 intervals count as 2: on foot 1 + 2 = 3, while the vehicle kind goes
    // from 4 to 5 and loses the other point. The timer keeps running because one kind is still
    // below 5.
    const Case cases[] = {
        {kInterval * 2.5, 1, 4, 3, 5, true},  // the vehicle kind stops at the maximum
        {kInterval * 0.5, 1, 1, 1, 1, true},  // less than an interval: nothing yet
        {kInterval * 100, 0, 0, 5, 5, false},
        {kInterval * 3, 7, 5, 7, 5, false},  // bought points above the maximum stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsSinceSave);
        Hold(c.heldOnFoot, c.heldVehicle);
        m_player->SetLastSaveGameDate(platform::Clock::UtcNow().AddSeconds(-c.secondsSinceSave));
        // Initialize does its work once per manager, so each case needs a new one. The old one
        // goes first because Awake takes the instance slot only when it is empty.
        GameObject::Destroy(m_manager->gameObject());
        Frames(1);
        m_manager = GameObject::Create("Missions")->AddComponent<MissionManager>();
        m_manager->SetRefillIntervalSeconds(kInterval);
        ASSERT_TRUE(m_manager->Initialize());
        EXPECT_EQ(Held(ItemIds::TravelPoint), c.expectOnFoot);
        EXPECT_EQ(Held(ItemIds::TravelPointVehicle), c.expectVehicle);
        EXPECT_EQ(m_manager->RefillTimerRunning(), c.timerRuns);
    }
}

TEST_F(MissionManagerTest, TheRefillAddsOnePointPerIntervalAndKeepsThePartialOne) {
    Hold(5, 5);
    // A save at this very moment is not in the future, so 0 intervals are credited, and the timer
    // stops because both kinds are full.
    m_player->SetLastSaveGameDate(platform::Clock::UtcNow());
    ASSERT_TRUE(m_manager->Initialize());
    EXPECT_FALSE(m_manager->RefillTimerRunning());

    // 5 - 3 leaves 2 on foot, and the charge starts the idle timer at the current time.
    EXPECT_EQ(MissionManager::RemoveTravelPoints("Mission4", 3, false), 3);
    EXPECT_TRUE(m_manager->RefillTimerRunning());
    // 599 of 600 seconds have passed, so no point is due yet.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(kInterval - 1));
    Frames(1);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 2);
    // Now at 600.5 seconds: one point is credited and half a second stays in the new interval.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(1.5));
    Frames(1);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 3);
    // Two more intervals at once, counted from where the last one ended.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(kInterval * 2));
    // 1200.5 seconds since the moved start give 2 intervals, so 3 + 2 reaches the maximum and the
    // timer stops.
    Frames(1);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 5);
    EXPECT_FALSE(m_manager->RefillTimerRunning());
    // With the timer stopped, three more intervals must add nothing.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(kInterval * 3));
    Frames(1);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 5);
}

TEST_F(MissionManagerTest, RemoveTravelPointsChargesByTheRules) {
    struct Case {
        const char* what;
        const char* lastPlayed;
        int points;
        bool vehicle;
        int taken, onFootAfter, vehicleAfter;
    };
    // Each case starts from 4 of each kind. Asking for 9 takes the 4 held and reports 4 rather
    // than refusing, while the free cases return 0 and leave both counts alone.
    const Case cases[] = {
        {"on foot", "", 2, false, 2, 2, 4},
        {"by vehicle", "", 3, true, 3, 4, 1},
        {"more than held", "", 9, false, 4, 0, 4},
        {"re-entering the last mission", "Mission4", 2, false, 0, 4, 4},
        {"a negative cost", "", -2, false, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(4, 4);
        // Set in every case, since the value from the case before would otherwise decide whether
        // the entry is free.
        m_player->UserMissions().SetLastPlayedMissionId(c.lastPlayed);
        EXPECT_EQ(MissionManager::RemoveTravelPoints("Mission4", c.points, c.vehicle), c.taken);
        EXPECT_EQ(Held(ItemIds::TravelPoint), c.onFootAfter);
        EXPECT_EQ(Held(ItemIds::TravelPointVehicle), c.vehicleAfter);
    }
}

TEST_F(MissionManagerTest, TravelIsRefusedWithAnErrorKeyWhenThePointsAreShort) {
    Hold(1, 5);
    std::string errorKey;
    // Walking costs 2 and only 1 point is held; the 5 vehicle points do not make up for it.
    EXPECT_FALSE(m_manager->TravelToMission(m_mission, false, errorKey, false));
    EXPECT_EQ(errorKey, MissionManager::NOT_ENOUGH_TRAVEL_POINTS_KEY);
    // Without a loading bootstrap a paid trip still cannot start, and says so
    // without an error key.
    platform::LogCapture log;
    // Driving costs 3 of the 5 held, so the points check passes and the trip gets as far as the
    // missing bootstrap. errorKey still holds the earlier refusal's key, so the next check also
    // proves that it is cleared.
    EXPECT_FALSE(m_manager->TravelToMission(m_mission, true, errorKey, false));
    EXPECT_TRUE(errorKey.empty());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "LoadingInitBootstrap"));
    // Neither refusal has taken a point.
    EXPECT_EQ(Held(ItemIds::TravelPoint), 1);
    EXPECT_EQ(Held(ItemIds::TravelPointVehicle), 5);
}

// The squad as the party system holds it: this device's player ("id") and
// one member, with the member's last known status.
TEST_F(MissionManagerTest, TravelJoinsTheMatchOfASquadMemberInThatMissionElseTravelsAlone) {
    // Apart from the first case, each row changes one condition of the join, so a failing row
    // points to the rule that broke.
    struct Case {
        const char* what;
        bool party;
        const char* memberId;
        bool online;
        PlayerGamePlaces place;
        const char* missionId;
        const char* matchId;
        bool nodeUnlocked;
        bool joins;
    };
    constexpr auto kInMission = PlayerGamePlaces::InWorldMapMission;
    const Case cases[] = {
        {"a member in this mission with a match", true, "u-bo", true, kInMission, "Mission4",
         "match-7", true, true},
        {"a member in another mission", true, "u-bo", true, kInMission, "Mission9", "match-7", true,
         false},
        {"a member in this mission without a match", true, "u-bo", true, kInMission, "Mission4", "",
         true, false},
        {"a member not in a mission", true, "u-bo", true, PlayerGamePlaces::WorldMap, "Mission4",
         "match-7", true, false},
        {"a member who went offline", true, "u-bo", false, kInMission, "Mission4", "match-7", true,
         false},
        {"this device's own player", true, "id", true, kInMission, "Mission4", "match-7", true,
         false},
        {"no party", false, "u-bo", true, kInMission, "Mission4", "match-7", true, false},
        {"a member in a mission whose node is still locked here", true, "u-bo", true, kInMission,
         "Mission4", "match-7", false, false},
    };
    auto* statuses = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    auto* parties = GameObject::Create("Parties")->AddComponent<PartySystem>();
    // No points: a trip of its own is refused with the key, a join is not.
    Hold(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ApiGroup group;
        group.id = "squad-1";
        platform::GroupUser self;
        self.user.id = "id";
        self.user.online = true;
        platform::GroupUser member;
        member.user.id = c.memberId;
        member.user.displayName = "Bo";
        member.user.online = c.online;
        // This device's player is listed first, so a join has to pass over it to reach the other
        // member. In the row where the member's id is also "id", nobody else is left to join.
        parties->SetActiveParty(c.party ? std::optional<Party>(Party(group, {self, member}))
                                        : std::nullopt);
        OnlinePlayerStatusData status;
        status.m_playerId = c.memberId;
        status.m_gamePlace = c.place;
        status.m_currentMissionId = c.missionId;
        status.m_matchId = c.matchId;
        statuses->SavePlayerStatus(status);
        // OverrideMissions replaces the connection made in SetUp, so an empty set leaves the
        // mission's node locked for that row.
        UserMissionConnectionData connections;
        if (c.nodeUnlocked)
            connections.AddConnection(ConnectionData(1, 3), false);
        m_player->UserMissionConnectionData().OverrideMissions(connections);
        // A new bootstrap for each case starts with an empty invite; a kept one would still show
        // the match of an earlier join.
        auto* join = GameObject::Create("Persistent")->AddComponent<JoinMatchInitBootstrap>();

        std::string errorKey;
        platform::LogCapture log;
        const bool travelled = m_manager->TravelToMission(m_mission, false, errorKey, false);
        EXPECT_EQ(travelled, c.joins);
        if (c.joins) {
            EXPECT_TRUE(errorKey.empty());
            // The invite must carry the match from the member's status and the id and name from
            // the party's user record.
            EXPECT_EQ(join->Invite().m_matchId, "match-7");
            EXPECT_EQ(join->Invite().m_senderId, "u-bo");
            EXPECT_EQ(join->Invite().m_sender, "Bo");
        } else {
            // The key shows that the trip fell through to the points check, where 0 held is less
            // than the cost of 2.
            EXPECT_EQ(errorKey, MissionManager::NOT_ENOUGH_TRAVEL_POINTS_KEY);
            EXPECT_TRUE(join->Invite().m_matchId.empty()) << join->Invite().m_matchId;
        }
        GameObject::Destroy(join->gameObject());
        Frames(1);
    }
}

// A join started without its cost leaves the entry into the level free.
TEST_F(MissionManagerTest, AJoinThatSkipsTheCostIsNotChargedOnArrival) {
    GameObject::Create("Persistent")->AddComponent<JoinMatchInitBootstrap>();
    auto* statuses = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    platform::GroupUser member;
    member.user.id = "u-bo";
    member.user.online = true;
    // The mission's node is still unlocked from SetUp, so this one online member is enough for a
    // join.
    GameObject::Create("Parties")->AddComponent<PartySystem>()->SetActiveParty(
        Party(platform::ApiGroup{}, {member}));
    OnlinePlayerStatusData status;
    status.m_playerId = "u-bo";
    status.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
    status.m_currentMissionId = "Mission4";
    status.m_matchId = "match-7";
    statuses->SavePlayerStatus(status);
    // 4 points would cover the cost of 2, so a charge of 0 below cannot come from an empty
    // inventory.
    Hold(4, 4);
    std::string errorKey;
    platform::LogCapture log;
    // The last argument skips the cost, so the started join stores "Mission4" as the free entry.
    ASSERT_TRUE(m_manager->TravelToMission(m_mission, false, errorKey, true));
    // Nothing here marks the mission as last played, so the stored free entry is what brings the
    // charge down to 0. This call also uses it up.
    EXPECT_EQ(MissionManager::RemoveTravelPoints("Mission4", 2, false), 0);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 4);
}

}  // namespace
}  // namespace game
