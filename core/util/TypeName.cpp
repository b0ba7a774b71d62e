#include "core/util/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace game {

namespace {

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            // Drop the qualifier just written: the identifier before "::", or
            // a parenthesised one such as "(anonymous namespace)".
            if (!out.empty() && out.back() == ')') {
                const size_t open = out.rfind('(');
                out.erase(open == std::string::npos ? 0 : open);
            }
            while (!out.empty() && IsIdentifierChar(out.back()))
                out.pop_back();
            ++i;
            continue;
        }
        out.push_back(full[i]);
    }
    return out;
}

}  // namespace game
