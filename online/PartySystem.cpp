/*
 * Keeps the local player's active squad in step with the session's groups. A group that is added,
 * updated or already cached passes through CreatePartyFromGroup, a coroutine that fetches its
 * members, and PartyBuilt, which stores the party and raises PartyChanged. Removal, some
 * notifications and failed refreshes end in ResetActiveParty. One build runs at a time, and
 * m_partyBuildGeneration tells its answer from those of abandoned builds. The squad actions send
 * requests to the session and leave the change of m_activeParty to the group events.
 */
#include "online/PartySystem.h"

#include <algorithm>
#include <utility>

#include "devtools/VantorDebug.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameInitBootstrap.h"
#include "online/PartyMembersUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

using platform::Debug;
using platform::Format;

REGISTER_COMPONENT(PartySystem);
REGISTER_ASSET(PartySystemOptionsSO);

namespace {

constexpr platform::Color PARTY_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The server's state is a plain number, so it is checked before the cast; one outside SuperAdmin
// to JoinRequest becomes None.
GroupUserStates PartyMemberState(int state) {
    return state >= static_cast<int>(GroupUserStates::SuperAdmin) &&
                   state <= static_cast<int>(GroupUserStates::JoinRequest)
               ? static_cast<GroupUserStates>(state)
               : GroupUserStates::None;
}

// The one clock for offline records and refresh times. They are compared by subtraction, so they
// must all come from it.
float PartyRealtimeNow() {
    return platform::Time::realtimeSinceStartup();
}

}  // namespace

// --- Options ---

void PartySystemOptions::Read(platform::JsonReader& reader) {
    reader.Optional("m_membersSize", m_membersSize);
    reader.Optional("m_secondsToDisableIfEmpty", m_secondsToDisableIfEmpty);
}

void PartySystemOptionsSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_options", [this](platform::JsonReader& child) { m_options.Read(child); }, false);
}

// --- Party ---

bool Party::GetMember(int index, PartyMember& member) const {
    // An index out of range is logged and leaves `member` untouched: with three members, index 3
    // logs max 2, requested 3.
    if (index < 0 || index >= GetNumberOfMembers()) {
        Debug::LogError(Format("[ERROR] Get member out of range, max: {0} requested: {1}",
                               GetNumberOfMembers() - 1, index));
        return false;
    }
    const platform::GroupUser& user = m_members[static_cast<size_t>(index)];
    member = PartyMember(user.user, PartyMemberState(user.state));
    return true;
}

// Unlike the lookup by index, an unknown id is an ordinary answer and isn't logged; `member` stays
// as it was.
bool Party::GetMember(const std::string& playerId, PartyMember& member) const {
    for (const platform::GroupUser& user : m_members) {
        if (user.user.id == playerId) {
            member = PartyMember(user.user, PartyMemberState(user.state));
            return true;
        }
    }
    return false;
}

// None stands both for a player who isn't in the party and for a member whose state number is out
// of range.
GroupUserStates Party::GetPlayerState(const std::string& playerId) const {
    PartyMember member;
    return GetMember(playerId, member) ? member.State() : GroupUserStates::None;
}

// Looks for the creator among the members, so it returns false, with `user` untouched, when the
// creator is not in the list.
bool Party::GetLeader(platform::ApiUser& user) const {
    for (const platform::GroupUser& member : m_members) {
        if (member.user.id == m_group.creatorId) {
            user = member.user;
            return true;
        }
    }
    return false;
}

// Compares with the group's own record, so it also works before the members are filled in.
bool Party::IsPlayerThePartyCreator(const std::string& playerId) const {
    return m_group.creatorId == playerId;
}

// The colour belongs to the position in the member list, not to the player: the third member gets
// colour index 2. A list in another order gives other colours. Unknown ids, and a call without a
// party system, give white.
platform::Color Party::GetColor(const std::string& playerId) const {
    const PartySystem* system = PartySystem::Instance();
    if (system == nullptr)
        return PARTY_WHITE;
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i].user.id == playerId)
            return system->GetMemberColor(static_cast<int>(i));
    }
    return PARTY_WHITE;
}

