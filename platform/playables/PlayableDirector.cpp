#include "platform/playables/PlayableDirector.h"

#include <algorithm>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(PlayableDirector);

void PlayableDirector::SetPlayableAsset(const TimelineAsset* asset) {
    m_asset = asset;
    m_bindings.clear();
    SetTime(m_time);
    RebuildMarkers();
}

void PlayableDirector::SetGenericBinding(const TrackAsset& track, Object* value) {
    for (auto it = m_bindings.begin(); it != m_bindings.end(); ++it) {
        if (it->first == &track) {
            if (value == nullptr)
                m_bindings.erase(it);
            else
                it->second = value;
            return;
        }
    }
    if (value != nullptr)
        m_bindings.emplace_back(&track, value);
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset& track) const {
    for (const auto& [bound, value] : m_bindings) {
        if (bound == &track)
            return value.Get();
    }
    return nullptr;
}

void PlayableDirector::RebuildMarkers() {
    m_markers.clear();
    if (m_asset != nullptr) {
        for (const TrackAsset& track : m_asset->GetOutputTracks()) {
            for (const TimelineMarker& marker : track.markers())
                m_markers.push_back({&track, &marker});
        }
    }
    // Stable: equal times keep the tracks' order.
    std::stable_sort(m_markers.begin(), m_markers.end(),
                     [](const PendingMarker& a, const PendingMarker& b) {
                         return a.marker->time < b.marker->time;
                     });
    Rearm(m_time);
}

void PlayableDirector::Rearm(double time) {
    ++m_markerPass;
    m_markerCursor = static_cast<size_t>(
        std::lower_bound(m_markers.begin(), m_markers.end(), time,
                         [](const PendingMarker& m, double t) { return m.marker->time < t; }) -
        m_markers.begin());
    m_markerTime = time;
}

void PlayableDirector::Announce(double time) {
    const uint64_t pass = m_markerPass;
    m_markerTime = time;
    while (m_markerCursor < m_markers.size() && m_markers[m_markerCursor].marker->time <= time) {
        const PendingMarker pending = m_markers[m_markerCursor++];
        m_markerReached.Invoke(*this, *pending.track, *pending.marker);
        if (pass != m_markerPass)
            return;
    }
}

void PlayableDirector::Evaluate() {
    m_evaluatedTime = m_time;
    if (m_time < m_markerTime)
        Rearm(m_time);
    Announce(m_time);
}

void PlayableDirector::Play() {
    if (m_playing)
        return;
    m_playing = true;
    Rearm(m_time);
}

void PlayableDirector::Stop() {
    const bool wasPlaying = m_playing;
    m_playing = false;
    m_time = 0.0;
    Rearm(0.0);
    if (wasPlaying)
        m_stopped.Invoke(*this);
}

void PlayableDirector::Update() {
    if (!m_playing || m_updateMode == DirectorUpdateMode::Manual)
        return;
    if (m_time < m_markerTime)
        Rearm(m_time);
    const double length = duration();
    m_time = std::min(m_time + Time::deltaTime(), length);
    const uint64_t pass = m_markerPass;
    Announce(m_time);
    // A marker's handler may have stopped, moved or replaced the cinematic.
    if (pass != m_markerPass || !m_playing)
        return;
    if (m_time >= length)
        Stop();
}

void PlayableDirector::Deserialize(JsonReader& reader) {
    double seconds = m_duration;
    reader.Optional("m_duration", seconds);
    SetDuration(seconds);
    std::string key;
    if (reader.Optional("m_playableAsset", key) && !key.empty()) {
        const TimelineAsset* asset = AssetDatabase::Load<TimelineAsset>(key, &reader.Errors());
        if (asset == nullptr)
            reader.Error("m_playableAsset", "'" + key + "' couldn't be loaded");
        SetPlayableAsset(asset);
    }
}

}  // namespace platform
