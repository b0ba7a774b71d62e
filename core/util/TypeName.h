// Readable type names for log texts ("Collider", not a mangled symbol), with
// namespaces left out as the game's messages name types.
#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The demangled name without namespace qualifiers ("game::Foo<game::Bar>"
// reads "Foo<Bar>").
std::string TypeNameOf(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace game
