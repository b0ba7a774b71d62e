--[[
The remote configuration record that developer tools fetch over HTTP with
the http key (GET /v2/rpc/remote_config_main?http_key=...). The game does
not read it; it is the place for settings a deployment wants to change
without a new client.

  remote_config_main  server-to-server only (the http key); answers the
                      record as a JSON object:
                        config_version   integer, grows with every change
                                         of the record's meaning
                        refresh_seconds  how long a fetched record may be
                                         kept before it is fetched again
                        message          text to show developers; may be
                                         empty
]]
local nk = require("nakama")

local util = require("util")

local RECORD = {
    config_version = 1,
    refresh_seconds = 3600,
    message = "",
}

local function remote_config_main(context, _)
    util.require_server(context)
    return nk.json_encode(RECORD)
end

nk.register_rpc(remote_config_main, "remote_config_main")
