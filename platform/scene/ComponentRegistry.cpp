/*
 * Forwards to one shared TypeRegistry, logging refused registrations and storing the registered
 * name in each component it creates.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/core/TypeRegistry.h"
#include "platform/log/Debug.h"

namespace platform {
namespace {
TypeRegistry<Component>& R() {
    // Built on first use, so registrations made by static initialisers in other .cpp files work in
    // whatever order those run.
    static TypeRegistry<Component> r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    if (R().Register(name, type, std::move(factory)))
        return true;
    Debug::LogError("[ERROR] Component type name '" + std::string(name) + "' is registered twice");
    return false;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const std::string* registeredName = nullptr;
    std::unique_ptr<Component> c = R().Create(name, &registeredName);
    // The name pointer is read only when a component was made; otherwise it may still be null.
    if (c)
        c->m_typeName = *registeredName;
    return c;
}

bool ComponentRegistry::Has(std::string_view name) {
    return R().Has(name);
}

const std::string& ComponentRegistry::NameOf(const Component& component) {
    return R().NameOf(std::type_index(typeid(component)));
}

std::vector<std::string> ComponentRegistry::Names() {
    return R().Names();
}

}  // namespace platform
