/*
 * Runs storms that come and go by timers, each with rain sound, a cinematic and a rain flag shared
 * with WeatherManager. Update drives it all: the start timer leads to Play, the storm timer to
 * Stop, and the end of the cinematic to OnDirectorStopped, which sets the start timer again. Stop
 * just asks for the end; the cinematic stops looping through JumpToMarker and plays out before the
 * rain counts as over. A StormTrigger reports survivors entering and leaving its area, and between
 * the two the storm timers stand still.
 */
#include "flow/StormController.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "presentation/WeatherManager.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {

REGISTER_COMPONENT(StormController);
REGISTER_COMPONENT(StormTrigger);

// The maximum comes first, so mind the order at the calls. The fraction is cut off, not rounded:
// 12.9 becomes 12, and anything below 1 becomes 0.
float StormController::RandomNumberOfSeconds(float max, float min) {
    return std::trunc(platform::Random::Range(min, max));
}

void StormController::SetRainAudioSource(platform::AudioSource* source) {
    m_rainAudioSource = source;
}

void StormController::SetDirector(platform::PlayableDirector* director) {
    m_director = director;
    // Takes over a director that is already playing, so that Update notices when it stops.
    m_directorWasPlaying = director != nullptr && director->isPlaying();
}

void StormController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_audioFadeTimeStarts", m_audioFadeTimeStarts);
    reader.Optional("m_audioFadeTimeStops", m_audioFadeTimeStops);
    reader.Optional("m_minTimeBetweenStormsInSeconds", m_minTimeBetweenStormsInSeconds);
    reader.Optional("m_maxTimeBetweenStormsInSeconds", m_maxTimeBetweenStormsInSeconds);
    reader.Optional("m_minDurationStormInSeconds", m_minDurationStormInSeconds);
    reader.Optional("m_maxDurationStormInSeconds", m_maxDurationStormInSeconds);
}

void StormController::Awake() {
    // A source or director given through the setters is kept; the search just fills the gaps.
    if (!m_rainAudioSource)
        m_rainAudioSource = gameObject()->GetComponentInChildren<platform::AudioSource>(true);
    if (!m_director)
        m_director = gameObject()->GetComponentInChildren<platform::PlayableDirector>(true);
    ChangeThunder();
    m_thunderClock = 0.0f;
    m_startStormTimer.SetTime(
        RandomNumberOfSeconds(m_maxTimeBetweenStormsInSeconds, m_minTimeBetweenStormsInSeconds));
}

void StormController::Start() {
    // Rests the cinematic at its beginning; this stop is not a storm's end.
    if (m_director) {
        m_director->Play();
        m_director->Stop();
    }
    // Update takes a change from playing to stopped as the end of a storm, so the flag must be
    // false after the lines above.
    m_directorWasPlaying = false;
}

void StormController::Update() {
    const float deltaTime = platform::Time::deltaTime();

    m_thunderClock += deltaTime;
    // A loop, so a long frame makes up for missed changes: 2.5 periods give two changes and leave
    // half a period on the clock.
    while (m_thunderClock >= THUNDER_PERIOD) {
        m_thunderClock -= THUNDER_PERIOD;
        ChangeThunder();
    }

    if (m_director) {
        const bool playing = m_director->isPlaying();
        if (m_directorWasPlaying && !playing) {
            m_directorWasPlaying = false;
            OnDirectorStopped();
        }
        // Read again instead of reusing the earlier value, because OnDirectorStopped may have
        // restarted the director through Play.
        m_directorWasPlaying = m_director && m_director->isPlaying();
    }

    if (m_forcePlay) {
        m_currentTime += deltaTime;
        // The step is the frame's share of the fade time: 0.1 s of a 0.5 s fade moves the volume
        // by at most 0.2. A fade time of 0 skips this and avoids the division; the volume is then
        // set when the clock runs out.
        if (m_rainAudioSource && m_audioFadeTimeStarts > 0.0f) {
            m_rainAudioSource->SetVolume(platform::Mathf::MoveTowards(
                m_rainAudioSource->volume(), m_targetVolume, deltaTime / m_audioFadeTimeStarts));
        }
        if (m_currentTime > 1.0f) {
            if (m_rainAudioSource)
                m_rainAudioSource->SetVolume(m_targetVolume);
            m_forcePlay = false;
        }
    }
    if (m_forceStop) {
        // Counts down from the fade time that OnDirectorStopped put in. With 4 s, a volume of 1
        // reaches 0 as the clock runs out.
        m_currentTime -= deltaTime;
        if (m_rainAudioSource && m_audioFadeTimeStops > 0.0f) {
            m_rainAudioSource->SetVolume(platform::Mathf::MoveTowards(
                m_rainAudioSource->volume(), m_targetVolume, deltaTime / m_audioFadeTimeStops));
        }
        if (m_currentTime < 0.0f) {
            if (m_rainAudioSource)
                m_rainAudioSource->SetVolume(m_targetVolume);
            m_forceStop = false;
        }
    }

    // Inside the trigger area neither timer advances, so the storm does not end by time. The
    // thunder, the director check and the fades above go on.
    if (m_lakeTrigger)
        return;
    if (m_isRaining) {
        // A storm that is already stopping still counts as raining until its cinematic ends, so it
        // must not be stopped a second time.
        if (m_stormTimer.Update(deltaTime) && !m_stopping)
            Stop();
    } else if (m_startStormTimer.Update(deltaTime)) {
        Play();
    }
}

