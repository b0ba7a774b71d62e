--[[
The game's private matches. The procedure "private_match" creates one, run
by the match handler below; "invite_to_match" and "revoke_invites" tell other
players about it through notifications; "player_background" takes the app's
foreground reports.

Inside a match every message carries an op code:
  positive   game packets: relayed to every device of the match, the sender
             included; for damage (2) and health override (6) the handler
             first writes the target's resulting health into "h". An
             interaction (4) is decided here: the first request for an
             entity wins, the decision goes into the entity's record ("state"
             and the user's server id as text in "base64", or in "user" when
             "base64" holds the entity's bytes) and reaches every device; a refused request is answered with the record to its
             sender only. Each packet is checked against its sender (see
             check_packet); a refused one is dropped and logged.
  -4         removals: each entity only by the device that manages it, or
             by the host once nobody does; another is refused and logged.
  -1         the system message, sent by the handler only: a JSON object with
             any of "players", "host", "entities", "modified", "removed",
             "tick_rate", "missionConfig64".
  -2         free text, relayed to the other devices.
  -3 .. -9   the session's own messages: entity registrations, removals,
             deltas, termination, full-state and data requests, player
             records. Each is answered with a system message (or -6).
The handler keeps the players, the host, the entity records with their
server ids and the mission configuration, and for each entity who
registered it: a player's own entity (registered with overrideData) is
managed by that player's device only, any other by the host or the device
that registered it.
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
local OP_PLAYER_MOVEMENT = 1
local OP_DAMAGE = 2
local OP_SHOT = 3
local OP_INTERACTION = 4
local OP_NPC_MOVEMENT = 5
local OP_OVERRIDE_HEALTH = 6
local OP_CONDITION = 7
local OP_REVIVE = 8

-- Interaction states as the record's "state" holds them.
local INTERACTION_NONE = 0
local INTERACTING = 1
local INTERACTION_COMPLETED = 2
local INTERACTION_CANCELED = 3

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

local function finite(v)
    return type(v) == "number" and v == v and v ~= math.huge and v ~= -math.huge
end

local function decode(data)
    local ok, value = pcall(nk.json_decode, data or "")
    if ok and type(value) == "table" then
        return value
    end
    return nil
end


-- A health as a record or packet may carry it: a finite number, never
-- below zero; -1 (the record's "none") only where allow_none says so.
local function valid_health(v, allow_none)
    return finite(v) and (v >= 0 or (allow_none and v == -1))
end

-- The unsigned 16-bit little-endian number at byte position at (1-based),
-- nil when the packet is too short.
local function uint16_at(data, at)
    if type(data) ~= "string" or #data < at + 1 then
        return nil
    end
    local lo, hi = string.byte(data, at, at + 1)
    return lo + hi * 256
end

-- The signed 32-bit little-endian number at byte position at (1-based), nil
-- when the packet is too short.
local function int32_at(data, at)
    if type(data) ~= "string" or #data < at + 3 then
        return nil
    end
    local b1, b2, b3, b4 = string.byte(data, at, at + 3)
    local v = b1 + b2 * 256 + b3 * 65536 + b4 * 16777216
    if v >= 2147483648 then
        v = v - 4294967296
    end
    return v
end

-- Whether the count little-endian single floats from byte position at
-- (1-based) are all finite: a float is infinite or not a number when its
-- eight exponent bits are all set.
local function finite_floats_at(data, at, count)
    for i = 0, count - 1 do
        local _, _, b3, b4 = string.byte(data, at + 4 * i, at + 4 * i + 3)
        if b4 == nil or (b4 % 128 == 127 and b3 >= 128) then
            return false
        end
    end
    return true
end

-- A refused packet is dropped; the log names the sender.
local function refuse(sender, op, reason)
    nk.logger_warn(
        string.format("Match packet %d from user %s (session %s) refused: %s", op, sender.user_id, sender.session_id, reason)
    )
end

-- A record from a client's object: known fields of the right kind (numbers
-- finite), the defaults for the rest.
local function entity_from(t)
    local e = {}
    for _, f in ipairs(ENTITY_FIELDS) do
        local name, default = f[1], f[2]
        local v = t[name]
        if type(v) == "number" and not finite(v) then
            e[name] = default
        elseif type(v) == type(default) or (name == "type" and type(v) == "number") then
            e[name] = v
        else
            e[name] = default
        end
    end
    return e
end

-- The record as the devices get it: its fields, and "user" for an entity
-- whose "base64" is a byte payload while someone holds or has used it.
local function copy_entity(e)
    local c = {}
    for _, f in ipairs(ENTITY_FIELDS) do
        c[f[1]] = e[f[1]]
    end
    c.user = e.user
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

-- Registers a record for user_id: a new one gets the next server id; one
-- whose id or local id is known keeps the server's record, unless it is a
-- player's own entity (overrideData), whose device is the authority on it:
-- only the device that registered the record may override it. Answers the
-- record, or nil and the reason of a refusal.
local function register(state, t, user_id)
    if type(t.health) == "number" and not valid_health(t.health, true) then
        return nil, "the record's health is negative or not finite"
    end
    local e = entity_from(t)
    local id = state.entities[e.id] and e.id or (e.localId ~= "" and state.by_local[e.localId])
    if id then
        local known = state.entities[id]
        if e.overrideData then
            local m = state.managers[id]
            if m == nil or m.user ~= user_id then
                return nil, "entity " .. id .. " is not the sender's own"
            end
            m.player = true
            e.id = id
            state.entities[id] = e
            known = e
        end
        return known
    end
    e.id = state.next_id
    state.next_id = state.next_id + 1
    state.entities[e.id] = e
    state.managers[e.id] = { user = user_id, player = e.overrideData }
    if e.localId ~= "" then
        state.by_local[e.localId] = e.id
    end
    return e
end

-- Whether user_id's device manages the entity: a player's own entity only
-- its player's; any other the host's or the registering device's; one the
-- match does not know only the host's.
local function manages(state, user_id, id)
    local m = type(id) == "number" and state.managers[id]
    if not m then
        return user_id == state.host
    end
    if m.player then
        return m.user == user_id
    end
    return user_id == state.host or m.user == user_id
end

-- Whether the entity is the player's own (registered with overrideData).
local function own_player_entity(state, user_id, id)
    local m = type(id) == "number" and state.managers[id]
    return m and m.player and m.user == user_id or false
end

-- Whether user_id may take the entity out of the match: the device that
-- manages it may; so may the host when nobody does any more (a player's own
-- entity whose device has left).
local function may_remove(state, user_id, id)
    if manages(state, user_id, id) then
        return true
    end
    local m = state.managers[id]
    return user_id == state.host and m ~= nil and not connected(state, m.user)
end

local function unregister(state, id)
    local e = state.entities[id]
    if e == nil then
        return false
    end
    state.entities[id] = nil
    state.managers[id] = nil
    state.interactions[id] = nil
    if e.localId ~= "" and state.by_local[e.localId] == id then
        state.by_local[e.localId] = nil
    end
    return true
end

-- One delta object from user_id; the absolute health comes before the
-- change, as the client merges them. Answers the entity, or nil and the
-- reason of a refusal (nil alone for an unknown entity). A player's own
-- entity takes deltas only from its device or the host.
local function apply_delta(state, d, user_id)
    local e = type(d.id) == "number" and state.entities[d.id]
    if not e then
        return nil
    end
    local m = state.managers[e.id]
    if m and m.player and m.user ~= user_id and user_id ~= state.host then
        return nil, "entity " .. e.id .. " is another player's own"
    end
    if d.sh ~= nil and not valid_health(d.sh, false) then
        return nil, "health is negative or not finite"
    end
    if d.dh ~= nil and not finite(d.dh) then
        return nil, "health change is not finite"
    end
    if finite(d.st) then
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
        e.x = finite(d.tr.x) and d.tr.x or e.x
        e.y = finite(d.tr.y) and d.tr.y or e.y
        e.z = finite(d.tr.z) and d.tr.z or e.z
        e.th = finite(d.tr.w) and d.tr.w or e.th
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
        local e = type(p.id) == "number" and state.entities[p.id]
        if e then
            e.health = p.hq
        end
        p.h = p.hq
    end
    return nk.json_encode(p)
end

-- Why a game packet from sender must be dropped, or nil when it may go on.
-- The movement of a survivor comes only from its own device and that of
-- the creatures only from the host; a health override only from the device
-- that manages the entity; a condition from the device of its doer (of its
-- target when it names no known doer) or the host; a revive only for a
-- player that is not alive; a shot only from the device that manages its
-- shooter. Damage and health are finite, never negative, and so are a
-- shot's vectors. Other op codes are relayed as they come.
local function check_packet(state, sender, op, data)
    local user_id = sender.user_id
    if op == OP_SHOT then
        -- 33 bytes: shooter, weapon, origin, direction and the target flag;
        -- 37 with a multishot's two 16-bit values; 47 with the target id
        -- and the target offset.
        local size = type(data) == "string" and #data or 0
        if size ~= 33 and size ~= 37 and size ~= 47 then
            return "shot packet of " .. size .. " bytes matches no layout"
        end
        local shooter = int32_at(data, 1)
        if not manages(state, user_id, shooter) then
            return "shooter " .. shooter .. " is not the sender's own"
        end
        if not finite_floats_at(data, 9, 6) or (size == 47 and not finite_floats_at(data, 36, 3)) then
            return "shot holds a value that is not finite"
        end
    elseif op == OP_PLAYER_MOVEMENT then
        local id = uint16_at(data, 6)
        if id == nil then
            return "movement packet too short"
        end
        if not own_player_entity(state, user_id, id) then
            return "entity " .. id .. " is not the sender's own survivor"
        end
    elseif op == OP_NPC_MOVEMENT then
        if user_id ~= state.host then
            return "creature movement from a device that is not the host"
        end
    elseif op == OP_DAMAGE then
        local p = decode(data)
        if p == nil then
            return "damage packet is not a JSON object"
        end
        if p.d ~= nil and not valid_health(p.d, false) then
            return "damage is negative or not finite"
        end
    elseif op == OP_OVERRIDE_HEALTH then
        local p = decode(data)
        if p == nil then
            return "health override is not a JSON object"
        end
        if not valid_health(p.hq, false) then
            return "health is negative or not finite"
        end
        if not manages(state, user_id, p.id) then
            return "the sender does not manage entity " .. tostring(p.id)
        end
    elseif op == OP_CONDITION then
        local doer, target = uint16_at(data, 3), uint16_at(data, 5)
        if target == nil or #data < 14 then
            return "condition packet too short"
        end
        if user_id ~= state.host then
            local id = state.entities[doer] and doer or target
            if state.entities[id] == nil or not manages(state, user_id, id) then
                return "the sender is neither the host nor the manager of entity " .. id
            end
        end
    elseif op == OP_REVIVE then
        local id = uint16_at(data, 1)
        if id == nil then
            return "revive packet too short"
        end
        local e, m = state.entities[id], state.managers[id]
        if e == nil or not (m and m.player) then
            return "revive target " .. id .. " is not a player"
        end
        if e.health > 0 then
            return "revive target " .. id .. " is alive"
        end
    end
    return nil
end

-- An interaction request (op 4): "id" or "lid" name the entity, "ed" its
-- registration record when the requesting device has not bound it, "uid"
-- the user (the sender's own entity), "st" the requested state. The first
-- request wins: Interacting is granted while nobody interacts and the
-- entity is not used up; Completed and Canceled only to the user that
-- interacts. A grant is stored in the record and sent to every device with
-- the packet relayed; a refusal sends the record as it stands to the sender
-- alone. Answers the reason when the packet is dropped.
local function interact(state, dispatcher, sender, data)
    local p = decode(data)
    if p == nil then
        return "interaction is not a JSON object"
    end
    local uid, st = p.uid, p.st
    if type(uid) ~= "number" or (st ~= INTERACTING and st ~= INTERACTION_COMPLETED and st ~= INTERACTION_CANCELED) then
        return "interaction without a user or a state"
    end
    if not own_player_entity(state, sender.user_id, uid) then
        return "user " .. uid .. " is not the sender's own entity"
    end
    local id = type(p.id) == "number" and state.entities[p.id] and p.id
    if not id and type(p.lid) == "string" and p.lid ~= "" then
        id = state.by_local[p.lid]
    end
    local created = false
    if not id and type(p.ed) == "table" then
        local record = {}
        for k, v in pairs(p.ed) do
            record[k] = v
        end
        -- An interactive entity is nobody's own.
        record.overrideData = false
        if type(p.lid) == "string" and (type(record.localId) ~= "string" or record.localId == "") then
            record.localId = p.lid
        end
        local e, reason = register(state, record, sender.user_id)
        if e == nil then
            return reason
        end
        id, created = e.id, true
    end
    if not id then
        return "interaction with an entity the match does not know"
    end
    local e = state.entities[id]
    -- The record's "base64" holds the user as decimal text, except for an
    -- entity whose payload is real bytes (a placed trap): that payload is
    -- kept and the user travels in the record's "user".
    local user_text = e.base64 == "" or string.find(e.base64, "^%-?%d+$") ~= nil
    local user = state.interactions[id] or (user_text and tonumber(e.base64)) or nil
    local granted
    if st == INTERACTING then
        -- Free while nobody interacts and it is not used up (2, and 4 and
        -- above for a placed object's spent states).
        local free = e.state < INTERACTING or e.state == INTERACTION_CANCELED
        granted = free or (e.state == INTERACTING and user == uid)
    else
        granted = e.state == INTERACTING and user == uid
    end
    if not granted then
        send_system(dispatcher, { [created and "entities" or "modified"] = { copy_entity(e) } }, { sender })
        return string.format(
            "interaction %d of user %d with entity %d refused: its state is %d, its user %s",
            st,
            uid,
            id,
            e.state,
            user and tostring(user) or "none"
        )
    end
    if st == INTERACTION_CANCELED then
        e.state = INTERACTION_NONE
        state.interactions[id] = nil
        if user_text then
            e.base64 = ""
        else
            e.user = nil
        end
    else
        e.state = st
        state.interactions[id] = uid
        if user_text then
            e.base64 = tostring(math.floor(uid))
        else
            e.user = math.floor(uid)
        end
    end
    send_system(dispatcher, { [created and "entities" or "modified"] = { copy_entity(e) } }, nil)
    dispatcher.broadcast_message(OP_INTERACTION, data, nil, sender)
    return nil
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
    if op == OP_INTERACTION then
        local reason = interact(state, dispatcher, sender, m.data)
        if reason then
            refuse(sender, op, reason)
        end
    elseif op > 0 then
        local reason = check_packet(state, sender, op, m.data)
        if reason then
            refuse(sender, op, reason)
            return
        end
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
                local e, reason = register(state, t, sender.user_id)
                if e then
                    out[#out + 1] = copy_entity(e)
                else
                    refuse(sender, op, reason)
                end
            end
        end
        if #out > 0 then
            send_system(dispatcher, { entities = out }, nil)
        end
    elseif op == OP_UNREGISTER then
        local removed = {}
        for _, id in ipairs(decode(m.data) or {}) do
            if type(id) == "number" and state.entities[id] ~= nil then
                if may_remove(state, sender.user_id, id) then
                    unregister(state, id)
                    removed[#removed + 1] = id
                else
                    refuse(sender, op, "the sender does not manage entity " .. id)
                end
            end
        end
        if #removed > 0 then
            send_system(dispatcher, { removed = removed }, nil)
        end
    elseif op == OP_MODIFY then
        local changed, seen = {}, {}
        for _, d in ipairs(decode(m.data) or {}) do
            local e, reason = nil, nil
            if type(d) == "table" then
                e, reason = apply_delta(state, d, sender.user_id)
            end
            if reason then
                refuse(sender, op, reason)
            elseif e and not seen[e.id] then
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
        managers = {},
        interactions = {},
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
        if type(t) == "table" then
            register(state, t, params.creator)
        end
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
