// Groups as the game server keeps them: creation, the members' states,
// joining (up to the group's maximum), leaving, kicking and deleting with the
// rights of the member states, and the listings, in the JSON shapes of the
// REST API and of the Lua runtime. Shared by HttpApi and the nk functions;
// the game's squads are groups made by the server module.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/ServerCore.h"

namespace devserver {

// A member's state in a group.
namespace group_state {
constexpr int SUPERADMIN = 0;
constexpr int ADMIN = 1;
constexpr int MEMBER = 2;
constexpr int JOIN_REQUEST = 3;
}  // namespace group_state

class Groups {
public:
    // The most entries one listing answers.
    static constexpr int MAX_LIST_LIMIT = 100;
    static constexpr int MAX_NAME_BYTES = 256;

    explicit Groups(ServerCore& core) : m_core(core) {}

    // group holds the new group's fields (name, description, lang tag,
    // metadata, avatar, open, max count); on success it is the stored group,
    // with superadminId as its superadmin and creatorId as its creator.
    bool Create(const std::string& superadminId, GroupRecord& group, ApiError& error);
    // An open group takes the user as a member while it has room, a closed
    // one as a join request; a member joining again changes nothing.
    bool Join(const std::string& groupId, const std::string& userId, ApiError& error);
    // Leaving a group one is not in changes nothing; the last superadmin
    // cannot leave.
    bool Leave(const std::string& groupId, const std::string& userId, ApiError& error);
    // callerId empty: the server itself, which may kick anyone. Otherwise
    // the caller must be a superadmin or an admin and outrank every user it
    // kicks; the caller itself and users not in the group are skipped.
    bool Kick(const std::string& groupId, const std::string& callerId,
              const std::vector<std::string>& userIds, ApiError& error);
    // callerId empty: the server itself. Otherwise only a superadmin or an
    // admin of the group may delete it.
    bool Delete(const std::string& groupId, const std::string& callerId, ApiError& error);

    // One page of a listing: limit 1 to MAX_LIST_LIMIT, state -1 for every
    // state, cursor empty for the first page; next is empty after the last.
    struct Page {
        int limit = MAX_LIST_LIMIT;
        int state = -1;
        std::string cursor;
    };
    // {"user": user, "state"} entries in the group's order (by state, then
    // in the order the users came), users in the REST shape, or with forLua
    // in the runtime's shape.
    bool ListUsers(const std::string& groupId, const Page& page, bool forLua, nlohmann::json& list,
                   std::string& next, ApiError& error);
    // Groups in name order: those with the name, or, for a name ending in
    // '%', those whose name starts with what comes before it; every group
    // for no name. In the REST shape.
    bool List(const std::string& name, const Page& page, nlohmann::json& list, std::string& next,
              ApiError& error);
    // {"group": group, "state"} entries in the order the user came into them.
    bool ListUserGroups(const std::string& userId, const Page& page, bool forLua,
                        nlohmann::json& list, std::string& next, ApiError& error);

    // The REST shape: metadata as JSON text, times as ISO text. The runtime's
    // shape: metadata as a table, times as unix seconds.
    static nlohmann::json GroupJson(const GroupRecord& group);
    static nlohmann::json GroupLuaJson(const GroupRecord& group);

    // The lower-case 8-4-4-4-12 hexadecimal form the server gives its ids.
    static bool IsId(const std::string& text);

private:
    bool FindGroup(const std::string& groupId, GroupRecord& group, ApiError& error);
    bool PageOffset(const Page& page, int& offset, ApiError& error) const;
    static std::string NextCursor(int offset, int limit, size_t got);

    ServerCore& m_core;
};

}  // namespace devserver
