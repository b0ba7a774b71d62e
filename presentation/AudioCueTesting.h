// A cue definition built in a test that plays: one clip of its own, so the
// cue passes the empty-list check without any content file.
#pragma once

#include "platform/audio/AudioClip.h"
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

private:
    platform::AudioClip m_clip;
};

}  // namespace game::testing
