--[[
The game's private matches. The procedure "private_match" creates one, run
by the match handler below; "invite_to_match" and "revoke_invites" tell other
players about it through notifications; "player_background" takes the app's
foreground reports.

Inside a match every message carries an op code:
  positive   game packets: relayed to every device of the match, the sender
             included; for damage (2) and health override (6) the handler
             first writes the target's resulting health into "h".
  -1         the system message, sent by the handler only: a JSON object with
             any of "players", "host", "entities", "modified", "removed",
             "tick_rate", "missionConfig64".
  -2         free text, relayed to the other devices.
  -3 .. -9   the session's own messages: entity registrations, removals,
             deltas, termination, full-state and data requests, player
             records. Each is answered with a system message (or -6).
The handler keeps the players, the host, the entity records with their
server ids and the mission configuration.
]]
local nk = require("nakama")

local util = require("util")

local M = {}

local OP_SYSTEM = -1
local OP_TEXT = -2
local OP_REGISTER = -3
local OP_UNREGISTER = -4
local OP_MODIFY = -5
local OP_TERMINATE = -6
local OP_FULL_STATE = -7
local OP_PLAYER = -8
local OP_DATA_REQUEST = -9
local OP_DAMAGE = 2
local OP_OVERRIDE_HEALTH = 6

local DEFAULT_TICK_RATE = 10
local MAX_TICK_RATE = 60
local MAX_PLAYERS = 8
-- A match without devices waits this long for a player to rejoin.
local EMPTY_SECONDS = 60
local INVITE_SECONDS = 120
local MAX_INVITES = 10
local INVITE_CODE = 1

-- The fields of an entity record and their defaults, in the record's order.
local ENTITY_FIELDS = {
    { "id", -1 },
    { "localId", "" },
    { "state", -1 },
    { "type", "None" },
    { "health", -1 },
    { "x", 0 },
    { "y", 0 },
    { "z", 0 },
    { "th", -1 },
    { "base64", "" },
    { "overrideData", false },
}

local function decode(data)
    local ok, value = pcall(nk.json_decode, data or "")
    if ok and type(value) == "table" then
        return value
    end
    return nil
end

-- A record from a client's object: known fields of the right kind, the
-- defaults for the rest.
local function entity_from(t)
    local e = {}
    for _, f in ipairs(ENTITY_FIELDS) do
        local name, default = f[1], f[2]
        local v = t[name]
        if type(v) == type(default) or (name == "type" and type(v) == "number") then
            e[name] = v
        else
            e[name] = default
        end
    end
    return e
end

local function copy_entity(e)
    local c = {}
    for _, f in ipairs(ENTITY_FIELDS) do
        c[f[1]] = e[f[1]]
    end
    return c
end

local function connected(state, user_id)
    for _, p in pairs(state.sessions) do
        if p.user_id == user_id then
            return true
        end
    end
    return false
end

