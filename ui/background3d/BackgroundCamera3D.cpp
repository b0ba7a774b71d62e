#include "ui/background3d/BackgroundCamera3D.h"

#include <algorithm>

#include "core/util/GraphicsExt.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/world/CustomLightProbeReader.h"

namespace game {

using platform::Color;
using platform::Quaternion;

REGISTER_COMPONENT(BackgroundCamera3D);

REGISTER_RUN_STATE_RESET([] { BackgroundCamera3D::SetHighQualityMode(false); });

void BackgroundCamera3D::Awake() {
    ResolvePaths();
}

void BackgroundCamera3D::ResolvePaths() {
    const auto find = [this](std::string& path) -> platform::Transform* {
        if (path.empty())
            return nullptr;
        platform::Transform* t = transform()->Find(path);
        if (t == nullptr) {
            platform::Debug::LogError("[ERROR] BackgroundCamera3D " + gameObject()->name() +
                                      ": nothing at '" + path + "'");
        }
        path.clear();
        return t;
    };
    const auto renderer = [](platform::Transform* t) {
        return t != nullptr ? t->gameObject()->GetComponent<platform::SpriteRenderer>() : nullptr;
    };
    if (platform::Transform* t = find(m_cameraPath))
        m_camera = t->gameObject()->GetComponent<platform::Camera>();
    if (platform::Transform* t = find(m_plinthPath))
        m_plinth = t;
    if (platform::Transform* t = find(m_mainBackgroundPath))
        m_mainBackground = renderer(t);
    for (int i = 0; i < 2; ++i) {
        if (platform::Transform* t = find(m_alternateBackgroundPaths[i]))
            m_layers[i].renderer = renderer(t);
    }
    if (platform::Transform* t = find(m_fxRootPath))
        m_fxRoot = t->gameObject();
}

void BackgroundCamera3D::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_camera", m_cameraPath);
    reader.Optional("m_plinth", m_plinthPath);
    reader.Optional("m_mainBackground", m_mainBackgroundPath);
    reader.Optional("m_alternateBackground", m_alternateBackgroundPaths[0]);
    reader.Optional("m_alternateBackground2", m_alternateBackgroundPaths[1]);
    reader.Optional("m_fxRoot", m_fxRootPath);
}

void BackgroundCamera3D::Detach() {
    // The UI root may detach the rig before it was ever active.
    ResolvePaths();
    for (platform::Transform* t : {transform(), m_plinth.Get()}) {
        if (t == nullptr)
            continue;
        t->SetParent(nullptr);
        t->SetLocalScale(platform::Vector3::one());
        platform::GameObject::DontDestroyOnLoad(t->gameObject());
    }
}

void BackgroundCamera3D::SetupPlinth(platform::RectTransform* rt, platform::Transform* target,
                                     float h, float pitch, float yaw) {
    m_target = target;
    m_rectTransform = rt;
    m_height = h;
    ReleaseReader();
    if (rt == nullptr || target == nullptr)
        return;
    transform()->SetRotation(Quaternion::Euler(pitch, 0.0f, 0.0f));
    Refresh();
    target->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    m_reader = target->gameObject()->GetComponentInParent<CustomLightProbeReader>(true);
    if (CustomLightProbeReader* reader = m_reader.Get())
        reader->Disable();
}

void BackgroundCamera3D::Refresh() {
    platform::Camera* camera = m_camera.Get();
    platform::RectTransform* rt = m_rectTransform.Get();
    platform::Transform* target = m_target.Get();
    if (camera == nullptr || rt == nullptr || target == nullptr)
        return;
    const platform::Vector3 p = GraphicsExt::ScreenRectToWorld(camera, rt, m_height);
    m_plinthOffset = camera->transform()->position() - p;
    camera->transform()->SetPosition(target->position() + m_plinthOffset);
    if (platform::Transform* plinth = m_plinth.Get())
        plinth->SetPosition(target->position());
    rt->transform()->SetHasChanged(false);
}

void BackgroundCamera3D::SetBg(std::string_view sprite) {
    if (platform::SpriteRenderer* renderer = m_mainBackground.Get())
        renderer->SetSprite(sprite);
}

void BackgroundCamera3D::ToggleFx(bool toggle) {
    if (platform::GameObject* fx = m_fxRoot.Get())
        fx->SetActive(toggle);
}

void BackgroundCamera3D::SetBackground(std::string_view sprite, Color color, float fadeTime) {
    SetLayerBackground(m_layers[0], sprite, color, fadeTime);
}

void BackgroundCamera3D::SetBackground2(std::string_view sprite, Color color, float fadeTime) {
    SetLayerBackground(m_layers[1], sprite, color, fadeTime);
}

