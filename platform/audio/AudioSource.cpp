/*
 * Reads a sound source's settings from JSON and simulates its playback without any audio. Play
 * rewinds, counts the start and wakes the per-frame Update, which moves the position on until the
 * clip ends, wraps or is stopped. Once stopped, the next Update puts itself to sleep until Play is
 * called again.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(AudioSource);
// Here, where every game that plays sound links it in.
REGISTER_COMPONENT(AudioListener);

void AudioSource::Deserialize(JsonReader& reader) {
    std::string clipKey;
    // An empty key counts as no clip and is no error.
    if (reader.Optional("clip", clipKey) && !clipKey.empty()) {
        m_clip = AssetDatabase::Load<AudioClip>(clipKey, &reader.Errors());
        if (m_clip == nullptr)
            reader.Error("clip", "'" + clipKey + "' couldn't be loaded");
    }
    // Goes through the setter to get its clamping, so an authored volume of 2 becomes 1.
    // spatialBlend below is handled the same way.
    float volume = m_volume;
    if (reader.Optional("volume", volume))
        SetVolume(volume);
    reader.Optional("pitch", m_pitch);
    reader.Optional("loop", m_loop);
    float blend = m_spatialBlend;
    if (reader.Optional("spatialBlend", blend))
        SetSpatialBlend(blend);
    reader.Optional("minDistance", m_minDistance);
    reader.Optional("maxDistance", m_maxDistance);
    // Tests the resulting values, defaults included: a lone "maxDistance" of 0.5 fails against the
    // default minDistance of 1.
    if (m_minDistance < 0.0f || m_maxDistance < m_minDistance)
        reader.Error("maxDistance", "distances must be 0 <= minDistance <= maxDistance");
    reader.OptionalEnum("rolloffMode", m_rolloffMode, kAudioRolloffModeNames);
    reader.Optional("spread", m_spread);
    reader.Optional("dopplerLevel", m_dopplerLevel);
    ReadAnimationCurve(reader, "customSpatialBlendCurve", m_spatialBlendCurve);
}

void AudioSource::SetClip(const AudioClip* clip) {
    // Setting the same clip again keeps the position. Neither case starts or stops playback.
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
    // Without a clip the source stays playing and its position does not move.
    if (m_clip == nullptr)
        return;
    const float length = m_clip->length();
    // The absolute value makes a negative pitch advance forwards at the same speed.
    m_time += Time::unscaledDeltaTime() * std::abs(m_pitch);
    if (m_time < length)
        return;
    // fmod keeps the overshoot, so 1.2 s into a 1 s clip becomes 0.2 s. A looping clip of length 0
    // stops instead, as there is nothing to divide by.
    if (m_loop && length > 0.0f)
        m_time = std::fmod(m_time, length);
    else
        Stop();
}

}  // namespace platform
