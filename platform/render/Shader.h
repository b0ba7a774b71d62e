// The shaders' global properties: values every material reads by property id,
// written by game code (the storm's flash, the wind). Headless, the store is
// what the shaders would see.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class Shader {
public:
    Shader() = delete;

    // The same name always gives the same id.
    static int PropertyToID(std::string_view name) {
        for (size_t i = 0; i < Names().size(); ++i) {
            if (Names()[i] == name)
                return static_cast<int>(i) + 1;
        }
        Names().emplace_back(name);
        return static_cast<int>(Names().size());
    }
    // Zero for a property never set.
    static Vector4 GetGlobalVector(int id) {
        const auto found = Vectors().find(id);
        return found != Vectors().end() ? found->second : Vector4();
    }
    static void SetGlobalVector(int id, const Vector4& value) { Vectors()[id] = value; }
    // Forgets every value (ids stay), as a fresh start of the renderer.
    static void ResetGlobals() { Vectors().clear(); }

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }
    static std::unordered_map<int, Vector4>& Vectors() {
        static std::unordered_map<int, Vector4> vectors;
        return vectors;
    }
};

}  // namespace platform
