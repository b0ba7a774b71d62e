// The unqualified class name of an object's dynamic type, as the sequence
// logs name sequences, steps and parameter records ("DamageSequence").
#pragma once

#include <string>
#include <typeinfo>

namespace game {

// Namespaces are dropped, also inside template arguments:
// game::Sequence<game::DamageParam> reads "Sequence<DamageParam>".
std::string ClassName(const std::type_info& type);

template <class T>
std::string ClassNameOf(const T& object) {
    return ClassName(typeid(object));
}

}  // namespace game
