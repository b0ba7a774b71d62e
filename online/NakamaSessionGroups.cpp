// The session's squad groups: creating a squad through "create_squad", the
// server's group calls (join, leave, delete, kick, members) and the local
// cache of the player's groups, whose changes the party system listens to.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/log/Debug.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

// Every member state: the listings ask for all of them.
constexpr int GROUPS_ANY_STATE = -1;

// Gives the id without blanks at either end: " ab " keeps the characters at 1 and 2 and gives
// "ab".
std::string TrimGroupId(const std::string& id) {
    // Taken as unsigned char because isspace is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(id.begin(), id.end(), blank);
    const auto last = std::find_if_not(id.rbegin(), id.rend(), blank).base();
    // With nothing but blanks, `first` is the end and `last` the beginning, so the comparison
    // fails and an empty string is returned. An empty id takes the same way.
    return first < last ? std::string(first, last) : std::string();
}

// Lets every call pass its callback on without a check, since callers may give none.
void AnswerGroupCall(const NakamaSessionManager::DoneCallback& callback, bool success) {
    if (callback)
        callback(success);
}

}  // namespace

// The common gate of the group calls: a state from Connected to Ready, and a client to call. It
// logs the refusal itself, so callers only have to answer their callback.
bool NakamaSessionManager::GroupCallsAllowed() const {
    const bool connected =
        m_state >= SessionState::Connected && m_state <= SessionState::Ready && m_client;
    if (!connected)
        LogServerNotReadyError();
    return connected;
}

// Reloads the cache from the server and hands the callback a pointer to the cache itself, not a
// copy: later changes show through it, and it must not outlive the session. The pointer is null
// when the call is refused or the session is gone.
void NakamaSessionManager::GetPlayerGroups(GroupsCallback callback) {
    if (!GroupCallsAllowed()) {
        if (callback)
            callback(false, nullptr);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->ListUserGroups(
        m_session, m_session.UserId(), GROUPS_ANY_STATE, GROUP_LIST_LIMIT, {},
        [self, callback = std::move(callback)](const GameServerError& error,
                                               const platform::UserGroupList& list) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr) {
                if (callback)
                    callback(false, nullptr);
                return;
            }
            if (!error.Ok()) {
                me->ProcessStandardErrors(error);
                Debug::LogError("[ERROR] Error retrieving user groups: " +
                                me->Redact(error.message));
                // A failed listing leaves the cache untouched, so the callback gets false together
                // with the groups known before.
                if (callback)
                    callback(false, &me->m_groups);
                return;
            }
            // Merged before the callback runs, so the handlers of the group events have already
            // been told of each change when the caller gets its answer.
            me->MergePlayerGroups(list.userGroups);
            if (callback)
                callback(true, &me->m_groups);
        });
}

// Makes the cache match the listing in two passes: first updates and additions, then removals.
// With A and B cached and B and C listed, B is updated, C is added and A is removed, each with its
// own event.
void NakamaSessionManager::MergePlayerGroups(const std::vector<platform::UserGroup>& listed) {
    for (const platform::UserGroup& group : listed) {
        int index = -1;
        if (GroupExistLocally(group.group.id, index)) {
            UpdateLocalGroup(group);
            continue;
        }
        if (m_settings.m_verboseLogging)
            Debug::Log(Format("[Nakama] Received new group: {0}",
                              "Id: " + group.group.id + " Name: " + group.group.name +
                                  " State: " + std::to_string(group.state)));
        AddGroupToCache(group);
    }
    // Backwards, so a removal leaves the entries still to visit in place.
    for (size_t i = m_groups.size(); i-- > 0;) {
        // A handler of OnGroupRemoved may itself shrink the cache. If four entries drop to one
        // while i is 3, the indexes 2 and 1 no longer exist and are passed over.
        if (i >= m_groups.size())
            continue;
        // Copied, because the record that holds it may be erased below.
        const std::string id = m_groups[i].group.id;
        const bool stillListed =
            std::any_of(listed.begin(), listed.end(),
                        [&id](const platform::UserGroup& g) { return g.group.id == id; });
        if (!stillListed)
            RemoveGroupFromCache(id);
    }
}

