#include "realtime/AliveEntity.h"

#include <cstdint>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/IEntitySequenceState.h"

namespace game {

REGISTER_COMPONENT(AliveEntity);

// TODO: position, heading, health and invulnerability of the record come with
// the damage target and the match's entity data.

void AliveEntity::WriteBytesForServer(ServerEntityModificationTypes modificationType,
                                      platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(modificationType, writer);
    if (!IsManagedLocally())
        return;
    if (auto* state = GetComponent<IEntitySequenceState>()) {
        state->WriteSequenceState(writer);
    } else {
        writer.Write(static_cast<uint8_t>(0));
    }
}

bool AliveEntity::ReadBytesFromServer(bool isUpdate, platform::BinaryReader& reader) {
    if (!ServerEntity::ReadBytesFromServer(isUpdate, reader))
        return false;
    if (IsManagedLocally())
        return true;
    auto* state = GetComponent<IEntitySequenceState>();
    if (state == nullptr) {
        platform::Debug::LogError("[ERROR] Entity " + gameObject()->name() +
                                  " received a sequence state but has no state switcher");
        return false;
    }
    return state->ReadSequenceState(reader);
}

}  // namespace game
