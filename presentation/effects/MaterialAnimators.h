// Material animators placed by the content: the forest distance the tree
// shaders read, a swaying texture offset, a float driven by an animation, and
// a colour given to an object's own material.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

// Sets the global "_ForestDistance" when it starts.
class LoadTFShaderVariables : public platform::Component {
public:
    static constexpr const char* FOREST_DISTANCE = "_ForestDistance";

    float ForestDistance = 1000.0f;

    // "ForestDistance".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
};

// Sways the main texture offset of a renderer's material about where it was.
class MaterialUVAnimationSin : public platform::Component {
public:
    void SetRenderer(platform::Renderer* renderer) { m_renderer = renderer; }

    // "m_renderer" (path below this object; this object's when empty),
    // "m_textureOffset", "m_speedByAxis".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Renderer> m_renderer;
    std::string m_rendererPath;
    platform::Vector2 m_textureOffset{1.0f, 1.0f};
    platform::Vector2 m_speedByAxis{1.0f, 1.0f};
    platform::Vector2 m_originalTextureOffset;
};

// Writes its value into a float property of a material every frame (an
// animation drives the value).
class MaterialModule : public platform::Component {
public:
    void SetMaterial(std::shared_ptr<platform::Material> material) {
        m_material = std::move(material);
    }
    float m_value = 0.0f;

    // "m_material" (its name), "m_var", "m_value".
    void Deserialize(platform::JsonReader& reader) override;
    void Update() override;

private:
    std::shared_ptr<platform::Material> m_material;
    std::string m_var;
};

// Gives a renderer's own material a colour when it starts.
class MaterialChangeColor : public platform::Component {
public:
    void SetRenderer(platform::Renderer* renderer) { m_renderer = renderer; }
    void SetMaterial();

    // "m_color", "m_renderer" (path below this object; this object's when
    // empty), "m_shaderColorVariableName".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;

private:
    platform::Color m_color = platform::Color::white();
    platform::Ref<platform::Renderer> m_renderer;
    std::string m_rendererPath;
    // The colour goes to the renderer's own material instance, which the
    // renderer owns and frees with itself.
    std::string m_shaderColorVariableName = "_Color";
};

}  // namespace game
