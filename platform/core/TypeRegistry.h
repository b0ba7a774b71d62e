// Named factories of one family of types (components, definition assets):
// each type registers once under its name from a static initialiser, and
// content files create instances by that name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

template <class Base>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    // False when the name is taken by another type (the caller logs it);
    // registering the same type twice is harmless.
    bool Register(std::string_view name, std::type_index type, Factory factory) {
        if (auto it = m_byName.find(name); it != m_byName.end())
            return it->second.first == type;
        m_byName.emplace(std::string(name), std::make_pair(type, std::move(factory)));
        m_byType.emplace(type, std::string(name));
        return true;
    }
    // Null when the name is not registered; `registeredName` is then left alone.
    std::unique_ptr<Base> Create(std::string_view name,
                                 const std::string** registeredName = nullptr) const {
        auto it = m_byName.find(name);
        if (it == m_byName.end())
            return nullptr;
        if (registeredName != nullptr)
            *registeredName = &it->first;
        return it->second.second();
    }
    bool Has(std::string_view name) const { return m_byName.count(name) > 0; }
    // The registered name of the type, or "".
    const std::string& NameOf(std::type_index type) const {
        static const std::string kNone;
        auto it = m_byType.find(type);
        return it != m_byType.end() ? it->second : kNone;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& entry : m_byName)
            out.push_back(entry.first);
        return out;
    }

private:
    std::map<std::string, std::pair<std::type_index, Factory>, std::less<>> m_byName;
    std::unordered_map<std::type_index, std::string> m_byType;
};

}  // namespace platform