// Replaces the whole list; nothing of the earlier members is kept.
void Party::AddGroupUsers(std::vector<platform::GroupUser> members) {
    m_members = std::move(members);
}

int Party::KickOfflinePlayersCheck() {
    return KickOfflinePlayersCheck(PartyRealtimeNow());
}

// Notes when each member was first seen offline and asks the session to remove those away longer
// than OFFLINE_THRESHOLD. Returns how many were picked, whether or not the request succeeds.
int Party::KickOfflinePlayersCheck(float now) {
    const SurvivorPlayer* local = SurvivorPlayer::MainLocalPlayer();
    // Only the creator's client goes on, so the other members' clients don't send the same
    // request.
    if (local == nullptr || local->PlayerId().empty() || m_group.creatorId != local->PlayerId())
        return 0;
    // Searches afresh on each call, because adding or erasing records invalidates earlier
    // iterators.
    auto record = [this](const std::string& id) {
        return std::find_if(m_offlineDates.begin(), m_offlineDates.end(),
                            [&id](const auto& entry) { return entry.first == id; });
    };
    // The first offline sighting sets the time and later ones leave it, so the wait isn't
    // restarted by each check. Coming online erases it. A member seen offline at 100 and 130
    // seconds is still counted from 100.
    for (const platform::GroupUser& member : m_members) {
        const auto found = record(member.user.id);
        if (!member.user.online && found == m_offlineDates.end())
            m_offlineDates.emplace_back(member.user.id, now);
        else if (member.user.online && found != m_offlineDates.end())
            m_offlineDates.erase(found);
    }
    m_playersToKick.clear();
    // Ids are gathered first and erased after the loop, since erasing inside it would break the
    // iteration.
    m_offlineDatesToClean.clear();
    for (const auto& [id, since] : m_offlineDates) {
        const bool member =
            std::any_of(m_members.begin(), m_members.end(),
                        [&id = id](const platform::GroupUser& u) { return u.user.id == id; });
        // The comparison is strict: an absence of exactly OFFLINE_THRESHOLD isn't enough yet.
        if (now - since > OFFLINE_THRESHOLD) {
            m_playersToKick.push_back(id);
            // The record goes too, so a member who is still listed and offline at the next check
            // starts a new wait instead of being picked again at once.
            m_offlineDatesToClean.push_back(id);
        } else if (!member) {
            // Someone who has left the group needs no record any more.
            m_offlineDatesToClean.push_back(id);
        }
    }
    for (const std::string& id : m_offlineDatesToClean) {
        const auto found = record(id);
        if (found != m_offlineDates.end())
            m_offlineDates.erase(found);
    }
    if (!m_playersToKick.empty()) {
        if (NakamaSessionManager* session = NakamaSessionManager::Instance())
            session->KickMemberFromGroup(m_group.id, m_playersToKick, nullptr);
    }
    return static_cast<int>(m_playersToKick.size());
}

std::string Party::ToString() const {
    return Format("{0} Members: {1} Created: {2}", m_group.id, GetNumberOfMembers(),
                  m_group.createTime);
}

std::string Party::GenerateReadableMemberList() const {
    std::string list;
    for (const platform::GroupUser& member : m_members) {
        list += Format("Member: {0} State: {1} Id: {2}", member.user.displayName,
                       GroupUserStateName(PartyMemberState(member.state)), member.user.id);
        list += '\n';
    }
    return list;
}

// --- Party system ---

bool PartySystem::GetActiveParty(Party& party) {
    const PartySystem* system = Instance();
    if (system == nullptr || !system->m_activeParty)
        return false;
    // Hands out a copy, which the caller may keep while the system replaces or ends its own party.
    // When there is none, `party` is left as it was.
    party = *system->m_activeParty;
    return true;
}

