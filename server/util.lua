--[[
Helpers shared by the game's procedures: the caller check, payload decoding
and the error codes the runtime maps to replies.
]]
local nk = require("nakama")

local M = {}

-- Status codes of errors raised as error({ message, code }).
M.INVALID_ARGUMENT = 3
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
