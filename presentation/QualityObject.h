// Small components that adapt a scene to the device: objects shown only
// within a range of quality levels, objects that follow a component's own
// enabled state, and a layer marker for authored data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"

namespace platform {
class Camera;
class GameObject;
class JsonReader;
class ScriptableRenderContext;
class ShaderVariantCollection;
}  // namespace platform

namespace game {

// Shows its objects while the quality level lies in [m_minQuality,
// m_maxQuality] and hides them otherwise, from its start on.
class QualityObject : public platform::Component {
public:
    void SetRange(QualityEnum minQuality, QualityEnum maxQuality) {
        m_minQuality = minQuality;
        m_maxQuality = maxQuality;
    }
    void SetObjects(const std::vector<platform::GameObject*>& objects);
    // Handler of QualityController::OnQualityChanged.
    void OnQualityChanged(QualityEnum level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Fields "m_minQuality", "m_maxQuality" (level names), "m_objects"
    // (paths below this object), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    QualityEnum m_minQuality = QualityEnum::VeryLow;
    QualityEnum m_maxQuality = QualityEnum::Ultra;
    std::vector<std::string> m_objectPaths;
    std::vector<platform::Ref<platform::GameObject>> m_objects;
};

// Its objects are active exactly while the component is enabled.
class DeactivateLowGraphics : public platform::Component {
public:
    void SetObjects(const std::vector<platform::GameObject*>& objects);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Field "m_objectsToDeactivate" (paths below this object), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void SetAllActive(bool active);

    std::vector<std::string> m_objectPaths;
    std::vector<platform::Ref<platform::GameObject>> m_objectsToDeactivate;
};

enum class SRPLayerMask : int32_t {
    Layer1 = 1,
    Layer2 = 2,
    Layer3 = 4,
    Layer4 = 8,
    Layer5 = 16,
    Layer6 = 32,
    Layer7 = 64,
};

// A layer marker that nothing reads: authored data only.
class SRPGraphicLayer : public platform::Component {
public:
    int32_t layerMask = 0;

    // Field "layerMask" (the flags as a number), optional.
    void Deserialize(platform::JsonReader& reader) override;
};

// Draws its camera at a render scale of its own: while enabled, the active
// pipeline asset takes m_renderScale as that camera begins rendering and the
// quality level's scale again as it ends. Other cameras are left alone.
class OverrideRenderScale : public platform::Component {
public:
    float RenderScaleOverride() const { return m_renderScale; }
    void SetRenderScaleOverride(float scale) { m_renderScale = scale; }

    // Handlers of the pipeline's begin- and end-camera rendering.
    void SetCustomScale(platform::ScriptableRenderContext& context, platform::Camera* camera);
    void ResetCustomScale(platform::ScriptableRenderContext& context, platform::Camera* camera);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Field "m_renderScale", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Ref<platform::Camera> m_camera;
    float m_renderScale = 1.0f;
};

// Warms up the scene's shader variants once, as the scene starts.
class PrewarmShaders : public platform::Component {
public:
    void SetCollection(const platform::ShaderVariantCollection* collection) {
        m_shaderVariantCollection = collection;
    }

    void Start() override;
    // Field "m_shaderVariantCollection" (an asset key), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Shared content, owned by the asset database.
    const platform::ShaderVariantCollection* m_shaderVariantCollection = nullptr;
};

}  // namespace game
