#include "platform/assets/ScriptableObject.h"

#include <map>
#include <unordered_map>

#include "platform/log/Debug.h"

namespace platform {
namespace {
struct Registry {
    std::map<std::string, std::pair<std::type_index, AssetTypeRegistry::Factory>, std::less<>>
        byName;
    std::unordered_map<std::type_index, std::string> byType;
};
// Function-local so registrations from static initialisers of other files
// never run before the registry exists.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void ScriptableObject::Deserialize(JsonReader&) {}

bool AssetTypeRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    auto& r = R();
    if (auto it = r.byName.find(name); it != r.byName.end()) {
        if (it->second.first == type)
            return true;
        Debug::LogError("[ERROR] Asset type name '" + std::string(name) + "' is registered twice");
        return false;
    }
    r.byName.emplace(std::string(name), std::make_pair(type, std::move(factory)));
    r.byType.emplace(type, std::string(name));
    return true;
}

std::unique_ptr<ScriptableObject> AssetTypeRegistry::Create(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    if (it == r.byName.end())
        return nullptr;
    return it->second.second();
}

bool AssetTypeRegistry::Has(std::string_view name) {
    return R().byName.count(name) > 0;
}

const std::string& AssetTypeRegistry::NameOf(std::type_index type) {
    static const std::string kNone;
    auto& r = R();
    auto it = r.byType.find(type);
    return it != r.byType.end() ? it->second : kNone;
}

std::vector<std::string> AssetTypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, entry] : R().byName)
        out.push_back(name);
    return out;
}

}  // namespace platform
