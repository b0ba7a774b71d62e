// The player's squad: at most one active party at a time, rebuilt from the
// squad groups of the session's group cache, with its members' colours, the
// following of their statuses, the server's squad notifications and, on the
// creator's device, the kick of members who stay offline too long.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/timing/Timer.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/core/Event.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class JsonReader;
}

namespace game {

// What a new squad is created with.
class PartySystemOptions {
public:
    // The squad size asked for at creation.
    int MembersSize() const { return m_membersSize; }
    // Sent as "secondsToRemoveSquadIfEmpty" at creation.
    int SecondsToDisableIfEmpty() const { return m_secondsToDisableIfEmpty; }
    // "m_membersSize", "m_secondsToDisableIfEmpty", both optional.
    void Read(platform::JsonReader& reader);

    int m_membersSize = 2;
    int m_secondsToDisableIfEmpty = 300;
};

class PartySystemOptionsSO : public platform::ScriptableObject {
public:
    // "m_options": the record, optional.
    void Deserialize(platform::JsonReader& reader) override;
    const PartySystemOptions& Options() const { return m_options; }

    PartySystemOptions m_options;
};

// One member of a party: the user record (id, names, online flag) and the
// member's state in the squad group.
class PartyMember {
public:
    PartyMember() = default;
    PartyMember(platform::ApiUser user, GroupUserStates state)
        : m_user(std::move(user)), m_state(state) {}

    const platform::ApiUser& User() const { return m_user; }
    GroupUserStates State() const { return m_state; }

    platform::ApiUser m_user;
    GroupUserStates m_state = GroupUserStates::None;
};

// A squad as last fetched: its group record and its members in the server's
// order (a member's index chooses its colour). Rebuilt at every refresh, with
// the offline records of the creator's device.
class Party {
public:
    // Seconds a member may stay offline before the creator's device kicks it;
    // kicked only once strictly past it.
    static constexpr float OFFLINE_THRESHOLD = 300.0f;

    Party() = default;
    explicit Party(platform::ApiGroup group) : m_group(std::move(group)) {}
    Party(platform::ApiGroup group, std::vector<platform::GroupUser> members)
        : m_group(std::move(group)), m_members(std::move(members)) {}

    const std::string& GetId() const { return m_group.id; }
    int GetNumberOfMembers() const { return static_cast<int>(m_members.size()); }
    int GetMaxNumberOfMembers() const { return m_group.maxCount; }
    const platform::ApiGroup& Group() const { return m_group; }
    // Each member's user record (id, display name, online flag) and state.
    const std::vector<platform::GroupUser>& Members() const { return m_members; }

    // False, with an error log, for an index outside the list.
    bool GetMember(int index, PartyMember& member) const;
    // The first member with that user id.
    bool GetMember(const std::string& playerId, PartyMember& member) const;
    // None when the player is not a member.
    GroupUserStates GetPlayerState(const std::string& playerId) const;
    // The member who created the group.
    bool GetLeader(platform::ApiUser& user) const;
    bool IsPlayerThePartyCreator(const std::string& playerId) const;
    // The member's colour by its index; white for a non-member or without a
    // party system.
    platform::Color GetColor(const std::string& playerId) const;
    // Replaces the member list.
    void AddGroupUsers(std::vector<platform::GroupUser> members);
    // On the creator's device only: records when each member was first seen
    // offline and kicks, in one call, those offline for more than
    // OFFLINE_THRESHOLD seconds of real time. The number kicked.
    int KickOfflinePlayersCheck();
    // The same at a given real time since start-up.
    int KickOfflinePlayersCheck(float now);
    // (player id, real time since start-up when first seen offline)
    const std::vector<std::pair<std::string, float>>& OfflineDates() const {
        return m_offlineDates;
    }

    // "{0} Members: {1} Created: {2}"
    std::string ToString() const;
    // One line per member: "Member: {0} State: {1} Id: {2}".
    std::string GenerateReadableMemberList() const;

private:
    platform::ApiGroup m_group;
    std::vector<platform::GroupUser> m_members;
    // In the order the players were first seen offline.
    std::vector<std::pair<std::string, float>> m_offlineDates;
    std::vector<std::string> m_playersToKick;
    std::vector<std::string> m_offlineDatesToClean;
};

class PartySystem : public platform::Component {
public:
    using DoneCallback = std::function<void(bool success)>;

    // The squad notifications' subjects (code 2).
    static constexpr const char* SQUAD_REMOVED = "SquadRemoved";
    static constexpr const char* GROUP_AUTO_REMOVED = "GroupAutoRemoved";
    static constexpr const char* PLAYER_JOINED_TO_SQUAD = "PlayerJoinedToSquad";
    static constexpr const char* PLAYER_LEFT_SQUAD = "PlayerLeftSquad";
    static constexpr const char* PLAYER_KICKED = "PlayerKicked";
    static constexpr int SQUAD_NOTIFICATION_CODE = 2;
    // Localization keys of the toasts.
    static constexpr const char* PARTY_DISSOLVED_MESSAGE = "PARTY_DISSOLVED_MESSAGE";
    static constexpr const char* PLAYER_JOIN_SQUAD = "PLAYER_JOIN_SQUAD";
    static constexpr const char* PLAYER_EXIT_SQUAD = "PLAYER_EXIT_SQUAD";
    static constexpr const char* JOIN_SQUAD_ERROR = "JOIN_SQUAD_ERROR";
    // Back from the background, the party is fetched again after this long
    // away, or this long after the last build.
    static constexpr float SECONDS_IN_BACKGROUND_FOR_REFRESH = 60.0f;
    static constexpr float SECONDS_THRESHOLD_SINCE_LAST_REFRESH_FOR_REFRESH = 300.0f;
    // How long a member request may take, and the period of the offline check.
    static constexpr float MEMBERS_REQUEST_TIMEOUT = 5.0f;
    static constexpr float OFFLINE_CHECK_PERIOD = 5.0f;
    static constexpr int MEMBER_COLOR_COUNT = 5;

