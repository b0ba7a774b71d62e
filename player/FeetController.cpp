/*
 * Keeps an actor's footstep sounds, movement particles, foot shadows and rain look in step with
 * the ground and the weather. Deserialize stores paths, Awake resolves them below the actor, and
 * Start finds the neighbouring components and applies the first ground state. After that Update
 * reads the ground, switches effects when it changed, fades the shadows and runs RainUpdate. Steps
 * arrive from the blob-shadow feet and from animation events, and both end in PlayStep. m_state is
 * the ground last read, m_lastState the ground whose effects were last applied; a difference
 * between them triggers the switch.
 */
#include "player/FeetController.h"

#include <algorithm>
#include <cmath>

#include "actors/actions/AnimationNotifier.h"
#include "combat/DamageTarget.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/input/InputController.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/Survivor.h"
#include "presentation/WeatherManager.h"
#include "presentation/render/BlobShadowFoot.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {

REGISTER_COMPONENT(FeetController);

namespace {

// Effects are optional, so a missing one is passed over here and callers need no check of their
// own.
void PlayEffect(platform::ParticleSystem* effect) {
    if (effect != nullptr)
        effect->Play();
}
void StopEffect(platform::ParticleSystem* effect) {
    if (effect != nullptr)
        effect->Stop();
}

}  // namespace

// Child objects are stored as paths only and looked up in Awake, so this has to run first.
void FeetController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_feet", m_feetPaths);
    m_overWaterAudioCue.Deserialize(reader, "m_overWaterAudioCue");
    m_overWoodAudioCue.Deserialize(reader, "m_overWoodAudioCue");
    m_regularAudioCue.Deserialize(reader, "m_regularAudioCue");
    m_sneakAudioCue.Deserialize(reader, "m_sneakAudioCue");
    m_sneakWaterAudioCue.Deserialize(reader, "m_sneakWaterAudioCue");
    reader.Optional("m_defaultStepParticlesPrefab", m_stepPrefabId);
    reader.Optional("m_walkMoveGrassParticlesInstance", m_walkGrassPath);
    reader.Optional("m_defaultMovementParticles", m_defaultMovementPath);
    reader.Optional("m_waterMovementParticles", m_waterMovementPath);
    reader.Optional("m_waterSplash", m_waterSplashPath);
    reader.Optional("m_rainSplashes", m_rainSplashPaths);
    reader.Optional("m_rainFadeIn", m_rainFadeIn);
    reader.Optional("m_rainFadeOut", m_rainFadeOut);
    reader.Optional("m_wetnessFac", m_wetnessFac);
    reader.Optional("m_wetFadeIn", m_wetFadeIn);
    reader.Optional("m_wetFadeOut", m_wetFadeOut);
    reader.Optional("m_waterSpeedModifier", m_waterSpeedModifier);
}

// An empty path means the effect is not wanted and gives null silently; a path that leads to no
// particle system gives null with a warning.
platform::ParticleSystem* FeetController::Effect(const std::string& path) const {
    if (path.empty())
        return nullptr;
    platform::Transform* t = transform()->Find(path);
    platform::ParticleSystem* effect =
        t != nullptr ? t->gameObject()->GetComponent<platform::ParticleSystem>() : nullptr;
    if (effect == nullptr)
        platform::Debug::LogWarning("[WARNING] " + gameObject()->name() +
                                    ": no particle effect at '" + path + "'");
    return effect;
}

