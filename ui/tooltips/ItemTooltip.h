// The tooltip that describes an item definition in full: name, description,
// category, icon and rarity colours, where and how long it is crafted, and
// stat rows (equipment stats, consumable effects, a walkie's rarity range);
// and its recipe variant with the press-and-hold button that names the recipe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/stats/ActorStatTypes.h"
#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/tooltips/ToolTipAnchor.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/tooltips/TooltipRows.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CraftRecipeSO;
class InventoryItemSO;

class ItemTooltip : public Tooltip {
public:
    static constexpr std::string_view HEALTH_KEY = "LIFE_TO_ADD_KEY";
    static constexpr std::string_view DURATION_KEY = "_DURATION";
    static constexpr std::string_view RARITY_KEY = "_RARITY";
    static constexpr float BOTTOM_MARGIN_PX = 25.0f;

    // Keeps a copy of the record.
    void SetItem(const InventoryItemData& inventoryItemData);
    // A definition set once wins over any record given later.
    void SetItem(const InventoryItemSO* inventoryItemSO);
    // Fills the texts, colours and crafting facts, places the tooltip, then
    // fills the stat rows and fits the content above the bottom margin. Null
    // (logged) when no item is set.
    Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                  TOOLTIP_POSITION toolTipPosition,
                  const std::function<void()>& doAnimation = {}) override;

    // Ranged and melee weapons list no critical damage; traps neither
    // durability nor timer.
    static bool CanShowStatForWeapon(WeaponType weaponType, ActorStatTypes statType);

    // The rows in display order; their number is the most a tooltip shows.
    const std::vector<WidgetPart<ItemTooltipStatTemplate>>& Stats() const { return m_stats; }
    platform::GameObject* StatsBlock() const { return m_statsBlock.Get(); }
    platform::GameObject* StatsSeparator() const { return m_statsSeparator.Get(); }
    platform::GameObject* CraftingInfo() const { return m_craftingInfo.Get(); }
    platform::GameObject* CraftingPlace() const { return m_craftingPlace.Get(); }
    VantorText* ItemName() const { return m_itemName.Get(); }
    VantorText* ItemTypeText() const { return m_itemTypeText.Get(); }
    VantorText* ItemDesc() const { return m_itemDesc.Get(); }
    VantorText* ItemCraftingTimeText() const { return m_itemCraftingTimeText.Get(); }
    VantorText* ItemSourceText() const { return m_itemSourceText.Get(); }
    platform::Image* Background() const { return m_bg.Get(); }
    platform::RectTransform* ContentRectTransform() const { return m_contentRectTransform.Get(); }

    void Awake() override;
    // The tooltip's fields; paths below the tooltip: "m_itemName", "m_bg",
    // "m_itemIcon", "m_itemTypeText", "m_itemTypeBg", "m_itemIconFrame",
    // "m_itemIconGlow", "m_itemDesc", "m_craftingInfo", "m_craftingPlace",
    // "m_itemSourceText", "m_itemCraftingTimeText", "m_contentRectTransform",
    // "m_statsBlock", "m_statsSeparator", "m_statsRectTransform", "m_stats"
    // (array); sprites: "m_lifeToAddSprite", "m_survivorStatIcon"; and
    // "m_showCraftingInfo". All optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The show of a tooltip that describes what a holder widget H on the
    // target holds: none without a target; none, logged with the names of the
    // holder and of this tooltip, when the target has no H; none when
    // itemOf(holder) gives no item to describe now; otherwise that item,
    // shown.
    template <class H, class ItemOf>
    Tooltip* ShowHeldItem(platform::RectTransform* target, platform::Vector2 offset,
                          TOOLTIP_POSITION toolTipPosition,
                          const std::function<void()>& doAnimation, std::string_view holderName,
                          std::string_view tooltipName, ItemOf itemOf) {
        if (target == nullptr)
            return nullptr;
        const H* holder = target->GetComponent<H>();
        if (holder == nullptr) {
            LogTargetWithoutHolder(*target, holderName, tooltipName);
            return nullptr;
        }
        const InventoryItemData* item = itemOf(*holder);
        if (item == nullptr)
            return nullptr;
        SetItem(*item);
        return ItemTooltip::Show(target, offset, toolTipPosition, doAnimation);
    }

    const InventoryItemSO* m_inventoryItemSO = nullptr;
    std::unique_ptr<InventoryItemData> m_inventoryItemData;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_itemName, "m_itemName");
        f(m_bg, "m_bg");
        f(m_itemIcon, "m_itemIcon");
        f(m_itemTypeText, "m_itemTypeText");
        f(m_itemTypeBg, "m_itemTypeBg");
        f(m_itemIconFrame, "m_itemIconFrame");
        f(m_itemIconGlow, "m_itemIconGlow");
        f(m_itemDesc, "m_itemDesc");
        f(m_craftingInfo, "m_craftingInfo");
        f(m_craftingPlace, "m_craftingPlace");
        f(m_itemSourceText, "m_itemSourceText");
        f(m_itemCraftingTimeText, "m_itemCraftingTimeText");
        f(m_contentRectTransform, "m_contentRectTransform");
        f(m_statsBlock, "m_statsBlock");
        f(m_statsSeparator, "m_statsSeparator");
        f(m_statsRectTransform, "m_statsRectTransform");
    }
    static void LogTargetWithoutHolder(const platform::RectTransform& target,
                                       std::string_view holderName, std::string_view tooltipName);
    void FillTexts(const InventoryItemSO& item);
    void FillCraftingInfo(const InventoryItemSO& item);
    int FillStatRows(const InventoryItemSO& item);
    // Row n of a consumable or walkie, or null with the too-many-stats error;
    // so a definition with more effects than rows never writes past them.
    ItemTooltipStatTemplate* RowOrReport(int n, std::string_view stat,
                                         const InventoryItemSO& item) const;
    void FitContent();

    WidgetPart<VantorText> m_itemName;
    WidgetPart<platform::Image> m_bg;
    WidgetPart<platform::Image> m_itemIcon;
    WidgetPart<VantorText> m_itemTypeText;
    WidgetPart<platform::Image> m_itemTypeBg;
    WidgetPart<platform::Image> m_itemIconFrame;
    WidgetPart<platform::Image> m_itemIconGlow;
    WidgetPart<VantorText> m_itemDesc;
    WidgetPart<platform::GameObject> m_craftingInfo;
    WidgetPart<platform::GameObject> m_craftingPlace;
    WidgetPart<VantorText> m_itemSourceText;
    WidgetPart<VantorText> m_itemCraftingTimeText;
    WidgetPart<platform::RectTransform> m_contentRectTransform;
    std::vector<WidgetPart<ItemTooltipStatTemplate>> m_stats;
    WidgetPart<platform::GameObject> m_statsBlock;
    WidgetPart<platform::GameObject> m_statsSeparator;
    WidgetPart<platform::RectTransform> m_statsRectTransform;
    std::string m_lifeToAddSprite;
    bool m_showCraftingInfo = true;
    std::string m_survivorStatIcon;
};

// The press-and-hold button of a recipe: names the recipe whose result its
// tooltip describes.
class RecipeInfoTooltipButton : public JQWTooltipButton {
public:
    const game::CraftRecipeSO* CraftRecipeSO() const { return m_craftRecipeSO; }
    void SetCraftRecipeSO(const game::CraftRecipeSO* recipe) { m_craftRecipeSO = recipe; }

private:
    const game::CraftRecipeSO* m_craftRecipeSO = nullptr;
};

// Describes the result of the recipe its target's button names.
class RecipeInfoTooltip : public ItemTooltip {
public:
    Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                  TOOLTIP_POSITION toolTipPosition,
                  const std::function<void()>& doAnimation = {}) override;
};

}  // namespace game
