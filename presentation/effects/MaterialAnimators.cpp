/*
 * Pushes configured values into shaders and materials, either once or every frame.
 * LoadTFShaderVariables and MaterialChangeColor write in Start, while MaterialUVAnimationSin and
 * MaterialModule write in Update. The two that work on a renderer share one path lookup, made only
 * when no renderer was set before.
 */
#include "presentation/effects/MaterialAnimators.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(LoadTFShaderVariables);
REGISTER_COMPONENT(MaterialUVAnimationSin);
REGISTER_COMPONENT(MaterialModule);
REGISTER_COMPONENT(MaterialChangeColor);

namespace {

// Returns null when the path leads nowhere or its object has no renderer, so callers have to check
// the result.
platform::Renderer* AnimatedRendererAt(platform::Component& owner, const std::string& path) {
    if (path.empty())
        return owner.GetComponent<platform::Renderer>();
    platform::Transform* found = owner.transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<platform::Renderer>() : nullptr;
}

}  // namespace

void LoadTFShaderVariables::Deserialize(platform::JsonReader& reader) {
    reader.Optional("ForestDistance", ForestDistance);
}

void LoadTFShaderVariables::Start() {
    // The value is global to all shaders, so with several of these components the last one to
    // start decides it.
    platform::Shader::SetGlobalFloat(platform::Shader::PropertyToID(FOREST_DISTANCE),
                                     ForestDistance);
}

void MaterialUVAnimationSin::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_renderer", m_rendererPath);
    reader.Optional("m_textureOffset", m_textureOffset);
    reader.Optional("m_speedByAxis", m_speedByAxis);
}

void MaterialUVAnimationSin::Start() {
    if (!m_renderer)
        m_renderer = AnimatedRendererAt(*this, m_rendererPath);
    if (platform::Renderer* renderer = m_renderer.Get())
        m_originalTextureOffset = renderer->material().mainTextureOffset();
}

void MaterialUVAnimationSin::Update() {
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    // The sine is zero at level load, so the texture starts from its own offset; with a speed of 1
    // it first reaches the full m_textureOffset after about 1.57 s.
    const float t = platform::Time::timeSinceLevelLoad();
    renderer->material().SetMainTextureOffset(platform::Vector2(
        m_originalTextureOffset.x + m_textureOffset.x * std::sin(t * m_speedByAxis.x),
        m_originalTextureOffset.y + m_textureOffset.y * std::sin(t * m_speedByAxis.y)));
}

void MaterialModule::Deserialize(platform::JsonReader& reader) {
    std::string material;
    // A missing or empty name leaves the material as it was, and Update does nothing while it is
    // null.
    if (reader.Optional("m_material", material) && !material.empty())
        m_material = std::make_shared<platform::Material>(material);
    reader.Optional("m_var", m_var);
    reader.Optional("m_value", m_value);
}

void MaterialModule::Update() {
    // The value is public and may change between frames, so it is written each time without
    // comparing.
    if (m_material != nullptr && !m_var.empty())
        m_material->SetFloat(m_var, m_value);
}

void MaterialChangeColor::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_color", m_color);
    reader.Optional("m_renderer", m_rendererPath);
    reader.Optional("m_shaderColorVariableName", m_shaderColorVariableName);
}

void MaterialChangeColor::Start() {
    SetMaterial();
}

void MaterialChangeColor::SetMaterial() {
    // A renderer once found is kept for later calls; after a failed search the next call looks
    // again.
    if (!m_renderer)
        m_renderer = AnimatedRendererAt(*this, m_rendererPath);
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    renderer->material().SetColor(m_shaderColorVariableName, m_color);
}

}  // namespace game
