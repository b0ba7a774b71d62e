#include "combat/DeathController.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DeathController);

void DeathController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_allowedExecution", m_allowedExecution);
}

}  // namespace game
