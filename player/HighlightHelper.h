// Shows a highlight state on a mesh by swapping its renderer's shared
// material: the city's placeable items mark a valid, invalid or see-through
// placement with it.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

enum class HighlightType : int32_t { None = 0, Valid = 1, Invalid = 2, Transparent = 3 };
inline constexpr std::pair<std::string_view, HighlightType> kHighlightTypeNames[] = {
    {"None", HighlightType::None},
    {"Valid", HighlightType::Valid},
    {"Invalid", HighlightType::Invalid},
    {"Transparent", HighlightType::Transparent},
};
constexpr std::span<const std::pair<std::string_view, HighlightType>> EnumNames(HighlightType) {
    return kHighlightTypeNames;
}

struct MaterialWithType {
    HighlightType m_type = HighlightType::None;
    std::shared_ptr<platform::Material> m_material;

    HighlightType Type() const { return m_type; }
    const std::shared_ptr<platform::Material>& Material() const { return m_material; }
    // "m_type" (a type name), "m_material" (a material name).
    bool Deserialize(platform::JsonReader& reader);
};

class HighlightHelper : public platform::Component {
public:
    HighlightHelper();
    ~HighlightHelper() override;

    // None puts back the material the renderer had at creation; any other
    // type shows GetMaterial(type), none when the type has no entry.
    void ChangeState(HighlightType type);
    void RestoreMaterial();
    // The material of the first entry with the type; none (logged) without one.
    std::shared_ptr<platform::Material> GetMaterial(HighlightType type) const;

    void SetMaterials(std::vector<MaterialWithType> materials) {
        m_materials = std::move(materials);
    }
    void SetMeshRenderer(platform::MeshRenderer* renderer);
    const std::shared_ptr<platform::Material>& OldMaterial() const { return m_oldMaterial; }

    // Takes the object's mesh renderer when none is set, and remembers its
    // shared material.
    void Awake() override;
    // "m_materials": records of "m_type" and "m_material".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<MaterialWithType> m_materials;
    std::shared_ptr<platform::Material> m_oldMaterial;
    platform::Ref<platform::MeshRenderer> m_meshRenderer;
};

}  // namespace game
