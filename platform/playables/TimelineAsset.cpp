#include "platform/playables/TimelineAsset.h"

#include <array>
#include <utility>

#include "platform/codec/JsonReader.h"

namespace platform {

REGISTER_ASSET(TimelineAsset);

namespace {

constexpr std::array<std::pair<std::string_view, TrackType>, 3> kTrackTypes{{
    {"Animation", TrackType::Animation},
    {"VirtualCamera", TrackType::VirtualCamera},
    {"Signal", TrackType::Signal},
}};

}  // namespace

void TimelineAsset::Deserialize(JsonReader& reader) {
    double seconds = 0.0;
    reader.Required("duration", seconds);
    if (seconds < 0.0)
        reader.Error("duration", "must not be negative");
    SetDuration(seconds);
    m_tracks.clear();
    reader.Array(
        "tracks",
        [this](JsonReader& element, size_t) {
            std::string name;
            TrackType type = TrackType::Signal;
            element.Optional("name", name);
            element.OptionalEnum("trackType", type, kTrackTypes);
            TrackAsset& track = AddTrack(std::move(name), type);
            element.Array(
                "markers",
                [&track](JsonReader& marker, size_t) {
                    double time = 0.0;
                    std::string markerName;
                    marker.Required("time", time);
                    marker.Optional("name", markerName);
                    track.AddMarker(time, std::move(markerName));
                },
                false);
        },
        false);
}

}  // namespace platform
