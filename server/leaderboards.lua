--[[
Leaderboards, and the read queries of the support tools. The payloads are
plain text, not JSON.

  create_leaderboard  the board's id: the global board "global_lb" or one of
                      its country partitions, "global_lb." and two lower-case
                      letters; any other id is refused. A board ranks by
                      score, then sub-score, highest first, and keeps each
                      player's best pair; creating one that exists changes
                      nothing. No reply.
  drop_leaderboard    the board's id; the board and its records go.
                      Administrators only. No reply.
  custom_query        a read query as the client's query builder writes it:
                        SELECT * FROM <collection>
                          [WHERE <condition> {AND|OR <condition>}]
                          [ORDER BY <column> ASC|DESC] [OFFSET <n> ROWS]
                          [LIMIT <n> | FETCH NEXT <n> ROWS ONLY];
                      each condition "[NOT ]<column> <operator> '<text>'"
                      (a quote inside the text doubled), the operators
                      >=, =, <, >, <>, <=, LIKE, and BETWEEN '<text>' AND
                      '<text>'; AND binds closer than OR. Administrators only.
                      Anything else is refused before any query runs. The
                      collections and the columns a query may read and test
                      are the ones below, never a sign-in id, a token or a
                      stored value; every text is bound as a parameter.
                      Answers {"rows": [...]}, at most MAX_ROWS of them.
]]
local nk = require("nakama")

local util = require("util")

local GLOBAL_BOARD = "global_lb"
local MAX_QUERY_BYTES = 4096
local MAX_CONDITIONS = 32
local MAX_ROWS = 1000
local MAX_OFFSET = 1000000

-- What each collection of a query reads: its table and the columns shown,
-- in order; numeric columns compare as numbers.
local COLLECTIONS = {
    users = {
        table = "users",
        columns = {
            "id", "username", "display_name", "avatar_url", "lang_tag", "location", "timezone",
            "create_time", "update_time",
        },
        numeric = { create_time = true, update_time = true },
    },
    storage = {
        table = "storage",
        columns = {
            "collection", "key", "user_id", "version", "read", "write", "create_time",
            "update_time",
        },
        numeric = { read = true, write = true, create_time = true, update_time = true },
    },
    leaderboard_record = {
        table = "leaderboard_record",
        columns = {
            "leaderboard_id", "owner_id", "username", "score", "subscore", "num_score",
            "metadata", "create_time", "update_time", "expiry_time",
        },
        numeric = {
            score = true, subscore = true, num_score = true, create_time = true,
            update_time = true, expiry_time = true,
        },
    },
}

local COMPARISONS = { [">="] = true, ["="] = true, ["<"] = true, [">"] = true, ["<>"] = true, ["<="] = true }

local function is_board_id(id)
    return id == GLOBAL_BOARD or string.find(id, "^global_lb%.%l%l$") ~= nil
end

local function create_leaderboard(_, payload)
    local id = payload or ""
    if not is_board_id(id) then
        error({ "invalid leaderboard id: only " .. GLOBAL_BOARD .. " and its two-letter country partitions",
            util.INVALID_ARGUMENT })
    end
    nk.leaderboard_create(id, false, "desc", "best", nil, {})
    return nil
end

local function drop_leaderboard(context, payload)
    util.require_admin(context)
    local id = payload or ""
    if id == "" then
        error({ "invalid payload: expected a leaderboard id", util.INVALID_ARGUMENT })
    end
    nk.leaderboard_delete(id)
    return nil
end

local function refuse(reason)
    error({ "custom_query refused: " .. reason, util.INVALID_ARGUMENT })
end

