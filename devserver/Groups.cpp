#include "devserver/Groups.h"

#include <algorithm>
#include <exception>

#include "devserver/JsonText.h"
#include "devserver/Realtime.h"
#include "devserver/Tokens.h"

namespace devserver {

namespace {

bool GroupsFail(ApiError& error, ErrorCode code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

nlohmann::json ObjectOfText(const std::string& text) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}

}  // namespace

bool Groups::IsId(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool Groups::FindGroup(const std::string& groupId, GroupRecord& group, ApiError& error) {
    if (groupId.empty())
        return GroupsFail(error, ErrorCode::InvalidArgument, "Group ID must be set.");
    if (!IsId(groupId))
        return GroupsFail(error, ErrorCode::InvalidArgument, "Group ID must be a valid ID.");
    if (!m_core.Data().GetGroup(groupId, group))
        return GroupsFail(error, ErrorCode::NotFound, "Group not found.");
    return true;
}

bool Groups::Create(const std::string& superadminId, GroupRecord& group, ApiError& error) {
    if (group.name.empty() || group.name.size() > MAX_NAME_BYTES)
        return GroupsFail(error, ErrorCode::InvalidArgument, "Group name must be set.");
    if (group.maxCount < 1)
        return GroupsFail(error, ErrorCode::InvalidArgument, "Max count must be >= 1.");
    if (NestedTooDeeply(group.metadata) ||
        !nlohmann::json::parse(group.metadata, nullptr, false).is_object())
        return GroupsFail(error, ErrorCode::InvalidArgument,
                          "Metadata must be a valid JSON object.");
    if (!m_core.Data().HasAccount(superadminId))
        return GroupsFail(error, ErrorCode::NotFound, "User not found.");
    group.id = m_core.NewUuid();
    if (group.creatorId.empty())
        group.creatorId = superadminId;
    group.createTime = group.updateTime = m_core.NowSeconds();
    if (!m_core.Data().CreateGroup(group, superadminId))
        return GroupsFail(error, ErrorCode::AlreadyExists, "Group name is in use.");
    return FindGroup(group.id, group, error);
}

bool Groups::Join(const std::string& groupId, const std::string& userId, ApiError& error) {
    GroupRecord group;
    if (!FindGroup(groupId, group, error))
        return false;
    int state = -1;
    if (m_core.Data().GroupUserState(groupId, userId, state))
        return true;
    if (group.open && group.edgeCount >= group.maxCount)
        return GroupsFail(error, ErrorCode::InvalidArgument, "Group is full.");
    const GroupEdge edge{groupId, userId,
                         group.open ? group_state::MEMBER : group_state::JOIN_REQUEST,
                         m_core.NowSeconds()};
    if (!m_core.Data().SetGroupUser(edge))
        return GroupsFail(error, ErrorCode::Internal, "Error while trying to join group.");
    return true;
}

bool Groups::Leave(const std::string& groupId, const std::string& userId, ApiError& error) {
    GroupRecord group;
    if (!FindGroup(groupId, group, error))
        return false;
    int state = -1;
    if (!m_core.Data().GroupUserState(groupId, userId, state))
        return true;
    if (state == group_state::SUPERADMIN &&
        m_core.Data().CountGroupState(groupId, group_state::SUPERADMIN) <= 1)
        return GroupsFail(error, ErrorCode::InvalidArgument,
                          "Cannot leave group when you are the last superadmin.");
    if (!m_core.Data().RemoveGroupUsers(groupId, {userId}))
        return GroupsFail(error, ErrorCode::Internal, "Error while trying to leave group.");
    return true;
}

bool Groups::Kick(const std::string& groupId, const std::string& callerId,
                  const std::vector<std::string>& userIds, ApiError& error) {
    GroupRecord group;
    if (!FindGroup(groupId, group, error))
        return false;
    for (const std::string& id : userIds) {
        if (!IsId(id))
            return GroupsFail(error, ErrorCode::InvalidArgument, "Invalid user ID.");
    }
    // The server outranks everyone.
    int callerState = group_state::SUPERADMIN - 1;
    if (!callerId.empty() &&
        (!m_core.Data().GroupUserState(groupId, callerId, callerState) ||
         (callerState != group_state::SUPERADMIN && callerState != group_state::ADMIN)))
        return GroupsFail(error, ErrorCode::NotFound, "Group not found or permission denied.");
    std::vector<std::string> kicked;
    for (const std::string& id : userIds) {
        int state = -1;
        if (id == callerId || !m_core.Data().GroupUserState(groupId, id, state) ||
            std::find(kicked.begin(), kicked.end(), id) != kicked.end())
            continue;
        if (state <= callerState)
            return GroupsFail(error, ErrorCode::NotFound, "Group not found or permission denied.");
        kicked.push_back(id);
    }
    if (!m_core.Data().RemoveGroupUsers(groupId, kicked))
        return GroupsFail(error, ErrorCode::Internal,
                          "Error while trying to kick users from a group.");
    return true;
}

bool Groups::Delete(const std::string& groupId, const std::string& callerId, ApiError& error) {
    GroupRecord group;
    if (!FindGroup(groupId, group, error)) {
        // A player is not told whether the group is there.
        if (error.code == ErrorCode::NotFound && !callerId.empty())
            error = {ErrorCode::InvalidArgument,
                     "Group not found or you're not allowed to delete."};
        return false;
    }
    int state = -1;
    if (!callerId.empty() && (!m_core.Data().GroupUserState(groupId, callerId, state) ||
                              (state != group_state::SUPERADMIN && state != group_state::ADMIN)))
        return GroupsFail(error, ErrorCode::InvalidArgument,
                          "Group not found or you're not allowed to delete.");
    if (!m_core.Data().DeleteGroup(groupId))
        return GroupsFail(error, ErrorCode::Internal, "Error deleting group.");
    return true;
}

bool Groups::PageOffset(const Page& page, int& offset, ApiError& error) const {
    if (page.limit < 1 || page.limit > MAX_LIST_LIMIT)
        return GroupsFail(error, ErrorCode::InvalidArgument,
                          "Invalid limit - limit must be between 1 and 100.");
    if (page.state < -1 || page.state > group_state::JOIN_REQUEST)
        return GroupsFail(error, ErrorCode::InvalidArgument,
                          "Invalid state - state must be between 0 and 3.");
    offset = 0;
    if (page.cursor.empty())
        return true;
    std::string decoded;
    try {
        if (!Tokens::Base64UrlDecode(page.cursor, decoded))
            throw std::invalid_argument("cursor");
        size_t used = 0;
        offset = std::stoi(decoded, &used);
        if (used != decoded.size() || offset < 0)
            throw std::invalid_argument("cursor");
    } catch (const std::exception&) {
        return GroupsFail(error, ErrorCode::InvalidArgument, "Cursor is invalid or expired.");
    }
    return true;
}

std::string Groups::NextCursor(int offset, int limit, size_t got) {
    // One entry more than the page was read: it tells whether a page follows.
    if (got <= static_cast<size_t>(limit))
        return {};
    return Tokens::Base64UrlEncode(std::to_string(offset + limit));
}

bool Groups::ListUsers(const std::string& groupId, const Page& page, bool forLua,
                       nlohmann::json& list, std::string& next, ApiError& error) {
    GroupRecord group;
    int offset = 0;
    if (!FindGroup(groupId, group, error) || !PageOffset(page, offset, error))
        return false;
    const std::vector<GroupEdge> edges =
        m_core.Data().ListGroupEdges(groupId, page.state, offset, page.limit + 1);
    list = nlohmann::json::array();
    for (size_t i = 0; i < edges.size() && i < static_cast<size_t>(page.limit); ++i) {
        Account account;
        if (!m_core.Data().GetAccount(edges[i].userId, account))
            continue;
        nlohmann::json user;
        if (forLua) {
            user = {{"user_id", account.id},
                    {"username", account.username},
                    {"display_name", account.displayName},
                    {"avatar_url", account.avatarUrl},
                    {"lang_tag", account.langTag},
                    {"location", account.location},
                    {"timezone", account.timezone},
                    {"metadata", ObjectOfText(account.metadata)},
                    {"online", m_core.Socket().IsOnline(account.id)},
                    {"create_time", account.createTime},
                    {"update_time", account.updateTime}};
        } else {
            user = m_core.UserJson(account);
        }
        list.push_back({{"user", std::move(user)}, {"state", edges[i].state}});
    }
    next = NextCursor(offset, page.limit, edges.size());
    return true;
}

bool Groups::List(const std::string& name, const Page& page, nlohmann::json& list,
                  std::string& next, ApiError& error) {
    int offset = 0;
    if (!PageOffset(page, offset, error))
        return false;
    const bool prefix = name.empty() || name.back() == '%';
    const std::string match = prefix && !name.empty() ? name.substr(0, name.size() - 1) : name;
    const std::vector<GroupRecord> groups =
        m_core.Data().ListGroups(match, prefix, offset, page.limit + 1);
    list = nlohmann::json::array();
    for (size_t i = 0; i < groups.size() && i < static_cast<size_t>(page.limit); ++i)
        list.push_back(GroupJson(groups[i]));
    next = NextCursor(offset, page.limit, groups.size());
    return true;
}

bool Groups::ListUserGroups(const std::string& userId, const Page& page, bool forLua,
                            nlohmann::json& list, std::string& next, ApiError& error) {
    int offset = 0;
    if (!PageOffset(page, offset, error))
        return false;
    if (!IsId(userId) || !m_core.Data().HasAccount(userId))
        return GroupsFail(error, ErrorCode::NotFound, "User not found.");
    const std::vector<GroupEdge> edges =
        m_core.Data().ListUserEdges(userId, page.state, offset, page.limit + 1);
    list = nlohmann::json::array();
    for (size_t i = 0; i < edges.size() && i < static_cast<size_t>(page.limit); ++i) {
        GroupRecord group;
        if (!m_core.Data().GetGroup(edges[i].groupId, group))
            continue;
        list.push_back({{"group", forLua ? GroupLuaJson(group) : GroupJson(group)},
                        {"state", edges[i].state}});
    }
    next = NextCursor(offset, page.limit, edges.size());
    return true;
}

nlohmann::json Groups::GroupJson(const GroupRecord& g) {
    return {{"id", g.id},
            {"creator_id", g.creatorId},
            {"name", g.name},
            {"description", g.description},
            {"lang_tag", g.langTag},
            {"metadata", g.metadata},
            {"avatar_url", g.avatarUrl},
            {"open", g.open},
            {"edge_count", g.edgeCount},
            {"max_count", g.maxCount},
            {"create_time", ServerCore::IsoTime(g.createTime)},
            {"update_time", ServerCore::IsoTime(g.updateTime)}};
}

nlohmann::json Groups::GroupLuaJson(const GroupRecord& g) {
    return {{"id", g.id},
            {"creator_id", g.creatorId},
            {"name", g.name},
            {"description", g.description},
            {"lang_tag", g.langTag},
            {"metadata", ObjectOfText(g.metadata)},
            {"avatar_url", g.avatarUrl},
            {"open", g.open},
            {"edge_count", g.edgeCount},
            {"max_count", g.maxCount},
            {"create_time", g.createTime},
            {"update_time", g.updateTime}};
}

}  // namespace devserver
