#include "creatures/HearingController.h"

#include <algorithm>

#include "creatures/HearingListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(HearingController);

void HearingController::HearingSound::Initialize(platform::Transform* soundTransform,
                                                 HearingIntensities intensity, float hearingTime,
                                                 bool isLoop, DamageGroups sideTag) {
    m_soundTransform = soundTransform;
    m_intensity = intensity;
    m_hearingTime = hearingTime;
    m_expires = hearingTime > 0.0f;
    m_isLoop = isLoop;
    m_sideTag = sideTag;
    m_inUse = true;
    m_lastPosition = soundTransform != nullptr ? soundTransform->position() : platform::Vector3();
}

void HearingController::HearingSound::Refresh(float deltaTime) {
    if (!m_inUse)
        return;
    const platform::Transform* source = m_soundTransform.Get();
    if (source == nullptr) {
        // A source that is gone plays nothing: its sound must not stay
        // audible at its last position for ever.
        Stop();
        return;
    }
    m_lastPosition = source->position();
    if (!m_isLoop) {
        m_hearingTime -= deltaTime;
        if (m_hearingTime <= 0.0f)
            Stop();
    }
}

void HearingController::HearingSound::Stop() {
    m_inUse = false;
}

bool HearingController::HearingSound::CountDownOneShot(float deltaTime) {
    if (!m_inUse || m_isLoop || !m_expires)
        return false;
    m_hearingTime -= deltaTime;
    return m_hearingTime <= 0.0f;
}

void HearingController::RegisterSound(const AudioCue& audioCue, DamageGroups sideTag,
                                      HearingIntensities intensity) {
    if (sideTag == DamageGroups::None)
        return;
    const AudioCueSO* definition = audioCue.GetAudioCueSO();
    const platform::AudioSource* source = audioCue.MyAudioSource();
    if (definition == nullptr || source == nullptr)
        return;
    HearingSound* record = &m_noLoopHearingSound;
    if (definition->Loop()) {
        auto free = std::find_if(m_hearingSounds.begin(), m_hearingSounds.end(),
                                 [](const HearingSound& sound) { return !sound.InUse(); });
        if (free == m_hearingSounds.end()) {
            platform::Debug::LogError(
                "[ERROR] Hearing controller You have run out of space in the initial allocation. "
                "This sound will be avoided");
            return;
        }
        record = &*free;
    }
    record->Initialize(source->transform(), intensity, definition->HearingTimeEnabled(),
                       definition->Loop(), sideTag);
    EvaluateOneSoundInAllListeners(*record, platform::Time::frameCount(), ListenerCount());
}

void HearingController::UnRegisterSound(const platform::AudioSource* audioSource) {
    if (audioSource == nullptr)
        return;
    const platform::Transform* sourceTransform = audioSource->transform();
    for (HearingSound& sound : m_hearingSounds) {
        if (sound.InUse() && sound.SoundTransform() == sourceTransform)
            sound.Stop();
    }
}

void HearingController::RegisterListener(HearingListener* listener, bool checkIfExist) {
    if (listener == nullptr)
        return;
    if (checkIfExist && std::find(m_hearingListeners.begin(), m_hearingListeners.end(), listener) !=
                            m_hearingListeners.end())
        return;
    m_hearingListeners.emplace_back(listener);
    m_currentTime = 0.0f;
}

// Without the check a listener that is not registered has nothing to remove
// either, so both forms come to the same.
void HearingController::UnRegisterListener(HearingListener* listener, bool /*checkIfExist*/) {
    auto found = std::find(m_hearingListeners.begin(), m_hearingListeners.end(), listener);
    if (found != m_hearingListeners.end())
        m_hearingListeners.erase(found);
}

void HearingController::EvaluateHearing() {
    const int frame = platform::Time::frameCount();
    for (HearingSound& sound : m_hearingSounds) {
        sound.Refresh(m_timeBetweenUpdates);
        EvaluateOneSoundInAllListeners(sound, frame, ListenerCount());
    }
}

void HearingController::EvaluateOneSoundInAllListeners(HearingSound& sound, int frameCount,
                                                       int numberOfListeners) {
    int remaining = std::min(numberOfListeners, ListenerCount());
    size_t index = 0;
    while (remaining > 0 && index < m_hearingListeners.size()) {
        --remaining;
        HearingListener* listener = m_hearingListeners[index].Get();
        if (listener == nullptr) {
            platform::Debug::LogError(
                "[ERROR] A hearing listener has been destroyed without removing it from the "
                "controller");
            m_hearingListeners.erase(m_hearingListeners.begin() +
                                     static_cast<std::ptrdiff_t>(index));
            continue;
        }
        listener->Hear(sound, frameCount);
        ++index;
    }
}

void HearingController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_refreshRate", m_refreshRate);
    if (!(m_refreshRate > 0.0f)) {
        reader.Error("m_refreshRate", "must be above 0");
        m_refreshRate = 2.0f;
    }
}

void HearingController::Awake() {
    m_timeBetweenUpdates = 1.0f / m_refreshRate;
    m_hearingListeners.reserve(LISTENERS_CAPACITY);
    if (!s_instance)
        s_instance = this;
}

void HearingController::Update() {
    // A one-shot sound is heard for its cue's hearing time, then forgotten
    // by every ear: a creature would otherwise go on seeking a sound made
    // long ago until another one-shot sound anywhere replaced it.
    if (m_noLoopHearingSound.CountDownOneShot(platform::Time::deltaTime())) {
        for (const platform::Ref<HearingListener>& listener : m_hearingListeners) {
            if (HearingListener* ear = listener.Get())
                ear->StopSound(m_noLoopHearingSound);
        }
        m_noLoopHearingSound.Stop();
    }
    if (m_currentTime <= 0.0f) {
        EvaluateHearing();
        m_currentTime = m_timeBetweenUpdates;
    }
    m_currentTime -= platform::Time::deltaTime();
}

void HearingController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