-- The query text as words, numbers, text literals (their doubled quotes
-- undone) and symbols; any other character refuses it.
local function tokenize(text)
    local tokens = {}
    local i, n = 1, #text
    while i <= n do
        local c = string.sub(text, i, i)
        if string.find(c, "^%s") then
            i = i + 1
        elseif string.find(c, "^[%a_]") then
            local word = string.match(text, "^[%w_]+", i)
            tokens[#tokens + 1] = { kind = "word", text = word, upper = string.upper(word) }
            i = i + #word
        elseif string.find(c, "^%d") then
            local digits = string.match(text, "^%d+", i)
            tokens[#tokens + 1] = { kind = "number", text = digits }
            i = i + #digits
        elseif c == "'" then
            local parts = {}
            local j = i + 1
            while true do
                local close = string.find(text, "'", j, true)
                if close == nil then
                    refuse("a text literal is not closed")
                end
                parts[#parts + 1] = string.sub(text, j, close - 1)
                if string.sub(text, close + 1, close + 1) == "'" then
                    parts[#parts + 1] = "'"
                    j = close + 2
                else
                    j = close + 1
                    break
                end
            end
            tokens[#tokens + 1] = { kind = "literal", text = table.concat(parts) }
            i = j
        else
            local symbol = string.match(text, "^[<>]=", i) or string.match(text, "^<>", i)
                or string.match(text, "^[=<>%*;]", i)
            if symbol == nil then
                refuse("unexpected character")
            end
            tokens[#tokens + 1] = { kind = "symbol", text = symbol }
            i = i + #symbol
        end
    end
    return tokens
end

-- The SQL text and its parameters for a query of the builder's form.
local function translate(text)
    if #text > MAX_QUERY_BYTES then
        refuse("the query is longer than " .. MAX_QUERY_BYTES .. " bytes")
    end
    local tokens = tokenize(text)
    local pos = 1
    local params = {}

    local function peek()
        return tokens[pos]
    end
    local function accept_word(word)
        local t = tokens[pos]
        if t ~= nil and t.kind == "word" and t.upper == word then
            pos = pos + 1
            return true
        end
        return false
    end
    local function expect_word(word)
        if not accept_word(word) then
            refuse("expected " .. word)
        end
    end
    local function accept_symbol(symbol)
        local t = tokens[pos]
        if t ~= nil and t.kind == "symbol" and t.text == symbol then
            pos = pos + 1
            return true
        end
        return false
    end
    local function expect_count(largest)
        local t = tokens[pos]
        if t == nil or t.kind ~= "number" or #t.text > 7 or tonumber(t.text) > largest then
            refuse("expected a row count of at most " .. largest)
        end
        pos = pos + 1
        return tonumber(t.text)
    end
    local function bind(value)
        params[#params + 1] = value
        return "$" .. #params
    end

    expect_word("SELECT")
    if not accept_symbol("*") then
        refuse("expected *")
    end
    expect_word("FROM")
    local name = peek()
    local collection = name ~= nil and name.kind == "word" and COLLECTIONS[string.lower(name.text)]
    if not collection then
        refuse("unknown collection")
    end
    pos = pos + 1
    local allowed = {}
    for _, column in ipairs(collection.columns) do
        allowed[column] = true
    end
    local function expect_column()
        local t = tokens[pos]
        local column = t ~= nil and t.kind == "word" and string.lower(t.text)
        if not column or not allowed[column] then
            refuse("unknown column")
        end
        pos = pos + 1
        return column
    end
    local function expect_value(column, like)
        local t = tokens[pos]
        if t == nil or t.kind ~= "literal" then
            refuse("expected a text literal")
        end
        pos = pos + 1
        if not like and collection.numeric[column] and string.find(t.text, "^%-?%d+$") then
            return bind(tonumber(t.text))
        end
        return bind(t.text)
    end
    local function condition()
        local negated = accept_word("NOT")
        local column = expect_column()
        local quoted = '"' .. column .. '"'
        local sql
        local t = peek()
        if t ~= nil and t.kind == "symbol" and COMPARISONS[t.text] then
            pos = pos + 1
            sql = quoted .. " " .. t.text .. " " .. expect_value(column, false)
        elseif accept_word("LIKE") then
            sql = quoted .. " LIKE " .. expect_value(column, true)
        elseif accept_word("BETWEEN") then
            local low = expect_value(column, false)
            expect_word("AND")
            sql = quoted .. " BETWEEN " .. low .. " AND " .. expect_value(column, false)
        else
            refuse("unsupported operator")
        end
        if negated then
            return "NOT (" .. sql .. ")"
        end
        return sql
    end

    local sql = "SELECT "
    for i, column in ipairs(collection.columns) do
        sql = sql .. (i > 1 and ", " or "") .. '"' .. column .. '"'
    end
    sql = sql .. " FROM " .. collection.table
    if accept_word("WHERE") then
        local conditions = { condition() }
        while true do
            local joiner = (accept_word("AND") and "AND") or (accept_word("OR") and "OR")
            if not joiner then
                break
            end
            if #conditions >= MAX_CONDITIONS then
                refuse("more than " .. MAX_CONDITIONS .. " conditions")
            end
            conditions[#conditions + 1] = joiner
            conditions[#conditions + 1] = condition()
        end
        sql = sql .. " WHERE (" .. table.concat(conditions, " ") .. ")"
    end
    if accept_word("ORDER") then
        expect_word("BY")
        local column = expect_column()
        local direction = (accept_word("ASC") and "ASC") or (accept_word("DESC") and "DESC")
        if not direction then
            refuse("expected ASC or DESC")
        end
        sql = sql .. ' ORDER BY "' .. column .. '" ' .. direction
    end
    local offset = 0
    if accept_word("OFFSET") then
        offset = expect_count(MAX_OFFSET)
        expect_word("ROWS")
    end
    local limit = MAX_ROWS
    if accept_word("LIMIT") then
        limit = expect_count(MAX_ROWS)
    elseif accept_word("FETCH") then
        expect_word("NEXT")
        limit = expect_count(MAX_ROWS)
        expect_word("ROWS")
        expect_word("ONLY")
    end
    if not accept_symbol(";") then
        refuse("expected the end of the query")
    end
    if pos <= #tokens then
        refuse("text after the end of the query")
    end
    sql = sql .. " LIMIT " .. bind(limit) .. " OFFSET " .. bind(offset)
    return sql, params
end

local function custom_query(context, payload)
    util.require_admin(context)
    local sql, params = translate(payload or "")
    local rows = nk.sql_query(sql, params)
    if #rows == 0 then
        -- An empty table would encode as an object.
        return '{"rows":[]}'
    end
    return nk.json_encode({ rows = rows })
end

nk.register_rpc(create_leaderboard, "create_leaderboard")
nk.register_rpc(drop_leaderboard, "drop_leaderboard")
nk.register_rpc(custom_query, "custom_query")
