// Moving values between the embedded Lua and C++: numbers, strings, table
// fields, and JSON both ways (tables with consecutive keys from 1 are arrays).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "devserver/JsonText.h"

struct lua_State;

namespace devserver::lua {

// Nesting deeper than this is refused (ToJson) or cut (PushJson); JSON text
// that clients send is held to the same limit before it reaches Lua.
constexpr int MAX_DEPTH = MAX_JSON_DEPTH;

// Lua numbers are doubles; out-of-range ones clamp instead of overflowing.
int ToInt(double n);
std::string ToText(lua_State* L, int index);
// The field of the table at index (absolute), pushed; raw, so metatables of
// module tables cannot run here.
void RawField(lua_State* L, int index, const char* name);
// A string field; a missing one is an error only when required.
bool StringField(lua_State* L, int index, const char* name, std::string& out, bool required,
                 std::string& err);
bool IntField(lua_State* L, int index, const char* name, int& out, std::string& err);
// Set a field of the table on top of the stack.
void SetString(lua_State* L, const char* name, const std::string& value);
void SetNumber(lua_State* L, const char* name, double value);
void PushJson(lua_State* L, const nlohmann::json& value, int depth);
bool ToJson(lua_State* L, int index, int depth, nlohmann::json& out, std::string& err);

}  // namespace devserver::lua
