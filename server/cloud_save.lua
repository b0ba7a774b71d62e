--[[
Cloud save: one save per account, uploaded with "save_game" and handed out
with "load_game". The server decides which copy wins from the client's
counters and progress figures; the client never compares saves itself.

  save_count   grows with every stored upload; a device that last saw a
               lower count is behind another device.
  force_count  grows with every forced upload (support tools); a device that
               last saw a lower count must download before it may upload.
  progress, progress2, progress3
               figures that only grow in normal play (experience, city
               level, items crafted), compared in that order.
]]
local nk = require("nakama")

local util = require("util")

local M = {}

local COLLECTION = "cloud_save"
local KEY = "save"

local function read_save(user_id)
    local objects = nk.storage_read({ { collection = COLLECTION, key = KEY, user_id = user_id } })
    if objects[1] == nil then
        return nil, nil
    end
    return objects[1].value, objects[1].version
end

-- -1, 0 or 1 as a's progress is below, equal to or above b's.
local function compare_progress(a, b)
    for _, name in ipairs({ "progress", "progress2", "progress3" }) do
        local x, y = a[name] or 0, b[name] or 0
        if x < y then
            return -1
        elseif x > y then
            return 1
        end
    end
    return 0
end

local function save_game(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    if type(p.base64) ~= "string" or p.base64 == "" or not pcall(nk.base64_decode, p.base64) then
        error({ "invalid payload: base64 must hold a save in base64", util.INVALID_ARGUMENT })
    end
    local upload = {
        progress = util.integer(p, "progress"),
        progress2 = util.integer(p, "progress2"),
        progress3 = util.integer(p, "progress3"),
        force_count = util.integer(p, "force_count"),
    }
    local premium_currency = util.integer(p, "premium_currency")
    local is_hacked = util.boolean(p, "isHacked")
    local force = util.boolean(p, "force")
    local force_download = util.boolean(p, "force_download")

    local stored, version = read_save(user_id)
    if stored ~= nil and not force then
        if (stored.force_count or 0) > upload.force_count then
            return nk.json_encode({
                error = "outdated",
                message = "The server holds a save set by support; download it first",
            })
        end
        if compare_progress(upload, stored) < 0 then
            return nk.json_encode({
                error = "conflict",
                message = "The server's save has more progress than this upload",
            })
        end
    end

    local save_count = (stored and stored.save_count or 0) + 1
    local force_count = stored and stored.force_count or 0
    if force or force_download then
        -- Every device of the account downloads this save before its next upload.
        force_count = force_count + 1
    end
    nk.storage_write({
        {
            collection = COLLECTION,
            key = KEY,
            user_id = user_id,
            value = {
                base64 = p.base64,
                progress = upload.progress,
                progress2 = upload.progress2,
                progress3 = upload.progress3,
                premium_currency = premium_currency,
                is_hacked = is_hacked,
                save_count = save_count,
                force_count = force_count,
                time = nk.time(),
            },
            -- Written over the version read, so two uploads racing cannot
            -- both pass the checks above.
            version = version or "*",
            permission_read = 0,
            permission_write = 0,
        },
    })
    nk.logger_info(string.format("Stored save %d of user %s", save_count, user_id))
    return nk.json_encode({ save_count = save_count, force_count = force_count })
end

local function load_game(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    local client = {
        progress = util.integer(p, "progress"),
        progress2 = util.integer(p, "progress2"),
        progress3 = util.integer(p, "progress3"),
        force_count = util.integer(p, "force_count"),
        save_count = util.integer(p, "save_count"),
    }
    local stored = read_save(user_id)
    if stored == nil then
        return nk.json_encode({ message = "No save on the server" })
    end
    -- All zero: a forced download, or a device that never saw a save.
    local fresh = client.force_count == 0 and client.save_count == 0 and client.progress == 0
        and client.progress2 == 0 and client.progress3 == 0
    local newer = (stored.force_count or 0) > client.force_count
        or ((stored.save_count or 0) > client.save_count and compare_progress(stored, client) >= 0)
    if not fresh and not newer then
        return nk.json_encode({ message = "The device's save is up to date" })
    end
    return nk.json_encode({
        base64 = stored.base64,
        save_count = stored.save_count,
        force_count = stored.force_count,
    })
end

-- The saves are the server's alone. A stored save is closed to clients by
-- its write permission 0, but a client could still create the object before
-- the first upload, with counters of its own that load_game would then hand
-- out as the server's save: client writes into the collection are refused.
util.refuse_client_writes(COLLECTION, "the cloud save is written by the server only")

nk.register_rpc(save_game, "save_game")
nk.register_rpc(load_game, "load_game")

-- For the support tools: the stored save record of the user (nil for none),
-- and its removal.
M.read_save = read_save

function M.delete_save(user_id)
    nk.storage_delete({ { collection = COLLECTION, key = KEY, user_id = user_id } })
end

return M
