--[[
Account links by code. The player asks for a code on the device that plays
the account to keep, and enters it on another device; the entering device's
account is then linked: its metadata's "link" names the code's account by
its user name (the unique id that account's devices sign in with), and every
later sign-in of the entering device moves on to that account. The payloads
are plain text, not JSON.

  generate_link_code  empty payload; answers {"link_code"}: a number of
                      CODE_DIGITS digits, good for one use within
                      CODE_LIFETIME_MS. A new code replaces the account's
                      previous one.
  validate_link_code  "code_" and the code in decimal digits; links the
                      caller's account to the code's account and uses the
                      code up; no reply. Refused: a payload of another form
                      (INVALID_ARGUMENT), the caller's own code
                      (INVALID_ARGUMENT), a code that is unknown, used or
                      expired (NOT_FOUND, counted as a failed attempt), and
                      every call of an account with MAX_FAILURES failed
                      attempts in the current window (RESOURCE_EXHAUSTED),
                      the right code included, until the window passes.
  unlink_account      empty payload; removes the caller's "link" (the
                      device's own account, loaded before the link is
                      followed); no reply.

Codes and attempt counts are storage objects only the server owns and
reads: a client can neither list codes nor reset its count.
]]
local nk = require("nakama")

local util = require("util")

local CODES = "link_codes"
local OWNERS = "link_code_owners"
local ATTEMPTS = "link_code_attempts"

local CODE_DIGITS = 8
local CODE_LIFETIME_MS = 10 * 60 * 1000
local MAX_FAILURES = 5
local FAILURE_WINDOW_MS = 10 * 60 * 1000
local MAX_DRAWS = 20
local RESOURCE_EXHAUSTED = 8

local function read(collection, key)
    return nk.storage_read({ { collection = collection, key = key } })[1]
end

-- Writes the server's object; with only_new, false when it already exists.
local function write(collection, key, value, only_new)
    return pcall(nk.storage_write, {
        {
            collection = collection,
            key = key,
            value = value,
            version = only_new and "*" or nil,
            permission_read = 0,
            permission_write = 0,
        },
    })
end

local function delete(collection, key)
    pcall(nk.storage_delete, { { collection = collection, key = key } })
end

-- A code of CODE_DIGITS digits, never with a leading zero, from the random
-- bits of a version 4 id (32 of them, far more than the code needs).
local function draw_code()
    local low = 10 ^ (CODE_DIGITS - 1)
    local bits = tonumber(string.sub(string.gsub(nk.uuid_v4(), "-", ""), 1, 8), 16)
    return low + bits % (10 ^ CODE_DIGITS - low)
end

local function generate_link_code(context, _)
    local user_id = util.require_user(context)
    local username = nk.account_get_id(user_id).user.username
    local now = nk.time()
    local previous = read(OWNERS, user_id)
    if previous ~= nil then
        local old = read(CODES, previous.value.code)
        if old ~= nil and old.value.user_id == user_id then
            delete(CODES, previous.value.code)
        end
    end
    for _ = 1, MAX_DRAWS do
        local code = string.format("%d", draw_code())
        local held = read(CODES, code)
        if held ~= nil and held.value.expires <= now then
            delete(CODES, code)
            held = nil
        end
        local value = { user_id = user_id, username = username, expires = now + CODE_LIFETIME_MS }
        if held == nil and write(CODES, code, value, true) then
            write(OWNERS, user_id, { code = code }, false)
            return nk.json_encode({ link_code = tonumber(code) })
        end
    end
    error({ "no free link code found, try again", util.INVALID_ARGUMENT })
end

-- The caller's failed attempts in the current window: { since, failures }.
local function attempts_of(user_id, now)
    local held = read(ATTEMPTS, user_id)
    if held == nil or held.value.since + FAILURE_WINDOW_MS <= now then
        return { since = now, failures = 0 }
    end
    return held.value
end

local function count_failure(user_id, attempts)
    attempts.failures = attempts.failures + 1
    write(ATTEMPTS, user_id, attempts, false)
end

-- The unique id the linked device is to sign in with: the code account's
-- own user name, or the account it is itself linked to, since a sign-in
-- follows one link only.
local function link_target(account)
    local metadata = account.user.metadata
    if type(metadata) == "table" and type(metadata.link) == "string" and metadata.link ~= "" then
        return metadata.link
    end
    return account.user.username
end

local function metadata_of(account)
    local metadata = account.user.metadata
    return type(metadata) == "table" and metadata or {}
end

local function validate_link_code(context, payload)
    local user_id = util.require_user(context)
    local digits = string.match(payload or "", "^code_(%-?%d+)$")
    if digits == nil or #digits > CODE_DIGITS + 1 then
        error({ "invalid payload: expected code_ and the code's digits", util.INVALID_ARGUMENT })
    end
    local now = nk.time()
    local attempts = attempts_of(user_id, now)
    if attempts.failures >= MAX_FAILURES then
        error({ "too many wrong link codes, try again later", RESOURCE_EXHAUSTED })
    end
    -- The stored key is the plain decimal form: "007" is not the code 7.
    local code = string.format("%d", tonumber(digits))
    local held = code == digits and read(CODES, code) or nil
    if held ~= nil and held.value.expires <= now then
        delete(CODES, code)
        held = nil
    end
    if held == nil then
        count_failure(user_id, attempts)
        error({ "unknown or expired link code", util.NOT_FOUND })
    end
    local caller = nk.account_get_id(user_id)
    local ok, owner = pcall(nk.account_get_id, held.value.user_id)
    if not ok then
        delete(CODES, code)
        count_failure(user_id, attempts)
        error({ "unknown or expired link code", util.NOT_FOUND })
    end
    local target = link_target(owner)
    if held.value.user_id == user_id or target == caller.user.username then
        error({ "a device cannot be linked to its own account", util.INVALID_ARGUMENT })
    end
    delete(CODES, code)
    delete(OWNERS, held.value.user_id)
    delete(ATTEMPTS, user_id)
    local metadata = metadata_of(caller)
    metadata.link = target
    nk.account_update_id(user_id, metadata)
    nk.logger_info("account " .. user_id .. " linked to account " .. held.value.user_id)
    return nil
end

local function unlink_account(context, _)
    local user_id = util.require_user(context)
    local account = nk.account_get_id(user_id)
    local metadata = metadata_of(account)
    if metadata.link ~= nil then
        metadata.link = nil
        nk.account_update_id(user_id, metadata)
        nk.logger_info("account " .. user_id .. " unlinked")
    end
    return nil
end

nk.register_rpc(generate_link_code, "generate_link_code")
nk.register_rpc(validate_link_code, "validate_link_code")
nk.register_rpc(unlink_account, "unlink_account")
