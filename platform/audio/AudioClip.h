// A sound clip. The headless engine has no audio data: a clip is its name
// (the asset id) and its length in seconds, authored in definition files:
//   { "id": "Shot", "type": "AudioClip", "m_length": 0.8 }
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace platform {

class AudioClip : public ScriptableObject {
public:
    AudioClip() = default;
    explicit AudioClip(float length) : m_length(length) {}

    // Seconds; never negative.
    float length() const { return m_length; }

    // Field "m_length", optional (0).
    void Deserialize(JsonReader& reader) override;

private:
    float m_length = 0.0f;
};

}  // namespace platform
