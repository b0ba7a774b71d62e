// What something costs: a grid of cells, one per required item, each with
// the item's icon and the stock of it against the quantity needed, coloured
// by whether the stock covers it, plus the time the task takes. The commander
// screen's tooltip, the crafting and recipe windows, the payment windows and
// the repair window show their costs with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventorySlot.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/slots/SlotUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CraftRecipeSO;
class Inventory;

// One cell of the grid: an item with its stock against its cost, or empty.
class ResourceRequiredUITemplate : public SlotUI<InventorySlotType, InventorySlot> {
public:
    // The first time the cell takes the item: icon, no slot, no dragging,
    // shown. Then the text: "+ cost" when only the cost is shown, else the
    // stock against the cost in the palette's requirement colours.
    void Initialize(const InventoryItemSO* item, int cost, int currentQuantity, bool firstTime);
    // Empty: the empty look, no tooltip and the slot disabled.
    void ToggleEmpty(bool isEmpty);
    // The cell stands for that inventory slot, which takes any item.
    void PairWithInventorySlot(InventorySlot* inventorySlot);
    // The cells are never dragged: both only log.
    void CancelDrag() override;
    void Clear() override;

    const InventoryItemSO* Item() const { return m_item; }
    bool IsEmpty() const { return m_isEmpty; }
    bool ShowOnlyRequired() const { return m_showOnlyRequired; }
    void SetShowOnlyRequired(bool value) { m_showOnlyRequired = value; }
    platform::Color DefaultFrameColor() const { return m_defaultFrameColor; }

    platform::Image* FrameImage() const { return m_frameImage.Get(); }
    platform::Image* ItemIcon() const { return m_itemIcon.Get(); }
    platform::Text* ValueText() const { return m_valueText.Get(); }
    platform::GameObject* WithItemObject() const { return m_withItemGameObject.Get(); }
    platform::GameObject* EmptyObject() const { return m_emptyGameObject.Get(); }
    VantorButton* TooltipButton() const { return m_tooltipButton.Get(); }
    // Parts set in code win over the template's paths.
    void SetParts(platform::Image* frame, platform::Image* icon, platform::Text* value,
                  platform::GameObject* withItem, platform::GameObject* empty);

    void Awake() override;
    // "m_frameImage", "m_itemIcon", "m_valueText", "m_withItemGameObject",
    // "m_emptyGameObject", "m_tooltipButton" (paths below the cell),
    // "m_defaultFrameColor" and "m_showOnlyRequired", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_frameImage, "m_frameImage");
        f(m_itemIcon, "m_itemIcon");
        f(m_valueText, "m_valueText");
        f(m_withItemGameObject, "m_withItemGameObject");
        f(m_emptyGameObject, "m_emptyGameObject");
        f(m_tooltipButton, "m_tooltipButton");
    }

    WidgetPart<platform::Image> m_frameImage;
    WidgetPart<platform::Image> m_itemIcon;
    WidgetPart<platform::Text> m_valueText;
    WidgetPart<platform::GameObject> m_withItemGameObject;
    WidgetPart<platform::GameObject> m_emptyGameObject;
    WidgetPart<VantorButton> m_tooltipButton;
    platform::Color m_defaultFrameColor = platform::Color::white();
    bool m_showOnlyRequired = false;
    bool m_isEmpty = false;
    const InventoryItemSO* m_item = nullptr;
    std::string m_text;
};

class ResourceRequireModule : public platform::Component {
public:
    static constexpr const char* INSTANT_KEY = "INSTANT_KEY";

    // The recipe's time (or the localized "INSTANT_KEY" for none) and its
    // ingredients against the main inventory pool; kept for Refresh.
    void Initialize(const CraftRecipeSO* recipe);
    // One cell per ingredient, in order, on rows of m_numberOfItemsByRow; the
    // rest of the last row is empty and further cells hidden. The stock is
    // read from `inventoryPool` (none counts 0 of everything). Cells the
    // template lacks are made.
    void Initialize(const std::vector<ItemAndQuantity>& ingredients, InventoryPool* inventoryPool);
    // The costs against one inventory, whose slot i holds cost i: each cell
    // is paired with its slot. A mismatch is logged.
    void Initialize(const std::vector<ItemAndQuantity>& costs, Inventory& inventory);
    // The last recipe again, when there is one.
    void Refresh();
    // The ingredients' cells against the pool's stock now.
    void Refresh(bool firstTime);
    // At least 1, and enough rows of m_numberOfItemsByRow for `length` cells.
    int GetNumberOfRows(int length) const;
    ResourceRequiredUITemplate* GetFirstTemplate() const;

    const std::vector<ItemAndQuantity>& Ingredients() const { return m_ingredients; }
    InventoryPool* Pool() const { return m_inventoryPool; }
    const CraftRecipeSO* LastRecipe() const { return m_lastRecipe; }
    int NumberOfItemsByRow() const { return m_numberOfItemsByRow; }
    void SetNumberOfItemsByRow(int perRow) { m_numberOfItemsByRow = perRow > 0 ? perRow : 1; }
    platform::Text* TimerText() const { return m_timerText.Get(); }
    void SetTimerText(platform::Text* text) { m_timerText.Set(text); }
    // The cells, in order; those that are gone are left out.
    std::vector<ResourceRequiredUITemplate*> Templates() const;
    // The cells showing an ingredient.
    int ShownRows() const { return static_cast<int>(m_ingredients.size()); }
    // The icon and the value text of ingredient `index`'s cell; null outside.
    platform::Image* RowIcon(int index) const;
    platform::Text* RowQuantity(int index) const;

    void Awake() override;
    // "m_timerText" (path below the module), "m_templates" (paths of the
    // cells) and "m_numberOfItemsByRow" (positive), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ResourceRequiredUITemplate* TemplateAt(size_t index);
    ResourceRequiredUITemplate* MakeTemplate();

    WidgetPart<platform::Text> m_timerText;
    std::vector<WidgetPart<ResourceRequiredUITemplate>> m_templates;
    int m_numberOfItemsByRow = 1;
    std::vector<ItemAndQuantity> m_ingredients;
    // Not owned: the player's pool lives for the app; or m_ownPool.
    InventoryPool* m_inventoryPool = nullptr;
    std::unique_ptr<InventoryPool> m_ownPool;
    const CraftRecipeSO* m_lastRecipe = nullptr;
};

}  // namespace game