// Asks for IsReady, where the other group calls make do with GroupCallsAllowed. The squad enters
// the cache through the reload of the groups, not from the reply.
void NakamaSessionManager::CreateSquadGroup(int squadSize, int secondsToRemoveSquadIfEmpty,
                                            DoneCallback callback, const std::string& squadName) {
    if (!IsReady()) {
        LogServerNotReadyError();
        AnswerGroupCall(callback, false);
        return;
    }
    // The keys in this order, as the server's procedure reads them.
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    // Without a name the squad is called after its creator: the user id "u1" gives "u1_squad".
    payload["squadName"] = squadName.empty() ? m_session.UserId() + "_squad" : squadName;
    payload["squadSize"] = squadSize;
    payload["secondsToRemoveSquadIfEmpty"] = secondsToRemoveSquadIfEmpty;
    platform::Ref<NakamaSessionManager> self = this;
    RPC(CREATE_SQUAD_RPC, payload.dump(), false,
        [self, callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            NakamaSessionManager* me = self.Get();
            if (success && me != nullptr) {
                const bool hasSquad = reply.is_object() && reply.contains("squad");
                // Kept as text, because the reply is only a reference passed to this callback,
                // while the inner one runs on the answer to a further request.
                const std::string squad = hasSquad ? reply["squad"].dump() : std::string();
                // The caller is answered with the result of the procedure and does not depend on
                // this reload. A failed reload or a reply without "squad" is logged and does not
                // turn that answer into false.
                me->GetPlayerGroups([self, hasSquad, squad](
                                        bool reloaded, const std::vector<platform::UserGroup>*) {
                    if (!reloaded) {
                        Debug::LogError(
                            "[ERROR] Rare error. We succeeded creating the squad but we couldn't "
                            "get player groups.");
                    } else if (!hasSquad) {
                        Debug::LogError(
                            "[ERROR] Response doesn't contain 'squad' reserved word. Error "
                            "creating the squad.");
                    } else if (const NakamaSessionManager* session = self.Get();
                               session != nullptr && session->m_settings.m_verboseLogging) {
                        Debug::Log("Squad created. Success: true Squad Id: " + squad);
                    }
                });
            }
            AnswerGroupCall(callback, success);
        });
}

// The cache follows the server: the group leaves it only after the server has confirmed the
// deletion, so a failed call changes nothing locally.
void NakamaSessionManager::RemoveGroup(const std::string& groupId, DoneCallback callback) {
    if (!GroupCallsAllowed()) {
        AnswerGroupCall(callback, false);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->DeleteGroup(
        m_session, groupId,
        [self, groupId, callback = std::move(callback)](const GameServerError& error) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                // Handling and logging the error both need the session; when it is gone, the
                // callback is still told of the failure.
                if (me != nullptr) {
                    me->ProcessStandardErrors(error);
                    Debug::LogError(Format("[ERROR] Can't remove the given group: {0} {1}", groupId,
                                           me->Redact(error.message)));
                }
                AnswerGroupCall(callback, false);
                return;
            }
            int index = -1;
            // Checked first because the group need not be one of the cached ones, and
            // RemoveGroupFromCache warns about an id it does not find.
            if (me != nullptr && me->GroupExistLocally(groupId, index))
                me->RemoveGroupFromCache(groupId);
            // Comes after the removal, so the callback finds the group already gone from the
            // cache.
            AnswerGroupCall(callback, true);
        });
}

// Works as RemoveGroup does, but removes without looking first. A group that was not cached gives
// a warning in the log, and the callback still gets true.
void NakamaSessionManager::LeaveGroup(const std::string& groupId, DoneCallback callback) {
    if (!GroupCallsAllowed()) {
        AnswerGroupCall(callback, false);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->LeaveGroup(
        m_session, groupId,
        [self, groupId, callback = std::move(callback)](const GameServerError& error) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr) {
                    me->ProcessStandardErrors(error);
                    Debug::LogError("[ERROR] Can't leave the given group: " + groupId + " " +
                                    me->Redact(error.message));
                }
                AnswerGroupCall(callback, false);
                return;
            }
            if (me != nullptr)
                me->RemoveGroupFromCache(groupId);
            AnswerGroupCall(callback, true);
        });
}

void NakamaSessionManager::JoinToGroup(const std::string& groupId, DoneCallback callback) {
    // The trimmed id is used from here on, in the request and in the messages, so an id pasted
    // with a line break at its end still finds its group.
    const std::string id = TrimGroupId(groupId);
    if (id.empty())
        return;
    if (!GroupCallsAllowed()) {
        AnswerGroupCall(callback, false);
        return;
    }
    if (m_settings.m_verboseLogging)
        Debug::Log("[Nakama] Joining to group " + id);
    platform::Ref<NakamaSessionManager> self = this;
    m_client->JoinGroup(m_session, id,
                        [self, id, callback = std::move(callback)](const GameServerError& error) {
                            NakamaSessionManager* me = self.Get();
                            if (!error.Ok()) {
                                if (me != nullptr) {
                                    me->ProcessStandardErrors(error);
                                    Debug::LogError("[ERROR] Can't join to group: " + id + " " +
                                                    me->Redact(error.message));
                                }
                                AnswerGroupCall(callback, false);
                                return;
                            }
                            if (me != nullptr) {
                                // The answer to a join carries no group record, so the whole list
                                // is fetched to bring the new group into the cache. The callback
                                // below does not wait for it; OnGroupAdded tells when the group is
                                // there.
                                me->GetPlayerGroups(nullptr);
                                if (me->m_settings.m_verboseLogging)
                                    Debug::Log("[Nakama] Joined to group " + id);
                            }
                            AnswerGroupCall(callback, true);
                        });
}

