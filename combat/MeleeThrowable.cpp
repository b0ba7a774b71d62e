#include "combat/MeleeThrowable.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MeleeThrowable);

void MeleeThrowable::Deserialize(platform::JsonReader& reader) {
    ThrowableObject::Deserialize(reader);
    m_throwSound.Deserialize(reader, "m_throwSound");
    m_attackVoice.Deserialize(reader, "m_attackVoice");
}

}  // namespace game
