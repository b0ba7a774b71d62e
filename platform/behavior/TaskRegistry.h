// The task types that tree assets can name, and the reader that hands a task
// its fields. Each task type registers itself once, in its .cpp file:
//
//   REGISTER_TASK(BehaviorActionNPCMove);
//
// Shared variable types are registered the same way, under the name tree
// assets give them ("bool", "int", "float", "string" are built in):
//
//   REGISTER_SHARED_VARIABLE_TYPE(platform::Ref<NPCBrain>, "NPCBrain");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/Task.h"
#include "platform/codec/JsonReader.h"

namespace platform {

class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;
    // False (and an error log) when the name is taken by another type.
    static bool Register(std::string_view name, std::type_index type, Factory factory);
    static std::unique_ptr<Task> Create(std::string_view name);
    static bool Has(std::string_view name);
};

class SharedVariableTypes {
public:
    // Makes a tree's variable of the type: its default value, or the one read
    // from `value` (null when the asset gives none). False on a bad value.
    using Factory =
        std::function<bool(JsonReader& reader, std::string_view key, VariableTable::Entry& out)>;
    static bool Register(std::string_view name, std::type_index type, Factory factory);
    static const Factory* Find(std::string_view name);
    // The registered name of a value type, or "".
    static std::string NameOf(std::type_index type);

    // A type whose variables start at their default value and take none from
    // the asset (references to components, set by code).
    template <class T>
    static bool RegisterDefault(std::string_view name) {
        return Register(name, typeid(T),
                        [](JsonReader& reader, std::string_view key, VariableTable::Entry& out) {
                            if (reader.Has(key)) {
                                reader.Error(key, "this variable type takes no value in the asset");
                                return false;
                            }
                            out = {typeid(T), std::make_shared<T>()};
                            return true;
                        });
    }
};

// The fields of one task, read from its node of the tree asset.
class TaskReader {
public:
    TaskReader(JsonReader& json, const VariableTable& variables)
        : m_json(json), m_variables(variables) {}

    JsonReader& Json() { return m_json; }

    // A shared field: { "shared": "Name" } binds it to the tree's variable of
    // that name (which must exist with the field's type); a plain value (for
    // bool, int, float and string fields) is the field's own.
    template <class T>
    bool Shared(std::string_view key, SharedVariable<T>& field, bool required = false) {
        const nlohmann::json* raw = m_json.Raw(key);
        if (!raw)
            return Missing(key, required);
        std::string name;
        if (SharedName(*raw, name)) {
            auto storage = m_variables.Find<T>(name);
            if (!storage)
                return UnknownVariable(key, name, typeid(T));
            field.Bind(name, std::move(storage));
            return true;
        }
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                      std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
            T value{};
            if (!ReadLiteral(*raw, key, value))
                return false;
            field.SetValue(std::move(value));
            return true;
        } else {
            m_json.Error(key, "expects { \"shared\": \"<variable>\" }");
            return false;
        }
    }

    // Names of other tasks of the same tree, resolved once the whole tree is
    // built; a name that no task of type T carries is an error then.
    template <class T>
    void TaskReferences(std::string_view key, std::vector<T*>& out) {
        std::vector<std::string> names;
        if (!m_json.Optional(key, names))
            return;
        m_references.push_back({std::string(key), std::move(names), [&out](Task* task) {
                                    T* typed = dynamic_cast<T*>(task);
                                    if (typed)
                                        out.push_back(typed);
                                    return typed != nullptr;
                                }});
    }

    struct Reference {
        std::string key;
        std::vector<std::string> names;
        std::function<bool(Task*)> assign;
    };
    std::vector<Reference>& References() { return m_references; }

private:
    bool Missing(std::string_view key, bool required);
    bool UnknownVariable(std::string_view key, const std::string& name, std::type_index type);
    static bool SharedName(const nlohmann::json& raw, std::string& name);
    bool ReadLiteral(const nlohmann::json& raw, std::string_view key, bool& out);
    bool ReadLiteral(const nlohmann::json& raw, std::string_view key, int& out);
    bool ReadLiteral(const nlohmann::json& raw, std::string_view key, float& out);
    bool ReadLiteral(const nlohmann::json& raw, std::string_view key, std::string& out);

    JsonReader& m_json;
    const VariableTable& m_variables;
    std::vector<Reference> m_references;
};

#define SURVIVOR_TASK_CONCAT_INNER(a, b) a##b
#define SURVIVOR_TASK_CONCAT(a, b) SURVIVOR_TASK_CONCAT_INNER(a, b)

// Registers a task type under its own (unqualified) name.
#define REGISTER_TASK(Type)                                                                   \
    [[maybe_unused]] static const bool SURVIVOR_TASK_CONCAT(s_taskRegistered_, __COUNTER__) = \
        ::platform::TaskRegistry::Register(#Type, std::type_index(typeid(Type)),              \
                                           [] { return std::make_unique<Type>(); })

#define REGISTER_SHARED_VARIABLE_TYPE(ValueType, Name)                                       \
    [[maybe_unused]] static const bool SURVIVOR_TASK_CONCAT(s_varRegistered_, __COUNTER__) = \
        ::platform::SharedVariableTypes::RegisterDefault<ValueType>(Name)

}  // namespace platform
