// A point emitter that plays a day or a night cue while the camera is near,
// and stops it once the camera moves away.
#pragma once

#include "combat/DamageGroups.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"

namespace game {

class PlaySimpleAudioCue : public platform::Component {
public:
    AudioCue& DayAudioCue() { return m_dayAudioCue; }
    AudioCue& NightAudioCue() { return m_nightAudioCue; }
    float DistanceToActive() const { return m_distanceToActive; }
    void SetDistanceToActive(float distance) { m_distanceToActive = distance; }
    bool Playing() const { return m_playing; }

    // Fields "m_distanceToActive", "m_damageGroups" (a DamageGroups name),
    // "m_hearingIntensities" (None, Low, Normal, Loud), and the cue keys
    // "m_dayAudioCue" and "m_nightAudioCue", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Plays within the distance of the scene's main camera (the day cue by
    // day, the night cue by night) and stops the started cue beyond it.
    void Update() override;
    void OnDestroy() override;

private:
    void StopStarted();

    float m_distanceToActive = 50.0f;
    DamageGroups m_damageGroups = DamageGroups::None;
    HearingIntensities m_hearingIntensities = HearingIntensities::None;
    AudioCue m_dayAudioCue;
    AudioCue m_nightAudioCue;
    // The cue the last start played: the one to stop, even once the time of
    // day has turned.
    AudioCue* m_startedCue = nullptr;  // one of the two above
    bool m_playing = false;
};

}  // namespace game