// Falls back to the built-in options when the selected asset is null.
const PartySystemOptions& PartySystem::SelectedOptions() const {
    return m_selectedOptions != nullptr ? m_selectedOptions->Options() : m_defaultOptions;
}

void PartySystem::SetOptions(const PartySystemOptionsSO* release,
                             const PartySystemOptionsSO* developer) {
    m_releaseOptions = release;
    m_developerOptions = developer;
    // The choice is made here and not again on each read. If the chosen asset is null the other
    // one isn't tried: a debug run with just release options set uses the defaults.
    m_selectedOptions = VantorDebug::IsDebug() ? m_developerOptions : m_releaseOptions;
}

void PartySystem::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    // An absent field or an empty key keeps the pointer as it was; a key that fails to load is
    // reported as an error of that field.
    auto load = [&reader](const char* field, const PartySystemOptionsSO*& out) {
        std::string key;
        if (!reader.Optional(field, key) || key.empty())
            return;
        out = platform::AssetDatabase::Load<PartySystemOptionsSO>(key, &reader.Errors());
        if (out == nullptr)
            reader.Error(field, "'" + key + "' couldn't be loaded");
    };
    load("m_releaseOptions", m_releaseOptions);
    load("m_developerOptions", m_developerOptions);
    reader.Optional("m_showLogs", m_showLogs);
}

void PartySystem::Awake() {
    // The first party system stays the instance. A second one destroys its object and returns
    // before it can touch s_instance.
    if (s_instance && s_instance.Get() != this) {
        platform::GameObject::Destroy(gameObject());
        return;
    }
    s_instance = this;
    // Deserialize just fills the two asset pointers; this call makes the selection from them.
    SetOptions(m_releaseOptions, m_developerOptions);
    // Both times start at now, so the first return from the background is measured from here and
    // not from zero.
    m_timeStampWhenBackground = PartyRealtimeNow();
    m_timeStampLastRefreshData = PartyRealtimeNow();
}

void PartySystem::Start() {
    // Keeps a second party system that still gets its Start from listening to the session.
    if (s_instance.Get() != this)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    Subscribe(*session);
    // The cache is filled at sign-in, which may come before this party
    // system: its squads are taken as if they had just been added.
    const std::vector<platform::UserGroup> cached = session->Groups();
    // The loop runs over a copy, so a change to the session's cache can't disturb it. Each squad
    // replaces the build of the one before, so with several the last one wins.
    for (const platform::UserGroup& group : cached)
        CreatePartyFromGroup(group);
}

void PartySystem::Subscribe(NakamaSessionManager& session) {
    // Remembered so that OnDestroy unsubscribes from this very session, even if the instance is a
    // different one by then.
    m_session = &session;
    session.OnGroupAdded.Subscribe(this, &PartySystem::OnGroupAdded);
    session.OnGroupRemoved.Subscribe(this, &PartySystem::OnGroupRemoved);
    session.OnGroupUpdated.Subscribe(this, &PartySystem::OnGroupUpdated);
    session.OnNotification.Subscribe(this, &PartySystem::OnNotification);
    session.OnPlayerStatusUpdated.Subscribe(this, &PartySystem::OnPlayerStatusUpdated);
}

void PartySystem::OnDestroy() {
    // A second party system that destroys itself leaves the instance's
    // listeners alone.
    if (s_instance.Get() != this)
        return;
    s_instance.Reset();
    if (NakamaSessionManager* session = m_session.Get()) {
        session->OnGroupAdded.Unsubscribe(this, &PartySystem::OnGroupAdded);
        session->OnGroupRemoved.Unsubscribe(this, &PartySystem::OnGroupRemoved);
        session->OnGroupUpdated.Unsubscribe(this, &PartySystem::OnGroupUpdated);
        session->OnNotification.Unsubscribe(this, &PartySystem::OnNotification);
        session->OnPlayerStatusUpdated.Unsubscribe(this, &PartySystem::OnPlayerStatusUpdated);
    }
    // The event is shared by all listeners, so this also drops those that haven't unsubscribed
    // themselves.
    PartyChanged.Clear();
}