void FeetController::Awake() {
    for (const std::string& path : m_feetPaths) {
        platform::Transform* t = transform()->Find(path);
        if (BlobShadowFoot* foot =
                t != nullptr ? t->gameObject()->GetComponent<BlobShadowFoot>() : nullptr) {
            m_feet.emplace_back(foot);
        } else {
            platform::Debug::LogWarning("[WARNING] " + gameObject()->name() +
                                        ": no blob-shadow foot at '" + path + "'");
        }
    }
    if (!m_walkGrassPath.empty()) {
        if (platform::Transform* t = transform()->Find(m_walkGrassPath))
            m_walkMoveGrassParticlesInstance = t->gameObject();
    }
    m_defaultMovementParticles = Effect(m_defaultMovementPath);
    m_waterMovementParticles = Effect(m_waterMovementPath);
    m_waterSplash = Effect(m_waterSplashPath);
    for (const std::string& path : m_rainSplashPaths) {
        // Missing splashes are skipped, so the list holds no gaps at this point and the rates
        // collected below line up with it by index.
        if (platform::ParticleSystem* splash = Effect(path))
            m_rainSplashes.emplace_back(splash);
    }

    for (const platform::Ref<BlobShadowFoot>& foot : m_feet) {
        m_connections.push_back(foot->FootstepCallback.Connect(
            [this](float height, BlobShadowFoot* f) { FootstepCallback(height, f); }));
        foot->SetEnabled(true);
    }
    // Taken before the first Update, which overwrites m_alpha on every foot; read later, it would
    // be an already dimmed value. The first foot speaks for all.
    if (!m_feet.empty())
        m_blobShadowAlpha = m_feet.front()->m_alpha;
    // Remembers the full rates before RainUpdate scales them. Scaling the live rate instead would
    // shrink it further with each change.
    m_emissionRates.clear();
    for (const platform::Ref<platform::ParticleSystem>& splash : m_rainSplashes)
        m_emissionRates.push_back(splash->emission().rateOverTime);
}

void FeetController::Start() {
    if (!m_raycaster)
        m_raycaster = GetComponent<GroundRaycaster>();
    m_hasRaycaster = static_cast<bool>(m_raycaster);
    if (!m_humanControllerMovementSpeed)
        m_humanControllerMovementSpeed = GetComponent<HumanControllerMovementSpeed>();
    if (!m_stepPrefabId.empty()) {
        m_defaultStepParticlesPrefab = Prefabs::Get(m_stepPrefabId);
        if (m_defaultStepParticlesPrefab) {
            if (ParticleSystemManager* manager = ParticleSystemManager::Instance())
                manager->CacheParticleSystem(m_defaultStepParticlesPrefab.Get());
        }
    }
    m_playerHelper = GetComponent<InstantiatePlayerHelper>();
    m_hasPlayerHelper = static_cast<bool>(m_playerHelper);
    if (const DamageTarget* target = GetComponent<DamageTarget>())
        m_damageGroup = target->DamageGroup();
    m_survivor = GetComponent<Survivor>();
    // The state is read and then applied without comparing, so the right particles start even when
    // the ground equals the initial m_lastState.
    GroundCheck();
    ApplyState(m_state);
    if (AnimationNotifier* notifier =
            gameObject()->GetComponentInChildren<AnimationNotifier>(true)) {
        m_connections.push_back(notifier->OnAnimationEvent.Connect(
            [this](const std::string& type) { OnAnimationEvent(type); }));
    }
}

// Depth below the water surface, positive when under it. Without a raycaster the surface is taken
// to be at height 0, so an actor at y = -0.4 is 0.4 deep.
float FeetController::SubMerged() const {
    if (const GroundRaycaster* raycaster = m_raycaster.Get())
        return raycaster->m_currentDepth;
    return -transform()->position().y;
}

// Without a raycaster the state stays as it was. Otherwise it only records the ground; the effects
// follow in Update, except when the particle stop flag flips, which acts at once.
void FeetController::GroundCheck() {
    const GroundRaycaster* raycaster = m_raycaster.Get();
    if (raycaster == nullptr)
        return;
    m_state = raycaster->m_groundType;
    if (raycaster->m_stopForceParticles != m_stopForceParticles) {
        // Stored before ApplyState is called, because ApplyState returns early while the flag is
        // set and the effects would not come back.
        m_stopForceParticles = raycaster->m_stopForceParticles;
        if (m_stopForceParticles) {
            StopEffect(m_defaultMovementParticles.Get());
            StopEffect(m_waterMovementParticles.Get());
            StopEffect(m_waterSplash.Get());
        } else {
            ApplyState(m_state);
        }
    }
}

