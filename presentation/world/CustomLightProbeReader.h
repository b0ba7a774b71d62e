// Lights a dynamic object (a survivor, the weapon in its hand) from the probe
// grid of the building it stands in: entering a building's interior trigger
// fades its renderer over 0.2 s from the scene's probes to the building's,
// read bilinearly where it stands each frame, with the shadow darkening the
// building's shaders share; leaving fades back. Readers of attached objects
// follow the reader of their root, and the survivor's torch follows the
// building's torch rule. A model shown in front of a window backdrop has its
// reader switched off, so the scene behind does not light it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/SphericalHarmonicsL2.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/TorchLight.h"

namespace platform {
class Collider;
class JsonReader;
}  // namespace platform

namespace game {

class CustomLightProbeReader : public platform::Component {
public:
    static constexpr float FADE_TIME = 0.2f;

    BuildingLightmappedPrefab* ProbeSource() const { return m_probeSource.Get(); }
    // The source as a property: none fades out, a building starts reading it.
    void AssignProbeSource(BuildingLightmappedPrefab* building);
    // Reads the building (none: clears the source at once) and makes the
    // children follow; the torch takes the building's rule.
    void SetProbeSource(BuildingLightmappedPrefab* building);
    // Fades back to the scene's probes; the source goes when the fade ends.
    void FadeOutProbeSource();

    bool IsChild() const { return m_isChild; }
    // Becoming a child empties the own list of children.
    void SetIsChild(bool isChild);
    CustomLightProbeReader* Parent() const { return m_parent.Get(); }
    // Leaves the former parent's children and joins the new one's.
    void SetParent(CustomLightProbeReader* parent);
    int ChildCount() const { return static_cast<int>(m_childReaders.size()); }

    // Takes the renderer it lights: a child its own object's, a root the
    // first below it that no other reader owns.
    void Initialize();
    // Lights the given renderer and takes the readers below as children.
    void Initialize(platform::Renderer* renderer);
    // Every other reader on the object and below follows this one.
    void FindChildReaders();

    // Switched off in front of a window backdrop: the scene's probe only,
    // remembering the building it read.
    void Disable();
    // Back to the remembered building at once.
    void Enable();
    bool IsDisabled() const { return m_isDisabled; }
    // Fully on the building's lighting (true) or the scene's (false) at once.
    // Nothing before the renderer is known.
    void SetProbesEnabled(bool state);

    platform::Renderer* GetRenderer() const { return m_renderer.Get(); }
    platform::LightProbeUsage DefaultUsage() const { return m_defaultUsage; }
    // 0 on the scene's probe only, 1 on the building's only.
    float BlendFactor() const { return m_blendFac; }
    bool ProbesActive() const { return m_probesActive; }
    bool IsFadingIn() const { return m_isFadingIn; }
    bool IsFadingOut() const { return m_isFadingOut; }
    int TriggerId() const { return m_triggerId; }
    void SetTorchLight(TorchLight* torch) { m_torchLight = torch; }

    // "m_initializeOnStart" (true by default) and "m_torchLight" (the
    // torch's path below the object), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDestroy() override;

private:
    void FindRenderer();
    // The probe usage outside buildings: the renderer's, with custom-provided
    // probes counting as blended ones.
    platform::LightProbeUsage UsageOf(const platform::Renderer* renderer) const;
    void EnsurePropertyBlock();
    // The probe, the occlusion and the darkening into the renderer's block.
    void WriteBlock(platform::Renderer& renderer);

    bool m_initializeOnStart = true;
    platform::Ref<TorchLight> m_torchLight;
    platform::Ref<platform::Renderer> m_renderer;
    platform::LightProbeUsage m_defaultUsage = platform::LightProbeUsage::BlendProbes;
    std::optional<platform::MaterialPropertyBlock> m_propertyBlock;
    std::array<platform::Vector4, 1> m_occData{};
    std::array<platform::SphericalHarmonicsL2, 1> m_probeData{};
    platform::SphericalHarmonicsL2 m_blendProbe;
    platform::Ref<BuildingLightmappedPrefab> m_probeSource;
    float m_blendFac = 0.0f;
    int m_triggerId = 0;
    bool m_probesActive = false;
    bool m_isFadingIn = false;
    bool m_isFadingOut = false;
    bool m_isChild = false;
    platform::Ref<CustomLightProbeReader> m_parent;
    std::vector<platform::Ref<CustomLightProbeReader>> m_childReaders;
    platform::Ref<BuildingLightmappedPrefab> m_oldSource;
    int m_oldTriggerId = 0;
    bool m_isDisabled = false;
    std::string m_torchLightPath;
};

}  // namespace game
