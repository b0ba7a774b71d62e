// A cue definition built in a test that plays: one clip of its own, so the
// cue passes the empty-list check without any content file.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/codec/JsonReader.h"
#include "presentation/AudioCue.h"

namespace game::testing {

class PlayableCueSO : public AudioCueSO {
public:
    explicit PlayableCueSO(float clipLength = 1.0f) : m_clip(clipLength) {
        SetPlayList({false, {&m_clip}});
    }
    // The play list points at this object's own clip.
    PlayableCueSO(const PlayableCueSO&) = delete;
    PlayableCueSO& operator=(const PlayableCueSO&) = delete;

    const platform::AudioClip& Clip() const { return m_clip; }

    // Reads definition fields over the defaults ({"m_loop": true}); false
    // on a field the definition does not have.
    bool Configure(const nlohmann::json& fields) {
        platform::ContentErrors errors;
        platform::JsonReader reader(fields, "cue.json", "", errors);
        Deserialize(reader);
        return reader.Finish();
    }
    // A theme: a 2D cue on the music sources at full volume and pitch.
    static constexpr const char* kMusicFields =
        R"({"m_mixer": "MUSIC", "m_soundSpaceType": "Sound_2D",
            "m_randomRangeVolume": {"m_min": 1, "m_max": 1},
            "m_randomRangePitch": {"m_min": 1, "m_max": 1}})";

private:
    platform::AudioClip m_clip;
};

}  // namespace game::testing
