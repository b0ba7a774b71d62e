/*
 * Swaps the shared material of a mesh renderer according to a highlight type and can put the
 * remembered one back. ChangeState looks the type up in the configured list through GetMaterial,
 * while None goes to RestoreMaterial, which relies on what Awake stored.
 */
#include "player/HighlightHelper.h"

#include <string>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HighlightHelper);

bool MaterialWithType::Deserialize(platform::JsonReader& reader) {
    bool ok = reader.RequiredEnum("m_type", m_type, kHighlightTypeNames);
    std::string name;
    // The read stands before "&& ok" so that the material name is still read when the type has
    // failed.
    ok = reader.Required("m_material", name) && ok;
    m_material = std::make_shared<platform::Material>(name);
    return ok;
}

HighlightHelper::HighlightHelper() = default;
HighlightHelper::~HighlightHelper() = default;

void HighlightHelper::SetMeshRenderer(platform::MeshRenderer* renderer) {
    m_meshRenderer = renderer;
}

void HighlightHelper::Awake() {
    if (!m_meshRenderer) {
        m_meshRenderer = GetComponent<platform::MeshRenderer>();
        // The shared pointer keeps the old material alive while a highlight material takes its
        // place.
        if (platform::MeshRenderer* renderer = m_meshRenderer.Get())
            m_oldMaterial = renderer->sharedMaterialPtr();
    }
}

void HighlightHelper::ChangeState(HighlightType type) {
    if (type == HighlightType::None) {
        RestoreMaterial();
        return;
    }
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get())
        renderer->SetSharedMaterial(GetMaterial(type));
}

void HighlightHelper::RestoreMaterial() {
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get())
        renderer->SetSharedMaterial(m_oldMaterial);
}

std::shared_ptr<platform::Material> HighlightHelper::GetMaterial(HighlightType type) const {
    // With two entries of the same type the earlier one wins.
    for (const MaterialWithType& entry : m_materials) {
        if (entry.Type() == type)
            return entry.Material();
    }
    // Starts as the number, so a value outside the name table is still logged readably: 7 gives
    // "7", while Valid gives "Valid".
    std::string typeName = std::to_string(static_cast<int>(type));
    for (const auto& [name, value] : kHighlightTypeNames) {
        if (value == type)
            typeName = name;
    }
    platform::Debug::LogError(
        "[ERROR] The HighlightType: " +
        platform::Format("{0} you are selected doesn't exist in the GameObject {1}", typeName,
                         gameObject() != nullptr ? gameObject()->name() : std::string()));
    return nullptr;
}

void HighlightHelper::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_materials", m_materials, false);
}

}  // namespace game
