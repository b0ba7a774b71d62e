--[[
Squads. A squad is an open group that the server makes for one player, named
after the player's user id followed by "_squad", whose metadata says
{"groupType": "Squad", "secondsToRemoveSquadIfEmpty": N}; its creator is its
superadmin, the others join it by its id through the group calls.

  create_squad  {"squadName", "squadSize", "secondsToRemoveSquadIfEmpty"}:
                the caller's squad with room for squadSize members; answers
                {"squad": group}. squadName, when given, is the caller's own
                squad name or a name of another form (a development run's
                shared squad): a name ending in "_squad" that is not the
                caller's is refused, so nobody takes another player's squad
                name. A caller who has a squad of that name already gets that
                one back; a name another player's group holds is refused.

The other members of a squad hear what happens to it through notifications
of code 2, sent with the id of the player who acted (the squad's creator for
an automatic removal); all are live only but the automatic removal's, which
is stored, since nobody is online to hear it:
  PlayerJoinedToSquad  a player joined
  PlayerLeftSquad      a member left
  PlayerKicked         members were kicked (the kicked ones hear it too)
  SquadRemoved         the squad was deleted
  GroupAutoRemoved     none of the members was online for the squad's
                       secondsToRemoveSquadIfEmpty: the squad was deleted

Only a member (superadmin, admin or member) may list a group's members.

Each squad is watched by a small match that lists its members once a second
(this file is its match handler); it ends with its squad.
]]
local nk = require("nakama")

local util = require("util")

local M = {}

local SQUAD_SUFFIX = "_squad"
local SQUAD_TYPE = "Squad"
local NOTIFICATION_CODE = 2
local MAX_SQUAD_SIZE = 100
-- A squad left alone for a month is gone in any case.
local MAX_SECONDS_IF_EMPTY = 30 * 24 * 3600
local WATCH_TICK_RATE = 1

local SUPERADMIN = 0
local ADMIN = 1
local MEMBER = 2

local function is_member(state)
    return state ~= nil and state >= SUPERADMIN and state <= MEMBER
end

local function group_of(group_id)
    if type(group_id) ~= "string" then
        return nil
    end
    return nk.groups_get_id({ group_id })[1]
end

local function is_squad(group)
    return group ~= nil and type(group.metadata) == "table" and group.metadata.groupType == SQUAD_TYPE
end

