// The build's fixed platform identifier, a GUID text (8-4-4-4-12 hex digits).
#pragma once

#include <string_view>

namespace game {

class PlatformIdGetter {
public:
    PlatformIdGetter() = delete;

    static std::string_view Get() { return "6b1f3c2e-9d47-4a85-b0e2-5c7d18f4a936"; }
};

}  // namespace game
