/*
 * Registers AudioClip as an asset type and reads its one optional field, refusing a length below
 * 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace platform {

REGISTER_ASSET(AudioClip);

void AudioClip::Deserialize(JsonReader& reader) {
    reader.Optional("m_length", m_length);
    // Written as a negated >= so that NaN is refused too.
    if (!(m_length >= 0.0f)) {
        reader.Error("m_length", "must be a length in seconds, at least 0");
        m_length = 0.0f;
    }
}

}  // namespace platform