void PartySystem::Update() {
    if (!m_checkOfflinePlayers.Update(platform::Time::deltaTime()))
        return;
    m_checkOfflinePlayers.Rewind(false);
    // After members were picked for removal, the groups are requested again.
    if (m_activeParty && m_activeParty->KickOfflinePlayersCheck() > 0)
        RefreshPartyServerData();
}

void PartySystem::OnApplicationPause(bool paused) {
    const float now = PartyRealtimeNow();
    if (paused) {
        m_timeStampWhenBackground = now;
        return;
    }
    // Either reason is enough: a long stay in the background, or party data that is already old. A
    // short pause with recent data causes no request.
    if (now - m_timeStampWhenBackground >= SECONDS_IN_BACKGROUND_FOR_REFRESH ||
        now - m_timeStampLastRefreshData >= SECONDS_THRESHOLD_SINCE_LAST_REFRESH_FOR_REFRESH)
        RefreshPartyServerData();
}

// --- Groups to party ---

void PartySystem::OnGroupAdded(const platform::UserGroup& group) {
    CreatePartyFromGroup(group);
}

void PartySystem::OnGroupUpdated(const platform::UserGroup& group) {
    // An update takes the same way as a new group: the members are fetched again and the whole
    // party is replaced.
    CreatePartyFromGroup(group);
}

void PartySystem::CreatePartyFromGroup(const platform::UserGroup& group) {
    // With exceptions switched off, broken JSON gives a discarded value, which isn't an object and
    // so ends here like any other unsuitable metadata.
    const nlohmann::json metadata = nlohmann::json::parse(group.group.metadata, nullptr, false);
    if (!metadata.is_object())
        return;
    const auto type = metadata.find("groupType");
    // The type is tested before the read, since get<std::string> throws on another type.
    // {"groupType":"Squad"} passes; {"groupType":1} and {"groupType":"squad"} don't.
    if (type == metadata.end() || !type->is_string() || type->get<std::string>() != "Squad")
        return;
    // A newer group event replaces a build still under way, even one for the same group, so the
    // older member list can't arrive last.
    if (m_getPartyCoroutine)
        StopCoroutine(m_getPartyCoroutine);
    // Kept for OnGroupRemoved, which has to know whether the running build is for the group that
    // went.
    m_buildingGroupId = group.group.id;
    m_getPartyCoroutine = StartCoroutine(GetGroupMembersAndCreateParty(group));
}

// Takes the group by value because the coroutine outlives the caller's reference once it is
// suspended.
platform::Routine PartySystem::GetGroupMembersAndCreateParty(platform::UserGroup group) {
    while (GameInitBootstrap::IsInitRunning())
        co_await platform::NextFrame{};
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        co_return;
    Party party(group.group);
    // The answer is emptied and the generation raised before the request goes out. An answer that
    // comes at once is then kept, and one still due from an earlier build no longer matches.
    m_membersAnswer = {};
    const uint64_t generation = ++m_partyBuildGeneration;
    // The answer may come after this component is gone, so the callback holds a Ref and checks it.
    platform::Ref<PartySystem> self = this;
    m_timeout.Rewind(false);
    session->GetGroupMembers(
        party.GetId(),
        [self, generation](bool success, std::optional<std::vector<platform::GroupUser>> members) {
            PartySystem* me = self.Get();
            // A late answer of an abandoned build is dropped.
            if (me == nullptr || me->m_partyBuildGeneration != generation)
                return;
            me->m_membersAnswer.answered = true;
            // A success without a member list counts as a failure.
            me->m_membersAnswer.success = success && members.has_value();
            if (members)
                me->m_membersAnswer.members = std::move(*members);
        });
    while (!m_membersAnswer.answered) {
        co_await platform::NextFrame{};
        // Checked before the timer, so an answer that arrives in the frame of the timeout still
        // counts.
        if (m_membersAnswer.answered)
            break;
        if (m_timeout.Update(platform::Time::deltaTime())) {
            // Raising the generation makes the callback drop an answer that comes after the
            // timeout. The active party stays as it was.
            ++m_partyBuildGeneration;
            Debug::LogError("[ERROR] Requesting members time out");
            co_return;
        }
    }
    // A failed fetch also leaves the current party in place.
    if (!m_membersAnswer.success)
        co_return;
    party.AddGroupUsers(std::move(m_membersAnswer.members));
    m_membersAnswer = {};
    PartyBuilt(std::move(party));
}

