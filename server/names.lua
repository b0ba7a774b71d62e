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
  find_user_by_display_name  the name (trimmed, without regard to case);
                           answers {"user_id"} of the account that holds it,
                           or {} when none does. For the support tools: only
                           an administrator's session or a server-to-server
                           call may look players up.

A display name sent on the account route (PUT /v2/account) obeys the same
rules and reservation: a changed name is trimmed, refused with the rule's key
or "ALREADY_TAKEN" as the error message, and on success the old name is
released. The account's own name sent again unchanged (the client sends the
cached name with every account update) passes as it is, so a server-made
default name stays.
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
-- The status code of a refusal because another account holds the name.
local ALREADY_EXISTS = 6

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

local function find_user_by_display_name(context, payload)
    util.require_admin(context)
    local name = trim(payload or "")
    if name == "" then
        error({ "invalid payload: expected a display name", util.INVALID_ARGUMENT })
    end
    local held = reservation(string.lower(name))
    if held == nil then
        return nk.json_encode({})
    end
    -- The reservation names the holder; an account that no longer carries
    -- the name (a rename that failed half way) does not count.
    local ok, account = pcall(nk.account_get_id, held.value.user_id)
    local current = ok and account.user.display_name or ""
    if string.lower(current) ~= string.lower(name) then
        return nk.json_encode({})
    end
    return nk.json_encode({ user_id = held.value.user_id })
end

-- The account update of a session, before the server applies it: the old
-- name of every account whose name it changes, released once it succeeded.
local renamed_from = {}

local function before_update_account(context, request)
    local user_id = util.require_user(context)
    local name = request.display_name
    if name == nil then
        return request
    end
    if type(name) ~= "string" then
        error({ "display_name must be a string", util.INVALID_ARGUMENT })
    end
    local current = nk.account_get_id(user_id).user.display_name or ""
    if name == current then
        return request
    end
    name = trim(name)
    local broken = broken_name_rule(name)
    if broken ~= nil then
        error({ broken, util.INVALID_ARGUMENT })
    end
    if not reserve(user_id, name) then
        error({ "ALREADY_TAKEN", ALREADY_EXISTS })
    end
    request.display_name = name
    renamed_from[user_id] = current
    return request
end

local function after_update_account(context, _, request)
    local user_id = context.user_id
    local old = renamed_from[user_id]
    renamed_from[user_id] = nil
    if old ~= nil and type(request.display_name) == "string"
        and string.lower(old) ~= string.lower(request.display_name) then
        release(user_id, old)
    end
end

nk.register_rpc(set_unique_display_name, "set_unique_display_name")
nk.register_rpc(set_default_name, "set_default_name")
nk.register_rpc(find_user_by_display_name, "find_user_by_display_name")
nk.register_req_before(before_update_account, "UpdateAccount")
nk.register_req_after(after_update_account, "UpdateAccount")
