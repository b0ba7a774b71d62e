#include "combat/ThrowableObject.h"

#include "platform/codec/JsonReader.h"

namespace game {

void ThrowableObject::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_throwStateName", m_throwStateName);
    reader.Optional("m_shootRatioTime", m_shootRatioTime);
}

}  // namespace game