// While particles are stopped, nothing happens here and m_lastState keeps its old value;
// GroundCheck calls again when the stop is lifted.
void FeetController::ApplyState(GroundType state) {
    if (m_stopForceParticles)
        return;
    if (state == GroundType::Water) {
        StopEffect(m_defaultMovementParticles.Get());
        PlayEffect(m_waterMovementParticles.Get());
        PlayEffect(m_waterSplash.Get());
    } else {
        PlayEffect(m_defaultMovementParticles.Get());
        StopEffect(m_waterMovementParticles.Get());
        StopEffect(m_waterSplash.Get());
    }
    m_state = state;
    m_lastState = state;
    // Holds back Update's own ground reading for one second after a switch. Steps still read the
    // ground in that time, through PlayStep.
    m_nextForceCheck = platform::Time::timeAsDouble() + 1.0;
    DeepWaterCheck();
}

// Acts only when deep changes, so the slowdown is applied once on entering and removed once on
// leaving. Leaving the water counts as not deep, which is why ApplyState calls this for every
// ground type.
void FeetController::DeepWaterCheck() {
    const GroundRaycaster* raycaster = m_raycaster.Get();
    const bool deep = m_state == GroundType::Water && raycaster != nullptr &&
                      raycaster->m_currentDepth > MIN_WATER_DEPTH_FOR_SLOW;
    if (deep == m_isDeepWater)
        return;
    m_isDeepWater = deep;
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get()) {
        if (deep)
            speed->ApplySpeedModifier(ACTOR_STAT_MODIFIER_ID, m_waterSpeedModifier);
        else
            speed->RemoveSpeedModifiers(ACTOR_STAT_MODIFIER_ID);
    }
}

void FeetController::Update() {
    if (platform::Time::timeAsDouble() > m_nextForceCheck)
        GroundCheck();
    // In water the depth can change while the ground type does not, so it is checked each frame
    // even without a switch.
    if (m_state != m_lastState)
        ApplyState(m_state);
    else if (m_state == GroundType::Water)
        DeepWaterCheck();

    // Shadows fade with depth down to 30 percent. With an alpha of 0.75, depth 0 gives 0.75, depth
    // 0.25 gives 0.75 * 0.65 = 0.4875, and from 0.5 on it stays at 0.225. The clamp also keeps an
    // actor above the surface at full alpha.
    const float shadow =
        m_blobShadowAlpha * (0.3f + 0.7f * platform::Mathf::Clamp01(1.0f - 2.0f * SubMerged()));
    for (const platform::Ref<BlobShadowFoot>& foot : m_feet) {
        if (BlobShadowFoot* f = foot.Get())
            f->m_alpha = shadow;
    }
    RainUpdate(platform::Time::deltaTime());
}

// Density and wetness run between 0 and 1, each with its own fade times in seconds. With
// m_rainFadeIn at 2, a dt of 0.5 adds 0.25, so full density takes two seconds of rain.
void FeetController::RainUpdate(float dt) {
    if (WeatherManager::m_isRaining) {
        m_rainDensity += dt / m_rainFadeIn;
        m_playerWetness += dt / m_wetFadeIn;
    } else {
        m_rainDensity -= dt / m_rainFadeOut;
        m_playerWetness -= dt / m_wetFadeOut;
    }
    m_rainDensity = platform::Mathf::Clamp01(m_rainDensity);
    m_playerWetness = platform::Mathf::Clamp01(m_playerWetness);

    // Compares with the density last written, not with the last frame's, so small steps add up
    // until they pass 0.01 and slow fades are not lost.
    if (std::abs(m_rainDensity - m_lastRateSet) > 0.01f) {
        m_lastRateSet = m_rainDensity;
        for (size_t i = 0; i < m_rainSplashes.size(); ++i) {
            platform::ParticleSystem* splash = m_rainSplashes[i].Get();
            // Scales the rate remembered in Awake: 40 at density 0.5 becomes 20. A splash whose
            // remembered rate is 0 is left alone.
            if (splash != nullptr && m_emissionRates[i] > 0.0f)
                splash->emission().rateOverTime = m_emissionRates[i] * m_rainDensity;
        }
    }
    // The mesh is asked for each frame, since the helper may have none yet.
    if (m_hasPlayerHelper) {
        const InstantiatePlayerHelper* helper = m_playerHelper.Get();
        platform::SkinnedMeshRenderer* mesh =
            helper != nullptr && helper->HasMesh() ? helper->SkinnedMesh() : nullptr;
        if (mesh != nullptr) {
            // The inventory preview shows the survivor dry.
            const float wetness = mesh->gameObject()->layer() == INVENTORY_LAYER
                                      ? 0.0f
                                      : m_playerWetness * m_wetnessFac;
            if (std::abs(wetness - m_lastWetnessSet) > 0.01f) {
                m_lastWetnessSet = wetness;
                mesh->material().SetFloat(WETNESS, wetness);
            }
        }
    }
    // Follows the density rather than the weather, so splashes go on after the rain stops until
    // the fade-out reaches 0. Play and stop are called only on a change.
    const bool wanted = m_rainDensity > 0.0f;
    if (wanted != m_rainSplashesPlaying) {
        m_rainSplashesPlaying = wanted;
        for (const platform::Ref<platform::ParticleSystem>& splash : m_rainSplashes)
            wanted ? PlayEffect(splash.Get()) : StopEffect(splash.Get());
    }
}