-- Every member of the group as {user_id = state}, and the ids in the
-- group's order; join requests are not members.
local function members_of(group_id)
    local states, ids = {}, {}
    local cursor = nil
    repeat
        local page
        page, cursor = nk.group_users_list(group_id, 100, nil, cursor)
        for _, entry in ipairs(page) do
            if is_member(entry.state) then
                states[entry.user.user_id] = entry.state
                ids[#ids + 1] = entry.user.user_id
            end
        end
    until cursor == nil
    return states, ids
end

local function notify(user_ids, subject, sender_id, group_id)
    for _, user_id in ipairs(user_ids) do
        if user_id ~= sender_id then
            local ok, err = pcall(nk.notification_send, user_id, subject, { group_id = group_id },
                NOTIFICATION_CODE, sender_id, false)
            if not ok then
                nk.logger_error("squad notification " .. subject .. " to " .. user_id .. " failed: "
                    .. tostring(err))
            end
        end
    end
end

-- The squad the user is the superadmin of, by its name; nil when none.
local function own_squad(user_id, name)
    local cursor = nil
    repeat
        local page
        page, cursor = nk.user_groups_list(user_id, 100, SUPERADMIN, cursor)
        for _, entry in ipairs(page) do
            if entry.group.name == name then
                return entry.group
            end
        end
    until cursor == nil
    return nil
end

local function create_squad(context, payload)
    local user_id = util.require_user(context)
    local request = util.decode_object(payload)
    local name = user_id .. SQUAD_SUFFIX
    local asked = util.text(request, "squadName")
    if asked ~= "" and asked ~= name then
        -- A name of another player's form would take that player's squad
        -- name; any other name is free to the first who asks for it.
        if asked:sub(-#SQUAD_SUFFIX) == SQUAD_SUFFIX then
            error({ "invalid payload: a squadName ending in _squad must be the caller's user id followed by _squad",
                util.INVALID_ARGUMENT })
        end
        name = asked
    end
    local size = util.integer(request, "squadSize")
    if size < 1 or size > MAX_SQUAD_SIZE then
        error({ "invalid payload: squadSize must be 1 to " .. MAX_SQUAD_SIZE, util.INVALID_ARGUMENT })
    end
    local seconds = util.integer(request, "secondsToRemoveSquadIfEmpty")
    if seconds < 0 or seconds > MAX_SECONDS_IF_EMPTY then
        error({ "invalid payload: secondsToRemoveSquadIfEmpty must be 0 to " .. MAX_SECONDS_IF_EMPTY,
            util.INVALID_ARGUMENT })
    end

    local existing = own_squad(user_id, name)
    if existing ~= nil then
        return nk.json_encode({ squad = existing })
    end
    local metadata = { groupType = SQUAD_TYPE, secondsToRemoveSquadIfEmpty = seconds }
    local squad = nk.group_create(user_id, name, user_id, "en", "", "", true, metadata, size)
    local ok, err = pcall(nk.match_create, "squad", { group_id = squad.id, seconds = seconds })
    if not ok then
        -- The squad works without its watch; it is only not removed when left empty.
        nk.logger_error("squad " .. squad.id .. " has no watch: " .. tostring(err))
    end
    return nk.json_encode({ squad = squad })
end

-- Member lists are for members only.
local function before_list_group_users(context, request)
    local user_id = util.require_user(context)
    if group_of(request.group_id) == nil then
        -- The listing itself answers that the group is not there.
        return request
    end
    local states = members_of(request.group_id)
    if not is_member(states[user_id]) then
        error({ "only members may list a group's members", util.PERMISSION_DENIED })
    end
    return request
end

local function after_join_group(context, _, request)
    local group = group_of(request.group_id)
    if not is_squad(group) then
        return
    end
    local states, ids = members_of(group.id)
    -- A closed group takes a join request, which is not a member yet.
    if is_member(states[context.user_id]) then
        notify(ids, "PlayerJoinedToSquad", context.user_id, group.id)
    end
end

-- Leaving and deleting are told before they happen, while the members are
-- still known; only a request the server will carry out is told.
local function before_leave_group(context, request)
    local group = group_of(request.group_id)
    if is_squad(group) then
        local states, ids = members_of(group.id)
        local state = states[context.user_id]
        local superadmins = 0
        for _, s in pairs(states) do
            if s == SUPERADMIN then
                superadmins = superadmins + 1
            end
        end
        if is_member(state) and (state ~= SUPERADMIN or superadmins > 1) then
            notify(ids, "PlayerLeftSquad", context.user_id, group.id)
        end
    end
    return request
end

local function before_delete_group(context, request)
    local group = group_of(request.group_id)
    if is_squad(group) then
        local states, ids = members_of(group.id)
        local state = states[context.user_id]
        if state == SUPERADMIN or state == ADMIN then
            notify(ids, "SquadRemoved", context.user_id, group.id)
        end
    end
    return request
end

local function before_kick_group_users(context, request)
    local group = group_of(request.group_id)
    if not is_squad(group) or type(request.user_ids) ~= "table" then
        return request
    end
    local states, ids = members_of(group.id)
    local caller = states[context.user_id]
    if caller ~= SUPERADMIN and caller ~= ADMIN then
        return request
    end
    local kicked = {}
    for _, id in ipairs(request.user_ids) do
        local state = states[id]
        if id ~= context.user_id and state ~= nil then
            if state <= caller then
                -- The server refuses the whole kick.
                return request
            end
            kicked[#kicked + 1] = id
        end
    end
    if #kicked == 0 then
        return request
    end
    -- The members who stay, and the kicked ones.
    notify(ids, "PlayerKicked", context.user_id, group.id)
    return request
end

-- The watch of one squad: a match without players.

function M.match_init(_, params)
    local state = {
        group_id = params.group_id,
        seconds = params.seconds or 0,
        empty_since = nil,
    }
    return state, WATCH_TICK_RATE, "squad"
end

function M.match_join_attempt(_, _, _, state, _, _)
    return state, false, "a squad's watch takes no players"
end

function M.match_join(_, _, _, state, _)
    return state
end

function M.match_leave(_, _, _, state, _)
    return state
end

function M.match_loop(_, _, _, state, _)
    local group = group_of(state.group_id)
    if group == nil then
        return nil
    end
    local listed, members = pcall(nk.group_users_list, group.id, 100, nil, nil)
    if not listed then
        return state
    end
    local ids = {}
    for _, entry in ipairs(members) do
        if is_member(entry.state) then
            if entry.user.online then
                state.empty_since = nil
                return state
            end
            ids[#ids + 1] = entry.user.user_id
        end
    end
    local now = nk.time()
    state.empty_since = state.empty_since or now
    if now - state.empty_since < state.seconds * 1000 then
        return state
    end
    local deleted, err = pcall(nk.group_delete, group.id)
    if not deleted then
        nk.logger_error("squad " .. group.id .. " could not be removed: " .. tostring(err))
        return state
    end
    -- Nobody is online to hear it now: the notification is stored, and each
    -- member gets it at the next sign-in. The creator is named as the
    -- sender, so it goes to every member.
    for _, id in ipairs(ids) do
        pcall(nk.notification_send, id, "GroupAutoRemoved", { group_id = group.id },
            NOTIFICATION_CODE, group.creator_id, true)
    end
    nk.logger_info("squad " .. group.id .. " removed: nobody online for " .. state.seconds .. " s")
    return nil
end

function M.match_terminate(_, _, _, state, _)
    return state
end

function M.match_signal(_, _, _, state, data)
    return state, data
end

nk.register_rpc(create_squad, "create_squad")
nk.register_req_before(before_list_group_users, "ListGroupUsers")
nk.register_req_after(after_join_group, "JoinGroup")
nk.register_req_before(before_leave_group, "LeaveGroup")
nk.register_req_before(before_delete_group, "DeleteGroup")
nk.register_req_before(before_kick_group_users, "KickGroupUsers")

return M
