// Plays a timeline: a track-based animation of a fixed length (a banner's
// fade and slide, a label's pop, a scene's cinematic). Headless, so the
// tracks themselves are not evaluated; the director keeps the play head that
// game code waits on, the bindings of the cinematic's tracks to the scene
// objects they drive, and announces the tracks' markers as the play head
// passes them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/playables/TimelineAsset.h"

namespace platform {

// GameTime: the director moves its play head itself; Manual: only its owner
// does (SetTime, then Evaluate).
enum class DirectorUpdateMode { GameTime, Manual };

class PlayableDirector : public Component {
public:
    // The timeline's length in seconds: the cinematic's when one is set.
    double duration() const { return m_asset != nullptr ? m_asset->duration() : m_duration; }
    // The length of a director without a cinematic.
    void SetDuration(double seconds) { m_duration = seconds < 0.0 ? 0.0 : seconds; }
    // The play head in seconds.
    double time() const { return m_time; }
    bool isPlaying() const { return m_playing; }

    // The cinematic played; null for a plain timeline of SetDuration's
    // length. Setting one drops the bindings and rearms its markers at the
    // play head.
    const TimelineAsset* playableAsset() const { return m_asset; }
    void SetPlayableAsset(const TimelineAsset* asset);

    // The object a track of the cinematic drives (an animator, a camera
    // brain); null unbinds. Bindings outlive Stop and Play.
    void SetGenericBinding(const TrackAsset& track, Object* value);
    Object* GetGenericBinding(const TrackAsset& track) const;

    DirectorUpdateMode timeUpdateMode() const { return m_updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { m_updateMode = mode; }
    // Moves the play head without evaluating; kept within [0, duration].
    void SetTime(double seconds) {
        const double length = duration();
        m_time = seconds < 0.0 ? 0.0 : (seconds > length ? length : seconds);
    }
    // Applies the tracks at the play head. Headless, it records the time it
    // showed, which is what the timeline's look is, and announces the
    // markers passed since the last time shown; a play head moved back
    // rearms the markers from there on.
    void Evaluate();
    double evaluatedTime() const { return m_evaluatedTime; }

    // Plays on from the play head; markers before it stay silent.
    void Play();
    // Stops and puts the play head back to the start; a director that was
    // playing announces it through stopped.
    void Stop();

    // Each marker as the play head passes it (at or beyond its time), once
    // per pass, in time order (tracks in order for equal times). Handlers
    // may stop, move or replace the cinematic; the markers of the old pass
    // are then not announced any further.
    Event<PlayableDirector&, const TrackAsset&, const TimelineMarker&>& markerReached() {
        return m_markerReached;
    }
    // Playback ended: Stop while playing, or the play head reached the end.
    Event<PlayableDirector&>& stopped() { return m_stopped; }

    // The play head advances with scaled time (in GameTime mode); at the end
    // the timeline announces the last markers, stops and rewinds.
    void Update() override;

    // Fields: "m_duration" (seconds) and "m_playableAsset" (a TimelineAsset
    // key), both optional.
    void Deserialize(JsonReader& reader) override;

private:
    struct PendingMarker {
        const TrackAsset* track;
        const TimelineMarker* marker;
    };

    void RebuildMarkers();
    // Markers from `time` on are pending again.
    void Rearm(double time);
    // Announces the pending markers up to `time`.
    void Announce(double time);

    double m_duration = 0.0;
    double m_time = 0.0;
    double m_evaluatedTime = 0.0;
    bool m_playing = false;
    DirectorUpdateMode m_updateMode = DirectorUpdateMode::GameTime;
    const TimelineAsset* m_asset = nullptr;
    std::vector<std::pair<const TrackAsset*, Ref<Object>>> m_bindings;
    // Every marker of the cinematic in announcing order; those before the
    // cursor were announced (or skipped) in the current pass.
    std::vector<PendingMarker> m_markers;
    size_t m_markerCursor = 0;
    double m_markerTime = 0.0;
    // Changes whenever the pass is rearmed, so an announcement loop whose
    // handler rearmed it stops.
    uint64_t m_markerPass = 0;
    Event<PlayableDirector&, const TrackAsset&, const TimelineMarker&> m_markerReached;
    Event<PlayableDirector&> m_stopped;
};

}  // namespace platform
