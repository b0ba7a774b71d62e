// A sound source on an object: one clip, its volume and whether it loops.
// Headless, it keeps the play state and volume that game code drives.
#pragma once

#include <algorithm>

#include "platform/object/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    // Kept within [0, 1].
    float volume() const { return m_volume; }
    void SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool isPlaying() const { return m_playing; }
    // Plays from the clip's start.
    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }

    void OnDisable() override { m_playing = false; }

private:
    float m_volume = 1.0f;
    bool m_loop = true;
    bool m_playing = false;
};

}  // namespace platform
