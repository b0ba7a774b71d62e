#include "needs/ToolItemSO.h"

#include "items/definitions/ItemDefinitionReader.h"

namespace game {

REGISTER_ASSET(ToolItemSO);

void ToolItemSO::Deserialize(platform::JsonReader& reader) {
    MeleeWeaponSO::Deserialize(reader);
    ReadEnumField(reader, "m_toolFamilyType", m_toolFamilyType, false);
}

void ToolItemSO::Init() const {
    MeleeWeaponSO::Init();
    if (!HasKeyword(m_toolFamilyType))
        AddKeyword(m_toolFamilyType);
}

}  // namespace game
