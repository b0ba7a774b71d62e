// The storm of a level: rain that starts after a random pause, lasts a random
// time and stops, played as a looping cinematic with a rain sound; and the
// lake area in which the storm plays on without pause while a survivor is
// inside. Scaled frame time throughout, so a paused game pauses the storm.
#pragma once

#include <string>
#include <string_view>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "world_map/ITimeMachineCustomCondition.h"

namespace platform {
class AudioSource;
class Collider;
class PlayableDirector;
}  // namespace platform

namespace game {

class StormController : public platform::Component, public ITimeMachineCustomCondition {
public:
    static constexpr float THUNDER_PERIOD = 3.0f;
    static constexpr std::string_view LOOP_MARKER = "Loop";
    static constexpr std::string_view THUNDER_LOOP_MARKER = "Thunder Loop";

    // The scene's values.
    float m_audioFadeTimeStarts = 0.4f;
    float m_audioFadeTimeStops = 0.4f;
    float m_minTimeBetweenStormsInSeconds = 0.0f;
    float m_maxTimeBetweenStormsInSeconds = 0.0f;
    float m_minDurationStormInSeconds = 0.0f;
    float m_maxDurationStormInSeconds = 0.0f;

    // Starts the storm now, unless the terrain skin forbids storms.
    void Play();
    // The cinematic stops looping and plays to its end; the rain fades out
    // when it has stopped.
    void Stop();
    void OnLakeTriggerEnter();
    // A new duration is drawn for the running storm; lake mode ends.
    void OnLakeTriggerExit();
    void ChangeThunder() { m_thunder = !m_thunder; }
    // "Loop" jumps back while no stop is under way, "Thunder Loop" while the
    // thunder flag is off; another marker is logged and never jumps.
    bool JumpToMarker(const TimeMachineBehaviour& clip) override;
    // A random float between min and max, truncated to whole seconds.
    static float RandomNumberOfSeconds(float max, float min);

    bool IsRaining() const { return m_isRaining; }
    bool IsStopping() const { return m_stopping; }
    bool InLakeMode() const { return m_lakeTrigger; }
    bool Thunder() const { return m_thunder; }
    const Timer& StormTimer() const { return m_stormTimer; }
    const Timer& StartStormTimer() const { return m_startStormTimer; }

    // Set from the scene or found on the object and its children.
    void SetRainAudioSource(platform::AudioSource* source);
    void SetDirector(platform::PlayableDirector* director);

    // The fields above, all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The cinematic came to its end: once per stop.
    void OnDirectorStopped();

    platform::Ref<platform::AudioSource> m_rainAudioSource;
    platform::Ref<platform::PlayableDirector> m_director;
    bool m_directorWasPlaying = false;

    bool m_lakeTrigger = false;
    float m_currentTime = 0.0f;
    float m_targetVolume = 1.0f;
    bool m_stopping = false;
    bool m_thunder = false;
    float m_thunderClock = 0.0f;
    bool m_forceStop = false;
    bool m_forcePlay = false;
    bool m_isRaining = false;
    Timer m_stormTimer;
    Timer m_startStormTimer;
    float m_rememberedVolume = 1.0f;
};

// Marks the lake area: a survivor inside keeps the storm playing.
class StormTrigger : public platform::Component {
public:
    void SetController(StormController* controller) { m_controller = controller; }

    // "m_controller": the controller's object path from the scene root.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    platform::Ref<StormController> m_controller;
    std::string m_controllerPath;
};

}  // namespace game
