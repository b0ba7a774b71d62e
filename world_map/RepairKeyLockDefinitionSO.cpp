#include "world_map/RepairKeyLockDefinitionSO.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(RepairKeyLockDefinitionSO);

void RepairKeyLockDefinitionSO::Deserialize(platform::JsonReader& reader) {
    ReadItemAndQuantityList(reader, "m_repairCosts", m_repairCosts);
}

}  // namespace game
