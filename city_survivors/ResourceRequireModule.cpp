#include "city_survivors/ResourceRequireModule.h"

#include <string>

#include "items/inventory/InventoryPool.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(ResourceRequireModule);

void ResourceRequireModule::Initialize(const std::vector<ItemAndQuantity>& ingredients,
                                       InventoryPool* inventoryPool) {
    m_ingredients = ingredients;
    m_inventoryPool = inventoryPool;
    for (size_t i = 0; i < m_ingredients.size(); ++i) {
        const ItemAndQuantity& ingredient = m_ingredients[i];
        const InventoryItemSO* item = ingredient.InventoryItem();
        Row& row = RowAt(i);
        row.icon->gameObject()->SetActive(true);
        row.icon->SetSprite(item != nullptr ? item->Icon() : "");
        const int stock = item != nullptr && m_inventoryPool != nullptr
                              ? m_inventoryPool->GetQuantityOfItem(item)
                              : 0;
        row.quantity->SetText(std::to_string(stock) + "/" + std::to_string(ingredient.Quantity()));
    }
    for (size_t i = m_ingredients.size(); i < m_rows.size(); ++i) {
        if (m_rows[i].icon)
            m_rows[i].icon->gameObject()->SetActive(false);
    }
}

platform::Image* ResourceRequireModule::RowIcon(int index) const {
    if (index < 0 || index >= ShownRows())
        return nullptr;
    return m_rows[static_cast<size_t>(index)].icon.Get();
}

platform::Text* ResourceRequireModule::RowQuantity(int index) const {
    if (index < 0 || index >= ShownRows())
        return nullptr;
    return m_rows[static_cast<size_t>(index)].quantity.Get();
}

ResourceRequireModule::Row& ResourceRequireModule::RowAt(size_t index) {
    if (index >= m_rows.size())
        m_rows.resize(index + 1);
    Row& row = m_rows[index];
    if (!row.icon || !row.quantity) {
        // A row lost with its object (or never made) is made again.
        platform::GameObject* rowObject = platform::GameObject::Create("Resource");
        rowObject->transform()->SetParent(transform(), false);
        rowObject->AddComponent<platform::RectTransform>();
        row.icon = rowObject->AddComponent<platform::Image>();
        platform::GameObject* textObject = platform::GameObject::Create("Quantity");
        textObject->transform()->SetParent(rowObject->transform(), false);
        textObject->AddComponent<platform::RectTransform>();
        row.quantity = textObject->AddComponent<platform::Text>();
    }
    return row;
}

}  // namespace game
