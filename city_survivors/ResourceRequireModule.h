// A view of what something requires: one row per required item with the
// item's icon and the pool's stock of it against the required quantity.
#pragma once

#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class InventoryPool;

class ResourceRequireModule : public platform::Component {
public:
    // Shows one row per ingredient, in order, reading the stock from
    // `inventoryPool` (none counts 0 of everything). Rows are kept and
    // reused; rows beyond the ingredients are hidden.
    void Initialize(const std::vector<ItemAndQuantity>& ingredients, InventoryPool* inventoryPool);

    const std::vector<ItemAndQuantity>& Ingredients() const { return m_ingredients; }
    InventoryPool* Pool() const { return m_inventoryPool; }
    // The rows shown for the last ingredients.
    int ShownRows() const { return static_cast<int>(m_ingredients.size()); }
    // The icon and the "stock/required" text of a shown row; null outside.
    platform::Image* RowIcon(int index) const;
    platform::Text* RowQuantity(int index) const;

private:
    struct Row {
        platform::Ref<platform::Image> icon;
        platform::Ref<platform::Text> quantity;
    };
    Row& RowAt(size_t index);

    std::vector<ItemAndQuantity> m_ingredients;
    // Not owned: the player's pool lives for the app.
    InventoryPool* m_inventoryPool = nullptr;
    std::vector<Row> m_rows;
};

}  // namespace game
