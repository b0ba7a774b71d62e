--[[
Display names. Every display name is reserved for its account by a storage
object the server owns (collection "display_names", key the lower-cased
name), so no two accounts hold names that differ only in case. The payloads
are plain text, not JSON.

  set_unique_display_name  the name the player typed (the client trims it);
                           a name that breaks the game's name rules is
                           refused with the rule's key, as the client's own
                           check shows it: {"error": "_NAME_EMPTY"},
                           "_NAME_LENGTH" or "_NAME_CHARS"; a name another
                           account holds with {"error": "ALREADY_TAKEN"};
                           else no reply.
  set_default_name         the prefix of default names; answers
                           {"display_name"} with the prefix and six digits,
                           or the account's display name when it has one.
]]
local nk = require("nakama")

local util = require("util")

local COLLECTION = "display_names"
-- The game's name rules, checked in this order: not blank, at most
-- MAX_NAME_UNITS characters (counted as the client's text field counts
-- them, in UTF-16 units), only ASCII letters and digits.
local MAX_NAME_UNITS = 10
local MAX_PREFIX_BYTES = 64
local DEFAULT_ATTEMPTS = 20

-- The client's normal form: no white space at the ends, no run of blanks.
local function trim(name)
    name = string.match(name, "^%s*(.-)%s*$")
    return (string.gsub(name, "  +", " "))
end

local function reservation(key)
    local objects = nk.storage_read({ { collection = COLLECTION, key = key } })
    return objects[1]
end

-- Claims the name for the user; false when another account holds it.
local function reserve(user_id, name)
    local key = string.lower(name)
    local held = reservation(key)
    if held ~= nil then
        return held.value.user_id == user_id
    end
    -- Written only when absent, so two accounts racing for one name cannot
    -- both get it.
    local ok = pcall(nk.storage_write, {
        {
            collection = COLLECTION,
            key = key,
            value = { user_id = user_id, name = name },
            version = "*",
            permission_read = 0,
            permission_write = 0,
        },
    })
    return ok
end

local function release(user_id, name)
    if name == nil or name == "" then
        return
    end
    local key = string.lower(name)
    local held = reservation(key)
    if held ~= nil and held.value.user_id == user_id then
        nk.storage_delete({ { collection = COLLECTION, key = key } })
    end
end

local function rename(user_id, name)
    local old = nk.account_get_id(user_id).user.display_name
    nk.account_update_id(user_id, nil, nil, name)
    if old ~= nil and string.lower(old) ~= string.lower(name) then
        release(user_id, old)
    end
end

-- The client's text field counts a character outside the basic plane as
-- two; every byte that does not continue a UTF-8 sequence starts one.
local function utf16_units(text)
    local units = 0
    for i = 1, #text do
        local byte = string.byte(text, i)
        if byte < 0x80 or byte >= 0xC0 then
            units = units + (byte >= 0xF0 and 2 or 1)
        end
    end
    return units
end

-- The key of the first name rule the (trimmed) name breaks, or nil.
local function broken_name_rule(name)
    if name == "" then
        return "_NAME_EMPTY"
    end
    if utf16_units(name) > MAX_NAME_UNITS then
        return "_NAME_LENGTH"
    end
    if string.find(name, "^[a-zA-Z0-9]*$") == nil then
        return "_NAME_CHARS"
    end
    return nil
end

local function set_unique_display_name(context, payload)
    local user_id = util.require_user(context)
    local name = trim(payload or "")
    local broken = broken_name_rule(name)
    if broken ~= nil then
        return nk.json_encode({ error = broken })
    end
    if not reserve(user_id, name) then
        return nk.json_encode({ error = "ALREADY_TAKEN" })
    end
    rename(user_id, name)
    -- No reply: a success must not echo the name, which may itself hold
    -- the text the client reads as a failure.
    return nil
end

local function set_default_name(context, payload)
    local user_id = util.require_user(context)
    local prefix = trim(payload or "")
    if prefix == "" or #prefix > MAX_PREFIX_BYTES or string.find(prefix, "%c") ~= nil then
        error({ "invalid payload: expected a name prefix of 1 to 64 bytes", util.INVALID_ARGUMENT })
    end
    local current = nk.account_get_id(user_id).user.display_name
    if current ~= nil and current ~= "" then
        return nk.json_encode({ display_name = current })
    end
    for _ = 1, DEFAULT_ATTEMPTS do
        -- Six digits from a random id; the store's check settles collisions.
        local number = tonumber(string.sub(string.gsub(nk.uuid_v4(), "-", ""), 1, 8), 16) % 1000000
        local name = prefix .. string.format("%06d", number)
        if reserve(user_id, name) then
            rename(user_id, name)
            return nk.json_encode({ display_name = name })
        end
    end
    error({ "no free default name found, try again", util.INVALID_ARGUMENT })
end

nk.register_rpc(set_unique_display_name, "set_unique_display_name")
nk.register_rpc(set_default_name, "set_default_name")
