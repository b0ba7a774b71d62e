// The scene's hearing: the sounds creatures can currently hear. Sound cues
// register their plays here; twice a second every looping sound is offered
// to every ear near a player, a one-shot sound once when it starts.
#pragma once

#include <array>
#include <vector>

#include "combat/DamageGroups.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class AudioSource;
class Transform;
}  // namespace platform

namespace game {

class HearingListener;

class HearingController : public platform::Component {
public:
    static constexpr int MAX_SOUNDS_AT_THE_SAME_TIME = 10;
    static constexpr int LISTENERS_CAPACITY = 50;

    // One audible sound. Owned by the controller and reused; listeners hold
    // it only while the controller lives.
    class HearingSound {
    public:
        void Initialize(platform::Transform* soundTransform, HearingIntensities intensity,
                        float hearingTime, bool isLoop, DamageGroups sideTag);
        // An in-use record follows its source; a one-shot one counts its
        // hearing time down.
        void Refresh(float deltaTime);
        // Frees the record.
        void Stop();
        // A one-shot sound with a hearing time counts it down; true once it
        // has run out. One without a hearing time never runs out.
        bool CountDownOneShot(float deltaTime);

        const platform::Vector3& LastPosition() const { return m_lastPosition; }
        platform::Transform* SoundTransform() const { return m_soundTransform.Get(); }
        HearingIntensities Intensity() const { return m_intensity; }
        bool InUse() const { return m_inUse; }
        bool IsLoop() const { return m_isLoop; }
        DamageGroups SideTag() const { return m_sideTag; }
        void SetSideTag(DamageGroups sideTag) { m_sideTag = sideTag; }

    private:
        platform::Ref<platform::Transform> m_soundTransform;
        HearingIntensities m_intensity = HearingIntensities::None;
        float m_hearingTime = 0.0f;
        bool m_expires = false;
        bool m_inUse = false;
        bool m_isLoop = false;
        DamageGroups m_sideTag = DamageGroups::None;
        platform::Vector3 m_lastPosition;
    };

    // The active controller, or null.
    static HearingController* Instance() { return s_instance.Get(); }

    // A play of `audioCue` with a hearing intensity; nothing for side None or
    // a cue that holds no audio source.
    void RegisterSound(const AudioCue& audioCue, DamageGroups sideTag,
                       HearingIntensities intensity);
    // Frees every looping record that follows `audioSource`; null does nothing.
    void UnRegisterSound(const platform::AudioSource* audioSource);
    // With `checkIfExist`, a listener already registered (or not registered)
    // is left alone. Registering makes the next frame evaluate.
    void RegisterListener(HearingListener* listener, bool checkIfExist);
    void UnRegisterListener(HearingListener* listener, bool checkIfExist);
    // The scene is being recycled.
    void ClearAllListeners() { m_hearingListeners.clear(); }

    // Refreshes every looping record and offers it to every listener.
    void EvaluateHearing();
    // `numberOfListeners`: the walk covers the listeners registered now.
    void EvaluateOneSoundInAllListeners(HearingSound& sound, int frameCount, int numberOfListeners);

    int ListenerCount() const { return static_cast<int>(m_hearingListeners.size()); }
    const std::array<HearingSound, MAX_SOUNDS_AT_THE_SAME_TIME>& HearingSounds() const {
        return m_hearingSounds;
    }
    const HearingSound& NoLoopHearingSound() const { return m_noLoopHearingSound; }

    // Field "m_refreshRate" (evaluations per second, above 0).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float m_refreshRate = 2.0f;
    float m_timeBetweenUpdates = 0.5f;
    float m_currentTime = 0.0f;
    std::array<HearingSound, MAX_SOUNDS_AT_THE_SAME_TIME> m_hearingSounds;
    std::vector<platform::Ref<HearingListener>> m_hearingListeners;
    HearingSound m_noLoopHearingSound;

    static inline platform::Ref<HearingController> s_instance;
};

}  // namespace game
