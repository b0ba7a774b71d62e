// Plays a timeline: a track-based animation of a fixed length (a banner's
// fade and slide, a label's pop). Headless, so the tracks themselves are not
// evaluated; the director keeps the play head that game code waits on.
#pragma once

#include "platform/object/Component.h"

namespace platform {

// GameTime: the director moves its play head itself; Manual: only its owner
// does (SetTime, then Evaluate).
enum class DirectorUpdateMode { GameTime, Manual };

class PlayableDirector : public Component {
public:
    // The timeline's length in seconds.
    double duration() const { return m_duration; }
    void SetDuration(double seconds) { m_duration = seconds < 0.0 ? 0.0 : seconds; }
    // The play head in seconds.
    double time() const { return m_time; }
    bool isPlaying() const { return m_playing; }

    DirectorUpdateMode timeUpdateMode() const { return m_updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { m_updateMode = mode; }
    // Moves the play head without evaluating; kept within [0, duration].
    void SetTime(double seconds) {
        m_time = seconds < 0.0 ? 0.0 : (seconds > m_duration ? m_duration : seconds);
    }
    // Applies the tracks at the play head. Headless, it only records the
    // time it showed, which is what the timeline's look is.
    void Evaluate() { m_evaluatedTime = m_time; }
    double evaluatedTime() const { return m_evaluatedTime; }

    // Plays on from the play head.
    void Play() { m_playing = true; }
    // Stops and puts the play head back to the start.
    void Stop() {
        m_playing = false;
        m_time = 0.0;
    }

    // The play head advances with scaled time (in GameTime mode); at the end
    // the timeline stops and rewinds.
    void Update() override;

    // Fields: "m_duration" (seconds), optional.
    void Deserialize(JsonReader& reader) override;

private:
    double m_duration = 0.0;
    double m_time = 0.0;
    double m_evaluatedTime = 0.0;
    bool m_playing = false;
    DirectorUpdateMode m_updateMode = DirectorUpdateMode::GameTime;
};

}  // namespace platform
