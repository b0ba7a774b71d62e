#include "presentation/CampfireFX.h"

#include <algorithm>

#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "presentation/WeatherManager.h"

namespace game {

REGISTER_COMPONENT(CampfireFX);

namespace {

template <class T>
T* CampfirePartAt(platform::Component& owner, const std::string& path) {
    if (path.empty())
        return nullptr;
    platform::Transform* found = owner.transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void CampfireFX::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_flames", m_flamesPath);
    reader.Optional("m_flamesInRain", m_flamesInRainPath);
    reader.Optional("m_flickerEffect", m_flickerEffectPath);
    reader.Optional("m_heatDistortion", m_heatDistortionPath);
    reader.Optional("m_volumetricLight", m_volumetricLightPath);
    reader.Optional("m_audioSource", m_audioSourcePath);
    reader.Optional("m_fadeInTime", m_fadeInTime);
    reader.Optional("m_fadeOutTime", m_fadeOutTime);
    std::string wood;
    if (reader.Optional("m_woodID", wood) && !wood.empty()) {
        if (const auto id = ParseItemIds(wood))
            m_woodID = *id;
        else
            reader.Error("m_woodID", "no item " + wood);
    }
    reader.Optional("m_isLit", m_isLit);
}

void CampfireFX::SetParts(platform::ParticleSystem* flames, platform::ParticleSystem* flamesInRain,
                          FlickerEffect* flicker, platform::Renderer* heatDistortion,
                          platform::SpriteRenderer* glow, platform::AudioSource* audio) {
    m_flames = flames;
    m_flamesInRain = flamesInRain;
    m_flickerEffect = flicker;
    m_heatDistortion = heatDistortion;
    m_volumetricLight = glow;
    m_audioSource = audio;
}

void CampfireFX::Awake() {
    if (!m_flames)
        m_flames = CampfirePartAt<platform::ParticleSystem>(*this, m_flamesPath);
    if (!m_flamesInRain)
        m_flamesInRain = CampfirePartAt<platform::ParticleSystem>(*this, m_flamesInRainPath);
    if (!m_flickerEffect)
        m_flickerEffect = CampfirePartAt<FlickerEffect>(*this, m_flickerEffectPath);
    if (!m_heatDistortion)
        m_heatDistortion = CampfirePartAt<platform::Renderer>(*this, m_heatDistortionPath);
    if (!m_volumetricLight)
        m_volumetricLight = CampfirePartAt<platform::SpriteRenderer>(*this, m_volumetricLightPath);
    if (!m_audioSource)
        m_audioSource = CampfirePartAt<platform::AudioSource>(*this, m_audioSourcePath);
}

void CampfireFX::Start() {
    platform::AudioSource* audio = m_audioSource.Get();
    if (audio != nullptr) {
        m_audioVolume = audio->volume();
        audio->SetEnabled(m_isLit);
        audio->SetVolume(m_isLit ? m_audioVolume : 0.0f);
    }
    m_fade = m_isLit ? 1.0f : 0.0f;
    if (const FlickerEffect* flicker = m_flickerEffect.Get())
        m_light = flicker->GetComponent<platform::Light>();
    if (const platform::Light* light = m_light.Get())
        m_lightColor = light->color();
    if (platform::Renderer* distortion = m_heatDistortion.Get()) {
        distortion->SetEnabled(m_isLit);
        m_distortionIntensity = distortion->material().GetFloat(INTENSITY);
    }
    if (const platform::SpriteRenderer* glow = m_volumetricLight.Get())
        m_volumetricLightColor = glow->color();
    ApplyStartState();
    m_isSetup = true;
}

void CampfireFX::OnEnable() {
    if (m_isSetup)
        ApplyStartState();
}

void CampfireFX::ApplyStartState() {
    if (m_isLit) {
        for (platform::ParticleSystem* system : {m_flames.Get(), m_flamesInRain.Get()})
            if (system != nullptr)
                system->main().prewarm = true;
        if (FlickerEffect* flicker = m_flickerEffect.Get())
            flicker->Prewarm();
        SetState(true);
    } else {
        SetState(false);
    }
}

void CampfireFX::SetIsLit(bool lit) {
    if (lit != m_isLit)
        SetState(lit);
}

void CampfireFX::SetState(bool lit) {
    m_lastState = m_isLit = lit;
    if (lit) {
        if (FlickerEffect* flicker = m_flickerEffect.Get())
            flicker->Play();
        SetIsRaining(m_isRaining);
        if (platform::AudioSource* audio = m_audioSource.Get())
            audio->Play();
        return;
    }
    if (FlickerEffect* flicker = m_flickerEffect.Get())
        flicker->Stop();
    for (platform::ParticleSystem* system : {m_flames.Get(), m_flamesInRain.Get()})
        if (system != nullptr)
            system->main().prewarm = false;
    if (platform::ParticleSystem* flames = m_flames.Get())
        flames->Stop();
}

void CampfireFX::SetIsRaining(bool raining) {
    m_isRaining = raining;
    if (raining) {
        if (platform::ParticleSystem* rain = m_flamesInRain.Get())
            rain->Play();
    } else if (platform::ParticleSystem* flames = m_flames.Get()) {
        flames->Play();
    }
    if (platform::ParticleSystem* rain = m_flamesInRain.Get())
        rain->Play();
}

void CampfireFX::UpdateState(TaskFXStatusType type) {
    switch (type) {
        case TaskFXStatusType::InProgress:
            m_isLit = true;
            break;
        case TaskFXStatusType::Stopped:
            if (m_isLit)
                SetState(false);
            break;
        case TaskFXStatusType::UpdatedQuantity:
            break;
    }
}

void CampfireFX::SetGlowAndDistortionEnabled(bool enabled) {
    if (platform::SpriteRenderer* glow = m_volumetricLight.Get())
        glow->SetEnabled(enabled);
    if (platform::Renderer* distortion = m_heatDistortion.Get())
        distortion->SetEnabled(enabled);
}

void CampfireFX::Update() {
    if (m_isLit != m_lastState)
        SetState(m_isLit);
    const float dt = platform::Time::deltaTime();
    platform::AudioSource* audio = m_audioSource.Get();
    if (m_isLit) {
        m_fade += dt / m_fadeInTime;
        if (audio != nullptr)
            audio->SetEnabled(true);
    } else {
        m_fade -= dt / m_fadeOutTime;
    }
    m_fade = std::clamp(m_fade, 0.0f, 1.0f);

    platform::SpriteRenderer* glow = m_volumetricLight.Get();
    platform::Renderer* distortion = m_heatDistortion.Get();
    if (m_fade <= 0.0f) {
        if (audio != nullptr) {
            audio->SetVolume(0.0f);
            audio->SetEnabled(false);
        }
        if (glow != nullptr)
            glow->SetColor(platform::Color(0.0f, 0.0f, 0.0f, m_volumetricLightColor.a));
        if (distortion != nullptr)
            distortion->material().SetFloat(INTENSITY, 0.0f);
        SetGlowAndDistortionEnabled(false);
    } else {
        if (glow != nullptr)
            glow->SetColor(platform::Color(
                m_volumetricLightColor.r * m_fade, m_volumetricLightColor.g * m_fade,
                m_volumetricLightColor.b * m_fade, m_volumetricLightColor.a));
        if (audio != nullptr)
            audio->SetVolume(m_fade * m_audioVolume);
        if (distortion != nullptr)
            distortion->material().SetFloat(INTENSITY, m_fade * m_distortionIntensity);
        SetGlowAndDistortionEnabled(true);
    }

    if (!m_isLit) {
        platform::ParticleSystem* rain = m_flamesInRain.Get();
        if (m_fade <= 0.5f && rain != nullptr && rain->isPlaying())
            rain->Stop();
        return;
    }
    if (WeatherManager::IsRaining() != m_isRaining)
        SetIsRaining(WeatherManager::IsRaining());
    m_wetness += m_isRaining ? dt : -dt;
    m_wetness = std::clamp(m_wetness, 0.0f, 1.0f);
    if (platform::Light* light = m_light.Get()) {
        const float dim = 1.0f - 0.5f * m_wetness;
        light->SetColor(platform::Color(m_lightColor.r * dim, m_lightColor.g * dim,
                                        m_lightColor.b * dim, m_lightColor.a * dim));
    }
}

// --- Lighting by hand ------------------------------------------------------------

bool CampfireFX::BindWithContextualActionSource(ContextualActionTypes type) const {
    return type == ContextualActionTypes::Bench;
}

bool CampfireFX::CanBeInteracted(const ContextualActionUser* user) const {
    if (m_isLit)
        return false;
    const BaseGatherSource* source = GetComponent<BaseGatherSource>();
    return source != nullptr && source->CanBeInteracted(user);
}

int CampfireFX::WoodNeeded() const {
    const BaseGatherSource* source = GetComponent<BaseGatherSource>();
    return source != nullptr ? -source->Quantity() : 0;
}

Inventory* CampfireFX::InventoryOfUser() const {
    const Survivor* survivor = m_userOfInventory.Get();
    return survivor != nullptr ? survivor->GetBag() : nullptr;
}

const ErrorRegistry& CampfireFX::CheckForErrorsBeforeTriggered(platform::GameObject* who) {
    m_errors.Recycle(false);
    m_userOfInventory = who != nullptr ? who->GetComponent<Survivor>() : nullptr;
    if (const Inventory* bag = InventoryOfUser()) {
        const int needed = WoodNeeded();
        if (bag->GetItemCount(m_woodID) < needed) {
            m_errors.AddError(ErrorEntry(0, platform::Format(NOT_ENOUGH_WOOD, needed)), true);
            return m_errors;
        }
    }
    return ErrorRegistry::NO_ERRORS();
}

void CampfireFX::OnActionFinished() {
    if (!m_isLit)
        SetState(true);
    if (Inventory* bag = InventoryOfUser())
        bag->SubtractItems(m_woodID, WoodNeeded());
}

}  // namespace game