// The time is noted first, so an animation event for the same step is dropped. PlayStep then
// refreshes m_state, and the dust check below relies on that: no dust on water.
void FeetController::FootstepCallback(float /*stepHeight*/, BlobShadowFoot* foot) {
    m_lastStep = platform::Time::timeAsDouble();
    PlayStep();
    platform::GameObject* dust = m_defaultStepParticlesPrefab.Get();
    if (dust != nullptr && foot != nullptr && !m_isOverWater && m_state != GroundType::Water) {
        if (ParticleSystemManager* manager = ParticleSystemManager::Instance())
            manager->Emit(dust, foot->transform()->position(), true);
    }
}

// A second source of steps for when the feet have not reported one within MIN_STEP_DT. It leaves
// m_lastStep alone, so only the feet hold back these events.
void FeetController::OnAnimationEvent(const std::string& type) {
    if (type != "Footstep" && type != "Step")
        return;
    if (platform::Time::timeAsDouble() - m_lastStep < MIN_STEP_DT)
        return;
    PlayStep();
}

// Reads the ground anew so that the sound fits the spot stepped on, even between Update's own
// checks.
void FeetController::PlayStep() {
    GroundCheck();
    const platform::Vector3 position = transform()->position();
    const bool water = m_isOverWater || m_state == GroundType::Water;
    bool crouching = false;
    if (m_survivor) {
        if (const InputController* input = GetComponent<InputController>())
            crouching = input->IsCrouching();
    }
    // Only a survivor can sneak, either by crouching input or by m_forceSneakMode.
    if (m_survivor && (crouching || m_forceSneakMode)) {
        // Sneaking steps are not heard by the creatures.
        AudioCue& cue = water ? m_sneakWaterAudioCue : m_sneakAudioCue;
        cue.PlaySound(position, DamageGroups::None, HearingIntensities::None);
        return;
    }
    // Water wins over wood, and the regular sound is what remains.
    AudioCue& cue = water          ? m_overWaterAudioCue
                    : m_isOverWood ? m_overWoodAudioCue
                                   : m_regularAudioCue;
    cue.PlaySound(position, m_damageGroup, HearingIntensities::None);
}

void FeetController::ToggleWalkMoveParticles(bool toggle) {
    if (platform::GameObject* grass = m_walkMoveGrassParticlesInstance.Get())
        grass->SetActive(toggle);
}

// Brings the ground, rain and sneak state back to a fresh start. The zero check time lets the next
// Update read the ground without waiting.
void FeetController::Recycle(bool /*recycleAll*/) {
    m_state = GroundType::Default;
    m_lastState = GroundType::Default;
    m_isOverWater = false;
    m_isOverWood = false;
    m_rainDensity = 0.0f;
    m_playerWetness = 0.0f;
    m_lastWetnessSet = 0.0f;
    m_lastRateSet = 0.0f;
    m_nextForceCheck = 0.0;
    m_forceSneakMode = false;
    m_blobShadowAlpha = 0.75f;
    // Cleared together with the speed modifier below. If only one were reset, DeepWaterCheck would
    // see no change and leave the slowdown missing or stuck.
    m_isDeepWater = false;
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get())
        speed->RemoveSpeedModifiers(ACTOR_STAT_MODIFIER_ID);
}

}  // namespace game