    // (the active party, or null once it ended; whether it is another party
    // than before). Emptied when the party system goes.
    static inline platform::Event<const Party*, bool> PartyChanged;

    static PartySystem* Instance() { return s_instance.Get(); }

    // The active squad; false without one (or without a party system).
    static bool GetActiveParty(Party& party);

    const std::optional<Party>& ActiveParty() const { return m_activeParty; }
    // What the party build sets; tests and tools set one directly.
    void SetActiveParty(std::optional<Party> party) { m_activeParty = std::move(party); }

    // The squad window's actions. Creating or joining leaves the active party
    // first and stops when that fails. The new party becomes active through
    // the group events of the reload that follows. A squad name, when given,
    // replaces the player's own ("<user id>_squad").
    void CreateNewParty(DoneCallback callback, const std::string& squadName = {});
    void JoinParty(const std::string& partyId, DoneCallback callback);
    // The squad's superadmin deletes it for everybody, anyone else leaves it;
    // a failure refreshes. The party ends when the group leaves the cache.
    void LeaveParty(DoneCallback callback = nullptr);
    // Reloads the player's groups, which rebuilds the party; a failed reload
    // ends it.
    void RefreshPartyServerData();
    // White, with an error log, past the last colour.
    platform::Color GetMemberColor(int index) const;

    // The options of this build: the developer ones while debugging.
    const PartySystemOptions& SelectedOptions() const;
    // The players whose statuses are followed.
    const std::vector<std::string>& PlayerIdsToFollow() const { return m_playerIdsToFollow; }
    bool IsBuildingParty() const { return IsCoroutineRunning(m_getPartyCoroutine); }
    bool ShowLogs() const { return m_showLogs; }
    void SetShowLogs(bool show) { m_showLogs = show; }
    void SetOptions(const PartySystemOptionsSO* release, const PartySystemOptionsSO* developer);

    // "m_releaseOptions", "m_developerOptions" (asset keys) and "m_showLogs",
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // The first one is the instance; a later one destroys its own object.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Subscribe(NakamaSessionManager& session);
    void OnGroupAdded(const platform::UserGroup& group);
    void OnGroupUpdated(const platform::UserGroup& group);
    void OnGroupRemoved(const std::string& groupId);
    void OnNotification(const ApiNotificationCopy& notification);
    void OnPlayerStatusUpdated(const std::string& userId, const platform::UserPresence* joined,
                               const platform::UserPresence* left);
    // Ignores a group that is no squad; otherwise restarts the party build.
    void CreatePartyFromGroup(const platform::UserGroup& group);
    platform::Routine GetGroupMembersAndCreateParty(platform::UserGroup group);
    // The fetched members become the active party.
    void PartyBuilt(Party party);
    void ResetActiveParty();
    void TogglePlayerStateNotifications(bool follow);
    // The id of this device's main player, or empty.
    static std::string LocalPlayerId();
    void ShowInfoToast(const char* key) const;
    void Log(const std::string& message) const;

    std::optional<Party> m_activeParty;
    const PartySystemOptionsSO* m_releaseOptions = nullptr;
    const PartySystemOptionsSO* m_developerOptions = nullptr;
    // The record's defaults hold without an asset.
    PartySystemOptions m_defaultOptions;
    const PartySystemOptionsSO* m_selectedOptions = nullptr;
    std::vector<platform::Color> m_memberColors = {{1.0f, 1.0f, 1.0f, 1.0f},
                                                   {0.0f, 0.0f, 1.0f, 1.0f},
                                                   {1.0f, 0.0f, 1.0f, 1.0f},
                                                   {0.0f, 1.0f, 1.0f, 1.0f},
                                                   {1.0f, 0.92156863f, 0.015686275f, 1.0f}};
    std::vector<std::string> m_playerIdsToFollow;
    std::vector<std::string> m_playerIdsToUnfollow;
    Timer m_timeout{MEMBERS_REQUEST_TIMEOUT};
    Timer m_checkOfflinePlayers{OFFLINE_CHECK_PERIOD};
    platform::Coroutine m_getPartyCoroutine;
    // The group of the running build.
    std::string m_buildingGroupId;
    // Counts the member requests, so the answer of an abandoned build is
    // left to its own record.
    uint64_t m_partyBuildGeneration = 0;
    struct MembersAnswer {
        bool answered = false;
        bool success = false;
        std::vector<platform::GroupUser> members;
    };
    MembersAnswer m_membersAnswer;
    float m_timeStampWhenBackground = 0.0f;
    float m_timeStampLastRefreshData = 0.0f;
    bool m_showLogs = true;
    platform::Ref<NakamaSessionManager> m_session;

    static inline platform::Ref<PartySystem> s_instance;
};

}  // namespace game
