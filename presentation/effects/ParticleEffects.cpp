/*
 * Lets particle effects run on their own timers and flags. The components that take a path read it
 * in Deserialize and resolve it once, on waking, in CacheComponents or on the first enable; a
 * reference that is already set wins over the path. The systems are held as Refs and tested for
 * null before use, because the effect can be destroyed earlier than the component. Most of the
 * timing is done in Update, while the sentinel polls from a coroutine and the culling component
 * reacts to a callback from its culling group.
 */
#include "presentation/effects/ParticleEffects.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(BurstParticlesAndSound);
REGISTER_COMPONENT(ParticleShakeCamera);
REGISTER_COMPONENT(ParticleDestroySentinel);
REGISTER_COMPONENT(AutoDestroyParticleSystem);
REGISTER_COMPONENT(ScenarioParticlePauser);
REGISTER_COMPONENT(CustomParticleCulling);
REGISTER_COMPONENT(AutoScaleParticleUI);

namespace {

// An empty path means the owner's own object; any other path is looked up from the owner's
// transform. A missing child or a child without a T gives null, so callers must cope with having
// no part.
template <class T>
T* ParticlePartAt(platform::Component& owner, const std::string& path) {
    if (path.empty())
        return owner.GetComponent<T>();
    platform::Transform* found = owner.transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
}

// The spellings that data may use for m_cameraImpulseType. A type without a row here cannot be
// chosen from data, only passed to Play.
constexpr std::pair<std::string_view, CameraImpulseType> kParticleShakeImpulseNames[] = {
    {"Explosion", CameraImpulseType::Explosion},
    {"Hits", CameraImpulseType::Hits},
    {"PlayerDamage", CameraImpulseType::PlayerDamage},
    {"Shots", CameraImpulseType::Shots},
};

}  // namespace

// --- BurstParticlesAndSound --------------------------------------------------------

void BurstParticlesAndSound::Deserialize(platform::JsonReader& reader) {
    GridEntity::Deserialize(reader);
    reader.Optional("m_particleSystem", m_particleSystemPath);
    m_audioCue.Deserialize(reader, "m_audioCue");
    reader.Optional("m_audioSource", m_audioSourcePath);
    reader.Optional("m_minTimeBetweenBursts", m_minTimeBetweenBursts);
    reader.Optional("m_maxTimeBetweenBursts", m_maxTimeBetweenBursts);
    reader.Optional("m_minDuration", m_minDuration);
    reader.Optional("m_maxDuration", m_maxDuration);
}

// Parts given here survive CacheComponents, which fills only empty references. A null particle
// system therefore falls back to the path, while a null cue or extra source just means that sound
// is skipped in Play and Stop.
void BurstParticlesAndSound::SetParts(platform::ParticleSystem* particles, const AudioCueSO* cue,
                                      platform::AudioSource* extraSource) {
    m_particleSystem = particles;
    m_audioCue.SetAudioCueSO(cue);
    m_audioSource = extraSource;
}

void BurstParticlesAndSound::CacheComponents() {
    GridEntity::CacheComponents();
    if (!m_particleSystem)
        m_particleSystem = ParticlePartAt<platform::ParticleSystem>(*this, m_particleSystemPath);
    // The extra source is optional, so an empty path must leave it null. Without the test,
    // ParticlePartAt would treat the empty path as this object and pick up its own AudioSource.
    if (!m_audioSource && !m_audioSourcePath.empty())
        m_audioSource = ParticlePartAt<platform::AudioSource>(*this, m_audioSourcePath);
}

