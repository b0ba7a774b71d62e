// The component types that templates and scenes can name. Each game
// component type registers itself once, in its .cpp file:
//
//   REGISTER_COMPONENT(DoorController);
//
// and is then created by name when a template lists it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // False (and an error log) when the name is taken by another type.
    static bool Register(std::string_view name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of the component's dynamic type, or "".
    static const std::string& NameOf(const Component& component);
    static std::vector<std::string> Names();
};

#define SURVIVOR_CONCAT_INNER(a, b) a##b
#define SURVIVOR_CONCAT(a, b) SURVIVOR_CONCAT_INNER(a, b)

// Registers a component type under its own (unqualified) name.
#define REGISTER_COMPONENT(Type)                                                      \
    [[maybe_unused]] static const bool SURVIVOR_CONCAT(s_registered_, __COUNTER__) =  \
        ::platform::ComponentRegistry::Register(#Type, std::type_index(typeid(Type)), \
                                                [] { return std::make_unique<Type>(); })

}  // namespace platform