local function player_list(state)
    local list = {}
    for _, user_id in ipairs(state.order) do
        local p = state.players[user_id]
        list[#list + 1] = { id = p.id, name = p.name, base64 = p.base64, elo = p.elo, online = p.online }
    end
    return list
end

local function entity_list(state)
    local list = {}
    for _, e in pairs(state.entities) do
        list[#list + 1] = copy_entity(e)
    end
    table.sort(list, function(a, b)
        return a.id < b.id
    end)
    return list
end

local function send_system(dispatcher, message, presences)
    dispatcher.broadcast_message(OP_SYSTEM, nk.json_encode(message), presences, nil)
end

local function roster(state)
    return { players = player_list(state), host = state.host or "None" }
end

local function full_state(state)
    local m = roster(state)
    local entities = entity_list(state)
    if #entities > 0 then
        m.entities = entities
    end
    m.tick_rate = state.tick_rate
    m.missionConfig64 = state.mission
    return m
end

-- The host stays while connected; otherwise the first connected player in
-- join order takes over.
local function choose_host(state)
    if state.host ~= nil and connected(state, state.host) then
        return
    end
    state.host = nil
    for _, user_id in ipairs(state.order) do
        if connected(state, user_id) then
            state.host = user_id
            return
        end
    end
    for _, p in pairs(state.sessions) do
        state.host = p.user_id
        return
    end
end

local function add_player(state, user_id)
    if state.players[user_id] == nil then
        state.players[user_id] = { id = user_id, name = "", base64 = "", elo = 0, online = false }
        state.order[#state.order + 1] = user_id
    end
    return state.players[user_id]
end

-- Registers a record: a new one gets the next server id; one whose id or
-- local id is known keeps the server's record, unless it is a player's own
-- entity (overrideData), whose device is the authority on it.
local function register(state, t)
    local e = entity_from(t)
    local id = state.entities[e.id] and e.id or (e.localId ~= "" and state.by_local[e.localId])
    if id then
        local known = state.entities[id]
        if e.overrideData then
            e.id = id
            state.entities[id] = e
            known = e
        end
        return known
    end
    e.id = state.next_id
    state.next_id = state.next_id + 1
    state.entities[e.id] = e
    if e.localId ~= "" then
        state.by_local[e.localId] = e.id
    end
    return e
end

local function unregister(state, id)
    local e = state.entities[id]
    if e == nil then
        return false
    end
    state.entities[id] = nil
    if e.localId ~= "" and state.by_local[e.localId] == id then
        state.by_local[e.localId] = nil
    end
    return true
end

-- One delta object; the absolute health comes before the change, as the
-- client merges them.
local function apply_delta(state, d)
    local e = type(d.id) == "number" and state.entities[d.id]
    if not e then
        return nil
    end
    if type(d.st) == "number" then
        e.state = d.st
    end
    if type(d.sh) == "number" then
        e.health = d.sh
    end
    if type(d.dh) == "number" and e.health >= 0 then
        e.health = math.max(0, e.health + d.dh)
    end
    if type(d.b64) == "string" then
        e.base64 = d.b64
    end
    if type(d.tr) == "table" then
        e.x = type(d.tr.x) == "number" and d.tr.x or e.x
        e.y = type(d.tr.y) == "number" and d.tr.y or e.y
        e.z = type(d.tr.z) == "number" and d.tr.z or e.z
        e.th = type(d.tr.w) == "number" and d.tr.w or e.th
    end
    return e
end

-- Damage and health override come back with the health the server settled
-- on in "h". A damage to a target whose health the server does not know is
-- relayed without "h": the sender's 0 there is no health, and a receiver
-- must not take it for one.
local function settle_health(state, op_code, data)
    local p = decode(data)
    if p == nil then
        return data
    end
    if op_code == OP_DAMAGE then
        local e = type(p.tid) == "number" and state.entities[p.tid]
        if not e or e.health < 0 or type(p.d) ~= "number" then
            if p.h == nil then
                return data
            end
            p.h = nil
            return nk.json_encode(p)
        end
        e.health = math.max(0, e.health - p.d)
        p.h = e.health
    else
        if type(p.hq) ~= "number" then
            return data
        end
        local e = type(p.id) == "number" and state.entities[p.id]
        if e then
            e.health = p.hq
        end
        p.h = p.hq
    end
    return nk.json_encode(p)
end

local function others(state, sender)
    local list = {}
    for session_id, p in pairs(state.sessions) do
        if session_id ~= sender.session_id then
            list[#list + 1] = p
        end
    end
    return list
end

local function handle(state, dispatcher, m)
    local op, sender = m.op_code, m.sender
    if op > 0 then
        local data = m.data
        if op == OP_DAMAGE or op == OP_OVERRIDE_HEALTH then
            data = settle_health(state, op, data)
        end
        dispatcher.broadcast_message(op, data, nil, sender)
    elseif op == OP_TEXT then
        local targets = others(state, sender)
        if #targets > 0 then
            dispatcher.broadcast_message(OP_TEXT, m.data, targets, sender)
        end
    elseif op == OP_REGISTER then
        local list = decode(m.data) or {}
        local out = {}
        for _, t in ipairs(list) do
            if type(t) == "table" then
                out[#out + 1] = copy_entity(register(state, t))
            end
        end
        if #out > 0 then
            send_system(dispatcher, { entities = out }, nil)
        end
    elseif op == OP_UNREGISTER then
        local removed = {}
        for _, id in ipairs(decode(m.data) or {}) do
            if type(id) == "number" and unregister(state, id) then
                removed[#removed + 1] = id
            end
        end
        if #removed > 0 then
            send_system(dispatcher, { removed = removed }, nil)
        end
    elseif op == OP_MODIFY then
        local changed, seen = {}, {}
        for _, d in ipairs(decode(m.data) or {}) do
            local e = type(d) == "table" and apply_delta(state, d)
            if e and not seen[e.id] then
                seen[e.id] = true
                changed[#changed + 1] = e
            end
        end
        if #changed > 0 then
            local out = {}
            for i, e in ipairs(changed) do
                out[i] = copy_entity(e)
            end
            send_system(dispatcher, { modified = out }, nil)
        end
    elseif op == OP_TERMINATE then
        -- Only the host ends the match for everyone; anyone else's request
        -- is dropped and the match goes on.
        if sender.user_id ~= state.host then
            return
        end
        dispatcher.broadcast_message(OP_TERMINATE, " ", nil, nil)
        state.terminated = true
    elseif op == OP_FULL_STATE then
        send_system(dispatcher, full_state(state), { sender })
    elseif op == OP_PLAYER then
        local t = decode(m.data)
        if t == nil then
            return
        end
        local p = add_player(state, sender.user_id)
        p.name = type(t.name) == "string" and t.name or p.name
        p.base64 = type(t.base64) == "string" and t.base64 or p.base64
        p.elo = type(t.elo) == "number" and math.floor(t.elo) or p.elo
        p.online = true
        choose_host(state)
        local mine = roster(state)
        mine.tick_rate = state.tick_rate
        mine.missionConfig64 = state.mission
        send_system(dispatcher, mine, { sender })
        local targets = others(state, sender)
        if #targets > 0 then
            send_system(dispatcher, roster(state), targets)
        end
    elseif op == OP_DATA_REQUEST then
        local found, seen = {}, {}
        for _, r in ipairs(decode(m.data) or {}) do
            if type(r) == "table" then
                local id = type(r.serverId) == "number" and r.serverId or -1
                if state.entities[id] == nil and type(r.localId) == "string" then
                    id = state.by_local[r.localId] or -1
                end
                local e = state.entities[id]
                if e and not seen[id] then
                    seen[id] = true
                    found[#found + 1] = copy_entity(e)
                end
            end
        end
        if #found > 0 then
            send_system(dispatcher, { entities = found }, { sender })
        end
    end
end

function M.match_init(_, params)
    local state = {
        players = {},
        order = {},
        sessions = {},
        host = nil,
        entities = {},
        by_local = {},
        next_id = 1,
        tick_rate = params.tick_rate or DEFAULT_TICK_RATE,
        mission = params.mission or "",
        empty_ticks = 0,
        terminated = false,
    }
    if params.creator ~= nil then
        local p = add_player(state, params.creator)
        p.name = params.creator_name or ""
        p.base64 = params.player_config or ""
        p.elo = 1
    end
    for _, t in ipairs(params.entities or {}) do
        register(state, t)
    end
    return state, state.tick_rate, "private"
end

function M.match_join_attempt(_, _, _, state, presence, _)
    if state.terminated then
        return state, false, "Match is over"
    end
    if state.players[presence.user_id] == nil then
        local count = 0
        for _ in pairs(state.players) do
            count = count + 1
        end
        if count >= MAX_PLAYERS then
            return state, false, "Match is full"
        end
    end
    return state, true
end

function M.match_join(_, dispatcher, _, state, presences)
    for _, presence in ipairs(presences) do
        state.sessions[presence.session_id] = presence
        local p = state.players[presence.user_id]
        if p ~= nil then
            p.online = true
        end
    end
    state.empty_ticks = 0
    choose_host(state)
    -- The joining devices get everything the match holds; the others the
    -- new roster.
    send_system(dispatcher, full_state(state), presences)
    local joined = {}
    for _, presence in ipairs(presences) do
        joined[presence.session_id] = true
    end
    local targets = {}
    for session_id, p in pairs(state.sessions) do
        if not joined[session_id] then
            targets[#targets + 1] = p
        end
    end
    if #targets > 0 then
        send_system(dispatcher, roster(state), targets)
    end
    return state
end

function M.match_leave(_, dispatcher, _, state, presences)
    for _, presence in ipairs(presences) do
        state.sessions[presence.session_id] = nil
        local p = state.players[presence.user_id]
        if p ~= nil and not connected(state, presence.user_id) then
            p.online = false
        end
    end
    choose_host(state)
    if next(state.sessions) ~= nil then
        send_system(dispatcher, roster(state), nil)
    end
    return state
end

function M.match_loop(_, dispatcher, _, state, messages)
    for _, m in ipairs(messages) do
        handle(state, dispatcher, m)
        if state.terminated then
            return nil
        end
    end
    if next(state.sessions) == nil then
        state.empty_ticks = state.empty_ticks + 1
        if state.empty_ticks >= EMPTY_SECONDS * state.tick_rate then
            return nil
        end
    end
    return state
end

function M.match_terminate(_, dispatcher, _, state, _)
    dispatcher.broadcast_message(OP_TERMINATE, " ", nil, nil)
    return state
end

function M.match_signal(_, _, _, state, data)
    return state, data
end

-- Creates the caller's private match and answers its id; the caller joins
-- it over the socket like anyone invited.
local function private_match(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    local tick_rate = util.integer(p, "tick_rate")
    if tick_rate < 1 then
        tick_rate = DEFAULT_TICK_RATE
    end
    tick_rate = math.min(tick_rate, MAX_TICK_RATE)
    local entities = {}
    local text = util.text(p, "entities")
    if text ~= "" then
        local list = decode(text)
        if list == nil or not string.find(text, "^%s*%[") then
            error({ "invalid payload: entities must be a JSON array as text", util.INVALID_ARGUMENT })
        end
        for _, t in ipairs(list) do
            if type(t) == "table" then
                entities[#entities + 1] = t
            end
        end
    end
    local match_id = nk.match_create("match", {
        creator = user_id,
        creator_name = util.text(p, "name"),
        player_config = util.text(p, "playerConfig64"),
        mission = util.text(p, "missionConfig64"),
        tick_rate = tick_rate,
        entities = entities,
    })
    return nk.json_encode({ id = match_id })
end

local function invite_to_match(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    local match_id = util.text(p, "match_id")
    if match_id == "" or nk.match_get(match_id) == nil then
        error({ "match not found", util.INVALID_ARGUMENT })
    end
    local content = {
        match_id = match_id,
        name = util.text(p, "name"),
        expiry_date = nk.time() + INVITE_SECONDS * 1000,
    }
    for _, id in ipairs(util.id_list(p, "ids", MAX_INVITES)) do
        -- An id that names no account is skipped; the others still hear.
        if id ~= user_id then
            pcall(nk.notification_send, id, "INVITE", content, INVITE_CODE, user_id, false)
        end
    end
    return nil
end

local function revoke_invites(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    for _, id in ipairs(util.id_list(p, "ids", MAX_INVITES)) do
        if id ~= user_id then
            pcall(nk.notification_send, id, "REVOKE_INVITE", { sender = user_id }, INVITE_CODE, user_id, false)
        end
    end
    return nil
end

-- The match hears of the return to the foreground from the game itself
-- (its heartbeat packets); this report is only checked and logged.
local function player_background(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    local paused = util.boolean(p, "paused")
    nk.logger_info(string.format("User %s %s", user_id, paused and "went to the background" or "returned"))
    return nil
end

nk.register_rpc(private_match, "private_match")
nk.register_rpc(invite_to_match, "invite_to_match")
nk.register_rpc(revoke_invites, "revoke_invites")
nk.register_rpc(player_background, "player_background")

return M