void BackgroundCamera3D::SetLayerBackground(FadeLayer& layer, std::string_view sprite, Color color,
                                            float fadeTime) {
    layer.fadeIn = !sprite.empty();
    layer.fadeOut = !layer.fadeIn;
    layer.targetAlpha = color.a;
    layer.alphaPerSecond = fadeTime > 0.0f ? layer.targetAlpha / fadeTime : 0.0f;
    platform::SpriteRenderer* renderer = layer.renderer.Get();
    if (renderer == nullptr)
        return;
    float initialAlpha = renderer->color().a;
    if (layer.fadeIn) {
        renderer->SetSprite(sprite);
        initialAlpha = 0.0f;
    }
    if (fadeTime > 0.0f) {
        renderer->SetColor(Color(color.r, color.g, color.b, initialAlpha));
        renderer->SetEnabled(true);
        return;
    }
    if (layer.fadeOut)
        renderer->SetSprite("");
    renderer->SetEnabled(layer.fadeIn);
    layer.fadeIn = false;
    layer.fadeOut = false;
}

void BackgroundCamera3D::ClearBackgrounds() {
    for (FadeLayer& layer : m_layers) {
        layer.fadeIn = false;
        layer.fadeOut = true;
    }
}

void BackgroundCamera3D::RunFade(FadeLayer& layer, float deltaTime) {
    platform::SpriteRenderer* renderer = layer.renderer.Get();
    if (renderer == nullptr || !(layer.fadeIn || layer.fadeOut))
        return;
    Color color = renderer->color();
    if (layer.fadeIn && color.a >= layer.targetAlpha) {
        layer.fadeIn = false;
        color.a = layer.targetAlpha;
        renderer->SetColor(color);
        return;
    }
    const float step = deltaTime * layer.alphaPerSecond;
    float alpha = layer.fadeIn ? std::min(color.a + step, layer.targetAlpha) : color.a - step;
    // A fade-out without speed (the layer was last set at once) would never
    // end; it finishes now instead.
    if (layer.fadeOut && (alpha <= 0.0f || layer.alphaPerSecond <= 0.0f)) {
        layer.fadeOut = false;
        renderer->SetEnabled(false);
        alpha = 0.0f;
    }
    color.a = alpha;
    renderer->SetColor(color);
}

void BackgroundCamera3D::SetHighQuality(bool state) {
    PostProcessingSettings* settings = PostProcessing();
    if (settings == nullptr)
        return;
    settings->m_antiAliasing = state;
    settings->m_bloom = state;
    settings->m_ambientOcclusion = state;
    settings->SetEnabled(false);
    settings->SetEnabled(true);
}

void BackgroundCamera3D::Destroy() {
    if (platform::Transform* plinth = m_plinth.Get())
        platform::Object::Destroy(plinth->gameObject());
    platform::Object::Destroy(gameObject());
}

PostProcessingSettings* BackgroundCamera3D::PostProcessing() {
    if (!m_postProcessing) {
        platform::Camera* camera = m_camera.Get();
        PostProcessingSettings* settings =
            camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
        m_postProcessing = settings != nullptr ? settings : GetComponent<PostProcessingSettings>();
    }
    return m_postProcessing.Get();
}

void BackgroundCamera3D::ReleaseReader() {
    if (CustomLightProbeReader* reader = m_reader.Get())
        reader->Enable();
    m_reader.Reset();
}

void BackgroundCamera3D::OnEnable() {
    if (platform::Transform* plinth = m_plinth.Get(); plinth && !plinth->gameObject()->activeSelf())
        plinth->gameObject()->SetActive(true);
    ToggleFx(!BatterySavingMode::Enabled());
}

void BackgroundCamera3D::OnDisable() {
    if (platform::Transform* plinth = m_plinth.Get(); plinth && plinth->gameObject()->activeSelf())
        plinth->gameObject()->SetActive(false);
    ReleaseReader();
}

void BackgroundCamera3D::Update() {
    if (s_highQualityMode != m_isHighQuality) {
        m_isHighQuality = s_highQualityMode;
        SetHighQuality(m_isHighQuality);
    }
    const float dt = platform::Time::unscaledDeltaTime();
    RunFade(m_layers[0], dt);
    RunFade(m_layers[1], dt);
    platform::Transform* target = m_target.Get();
    platform::RectTransform* rt = m_rectTransform.Get();
    platform::Camera* camera = m_camera.Get();
    if (target == nullptr || rt == nullptr || camera == nullptr)
        return;
    camera->transform()->SetPosition(target->position() + m_plinthOffset);
    if (rt->transform()->hasChanged())
        Refresh();
}

}  // namespace game
