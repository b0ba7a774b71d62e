--[[
The session's own procedures: round-trip probes, the server clock, the
device id report and the caller's unique id. Written for the game server's
Lua runtime; survivor-devserver runs it unchanged.
]]
local nk = require("nakama")

local util = require("util")

-- Only the round trip counts; the reply is not read.
local function ping(_, _)
    return "{}"
end

-- Unix epoch milliseconds as text, so that no JSON number precision is lost.
local function server_time(_, _)
    return nk.json_encode({ server_time = string.format("%d", nk.time()) })
end

local DEVICE_COLLECTION = "devices"
local DEVICE_KEY = "last"

-- The payload is the device id as plain text. When it differs from the one
-- last reported for the account, the account's connected devices hear about
-- it (the new device ignores its own id).
local function send_device_id(context, payload)
    local user_id = util.require_user(context)
    if type(payload) ~= "string" or payload == "" or #payload > 128 then
        error({ "invalid payload: expected a device id of 1 to 128 characters", util.INVALID_ARGUMENT })
    end
    local objects = nk.storage_read({
        { collection = DEVICE_COLLECTION, key = DEVICE_KEY, user_id = user_id },
    })
    local last = objects[1] and objects[1].value.device_id
    if last == payload then
        return nil
    end
    if last ~= nil then
        nk.notification_send(user_id, "DEVICE_ID", { device_id = payload }, util.SYSTEM_CODE, nil, false)
    end
    nk.storage_write({
        {
            collection = DEVICE_COLLECTION,
            key = DEVICE_KEY,
            user_id = user_id,
            value = { device_id = payload, time = nk.time() },
            permission_read = 0,
            permission_write = 0,
        },
    })
    return nil
end

-- The unique id the client signed in with is the account's user name.
local function my_unique_id(context, _)
    local user_id = util.require_user(context)
    local account = nk.account_get_id(user_id)
    return nk.json_encode({ unique_id = account.user.username })
end

nk.register_rpc(ping, "ping")
nk.register_rpc(server_time, "server_time")
nk.register_rpc(send_device_id, "send_device_id")
nk.register_rpc(my_unique_id, "my_unique_id")
