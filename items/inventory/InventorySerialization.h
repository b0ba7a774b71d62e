// The correspondence between an inventory's slots and the item records of
// the save: type, quantity, durability, and the stack's colour carried in the
// record's ammo field. Every saved inventory goes through these two.
#pragma once

#include "save/SerializableItemData.h"

namespace game {

class Inventory;

// One cleared record per slot, filled for the slots that hold a stack; a null
// target becomes a new list, records beyond the slot count stay untouched.
// Nothing happens for a null source.
void InventoryToData(const Inventory* source, ItemListPtr& target);
// Empties the target and grows it (never shrinks it) to one slot per record;
// each record of a known item becomes a new stack with a new id. A record
// whose item the database does not define is logged and its slot left empty.
void InventoryFromData(const ItemList* source, Inventory& target);

}  // namespace game
