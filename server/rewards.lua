--[[
Server rewards. A reward is a storage object of its player in the collection
"rewards": its key names it, its value (a JSON object) says what it gives.
The player learns of new rewards from the account metadata's "reward_index",
which grows with every grant and never falls, and from a persistent "REWARD"
notification. The player takes a reward by deleting its object through the
storage API; only the server writes the collection.

  get_all_rewards       {"entry_count": n}: the caller's rewards, oldest
                        first, at most n (1 to 100, more counts as 100):
                        {"entries": [{"key": text, "value": JSON object as
                        text}]}.
  all_rewards_consumed  the player took every reward it was given. Rewards
                        left past the player's last page move the reward
                        index on, so the next account load fetches them;
                        otherwise nothing changes. No reply.
  send_reward           an administrator's session or a server-to-server
                        call (the http key): {"target_id": user id, "value":
                        JSON object}; grants the value to the player and
                        answers {"key"}.
]]
local nk = require("nakama")

local util = require("util")

local M = {}

local COLLECTION = "rewards"
local NOTIFICATION_SUBJECT = "REWARD"
local INDEX_KEY = "reward_index"
local MAX_ENTRIES = 100

local function metadata_of(user_id)
    local account = nk.account_get_id(user_id)
    local metadata = account.user.metadata
    if type(metadata) ~= "table" then
        metadata = {}
    end
    return metadata
end

local function index_of(metadata)
    local index = metadata[INDEX_KEY]
    if type(index) ~= "number" or index ~= index or index < 0 then
        return 0
    end
    return math.floor(index)
end

local function set_index(user_id, metadata, index)
    metadata[INDEX_KEY] = index
    nk.account_update_id(user_id, metadata)
end

-- Only the server writes rewards; their owner may read and delete them.
util.refuse_client_writes(COLLECTION, "rewards are written by the server only")

-- Grants a reward to the player: stores it, moves the reward index on and
-- notifies the player's devices. value is a table that encodes as a JSON
-- object. Answers the reward's key. Keys follow the reward index, so they
-- sort in the order of the grants.
function M.grant(user_id, value)
    local metadata = metadata_of(user_id)
    local index = index_of(metadata) + 1
    local key = string.format("reward_%010d", index)
    -- Written only when absent: a grant racing another for the same index
    -- fails instead of replacing a reward the player has not taken.
    nk.storage_write({
        {
            collection = COLLECTION,
            key = key,
            user_id = user_id,
            value = value,
            version = "*",
            permission_read = 1,
            permission_write = 1,
        },
    })
    set_index(user_id, metadata, index)
    nk.notification_send(user_id, NOTIFICATION_SUBJECT, { key = key, value = value }, util.SYSTEM_CODE, nil, true)
    nk.logger_info(string.format("Granted reward %s to user %s", key, user_id))
    return key
end

local function get_all_rewards(context, payload)
    local user_id = util.require_user(context)
    local p = util.decode_object(payload)
    local count = util.integer(p, "entry_count")
    if count < 1 then
        error({ "invalid payload: entry_count must be at least 1", util.INVALID_ARGUMENT })
    end
    local objects = nk.storage_list(user_id, COLLECTION, math.min(count, MAX_ENTRIES), nil)
    -- Written out by hand: an empty table would encode as {}, not [].
    local entries = {}
    for _, o in ipairs(objects) do
        entries[#entries + 1] = nk.json_encode({ key = o.key, value = nk.json_encode(o.value) })
    end
    return '{"entries":[' .. table.concat(entries, ",") .. "]}"
end

local function all_rewards_consumed(context, _)
    local user_id = util.require_user(context)
    local objects = nk.storage_list(user_id, COLLECTION, 1, nil)
    if objects[1] ~= nil then
        local metadata = metadata_of(user_id)
        local index = index_of(metadata) + 1
        set_index(user_id, metadata, index)
        nk.logger_info(string.format("User %s has rewards left; reward index now %d", user_id, index))
    end
    return nil
end

local function send_reward(context, payload)
    util.require_admin(context)
    local p = util.decode_object(payload)
    local target = util.text(p, "target_id")
    local value = p.value
    if type(value) ~= "table" or string.sub(nk.json_encode(value), 1, 1) ~= "{" then
        error({ "invalid payload: value must be a JSON object", util.INVALID_ARGUMENT })
    end
    if target == "" or not pcall(nk.account_get_id, target) then
        error({ "no such user: " .. target, util.NOT_FOUND })
    end
    return nk.json_encode({ key = M.grant(target, value) })
end

nk.register_rpc(get_all_rewards, "get_all_rewards")
nk.register_rpc(all_rewards_consumed, "all_rewards_consumed")
nk.register_rpc(send_reward, "send_reward")

return M
