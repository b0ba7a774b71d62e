#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/time/Time.h"

namespace platform {

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip != m_clip)
        m_time = 0.0f;
    m_clip = clip;
}

void AudioSource::Play() {
    m_time = 0.0f;
    m_playing = true;
    ++m_playCount;
    SetUpdateSleeping(false);
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0.0f;
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    m_outputGroup = other.m_outputGroup;
    m_spatialBlendCurve = other.m_spatialBlendCurve;
    m_pitch = other.m_pitch;
    m_volume = other.m_volume;
    m_spatialBlend = other.m_spatialBlend;
    m_minDistance = other.m_minDistance;
    m_maxDistance = other.m_maxDistance;
    m_spread = other.m_spread;
    m_dopplerLevel = other.m_dopplerLevel;
    m_rolloffMode = other.m_rolloffMode;
    m_loop = other.m_loop;
}

void AudioSource::Update() {
    if (!m_playing) {
        // Nothing to advance until the next Play wakes it.
        SetUpdateSleeping(true);
        return;
    }
    if (m_clip == nullptr)
        return;
    const float length = m_clip->length();
    m_time += Time::unscaledDeltaTime() * std::abs(m_pitch);
    if (m_time < length)
        return;
    if (m_loop && length > 0.0f)
        m_time = std::fmod(m_time, length);
    else
        Stop();
}

}  // namespace platform
