#include "core/util/KQZ_Extensions.h"

#include <cctype>

namespace game {

namespace {

platform::Transform* FindDepthFirst(platform::Transform* transform, std::string_view name) {
    for (platform::Transform* child : transform->children()) {
        platform::Debug::Log(child->gameObject()->name());
        if (child->gameObject()->name() == name)
            return child;
        if (platform::Transform* found = FindDepthFirst(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

std::string KQZ_Extensions::FormatStringToEnumString(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c != ' ' && c != '_')
            out.push_back(c);
    }
    return out;
}

bool KQZ_Extensions::NamesEqual(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

platform::Transform* KQZ_Extensions::GetChildByName(platform::Transform* transform,
                                                    std::string_view name) {
    return transform != nullptr ? FindDepthFirst(transform, name) : nullptr;
}

}  // namespace game
