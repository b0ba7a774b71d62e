// A mesh renderer's material as game code sees it: colour properties by
// shader property id (Shader::PropertyToID). The shared material is the
// template's; reading material() makes the object's own copy, so tinting one
// body leaves the others alone. Headless: only the colours are kept.
#pragma once

#include <string_view>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/render/Shader.h"

namespace platform {

class Material {
public:
    bool HasProperty(int id) const { return m_colors.contains(id); }
    // Black for a property the material lacks.
    Color GetColor(int id) const {
        const auto found = m_colors.find(id);
        return found != m_colors.end() ? found->second : Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void SetColor(int id, const Color& color) { m_colors[id] = color; }
    void SetColor(std::string_view name, const Color& color) {
        SetColor(Shader::PropertyToID(name), color);
    }

private:
    std::unordered_map<int, Color> m_colors;
};

class Renderer : public Component {
public:
    Material& sharedMaterial() { return m_sharedMaterial; }
    const Material& sharedMaterial() const { return m_sharedMaterial; }
    // The object's own copy, made from the shared material on first use.
    Material& material() {
        if (!m_hasInstance) {
            m_instance = m_sharedMaterial;
            m_hasInstance = true;
        }
        return m_instance;
    }
    bool HasMaterialInstance() const { return m_hasInstance; }

private:
    Material m_sharedMaterial;
    Material m_instance;
    bool m_hasInstance = false;
};

}  // namespace platform