void StormController::Play() {
    // Leaves before any state changes, so nothing counts as raining while storms are switched off.
    if (!TerrainSkinSO::StormControllerOn())
        return;
    if (m_rainAudioSource) {
        m_rememberedVolume = m_rainAudioSource->volume();
        m_rainAudioSource->SetVolume(0.0f);
    }
    // Every storm fades in to the full rain volume, not only the first
    // (a stop leaves the fade target at 0).
    m_targetVolume = 1.0f;
    m_forcePlay = true;
    m_forceStop = false;
    m_currentTime = 0.0f;
    m_stopping = false;
    if (m_rainAudioSource)
        m_rainAudioSource->Play();
    if (m_director) {
        m_director->SetTime(0.0);
        m_director->Play();
        // Set here and not left to the next Update, so that even a cinematic that ends before then
        // is noticed.
        m_directorWasPlaying = true;
    }
    m_isRaining = true;
    m_stormTimer.SetTime(
        RandomNumberOfSeconds(m_maxDurationStormInSeconds, m_minDurationStormInSeconds));
    // Mirrors the member flag; the two change together, here and in OnDirectorStopped.
    WeatherManager::m_isRaining = true;
}

void StormController::Stop() {
    m_forcePlay = false;
    // Makes JumpToMarker refuse the loop, which lets the cinematic run to its end. The rain flags
    // stay true until then.
    m_stopping = true;
    m_targetVolume = 0.0f;
    if (m_rainAudioSource)
        m_rainAudioSource->SetVolume(m_rememberedVolume);
}

void StormController::OnDirectorStopped() {
    // With a survivor still in the area the storm begins anew instead of ending, even if Stop had
    // been called before.
    if (m_lakeTrigger) {
        Play();
        return;
    }
    m_startStormTimer.SetTime(
        RandomNumberOfSeconds(m_maxTimeBetweenStormsInSeconds, m_minTimeBetweenStormsInSeconds));
    m_isRaining = false;
    WeatherManager::m_isRaining = false;
    // The fade-out starts now, after the cinematic, towards the target of 0 that Stop has set.
    m_forceStop = true;
    m_currentTime = m_audioFadeTimeStops;
}

bool StormController::JumpToMarker(const TimeMachineBehaviour& clip) {
    // True keeps the cinematic looping, so the storm lasts until Stop is called, however long the
    // clip is.
    if (clip.markerToJumpTo == LOOP_MARKER)
        return !m_stopping;
    if (clip.markerToJumpTo == THUNDER_LOOP_MARKER)
        return !m_thunder;
    platform::Debug::Log("Unrecognized jump to marker: " + clip.markerToJumpTo);
    return false;
}

void StormController::OnLakeTriggerEnter() {
    m_lakeTrigger = true;
    // A storm under way is kept. If it is already stopping, it plays out and OnDirectorStopped
    // then starts the next one.
    if (!m_isRaining)
        Play();
}

void StormController::OnLakeTriggerExit() {
    // The timer stood still inside the area, so a fresh duration is drawn and the storm goes on
    // for that long after the exit.
    m_stormTimer.SetTime(
        RandomNumberOfSeconds(m_maxDurationStormInSeconds, m_minDurationStormInSeconds));
    m_lakeTrigger = false;
}

void StormTrigger::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_controller", m_controllerPath);
}

void StormTrigger::Awake() {
    // A controller that is already set wins over the path, and a trigger without a path stays
    // unconnected without an error.
    if (m_controller || m_controllerPath.empty())
        return;
    if (platform::GameObject* object = platform::GameObject::Find(m_controllerPath))
        m_controller = object->GetComponent<StormController>();
    if (!m_controller)
        platform::Debug::LogError("[ERROR] StormTrigger: no storm controller '" + m_controllerPath +
                                  "'");
}

void StormTrigger::OnTriggerEnter(platform::Collider* other) {
    // Reacts to survivors alone; other colliders, a null one or a missing controller are ignored.
    // The exit uses the same test, so the two calls match.
    if (m_controller && other != nullptr &&
        other->gameObject()->GetComponent<Survivor>() != nullptr)
        m_controller->OnLakeTriggerEnter();
}

void StormTrigger::OnTriggerExit(platform::Collider* other) {
    if (m_controller && other != nullptr &&
        other->gameObject()->GetComponent<Survivor>() != nullptr)
        m_controller->OnLakeTriggerExit();
}

}  // namespace game
