/*
 * Rolls loot at one of two moments of an interaction and hands it out slot by slot. Both callbacks
 * look up the survivor on the user and end in GiveExtraLoot, and m_triggerOnStart decides which of
 * the two may act. The roll fills an inventory that lives only for the call, and each filled slot
 * then passes through quest count, equipment, bag and label, in that order.
 */
#include "needs/ContextualActionTriggerExtraLoot.h"

#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryHelper.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootInitBootstrap.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "ui/floating/FloatingLabelHelper.h"
#include "world_map/QuestManager.h"

namespace game {

REGISTER_COMPONENT(ContextualActionTriggerExtraLoot);

namespace {
// A null user, or one without a Survivor, gives null, which GiveExtraLoot turns away, so the
// callbacks need no check of their own.
Survivor* SurvivorOf(const ContextualActionUser* user) {
    return user != nullptr ? user->GetComponent<Survivor>() : nullptr;
}
}  // namespace

void ContextualActionTriggerExtraLoot::InteractionWithSourceStarted(
    ContextualActionUser* user, IContextualActionTarget* /*target*/,
    ContextualActionSource* /*source*/) {
    if (m_triggerOnStart)
        GiveExtraLoot(SurvivorOf(user));
}

void ContextualActionTriggerExtraLoot::InteractionWithSourceFinished(
    ContextualActionUser* user, bool success, IContextualActionTarget* /*target*/,
    ContextualActionSource* /*source*/) {
    // Here a failed interaction gives nothing, whereas with m_triggerOnStart set the loot is
    // handed out before the outcome is known.
    if (!m_triggerOnStart && success)
        GiveExtraLoot(SurvivorOf(user));
}

void ContextualActionTriggerExtraLoot::GiveExtraLoot(Survivor* survivor) {
    if (survivor == nullptr || !survivor->IsLocalPlayer() || !m_lootOptions.CanBeUsed())
        return;
    Inventory extra(InventoryTypes::Chest, 0, INVENTORY_NAME, 0);
    LootInitBootstrap::GenerateLootLogic(&m_lootOptions, extra, survivor->Player(), gameObject(),
                                         false);
    if (extra.GetFilledSlotCount() == 0)
        return;
    Inventory* equipment = survivor->GetEquipment();
    Inventory* bag = survivor->GetBag();
    for (const auto& slot : extra.GetSlots()) {
        const InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
        if (item == nullptr || slot->Quantity() <= 0)
            continue;
        // The rolled amount is kept apart from rest, which holds what is still to be stored after
        // equipping. If 2 of 5 are equipped, the quests count 5, the bag is offered 3 and the
        // label shows 5.
        const int quantity = slot->Quantity();
        if (QuestManager* quests = QuestManager::Instance())
            quests->ItemCollected(item, quantity);
        int rest = quantity;
        if (equipment != nullptr)
            equipment->TryToEquipItems(item, rest);
        if (rest > 0 && bag != nullptr && InventoryHelper::HasSpaceFromItem(item, *bag, 1))
            InventoryHelper::AddItemToInventory(item, *bag, rest, item->Rarity(), 1.0f);
        if (m_showLabel)
            FloatingLabelHelper::ShowGatherItemLabel(item, quantity, survivor->transform(),
                                                     LABEL_DELAY, LABEL_EXTRA_HEIGHT);
    }
}

void ContextualActionTriggerExtraLoot::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_triggerOnStart", m_triggerOnStart);
    reader.Optional("m_showLabel", m_showLabel);
    reader.Object(
        "m_lootOptions",
        [this](platform::JsonReader& options) { m_lootOptions.Deserialize(options); }, false);
}

}  // namespace game