// The owner is only an interface, so it has to be a component with a scene object before a
// Survivor can be looked for beside it. Anything else that enters or leaves the zone counts as not
// local.
bool BurstParticlesAndSound::IsLocalPlayer(IGridEntity* owner) const {
    if (owner == nullptr || !owner->IsComponent() || owner->SceneObject() == nullptr)
        return false;
    const Survivor* survivor = owner->SceneObject()->GetComponent<Survivor>();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void BurstParticlesAndSound::OnEnterNearZone(IGridEntity* owner) {
    GridEntity::OnEnterNearZone(owner);
    if (!IsLocalPlayer(owner))
        return;
    m_isNear = true;
    // The wait is drawn on arrival because m_nextBurst may hold 0 or a time long past, and Update
    // would then play at once.
    GetNextBurst();
}

void BurstParticlesAndSound::OnExitNearZone(IGridEntity* owner) {
    GridEntity::OnExitNearZone(owner);
    if (!IsLocalPlayer(owner))
        return;
    m_isNear = false;
    // Update does nothing once m_isNear is false, so a running burst has to be ended here; its
    // m_stopAt would no longer be looked at.
    Stop();
}

// Picks a time spread evenly between the two limits, counted from now. With the defaults 1 and 5,
// a random value of 0.25 gives 1 + 0.25 * 4 = 2 s.
void BurstParticlesAndSound::GetNextBurst() {
    m_nextBurst = platform::Time::time() + m_minTimeBetweenBursts +
                  platform::Random::value() * (m_maxTimeBetweenBursts - m_minTimeBetweenBursts);
}

// Alternates between two deadlines: m_stopAt while a burst plays and m_nextBurst while waiting.
// Play sets the first and Stop the second, so each call prepares the next change.
void BurstParticlesAndSound::Update() {
    if (!m_isNear)
        return;
    const float now = platform::Time::time();
    if (m_isPlaying) {
        if (now >= m_stopAt)
            Stop();
    } else if (now >= m_nextBurst) {
        Play();
    }
}

// Can be called directly to start a burst without waiting for m_nextBurst. A call during a burst
// is ignored, so it neither restarts the effects nor draws a new end.
void BurstParticlesAndSound::Play() {
    if (m_isPlaying)
        return;
    m_isPlaying = true;
    // With the defaults 0.5 and 1, a random value of 0.5 makes the burst last 0.75 s.
    m_stopAt = platform::Time::time() + m_minDuration +
               platform::Random::value() * (m_maxDuration - m_minDuration);
    if (platform::ParticleSystem* particles = m_particleSystem.Get())
        particles->Play();
    if (m_audioCue.GetAudioCueSO() != nullptr)
        m_audioCue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    platform::AudioSource* extra = m_audioSource.Get();
    if (extra != nullptr && extra->clip() != nullptr)
        extra->Play();
}

void BurstParticlesAndSound::Stop() {
    if (!m_isPlaying)
        return;
    m_isPlaying = false;
    // Drawn at the end of a burst, so the wait separates the end of one from the start of the next
    // and bursts cannot overlap.
    GetNextBurst();
    if (platform::ParticleSystem* particles = m_particleSystem.Get())
        particles->Stop();
    // A one-shot sound is left to finish; a loop ends with the burst.
    const AudioCueSO* cue = m_audioCue.GetAudioCueSO();
    if (cue != nullptr && cue->Loop())
        m_audioCue.StopSound();
    platform::AudioSource* extra = m_audioSource.Get();
    if (extra != nullptr && extra->clip() != nullptr && extra->loop())
        extra->Stop();
}

// --- ParticleShakeCamera ---------------------------------------------------------------

void ParticleShakeCamera::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_particleSystem", m_particleSystemPath);
    reader.Optional("m_delay", m_delay);
    reader.OptionalEnum("m_cameraImpulseType", m_cameraImpulseType, kParticleShakeImpulseNames);
    reader.Optional("m_shakeForce", m_shakeForce);
}

void ParticleShakeCamera::Awake() {
    if (!m_particleSystem)
        m_particleSystem = ParticlePartAt<platform::ParticleSystem>(*this, m_particleSystemPath);
}

// Arms the shake again. Playing during the delay starts the delay over, and the type and force
// passed here replace the ones read from data.
void ParticleShakeCamera::Play(const platform::Vector3& position,
                               const platform::Vector3& direction,
                               CameraImpulseType cameraImpulseType, float force) {
    m_shakeApplied = false;
    // Activation comes before the particles are played because an object that was inactive may
    // only now wake and resolve m_particleSystem.
    gameObject()->SetActive(true);
    m_position = position;
    m_direction = direction;
    m_cameraImpulseType = cameraImpulseType;
    m_shakeForce = force;
    m_timer.SetTime(m_delay);
    if (platform::ParticleSystem* particles = m_particleSystem.Get())
        particles->Play();
}

// Tests the timer before adding this frame's time, so a delay of 0 fires in the first update after
// Play. Until the first Play, m_shakeApplied is true and nothing happens.
void ParticleShakeCamera::Update() {
    if (m_shakeApplied)
        return;
    if (m_timer.HasFinished()) {
        if (CameraShakeController* shake = CameraShakeController::Instance())
            shake->DoImpulse(m_position, m_direction.normalized(), m_cameraImpulseType,
                             m_shakeForce);
        // Set even when there is no shake controller: the shake is then dropped, not kept for a
        // later frame.
        m_shakeApplied = true;
    }
    m_timer.Update(platform::Time::deltaTime());
}

void ParticleShakeCamera::Recycle(bool /*recycleAll*/) {
    m_shakeApplied = false;
}

// --- ParticleDestroySentinel and AutoDestroyParticleSystem ---------------------------------

void ParticleDestroySentinel::Start() {
    m_particleSystem = GetComponent<platform::ParticleSystem>();
    StartCoroutine(CheckStatus());
}

// Waits before the first test, which gives an effect one interval to start playing. An effect that
// dies at 2.5 s passes the checks at 1 and 2 s and is removed at 3 s.
platform::Routine ParticleDestroySentinel::CheckStatus() {
    while (true) {
        co_await platform::WaitForSeconds(CHECK_STATUS_EACH_SECONDS);
        const platform::ParticleSystem* particles = m_particleSystem.Get();
        // A missing or destroyed system counts as dead here, so the object is removed then too.
        if (particles == nullptr || !particles->IsAlive()) {
            platform::Object::Destroy(gameObject());
            co_return;
        }
    }
}

void AutoDestroyParticleSystem::Awake() {
    m_particleSystem = GetComponent<platform::ParticleSystem>();
}

