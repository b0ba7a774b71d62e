// The fire of a campfire or fireplace: flames, a flickering light, heat
// distortion, a glow and a crackling loop that fade in and out together, dim
// in the rain, follow the bench's cooking and can be lit by hand with wood.
#pragma once

#include <string>

#include "core/errors/ErrorRegistry.h"
#include "items/definitions/ItemIds.h"
#include "needs/BaseGatherSource.h"
#include "needs/IContextualActionTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/effects/FlickerEffect.h"
#include "presentation/effects/TaskFXActivator.h"

namespace game {

class Inventory;
class Survivor;

class CampfireFX : public BaseFXActivator,
                   public IContextualActionTarget,
                   public IContextualActionListener {
public:
    static constexpr const char* INTENSITY = "_Intensity";
    // The message of a hand lighting without enough wood ({0}: the logs needed).
    static constexpr const char* NOT_ENOUGH_WOOD =
        "You need at least {0} wood to start the campfire";

    bool IsLit() const { return m_isLit; }
    // Lights or puts out the fire when the value changes (the fireplace's
    // cooking task).
    void SetIsLit(bool lit);
    void SetState(bool lit);
    void SetIsRaining(bool raining);
    // InProgress lights the fire on the next frame; Stopped puts it out.
    void UpdateState(TaskFXStatusType type) override;

    // --- Lighting by hand ---
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}
    // The hand lighting ended: an unlit fire lights and the wood leaves the bag.
    void OnActionFinished() override;

    float Fade() const { return m_fade; }
    float Wetness() const { return m_wetness; }
    platform::ParticleSystem* Flames() const { return m_flames.Get(); }
    platform::ParticleSystem* FlamesInRain() const { return m_flamesInRain.Get(); }
    FlickerEffect* Flicker() const { return m_flickerEffect.Get(); }
    ItemIds WoodID() const { return m_woodID; }
    // Tests and code that build the fire by hand; call before it starts.
    void SetParts(platform::ParticleSystem* flames, platform::ParticleSystem* flamesInRain,
                  FlickerEffect* flicker, platform::Renderer* heatDistortion,
                  platform::SpriteRenderer* glow, platform::AudioSource* audio);
    void SetWood(ItemIds woodID) { m_woodID = woodID; }

    // "m_flames", "m_flamesInRain", "m_flickerEffect", "m_heatDistortion",
    // "m_volumetricLight", "m_audioSource" (paths below this object),
    // "m_fadeInTime", "m_fadeOutTime", "m_woodID" (an item id name),
    // "m_isLit".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Step 3 of the start, repeated on every later enabling.
    void ApplyStartState();
    int WoodNeeded() const;
    void SetGlowAndDistortionEnabled(bool enabled);
    Inventory* InventoryOfUser() const;

    platform::Ref<platform::ParticleSystem> m_flames;
    platform::Ref<platform::ParticleSystem> m_flamesInRain;
    platform::Ref<FlickerEffect> m_flickerEffect;
    platform::Ref<platform::Renderer> m_heatDistortion;
    platform::Ref<platform::SpriteRenderer> m_volumetricLight;
    platform::Ref<platform::AudioSource> m_audioSource;
    std::string m_flamesPath;
    std::string m_flamesInRainPath;
    std::string m_flickerEffectPath;
    std::string m_heatDistortionPath;
    std::string m_volumetricLightPath;
    std::string m_audioSourcePath;
    float m_fadeInTime = 5.0f;
    float m_fadeOutTime = 5.0f;
    ItemIds m_woodID = ItemIds::Wood1Log;
    bool m_isLit = false;

    bool m_lastState = false;
    bool m_isRaining = false;
    bool m_isSetup = false;
    float m_audioVolume = 1.0f;
    float m_fade = 0.0f;
    float m_wetness = 0.0f;
    float m_distortionIntensity = 0.0f;
    platform::Ref<platform::Light> m_light;
    platform::Color m_lightColor = platform::Color::white();
    platform::Color m_volumetricLightColor = platform::Color::white();
    // The survivor lighting the fire: its bag pays the wood.
    platform::Ref<Survivor> m_userOfInventory;
    ErrorRegistry m_errors;
};

}  // namespace game
