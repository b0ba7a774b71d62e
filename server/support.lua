--[[
The support tools' procedures. Support staff look after one player from an
administrator's account ("is_admin" in the account's metadata, which only
the server writes): they hold the player's account in maintenance, sign in
as the player to inspect and repair the save, and release the account.

The hold. "set_maintenance_mode" with state true, from an administrator's
session (or a server-to-server call), draws a support token of 128 bits
from the server's secure source, keeps it with the target and the
administrator's id (collection "support", key "session", owned by the
target, closed to clients) and answers {"token"}. The target's account then
carries "maintenance" in its metadata: the end of the hold in unix epoch
milliseconds as text, at most HOLD_MS ahead, so that a hold nobody releases
ends by itself. The target's devices read it at their next account load and
hear of it at once through a "MAINTENANCE" notification: while it lasts
they skip their cloud uploads and make no procedure calls. The server itself
refuses nothing more for an account in maintenance.

The calls the support session makes while signed in as the target
("remove_my_quarantine", "reset_to_clean_save" and the release,
"set_maintenance_mode" with state false) need the target's current token; a
wrong, old or missing token is refused with nothing changed. The release
forgets the token, removes "maintenance" and tells the target's devices.

A clean save is no save: "reset_to_clean_save" deletes the account's cloud
save, so the next load finds none on the server and the game starts anew
(a device of the player keeps the local save it has).

  get_login_details     the user id as plain text: {"data": the account's
                        user name, the unique id it signs in with}
  set_maintenance_mode  {"user_id", "state", "token"}: see above
  remove_my_quarantine  {"token"}: clears the caller's "quarantine"
  reset_to_clean_save   {"target_id", "token"}
  send_notification     {"target_id", "subject", "code", "is_persistent",
                        "content": JSON object}
  get_random_users      the count (1 to 100) as plain text: {"ids": [...]}
  load_game_for_user    the user id as plain text: {"base64": the save}

All but the three token calls need an administrator's session or a
server-to-server call (util.require_admin); "send_reward" (rewards.lua)
follows the same rule.
]]
local nk = require("nakama")

local util = require("util")
local cloud_save = require("cloud_save")

local COLLECTION = "support"
local KEY = "session"
local MAINTENANCE_SUBJECT = "MAINTENANCE"
-- The longest a hold lasts without a release.
local HOLD_MS = 2 * 60 * 60 * 1000
local MAX_RANDOM_USERS = 100

util.refuse_client_writes(COLLECTION, "support sessions are written by the server only")

local function account_of(user_id)
    if type(user_id) ~= "string" or user_id == "" then
        error({ "invalid payload: a user id is needed", util.INVALID_ARGUMENT })
    end
    local ok, account = pcall(nk.account_get_id, user_id)
    if not ok then
        error({ "no such user: " .. user_id, util.NOT_FOUND })
    end
    return account
end

local function metadata_of(account)
    local metadata = account.user.metadata
    if type(metadata) ~= "table" then
        metadata = {}
    end
    return metadata
end

-- A payload that is only a user id (plain text, blanks around it ignored).
local function plain_id(payload)
    local id = type(payload) == "string" and string.match(payload, "^%s*(.-)%s*$") or ""
    if id == "" or #id > 128 then
        error({ "invalid payload: expected a user id", util.INVALID_ARGUMENT })
    end
    return id
end

local function read_hold(user_id)
    local objects = nk.storage_read({ { collection = COLLECTION, key = KEY, user_id = user_id } })
    return objects[1] and objects[1].value
end

-- The target's hold, when token is its current support token and the
-- caller is the target itself (the support session signed in as it), an
-- administrator or the server.
local function require_support(context, target, token)
    local hold = read_hold(target)
    if type(token) ~= "string" or token == "" or hold == nil or hold.token ~= token then
        error({ "the support token is not valid for this account", util.PERMISSION_DENIED })
    end
    local caller = context.user_id
    if caller ~= nil and caller ~= "" and caller ~= target and not util.is_admin(caller) then
        error({ "this procedure is for the support session only", util.PERMISSION_DENIED })
    end
    return hold
end

local function get_login_details(context, payload)
    util.require_admin(context)
    local account = account_of(plain_id(payload))
    return nk.json_encode({ data = account.user.username })
end

-- A support token: two version 4 ids without their hyphens, 244 random bits
-- from the runtime's secure source (the devserver's come from the system's,
-- as a production runtime's do), so the module needs no function of its own.
local function new_token()
    return (string.gsub(nk.uuid_v4() .. nk.uuid_v4(), "-", ""))
end