void AutoDestroyParticleSystem::Update() {
    const platform::ParticleSystem* particles = m_particleSystem.Get();
    // Unlike the sentinel, this leaves an object without a particle system in place.
    if (particles != nullptr && !particles->IsAlive())
        platform::Object::Destroy(gameObject());
}

// --- ScenarioParticlePauser ----------------------------------------------------------------

void ScenarioParticlePauser::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_particleSystem", m_particleSystemPath);
    reader.Optional("m_timeToPause", m_timeToPause);
}

void ScenarioParticlePauser::Awake() {
    if (!m_particleSystem)
        m_particleSystem = ParticlePartAt<platform::ParticleSystem>(*this, m_particleSystemPath);
}

// Adds up frame time and pauses once the sum goes past m_timeToPause; a sum exactly equal to it
// waits one more frame.
void ScenarioParticlePauser::Update() {
    m_currentTime += platform::Time::deltaTime();
    if (m_currentTime <= m_timeToPause)
        return;
    if (platform::ParticleSystem* particles = m_particleSystem.Get())
        particles->Pause();
    // Ends the counting and leads to OnDisable, which zeroes the sum. Enabling the component again
    // therefore gives a full new wait.
    SetEnabled(false);
}

void ScenarioParticlePauser::OnDisable() {
    m_currentTime = 0.0f;
}

// --- CustomParticleCulling -----------------------------------------------------------------

void CustomParticleCulling::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_cullingRadius", m_cullingRadius);
    reader.Optional("m_offset", m_offset);
    reader.Optional("m_particleSystem", m_particleSystemPath);
}

// Runs once, on the first enable. The renderer list, the camera and the sphere's centre are all
// fixed at that moment; renderers added later are not hidden, and a later main camera is not
// picked up.
void CustomParticleCulling::Setup() {
    if (!m_particleSystem)
        m_particleSystem = ParticlePartAt<platform::ParticleSystem>(*this, m_particleSystemPath);
    m_particleRenderers.clear();
    if (const platform::ParticleSystem* particles = m_particleSystem.Get())
        for (platform::Renderer* renderer :
             particles->gameObject()->GetComponentsInChildren<platform::Renderer>(true))
            m_particleRenderers.emplace_back(renderer);
    m_cullingGroup.SetTargetCamera(platform::Camera::main());
    m_cullingGroup.SetBoundingSpheres({{transform()->position() + m_offset, m_cullingRadius}});
    m_cullingGroup.onStateChanged = [this](const platform::CullingGroupEvent& event) {
        OnStateChanged(event);
    };
    m_isSetup = true;
}

void CustomParticleCulling::OnEnable() {
    if (!m_isSetup)
        Setup();
    m_cullingGroup.SetEnabled(true);
    // Assumes the effect is in view, so a first report of "visible" changes nothing and a first
    // report of "not visible" pauses and hides it.
    m_isVisible = true;
}

void CustomParticleCulling::OnDisable() {
    m_cullingGroup.SetEnabled(false);
}

// Acts only on a change of visibility, so repeated reports do not restart or pause the effect
// again.
void CustomParticleCulling::OnStateChanged(const platform::CullingGroupEvent& event) {
    if (event.isVisible == m_isVisible)
        return;
    m_isVisible = event.isVisible;
    platform::ParticleSystem* particles = m_particleSystem.Get();
    if (m_isVisible) {
        if (particles != nullptr)
            particles->Play(true);
    } else if (particles != nullptr) {
        particles->Pause(true);
    }
    // The renderers are switched even if the particle system is gone; those destroyed since Setup
    // are skipped.
    for (const platform::Ref<platform::Renderer>& ref : m_particleRenderers)
        if (platform::Renderer* renderer = ref.Get())
            renderer->SetEnabled(m_isVisible);
}

// --- AutoScaleParticleUI ----------------------------------------------------------

void AutoScaleParticleUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_baseRectTransform", m_baseRectTransformPath);
    reader.Optional("m_heightBase", m_heightBase);
}

void AutoScaleParticleUI::Awake() {
    // A rectangle given through SetBase is kept. The path starts at the root because the rectangle
    // may lie outside this object's own branch.
    if (m_baseRectTransform.Get() == nullptr && !m_baseRectTransformPath.empty()) {
        platform::Transform* found = transform()->root()->Find(m_baseRectTransformPath);
        m_baseRectTransform =
            found != nullptr ? found->GetComponent<platform::RectTransform>() : nullptr;
    }
    const platform::RectTransform* base = m_baseRectTransform.Get();
    // Without a rectangle the authored scale stays. This is tested before the UIParticle, so no
    // error is logged in that case.
    if (base == nullptr)
        return;
    auto* particles = GetComponent<platform::UIParticle>();
    if (particles == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] AutoScaleParticleUI on {0} requires a UIParticle component",
                             gameObject()->name()));
        return;
    }
    // Multiplies the authored scale: a height of 200 over a base of 100 turns 1.5 into 3. Running
    // it twice would multiply twice, so it belongs in Awake.
    particles->SetScale(base->rect().height * particles->scale() / m_heightBase);
}

}  // namespace game
