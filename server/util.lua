--[[
Helpers shared by the game's procedures: the caller check, payload decoding
and the error codes the runtime maps to replies.
]]
local nk = require("nakama")

local M = {}

-- Status codes of errors raised as error({ message, code }).
M.INVALID_ARGUMENT = 3
M.NOT_FOUND = 5
M.PERMISSION_DENIED = 7

-- Notification code of the session's system subjects.
M.SYSTEM_CODE = 1

-- The calling user; procedures of a player refuse server-to-server calls.
function M.require_user(context)
    if context.user_id == nil or context.user_id == "" then
        error({ "this procedure needs a signed-in user", M.PERMISSION_DENIED })
    end
    return context.user_id
end

-- Procedures of the server itself (support tools, tests) refuse every
-- player session: only a server-to-server call, made with the http key, has
-- no user.
function M.require_server(context)
    if context.user_id ~= nil and context.user_id ~= "" then
        error({ "this procedure is for server-to-server calls only", M.PERMISSION_DENIED })
    end
end

-- Whether the user's account carries the administrator flag, which only
-- the server writes ("is_admin" in the account's metadata).
function M.is_admin(user_id)
    if user_id == nil or user_id == "" then
        return false
    end
    local ok, account = pcall(nk.account_get_id, user_id)
    local metadata = ok and account.user.metadata
    return type(metadata) == "table" and metadata.is_admin == true
end

-- Procedures of the support tools: an administrator's session, or a
-- server-to-server call (the http key); every other player is refused.
function M.require_admin(context)
    if context.user_id == nil or context.user_id == "" then
        return nil
    end
    if not M.is_admin(context.user_id) then
        error({ "this procedure is for administrators only", M.PERMISSION_DENIED })
    end
    return context.user_id
end

-- Collections only the server writes, each with the reason a client's write
-- is refused with.
local server_written = {}

local function refuse_server_written(_, payload)
    local objects = type(payload) == "table" and payload.objects
    if type(objects) == "table" then
        for _, o in pairs(objects) do
            local reason = type(o) == "table" and server_written[o.collection]
            if reason then
                error({ reason, M.PERMISSION_DENIED })
            end
        end
    end
    return payload
end

-- Refuses client writes into the collection; the server's own writes and
-- the owner's deletes go on. The runtime keeps one hook per request, so the
-- modules' collections share this one.
function M.refuse_client_writes(collection, reason)
    server_written[collection] = reason
    nk.register_req_before(refuse_server_written, "WriteStorageObjects")
end

-- The payload as a table; anything but a JSON object is refused.
function M.decode_object(payload)
    -- A JSON array decodes to a table as well; only the text tells them apart.
    local ok, value = pcall(nk.json_decode, payload or "")
    if not ok or type(value) ~= "table" or not string.find(payload, "^%s*{") then
        error({ "invalid payload: expected a JSON object", M.INVALID_ARGUMENT })
    end
    return value
end

-- An optional whole number field, 0 when absent.
function M.integer(t, name)
    local v = t[name]
    if v == nil then
        return 0
    end
    if type(v) ~= "number" or v ~= math.floor(v) then
        error({ "invalid payload: " .. name .. " must be an integer", M.INVALID_ARGUMENT })
    end
    return v
end

-- An optional text field, the empty text when absent.
function M.text(t, name)
    local v = t[name]
    if v == nil then
        return ""
    end
    if type(v) ~= "string" then
        error({ "invalid payload: " .. name .. " must be a string", M.INVALID_ARGUMENT })
    end
    return v
end

-- An optional list of user ids (texts), empty when absent.
function M.id_list(t, name, limit)
    local v = t[name]
    if v == nil then
        return {}
    end
    if type(v) ~= "table" then
        error({ "invalid payload: " .. name .. " must be a list of ids", M.INVALID_ARGUMENT })
    end
    local ids = {}
    for _, id in ipairs(v) do
        if type(id) ~= "string" then
            error({ "invalid payload: " .. name .. " must be a list of ids", M.INVALID_ARGUMENT })
        end
        ids[#ids + 1] = id
    end
    if #ids > limit then
        error({ "invalid payload: at most " .. limit .. " ids", M.INVALID_ARGUMENT })
    end
    return ids
end

-- An optional boolean field, false when absent.
function M.boolean(t, name)
    local v = t[name]
    if v == nil then
        return false
    end
    if type(v) ~= "boolean" then
        error({ "invalid payload: " .. name .. " must be a boolean", M.INVALID_ARGUMENT })
    end
    return v
end

return M
