// The content of a track-based cinematic: its length and its output tracks,
// each named, of a kind (a body animation, the virtual-camera rig, signals
// only) and carrying timed markers. A director plays it and binds each track
// to the scene object it drives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace platform {

enum class TrackType : int32_t {
    // Drives an animator.
    Animation = 0,
    // Drives the camera brain through the virtual-camera rig.
    VirtualCamera = 1,
    // Carries markers and nothing else.
    Signal = 2,
};

// A point in time on a track that the director announces when its play head
// passes it.
struct TimelineMarker {
    double time = 0.0;
    std::string name;
};

class TrackAsset {
public:
    TrackAsset() = default;
    TrackAsset(std::string name, TrackType type) : m_name(std::move(name)), m_type(type) {}

    const std::string& name() const { return m_name; }
    TrackType type() const { return m_type; }
    const std::vector<TimelineMarker>& markers() const { return m_markers; }
    void AddMarker(double time, std::string name) {
        m_markers.push_back({time < 0.0 ? 0.0 : time, std::move(name)});
    }

private:
    std::string m_name;
    TrackType m_type = TrackType::Signal;
    std::vector<TimelineMarker> m_markers;
};

class TimelineAsset : public ScriptableObject {
public:
    double duration() const { return m_duration; }
    void SetDuration(double seconds) { m_duration = seconds < 0.0 ? 0.0 : seconds; }

    // The tracks in authoring order. The addresses stay valid as long as no
    // track is added.
    const std::vector<TrackAsset>& GetOutputTracks() const { return m_tracks; }
    TrackAsset& AddTrack(std::string name, TrackType type) {
        return m_tracks.emplace_back(std::move(name), type);
    }

    // "duration" (seconds, required) and "tracks": objects with "name",
    // "trackType" ("Animation", "VirtualCamera" or "Signal") and "markers"
    // (objects with "time" and "name"), all optional.
    void Deserialize(JsonReader& reader) override;

private:
    double m_duration = 0.0;
    std::vector<TrackAsset> m_tracks;
};

}  // namespace platform
