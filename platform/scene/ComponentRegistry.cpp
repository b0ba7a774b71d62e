#include "platform/scene/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/log/Debug.h"

namespace platform {
namespace {
struct Registry {
    std::map<std::string, std::pair<std::type_index, ComponentRegistry::Factory>, std::less<>>
        byName;
    std::unordered_map<std::type_index, std::string> byType;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    auto& r = R();
    if (auto it = r.byName.find(name); it != r.byName.end()) {
        if (it->second.first == type)
            return true;
        Debug::LogError("[ERROR] Component type name '" + std::string(name) +
                        "' is registered twice");
        return false;
    }
    r.byName.emplace(std::string(name), std::make_pair(type, std::move(factory)));
    r.byType.emplace(type, std::string(name));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    if (it == r.byName.end())
        return nullptr;
    std::unique_ptr<Component> c = it->second.second();
    if (c)
        c->m_typeName = it->first;
    return c;
}

bool ComponentRegistry::Has(std::string_view name) {
    return R().byName.count(name) > 0;
}

const std::string& ComponentRegistry::NameOf(const Component& component) {
    static const std::string kNone;
    auto& r = R();
    auto it = r.byType.find(std::type_index(typeid(component)));
    return it != r.byType.end() ? it->second : kNone;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, v] : R().byName)
        out.push_back(name);
    return out;
}

}  // namespace platform
