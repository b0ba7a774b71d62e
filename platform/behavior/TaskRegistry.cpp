#include "platform/behavior/TaskRegistry.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

namespace platform {

namespace {

struct TaskType {
    std::type_index type;
    TaskRegistry::Factory factory;
};

std::map<std::string, TaskType, std::less<>>& Tasks() {
    static std::map<std::string, TaskType, std::less<>> tasks;
    return tasks;
}

struct VariableType {
    std::type_index type;
    SharedVariableTypes::Factory factory;
};

std::map<std::string, VariableType, std::less<>>& VariableTypes() {
    static std::map<std::string, VariableType, std::less<>> types;
    return types;
}

}  // namespace

bool TaskRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    auto [it, added] = Tasks().try_emplace(std::string(name), TaskType{type, std::move(factory)});
    if (!added && it->second.type != type) {
        Debug::LogError("task type name \"" + std::string(name) + "\" is registered twice");
        return false;
    }
    return true;
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view name) {
    const auto it = Tasks().find(name);
    return it == Tasks().end() ? nullptr : it->second.factory();
}

bool TaskRegistry::Has(std::string_view name) {
    return Tasks().count(name) != 0;
}

bool SharedVariableTypes::Register(std::string_view name, std::type_index type, Factory factory) {
    auto [it, added] =
        VariableTypes().try_emplace(std::string(name), VariableType{type, std::move(factory)});
    if (!added && it->second.type != type) {
        Debug::LogError("shared variable type name \"" + std::string(name) +
                        "\" is registered twice");
        return false;
    }
    return true;
}

const SharedVariableTypes::Factory* SharedVariableTypes::Find(std::string_view name) {
    const auto it = VariableTypes().find(name);
    return it == VariableTypes().end() ? nullptr : &it->second.factory;
}

std::string SharedVariableTypes::NameOf(std::type_index type) {
    for (const auto& [name, entry] : VariableTypes())
        if (entry.type == type)
            return name;
    return "";
}

bool TaskReader::Missing(std::string_view key, bool required) {
    if (required)
        m_json.Error(key, "missing field");
    return !required;
}

bool TaskReader::UnknownVariable(std::string_view key, const std::string& name,
                                 std::type_index type) {
    const VariableTable::Entry* entry = m_variables.FindEntry(name);
    std::string wanted = SharedVariableTypes::NameOf(type);
    if (wanted.empty())
        wanted = "the field's type";
    if (!entry)
        m_json.Error(key, "no shared variable \"" + name + "\"");
    else
        m_json.Error(key, "shared variable \"" + name + "\" is not of type " + wanted);
    return false;
}

bool TaskReader::SharedName(const nlohmann::json& raw, std::string& name) {
    if (!raw.is_object())
        return false;
    const auto it = raw.find("shared");
    if (it == raw.end() || !it->is_string() || raw.size() != 1)
        return false;
    name = it->get<std::string>();
    return true;
}

bool TaskReader::ReadLiteral(const nlohmann::json& raw, std::string_view key, bool& out) {
    if (!raw.is_boolean()) {
        m_json.Error(key, "expects a boolean or { \"shared\": \"<variable>\" }");
        return false;
    }
    out = raw.get<bool>();
    return true;
}

bool TaskReader::ReadLiteral(const nlohmann::json& raw, std::string_view key, int& out) {
    if (!raw.is_number_integer()) {
        m_json.Error(key, "expects an integer or { \"shared\": \"<variable>\" }");
        return false;
    }
    out = raw.get<int>();
    return true;
}

bool TaskReader::ReadLiteral(const nlohmann::json& raw, std::string_view key, float& out) {
    if (!raw.is_number()) {
        m_json.Error(key, "expects a number or { \"shared\": \"<variable>\" }");
        return false;
    }
    out = raw.get<float>();
    return true;
}

bool TaskReader::ReadLiteral(const nlohmann::json& raw, std::string_view key, std::string& out) {
    if (!raw.is_string()) {
        m_json.Error(key, "expects a string or { \"shared\": \"<variable>\" }");
        return false;
    }
    out = raw.get<std::string>();
    return true;
}

}  // namespace platform