-- Holds the target in maintenance under a new support token; any earlier
-- token of the target is no longer valid.
local function hold(context, target, account)
    local admin_id = util.require_admin(context) or ""
    local now = nk.time()
    local ends_at = string.format("%d", now + HOLD_MS)
    local token = new_token()
    nk.storage_write({
        {
            collection = COLLECTION,
            key = KEY,
            user_id = target,
            value = { token = token, admin_id = admin_id, time = now },
            permission_read = 0,
            permission_write = 0,
        },
    })
    local metadata = metadata_of(account)
    metadata.maintenance = ends_at
    nk.account_update_id(target, metadata)
    nk.notification_send(target, MAINTENANCE_SUBJECT, { state = true, ends_at = ends_at }, util.SYSTEM_CODE, nil, false)
    nk.logger_info(string.format("User %s held in maintenance for support by %s", target,
        admin_id ~= "" and admin_id or "the server"))
    return nk.json_encode({ token = token })
end

-- The hold of the target is gone: its token is forgotten, the account
-- leaves maintenance and its devices hear of it.
local function release(target, account)
    nk.storage_delete({ { collection = COLLECTION, key = KEY, user_id = target } })
    local metadata = metadata_of(account)
    metadata.maintenance = nil
    nk.account_update_id(target, metadata)
    nk.notification_send(target, MAINTENANCE_SUBJECT, { state = false }, util.SYSTEM_CODE, nil, false)
    nk.logger_info(string.format("User %s released from support maintenance", target))
    return nil
end

local function set_maintenance_mode(context, payload)
    local p = util.decode_object(payload)
    if type(p.state) ~= "boolean" then
        error({ "invalid payload: state must be a boolean", util.INVALID_ARGUMENT })
    end
    local target = util.text(p, "user_id")
    local token = util.text(p, "token")
    -- The caller's rights first: a refused caller learns nothing of the target.
    if p.state then
        util.require_admin(context)
        return hold(context, target, account_of(target))
    end
    require_support(context, target, token)
    return release(target, account_of(target))
end

local function remove_my_quarantine(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    require_support(context, user_id, util.text(p, "token"))
    local metadata = metadata_of(nk.account_get_id(user_id))
    if metadata.quarantine ~= nil then
        metadata.quarantine = nil
        nk.account_update_id(user_id, metadata)
        nk.logger_info(string.format("Quarantine of user %s removed by support", user_id))
    end
    return nil
end

local function reset_to_clean_save(context, payload)
    local p = util.decode_object(payload)
    local target = util.text(p, "target_id")
    require_support(context, target, util.text(p, "token"))
    account_of(target)
    cloud_save.delete_save(target)
    nk.logger_info(string.format("Save of user %s reset to a clean save by support", target))
    return nil
end

local function send_notification(context, payload)
    local sender = util.require_admin(context)
    local p = util.decode_object(payload)
    local target = util.text(p, "target_id")
    local subject = util.text(p, "subject")
    local code = util.integer(p, "code")
    local persistent = util.boolean(p, "is_persistent")
    local content = p.content
    if subject == "" then
        error({ "invalid payload: subject must not be empty", util.INVALID_ARGUMENT })
    end
    -- Codes from 0 down are the game server's own.
    if code < 1 then
        error({ "invalid payload: code must be at least 1", util.INVALID_ARGUMENT })
    end
    if type(content) ~= "table" or string.sub(nk.json_encode(content), 1, 1) ~= "{" then
        error({ "invalid payload: content must be a JSON object", util.INVALID_ARGUMENT })
    end
    account_of(target)
    nk.notification_send(target, subject, content, code, sender, persistent)
    return nil
end

local function get_random_users(context, payload)
    util.require_admin(context)
    local text = type(payload) == "string" and string.match(payload, "^%s*(%d+)%s*$")
    local count = text and tonumber(text)
    if count == nil or count < 1 or count > MAX_RANDOM_USERS then
        error({ "invalid payload: expected a count of 1 to " .. MAX_RANDOM_USERS, util.INVALID_ARGUMENT })
    end
    local ids = {}
    for _, user in ipairs(nk.users_get_random(count)) do
        ids[#ids + 1] = nk.json_encode(user.user_id)
    end
    -- Written out by hand: an empty table would encode as {}, not [].
    return '{"ids":[' .. table.concat(ids, ",") .. "]}"
end

local function load_game_for_user(context, payload)
    util.require_admin(context)
    local user_id = plain_id(payload)
    account_of(user_id)
    local stored = cloud_save.read_save(user_id)
    if stored == nil or type(stored.base64) ~= "string" or stored.base64 == "" then
        error({ "no save on the server for user " .. user_id, util.NOT_FOUND })
    end
    return nk.json_encode({ base64 = stored.base64 })
end

nk.register_rpc(get_login_details, "get_login_details")
nk.register_rpc(set_maintenance_mode, "set_maintenance_mode")
nk.register_rpc(remove_my_quarantine, "remove_my_quarantine")
nk.register_rpc(reset_to_clean_save, "reset_to_clean_save")
nk.register_rpc(send_notification, "send_notification")
nk.register_rpc(get_random_users, "get_random_users")
nk.register_rpc(load_game_for_user, "load_game_for_user")
