// The camera rig that shows a 3D model behind windows: the model stands on a
// plinth, framed so that it fills a given rectangle of the window, in front of
// a sprite backdrop with two extra sprite layers that fade in and out and an
// optional root of background effects. One rig, owned by the UI root.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class CustomLightProbeReader;
class PostProcessingSettings;

class BackgroundCamera3D : public platform::Component {
public:
    // The quality asked for: windows opened in Single mode write it and the
    // rig applies the last value on its next frame.
    static bool HighQualityMode() { return s_highQualityMode; }
    static void SetHighQualityMode(bool value) { s_highQualityMode = value; }

    // Takes the rig and the plinth out of the UI hierarchy for good: they
    // keep unit scale and survive scene loads. Called once by the UI root.
    void Detach();
    // Frames `target` standing on the plinth so that `h` world units span
    // the rectangle's height, its feet at the rectangle's bottom centre; the
    // rig pitches by `pitch` degrees and the model turns by `yaw`. A null
    // `rt` or `target` releases the current model.
    void SetupPlinth(platform::RectTransform* rt, platform::Transform* target, float h, float pitch,
                     float yaw);
    // Re-frames after the rectangle moved.
    void Refresh();

    // The backdrop sprite (asset key).
    void SetBg(std::string_view sprite);
    void ToggleFx(bool toggle);
    // Fades the sprite into layer 1 (2) up to the colour's alpha over
    // `fadeTime` seconds of unscaled time, or fades the layer out for an
    // empty sprite; a fade time of 0 or less changes it at once.
    void SetBackground(std::string_view sprite, platform::Color color, float fadeTime);
    void SetBackground2(std::string_view sprite, platform::Color color, float fadeTime);
    // Fades both layers out at their last speeds.
    void ClearBackgrounds();
    // Anti-aliasing, bloom and ambient occlusion of the rig's post-processing.
    void SetHighQuality(bool state);
    // Destroys the plinth's object and the rig's own object.
    void Destroy();

    // The rig's post-processing settings (on the camera's object, else the
    // rig's), found on first use; null without.
    PostProcessingSettings* PostProcessing();
    platform::Camera* GetCamera() const { return m_camera.Get(); }
    platform::Transform* Plinth() const { return m_plinth.Get(); }
    platform::Transform* Target() const { return m_target.Get(); }
    platform::Vector3 PlinthOffset() const { return m_plinthOffset; }
    platform::SpriteRenderer* MainBackground() const { return m_mainBackground.Get(); }
    platform::SpriteRenderer* AlternateBackground() const { return m_layers[0].renderer.Get(); }
    platform::SpriteRenderer* AlternateBackground2() const { return m_layers[1].renderer.Get(); }
    platform::GameObject* FxRoot() const { return m_fxRoot.Get(); }

    // The rig's parts, when it is built in code.
    void SetCamera(platform::Camera* camera) { m_camera = camera; }
    void SetPlinth(platform::Transform* plinth) { m_plinth = plinth; }
    void SetMainBackground(platform::SpriteRenderer* renderer) { m_mainBackground = renderer; }
    void SetAlternateBackgrounds(platform::SpriteRenderer* layer1,
                                 platform::SpriteRenderer* layer2) {
        m_layers[0].renderer = layer1;
        m_layers[1].renderer = layer2;
    }
    void SetFxRoot(platform::GameObject* fxRoot) { m_fxRoot = fxRoot; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Fields: "m_camera", "m_plinth", "m_mainBackground",
    // "m_alternateBackground", "m_alternateBackground2", "m_fxRoot" (paths
    // below the rig), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // One fading sprite layer.
    struct FadeLayer {
        platform::Ref<platform::SpriteRenderer> renderer;
        float alphaPerSecond = 0.0f;
        float targetAlpha = 0.0f;
        bool fadeIn = false;
        bool fadeOut = false;
    };
    static void SetLayerBackground(FadeLayer& layer, std::string_view sprite, platform::Color color,
                                   float fadeTime);
    static void RunFade(FadeLayer& layer, float deltaTime);
    void ReleaseReader();
    // The authored paths, once (they are cleared when resolved).
    void ResolvePaths();

    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::Transform> m_plinth;
    platform::Ref<platform::SpriteRenderer> m_mainBackground;
    FadeLayer m_layers[2];
    platform::Ref<platform::GameObject> m_fxRoot;
    platform::Ref<platform::Transform> m_target;
    platform::Vector3 m_plinthOffset;
    platform::Ref<platform::RectTransform> m_rectTransform;
    bool m_isHighQuality = false;
    float m_height = 0.0f;
    platform::Ref<CustomLightProbeReader> m_reader;
    platform::Ref<PostProcessingSettings> m_postProcessing;

    std::string m_cameraPath;
    std::string m_plinthPath;
    std::string m_mainBackgroundPath;
    std::string m_alternateBackgroundPaths[2];
    std::string m_fxRootPath;

    static inline bool s_highQualityMode = false;
};

}  // namespace game