// The members go straight to the callback and are not cached. A failure gives no list at all,
// which differs from an empty list of a group without members.
void NakamaSessionManager::GetGroupMembers(const std::string& groupId,
                                           GroupMembersCallback callback) {
    if (!GroupCallsAllowed()) {
        if (callback)
            callback(false, std::nullopt);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->ListGroupUsers(
        m_session, groupId, GROUPS_ANY_STATE, GROUP_LIST_LIMIT, {},
        [self, groupId, callback = std::move(callback)](const GameServerError& error,
                                                        const platform::GroupUserList& list) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr) {
                    me->ProcessStandardErrors(error);
                    Debug::LogError(Format("[ERROR] Error to get group members {0} {1}", groupId,
                                           me->Redact(error.message)));
                }
                if (callback)
                    callback(false, std::nullopt);
                return;
            }
            if (callback)
                callback(true, list.groupUsers);
        });
}

// Passes the groups found on the server to the callback without touching the cache, as they need
// not be the player's own. A failure also gives an empty list, so the flag must be read to tell it
// from no match.
void NakamaSessionManager::ListGroupsByName(const std::string& name, GroupListCallback callback) {
    if (!GroupCallsAllowed()) {
        if (callback)
            callback(false, {});
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->ListGroups(
        m_session, name, GROUP_LIST_LIMIT, {},
        [self, name, callback = std::move(callback)](const GameServerError& error,
                                                     const platform::GroupList& list) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr) {
                    me->ProcessStandardErrors(error);
                    Debug::LogError(Format("[ERROR] Error listing the groups named {0} {1}", name,
                                           me->Redact(error.message)));
                }
                if (callback)
                    callback(false, {});
                return;
            }
            if (callback)
                callback(true, list.groups);
        });
}

// All the players go in one request with one result, so a failure does not say which of them it
// concerns. The cache is not changed here.
void NakamaSessionManager::KickMemberFromGroup(const std::string& groupId,
                                               const std::vector<std::string>& playerIds,
                                               DoneCallback callback) {
    if (!GroupCallsAllowed()) {
        AnswerGroupCall(callback, false);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_client->KickGroupUsers(
        m_session, groupId, playerIds,
        [self, groupId, callback = std::move(callback)](const GameServerError& error) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr) {
                    me->ProcessStandardErrors(error);
                    Debug::LogError(Format("[ERROR] Error kicking from group: {0} Error: {1}",
                                           groupId, me->Redact(error.message)));
                }
                AnswerGroupCall(callback, false);
                return;
            }
            AnswerGroupCall(callback, true);
        });
}

// Sets the index on both outcomes: the position when found, otherwise -1. The position holds only
// until the cache next changes, so it should be used at once.
bool NakamaSessionManager::GroupExistLocally(const std::string& groupId, int& index) const {
    const auto found =
        std::find_if(m_groups.begin(), m_groups.end(),
                     [&groupId](const platform::UserGroup& g) { return g.group.id == groupId; });
    index = found != m_groups.end() ? static_cast<int>(found - m_groups.begin()) : -1;
    return index >= 0;
}

void NakamaSessionManager::AddGroupToCache(const platform::UserGroup& group) {
    int index = -1;
    // Keeps each id in the cache once. MergePlayerGroups looks before adding, so the warning
    // concerns callers that do not.
    if (GroupExistLocally(group.group.id, index)) {
        Debug::LogWarning("[WARNING] A group with id: " + group.group.id + " and a name: " +
                          group.group.name + " already exist. Can't be added to cache.");
        return;
    }
    // Stored before the event, so a handler that looks up the group finds it.
    m_groups.push_back(group);
    // A copy: a handler may change the cache.
    const platform::UserGroup added = group;
    OnGroupAdded.Invoke(added);
}

// Replaces the whole record at its place, so the order of the cache stays the same. The old and
// new records are not compared: a reload raises this event for every group already cached, changed
// or not.
void NakamaSessionManager::UpdateLocalGroup(const platform::UserGroup& group) {
    int index = -1;
    if (!GroupExistLocally(group.group.id, index)) {
        Debug::LogWarning("[WARNING] A group with id: " + group.group.id + " and a name: " +
                          group.group.name + " doesn't exist. Can't be updated in the cache.");
        return;
    }
    m_groups[static_cast<size_t>(index)] = group;
    // Copied for the handlers, since one that removes a group would otherwise pull the record away
    // from under those after it.
    const platform::UserGroup updated = group;
    OnGroupUpdated.Invoke(updated);
}

void NakamaSessionManager::RemoveGroupFromCache(const std::string& groupId) {
    // The id may live in the record being removed.
    const std::string id = groupId;
    // Moves the records to keep to the front and returns where the rest begins: removing B from A,
    // B, C leaves A, C and one spare place, which the erase below cuts off.
    const auto removed =
        std::remove_if(m_groups.begin(), m_groups.end(),
                       [&id](const platform::UserGroup& g) { return g.group.id == id; });
    if (removed == m_groups.end()) {
        Debug::LogWarning("[WARNING] A group with id: " + id +
                          " doesn't exist. Can't be removed from cache.");
        return;
    }
    m_groups.erase(removed, m_groups.end());
    // Raised after the erase, so handlers see a cache without the group, and with the local copy
    // of the id, which outlasts the record.
    OnGroupRemoved.Invoke(id);
}

}  // namespace game
