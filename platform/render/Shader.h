// Shader assets, and the shaders' global properties: values every material
// reads by property id, written by game code (the storm's flash, the wind).
// Headless, the store is what the shaders would see.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class Shader {
public:
    // A shader asset: its name and the properties it declares, which a
    // material of it may set with effect. Set in the editor; content.
    explicit Shader(std::string_view name, const std::vector<std::string>& properties = {})
        : m_name(name) {
        for (const std::string& property : properties)
            m_properties.push_back(PropertyToID(property));
    }
    const std::string& name() const { return m_name; }
    bool HasProperty(int id) const {
        for (int property : m_properties) {
            if (property == id)
                return true;
        }
        return false;
    }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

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
    std::string m_name;
    std::vector<int> m_properties;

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
