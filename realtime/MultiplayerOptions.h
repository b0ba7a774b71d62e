// How a match plays: the creator's options, chosen from one of two
// definition assets and carried to the other devices in the mission blob.
#pragma once

#include "platform/assets/ScriptableObject.h"
#include "platform/io/BinaryStream.h"

namespace platform {
class JsonReader;
}

namespace game {

struct MultiplayerOptions {
    // With authoritative damage a hit this device causes changes health only
    // when its damage packet comes back from the match.
    bool UseAuthoritativeDamage() const { return m_useAuthoritativeDamage; }
    void SetUseAuthoritativeDamage(bool value) { m_useAuthoritativeDamage = value; }

    // One boolean byte.
    void Serialize(platform::BinaryWriter& writer) const { writer.Write(m_useAuthoritativeDamage); }
    // The save versions are not used: the record has one form.
    void Deserialize(platform::BinaryReader& reader, int = 0, int = 0) {
        m_useAuthoritativeDamage = reader.ReadBoolean();
    }
    // "m_useAuthoritativeDamage", optional.
    void Read(platform::JsonReader& reader);

    bool m_useAuthoritativeDamage = true;
    // Received with the match rather than chosen on this device.
    bool m_remoteOptions = false;
};

class MultiplayerOptionsSO : public platform::ScriptableObject {
public:
    // "m_multiplayerOptions": the record, optional.
    void Deserialize(platform::JsonReader& reader) override;
    const MultiplayerOptions& Options() const { return m_multiplayerOptions; }

    MultiplayerOptions m_multiplayerOptions;
};

}  // namespace game
