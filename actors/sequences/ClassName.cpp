/*
 * Turns a mangled type name into a readable one and strips the qualifiers in a single pass, by
 * removing from the output whatever identifier precedes each "::".
 */
#include "actors/sequences/ClassName.h"

#include <cxxabi.h>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace game {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            // Drop the qualifier written just before the separator.
            constexpr std::string_view kAnonymous = "(anonymous namespace)";
            // This qualifier ends in a parenthesis, which the identifier loop below would not
            // remove.
            if (out.size() >= kAnonymous.size() &&
                out.compare(out.size() - kAnonymous.size(), kAnonymous.size(), kAnonymous) == 0)
                out.resize(out.size() - kAnonymous.size());
            // Stops at '<', so "Sequence<game" shrinks to "Sequence<" and the template name
            // survives.
            while (!out.empty() &&
                   (std::isalnum(static_cast<unsigned char>(out.back())) != 0 || out.back() == '_'))
                out.pop_back();
            ++i;
            continue;
        }
        out += full[i];
    }
    return out;
}

}  // namespace game
