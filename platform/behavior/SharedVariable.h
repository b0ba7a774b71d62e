// Shared variables: values that the tasks of one tree read and write
// together. A task field of type `SharedVariable<T>` either holds its own
// value or, bound by name when the tree is built, the tree's variable of that
// name; copies of a variable share its storage.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

template <class T>
class SharedVariable {
public:
    using ValueType = T;

    SharedVariable() : m_value(std::make_shared<T>()) {}
    // A new, unbound variable holding the value.
    SharedVariable(T value) : m_value(std::make_shared<T>(std::move(value))) {}  // NOLINT

    const T& Value() const { return *m_value; }
    void SetValue(T value) { *m_value = std::move(value); }

    // The tree variable's name this one is bound to; "" when it holds its own.
    const std::string& Name() const { return m_name; }
    bool IsShared() const { return !m_name.empty(); }

    // Binds to a tree's storage (the tree builder does this).
    void Bind(std::string name, std::shared_ptr<T> storage) {
        m_name = std::move(name);
        m_value = std::move(storage);
    }

private:
    std::shared_ptr<T> m_value;
    std::string m_name;
};

using SharedBool = SharedVariable<bool>;
using SharedInt = SharedVariable<int>;
using SharedFloat = SharedVariable<float>;
using SharedString = SharedVariable<std::string>;

// The variables of one tree by name, each with its value type.
class VariableTable {
public:
    struct Entry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> storage;
    };

    // False when the name is taken (whatever its type).
    template <class T>
    bool Add(const std::string& name, T value = T{}) {
        return AddEntry(name, {typeid(T), std::make_shared<T>(std::move(value))});
    }
    bool AddEntry(const std::string& name, Entry entry) {
        return m_entries.emplace(name, std::move(entry)).second;
    }

    // Null when there is no variable of the name, or it holds another type.
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) const {
        const Entry* entry = FindEntry(name);
        if (!entry || entry->type != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(entry->storage);
    }
    const Entry* FindEntry(std::string_view name) const {
        const auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    template <class T>
    bool Set(std::string_view name, T value) {
        if (auto storage = Find<T>(name)) {
            *storage = std::move(value);
            return true;
        }
        return false;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, entry] : m_entries)
            names.push_back(name);
        return names;
    }

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace platform