void PartySystem::PartyBuilt(Party party) {
    // Must be worked out before the assignment below, which overwrites the id it compares with.
    // Another build of the same group gives false.
    const bool newParty = !m_activeParty || m_activeParty->GetId() != party.GetId();
    // Stored before the event, because listeners such as the mission marker call GetActiveParty
    // and would otherwise read the old squad.
    m_activeParty = std::move(party);
    PartyChanged.Invoke(&*m_activeParty, newParty);
    m_timeStampLastRefreshData = PartyRealtimeNow();
    // A listener may have ended the party.
    if (!m_activeParty)
        return;
    TogglePlayerStateNotifications(true);
    PartyMembersUI::SetDirty();
    Log("Party found: " + m_activeParty->ToString() + "\n" +
        m_activeParty->GenerateReadableMemberList());
    // An update of the same squad must not ask for a match again, so this runs only when the
    // party's id is new.
    if (newParty) {
        CreateMatchInitBootstrap* bootstrap = nullptr;
        CreateMatchInitBootstrap::CreateSeamlessMatchIfNeeded(bootstrap);
    }
}

void PartySystem::OnGroupRemoved(const std::string& groupId) {
    // A build of the group that went would bring it back as the party.
    if (IsBuildingParty() && m_buildingGroupId == groupId) {
        StopCoroutine(m_getPartyCoroutine);
        m_getPartyCoroutine = {};
        // Stopping the coroutine doesn't recall its request; the raised generation makes the
        // callback ignore the answer.
        ++m_partyBuildGeneration;
    }
    // Tested apart from the build above, as the group that went can be both the active party and
    // the one being rebuilt.
    if (m_activeParty && m_activeParty->GetId() == groupId)
        ResetActiveParty();
}

void PartySystem::ResetActiveParty() {
    // Without a party nothing is announced, so a second reset raises no second event.
    if (!m_activeParty)
        return;
    // The list must be sent before it is cleared. It is emptied even without a session, so later
    // presences of these players are ignored.
    if (!m_playerIdsToFollow.empty()) {
        if (NakamaSessionManager* session = NakamaSessionManager::Instance())
            session->FollowPlayerStatus(m_playerIdsToFollow, false);
        m_playerIdsToFollow.clear();
    }
    // Gone before the event is raised, so a listener that asks for the active party finds none.
    m_activeParty.reset();
    Log("Exit Party");
    PartyChanged.Invoke(nullptr, false);
    PartyMembersUI::SetDirty();
}

