/*
 * Starts or stops one cue as the main camera crosses m_distanceToActive, measured each Update.
 * Update picks the cue and keeps it in m_startedCue, and StopStarted, reached from Update or
 * OnDestroy, stops that same cue.
 */
#include "presentation/audio/PlaySimpleAudioCue.h"

#include "camera_hud/CameraManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/world/DayNightManager.h"

namespace game {

REGISTER_COMPONENT(PlaySimpleAudioCue);

void PlaySimpleAudioCue::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_distanceToActive", m_distanceToActive);
    reader.OptionalEnum("m_damageGroups", m_damageGroups, kDamageGroupsNames);
    reader.OptionalEnum("m_hearingIntensities", m_hearingIntensities, kHearingIntensitiesNames);
    m_dayAudioCue.Deserialize(reader, "m_dayAudioCue");
    m_nightAudioCue.Deserialize(reader, "m_nightAudioCue");
}

void PlaySimpleAudioCue::Update() {
    if (!CameraManager::IsAvailable())
        return;
    const platform::Camera* camera = CameraManager::Instance()->MainCamera();
    if (camera == nullptr)
        return;
    const float distance =
        platform::Vector3::Distance(camera->transform()->position(), transform()->position());
    // m_playing limits this to one start per approach: with the default distance, 50 starts the
    // cue and 50.01 stops it. A cue that ends by itself is not started again until the camera has
    // left and returned.
    if (!m_playing && distance <= m_distanceToActive) {
        m_startedCue = DayNightManager::IsDay() ? &m_dayAudioCue : &m_nightAudioCue;
        m_startedCue->PlaySound(transform()->position(), m_damageGroups, m_hearingIntensities);
        m_playing = true;
    } else if (m_playing && distance > m_distanceToActive) {
        StopStarted();
    }
}

void PlaySimpleAudioCue::StopStarted() {
    if (m_startedCue != nullptr)
        m_startedCue->StopSound();
    m_playing = false;
}

void PlaySimpleAudioCue::OnDestroy() {
    // The sound manager can be gone first when a scene is torn down.
    if (m_playing && SoundManager::Instance() != nullptr)
        StopStarted();
}

}  // namespace game
