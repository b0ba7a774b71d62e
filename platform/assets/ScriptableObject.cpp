/*
 * Keeps one process-wide registry that maps asset type names to factories, and forwards the static
 * AssetTypeRegistry calls to it. REGISTER_ASSET fills it during static initialisation, and Create
 * later builds an empty asset by name.
 */
#include "platform/assets/ScriptableObject.h"

#include "platform/core/TypeRegistry.h"
#include "platform/log/Debug.h"

namespace platform {
namespace {
// Function-local so registrations from static initialisers of other files
// never run before the registry exists.
TypeRegistry<ScriptableObject>& R() {
    static TypeRegistry<ScriptableObject> r;
    return r;
}
}  // namespace

// Reads nothing, so a type without fields of its own need not override it.
void ScriptableObject::Deserialize(JsonReader&) {}

bool AssetTypeRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    if (R().Register(name, type, std::move(factory)))
        return true;
    // The name is copied into a std::string because a string_view cannot be joined with +.
    Debug::LogError("[ERROR] Asset type name '" + std::string(name) + "' is registered twice");
    return false;
}

std::unique_ptr<ScriptableObject> AssetTypeRegistry::Create(std::string_view name) {
    return R().Create(name);
}

bool AssetTypeRegistry::Has(std::string_view name) {
    return R().Has(name);
}

const std::string& AssetTypeRegistry::NameOf(std::type_index type) {
    return R().NameOf(type);
}

std::vector<std::string> AssetTypeRegistry::Names() {
    return R().Names();
}

}  // namespace platform
