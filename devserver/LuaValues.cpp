#include "devserver/LuaValues.h"

#include <algorithm>
#include <cmath>

#include <lua5.1/lua.hpp>

namespace devserver::lua {

int ToInt(double n) {
    if (!(n == n))
        return 0;
    return static_cast<int>(std::clamp(n, -2147483648.0, 2147483647.0));
}

std::string ToText(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

void RawField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, index);
}

bool StringField(lua_State* L, int index, const char* name, std::string& out, bool required,
                 std::string& err) {
    RawField(L, index, name);
    const int type = lua_type(L, -1);
    bool ok = true;
    if (type == LUA_TSTRING)
        out = ToText(L, -1);
    else if (type != LUA_TNIL || required) {
        err = std::string("expects a string field ") + name;
        ok = false;
    }
    lua_pop(L, 1);
    return ok;
}

bool IntField(lua_State* L, int index, const char* name, int& out, std::string& err) {
    RawField(L, index, name);
    bool ok = true;
    if (lua_type(L, -1) == LUA_TNUMBER)
        out = ToInt(lua_tonumber(L, -1));
    else if (!lua_isnil(L, -1)) {
        err = std::string("expects a number field ") + name;
        ok = false;
    }
    lua_pop(L, 1);
    return ok;
}

void SetString(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, name);
}

void SetNumber(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

void PushJson(lua_State* L, const nlohmann::json& value, int depth) {
    lua_checkstack(L, 4);
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            lua_createtable(L, 0, static_cast<int>(value.size()));
            if (depth < MAX_DEPTH) {
                for (auto it = value.begin(); it != value.end(); ++it) {
                    lua_pushlstring(L, it.key().data(), it.key().size());
                    PushJson(L, it.value(), depth + 1);
                    lua_rawset(L, -3);
                }
            }
            break;
        case nlohmann::json::value_t::array: {
            lua_createtable(L, static_cast<int>(value.size()), 0);
            int i = 1;
            if (depth < MAX_DEPTH) {
                for (const auto& item : value) {
                    PushJson(L, item, depth + 1);
                    lua_rawseti(L, -2, i++);
                }
            }
            break;
        }
        case nlohmann::json::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case nlohmann::json::value_t::boolean:
            lua_pushboolean(L, value.get<bool>());
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            lua_pushnumber(L, value.get<double>());
            break;
        default:
            lua_pushnil(L);
            break;
    }
}

bool ToJson(lua_State* L, int index, int depth, nlohmann::json& out, std::string& err) {
    if (depth > MAX_DEPTH) {
        err = "value nested too deeply";
        return false;
    }
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            out = nullptr;
            return true;
        case LUA_TBOOLEAN:
            out = lua_toboolean(L, index) != 0;
            return true;
        case LUA_TNUMBER: {
            const double n = lua_tonumber(L, index);
            if (!std::isfinite(n)) {
                err = "cannot encode a number that is not finite";
                return false;
            }
            if (n == std::floor(n) && std::fabs(n) < 9.0e15)
                out = static_cast<int64_t>(n);
            else
                out = n;
            return true;
        }
        case LUA_TSTRING:
            out = ToText(L, index);
            return true;
        case LUA_TTABLE: {
            lua_checkstack(L, 4);
            size_t count = 0;
            bool sequence = true;
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                ++count;
                if (lua_type(L, -2) != LUA_TNUMBER) {
                    sequence = false;
                } else {
                    const double k = lua_tonumber(L, -2);
                    if (k != std::floor(k) || k < 1)
                        sequence = false;
                }
                lua_pop(L, 1);
            }
            if (sequence && count > 0 && lua_objlen(L, index) != count)
                sequence = false;
            if (sequence && count > 0) {
                out = nlohmann::json::array();
                for (size_t i = 1; i <= count; ++i) {
                    lua_rawgeti(L, index, static_cast<int>(i));
                    nlohmann::json item;
                    const bool ok = ToJson(L, -1, depth + 1, item, err);
                    lua_pop(L, 1);
                    if (!ok)
                        return false;
                    out.push_back(std::move(item));
                }
                return true;
            }
            out = nlohmann::json::object();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                const int keyType = lua_type(L, -2);
                if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER) {
                    lua_pop(L, 2);
                    err = "cannot encode a table key that is not a string or number";
                    return false;
                }
                // lua_tolstring would turn a number key into a string in place
                // and break lua_next, so convert a copy.
                lua_pushvalue(L, -2);
                const std::string key = ToText(L, -1);
                lua_pop(L, 1);
                nlohmann::json item;
                if (!ToJson(L, -1, depth + 1, item, err)) {
                    lua_pop(L, 2);
                    return false;
                }
                out[key] = std::move(item);
                lua_pop(L, 1);
            }
            return true;
        }
        default:
            err =
                std::string("cannot encode a value of type ") + lua_typename(L, lua_type(L, index));
            return false;
    }
}

}  // namespace devserver::lua
