// Sample records for the save round-trip scenes: plain data, no behaviour.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "save/SerializableItemData.h"

namespace game {

class GameDataTest {
public:
    std::string m_gameDataName;
    std::vector<SerializableItemData> m_items;
};

class ItemTest {
public:
    ItemIds m_itemId = ItemIds::None;
    std::string m_itemName;
};

class WeaponTest : public ItemTest {
public:
    int m_bullets = 30;
};

}  // namespace game
