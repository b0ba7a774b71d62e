#include "items/definitions/InventoryItemSO.h"

#include <cmath>

#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"

namespace game {

REGISTER_ASSET(InventoryItemSO);

REGISTER_RUN_STATE_RESET([] { InventoryItemSO::SetExtraStackSize(0); });

void InventoryItemSO::Deserialize(platform::JsonReader& reader) {
    GameItemSO::Deserialize(reader);
    ReadEnumField(reader, "m_itemsActionType", m_itemsActionType, false);
    reader.OptionalEnum("m_slotType", m_slotType, EnumNames(m_slotType));
    if (reader.Required("m_maxStackPerSlot", m_maxStackPerSlot) && m_maxStackPerSlot < 1)
        reader.Error("m_maxStackPerSlot", "must be at least 1");
    ReadEnumField(reader, "m_familyCooldown", m_familyCooldown, false);
    float cooldown = 0.0f;
    if (reader.Optional("m_cooldown", cooldown)) {
        if (cooldown < 0.0f || !std::isfinite(cooldown))
            reader.Error("m_cooldown", "must be a finite number of seconds, not negative");
        else
            m_cooldown = cooldown;
    }
    if (reader.Optional("m_hardCoinsCost", m_hardCoinsCost) &&
        (m_hardCoinsCost < 0.0f || !std::isfinite(m_hardCoinsCost)))
        reader.Error("m_hardCoinsCost", "must be a finite price, not negative");
    ReadDefinitionKeyField(reader, "m_craftRecipe", m_craftRecipe);
}

const CraftRecipeSO* InventoryItemSO::CraftRecipe() const {
    if (m_craftRecipeCache == nullptr && !m_craftRecipe.empty())
        m_craftRecipeCache = platform::AssetDatabase::Load<CraftRecipeSO>(m_craftRecipe);
    return m_craftRecipeCache;
}

int InventoryItemSO::MaxStackPerSlot() const {
    if (m_maxStackPerSlot < MIN_STACK_FOR_BONUS)
        return m_maxStackPerSlot;
    return m_maxStackPerSlot + s_extraStackSize;
}

std::string ItemAndQuantity::ToString() const {
    return platform::Format("Item: {0}, Quantity: {1}",
                            m_inventoryItem != nullptr ? m_inventoryItem->name() : std::string(),
                            m_quantity);
}

}  // namespace game
