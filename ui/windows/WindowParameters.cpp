/*
 * Turns what a WindowParameter holds into a null answer and a readable type name, choosing between
 * the weak engine reference and the std::any by m_isObject.
 */
#include "ui/windows/WindowParameters.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace game {
namespace window_parameters_detail {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // "std::__cxx11::" goes before "std::", since stripping "std::" first would leave "__cxx11::"
    // behind.
    for (std::string_view prefix : {"game::", "platform::", "std::__cxx11::", "std::"}) {
        for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
            name.erase(at, prefix.size());
    }
    return name;
}

}  // namespace window_parameters_detail

bool WindowParameter::IsNull() const {
    if (m_isObject)
        return m_object.Get() == nullptr;
    return !m_value.has_value();
}

std::string WindowParameter::TypeName() const {
    if (m_isObject) {
        platform::Object* object = m_object.Get();
        // Dereferencing makes typeid report the dynamic class: a Survivor stored through a base
        // pointer still reads Survivor.
        return object != nullptr ? window_parameters_detail::Demangle(typeid(*object).name())
                                 : std::string();
    }
    return m_typeName != nullptr && m_value.has_value() ? m_typeName() : std::string();
}

}  // namespace game