// Brings the followed ids in line with the member list. With A, B and C followed and a squad of
// the local player, A, C and D, B is unfollowed, D is appended, and A, C and D are sent.
void PartySystem::TogglePlayerStateNotifications(bool follow) {
    if (!m_activeParty) {
        Debug::LogError(Format("[ERROR] Can't follow: {0} players if the ActiveParty is null.",
                               follow ? "True" : "False"));
        return;
    }
    const Party& party = *m_activeParty;
    m_playerIdsToUnfollow.clear();
    // Runs from the back so that an erase doesn't shift the entries still to be visited. For three
    // ids, i takes 2, 1 and 0, and the test before the decrement ends the loop without going below
    // zero.
    for (size_t i = m_playerIdsToFollow.size(); i-- > 0;) {
        PartyMember member;
        if (!party.GetMember(m_playerIdsToFollow[i], member)) {
            m_playerIdsToUnfollow.push_back(m_playerIdsToFollow[i]);
            m_playerIdsToFollow.erase(m_playerIdsToFollow.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (!m_playerIdsToUnfollow.empty() && session != nullptr)
        session->FollowPlayerStatus(m_playerIdsToUnfollow, false);
    const std::string local = LocalPlayerId();
    bool appended = false;
    for (const platform::GroupUser& member : party.Members()) {
        // The local player isn't followed; while the local id is unknown, no member can be left
        // out on that ground.
        if (!local.empty() && member.user.id == local)
            continue;
        if (std::find(m_playerIdsToFollow.begin(), m_playerIdsToFollow.end(), member.user.id) !=
            m_playerIdsToFollow.end())
            continue;
        m_playerIdsToFollow.push_back(member.user.id);
        appended = true;
    }
    // The whole list again, not only the new ids.
    if (appended && session != nullptr)
        session->FollowPlayerStatus(m_playerIdsToFollow, true);
}

// --- Squad actions ---

void PartySystem::RefreshPartyServerData() {
    Log("RefreshPartyServerData");
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        ResetActiveParty();
        return;
    }
    platform::Ref<PartySystem> self = this;
    // A failed request ends the party. On success the returned groups aren't read here: the party
    // is rebuilt from the session's group events.
    session->GetPlayerGroups([self](bool success, const std::vector<platform::UserGroup>*) {
        PartySystem* me = self.Get();
        if (me != nullptr && !success)
            me->ResetActiveParty();
    });
}

void PartySystem::CreateNewParty(DoneCallback callback, const std::string& squadName) {
    platform::Ref<PartySystem> self = this;
    // Shared by both ways below: at once without a party, or after leaving the old one. It may run
    // much later, so it looks up the system and the session again and holds its own copy of the
    // name.
    auto create = [self, squadName](DoneCallback done) {
        PartySystem* me = self.Get();
        NakamaSessionManager* session = NakamaSessionManager::Instance();
        if (me == nullptr || session == nullptr) {
            if (done)
                done(false);
            return;
        }
        const PartySystemOptions& options = me->SelectedOptions();
        session->CreateSquadGroup(options.MembersSize(), options.SecondsToDisableIfEmpty(),
                                  std::move(done), squadName);
    };
    if (!m_activeParty) {
        create(std::move(callback));
        return;
    }
    // If leaving fails, no new squad is created and the caller gets false. The lambda is mutable
    // so that it can move the captured callback on.
    LeaveParty([create, callback = std::move(callback)](bool left) mutable {
        if (!left) {
            if (callback)
                callback(false);
            return;
        }
        create(std::move(callback));
    });
}

void PartySystem::JoinParty(const std::string& partyId, DoneCallback callback) {
    // Needs only the id and the session, so unlike the creation step it holds no reference to this
    // system.
    auto join = [partyId](DoneCallback done) {
        NakamaSessionManager* session = NakamaSessionManager::Instance();
        if (session == nullptr) {
            if (done)
                done(false);
            return;
        }
        session->JoinToGroup(partyId, [done = std::move(done)](bool joined) {
            if (!joined) {
                // The toast is for a join the server refused; a missing session or a failed leave
                // reports false without it.
                if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
                    toasts->ShowError(JOIN_SQUAD_ERROR, true, true);
            }
            if (done)
                done(joined);
        });
    };
    if (!m_activeParty) {
        join(std::move(callback));
        return;
    }
    LeaveParty([join, callback = std::move(callback)](bool left) mutable {
        if (!left) {
            if (callback)
                callback(false);
            return;
        }
        join(std::move(callback));
    });
}

void PartySystem::LeaveParty(DoneCallback callback) {
    if (!m_activeParty)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    platform::Ref<PartySystem> self = this;
    // A failed leave means this client's view may be out of date, so the groups are fetched again
    // before the caller is told.
    auto answer = [self, callback = std::move(callback)](bool success) {
        if (!success) {
            if (PartySystem* me = self.Get())
                me->RefreshPartyServerData();
        }
        if (callback)
            callback(success);
    };
    if (session == nullptr) {
        answer(false);
        return;
    }
    // A copy, so the id stays valid even if the party is reset while the request is being made.
    const std::string groupId = m_activeParty->GetId();
    // A super admin removes the group for all its members; anybody else just leaves it.
    if (m_activeParty->GetPlayerState(LocalPlayerId()) == GroupUserStates::SuperAdmin)
        session->RemoveGroup(groupId, std::move(answer));
    else
        session->LeaveGroup(groupId, std::move(answer));
}

// --- Notifications and statuses ---

void PartySystem::OnNotification(const ApiNotificationCopy& notification) {
    if (notification.Code() != SQUAD_NOTIFICATION_CODE)
        return;
    const std::string& subject = notification.Subject();
    // A removal notice with no party left has nothing to announce or refresh.
    if (subject == SQUAD_REMOVED && !m_activeParty)
        return;
    // Handled before the sender is looked at, so it applies whoever sent it. The party ends at
    // once, with no toast and no request.
    if (subject == GROUP_AUTO_REMOVED && m_activeParty) {
        ResetActiveParty();
        return;
    }
    const std::string local = LocalPlayerId();
    // The local player's own actions need no toast and no refresh from here.
    if (!local.empty() && notification.SenderId() == local)
        return;
    if (subject == SQUAD_REMOVED)
        ShowInfoToast(PARTY_DISSOLVED_MESSAGE);
    else if (subject == PLAYER_LEFT_SQUAD || subject == PLAYER_KICKED)
        ShowInfoToast(PLAYER_EXIT_SQUAD);
    else if (subject == PLAYER_JOINED_TO_SQUAD)
        ShowInfoToast(PLAYER_JOIN_SQUAD);
    // Reached for other subjects under this code too: they show no toast but still refresh.
    RefreshPartyServerData();
}

void PartySystem::OnPlayerStatusUpdated(const std::string& userId,
                                        const platform::UserPresence* joined,
                                        const platform::UserPresence* left) {
    // A presence that comes or goes, not a plain status change.
    if ((joined == nullptr) == (left == nullptr))
        return;
    // Presences of players outside the followed list don't concern the squad and cause no request.
    if (std::find(m_playerIdsToFollow.begin(), m_playerIdsToFollow.end(), userId) ==
        m_playerIdsToFollow.end())
        return;
    RefreshPartyServerData();
}

// --- Helpers ---

platform::Color PartySystem::GetMemberColor(int index) const {
    // An index beyond the palette is logged and gives white: with four colours, index 4 logs max
    // 3, requested 4. A squad larger than the palette therefore has several white members.
    if (index >= 0 && index < static_cast<int>(m_memberColors.size()))
        return m_memberColors[static_cast<size_t>(index)];
    Debug::LogError(
        Format("[ERROR] You have to add more colors in the {0}. Max: {1} Requested: {2}",
               gameObject() != nullptr ? gameObject()->name() : std::string(),
               static_cast<int>(m_memberColors.size()) - 1, index));
    return PARTY_WHITE;
}

// Empty while there is no main local player; callers that compare ids test for that first where an
// empty id would mislead.
std::string PartySystem::LocalPlayerId() {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->PlayerId() : std::string();
}

void PartySystem::ShowInfoToast(const char* key) const {
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowMessage(VantorLocalization::Get(key), true);
}

void PartySystem::Log(const std::string& message) const {
    // Silences these messages alone; the errors above go to Debug::LogError directly.
    if (m_showLogs)
        Debug::Log("[PartySystem] <color=#4266f5> " + message + " </color>");
}

}  // namespace game
