// The loot screen: the survivor's bag and equipment beside one grid per
// looted inventory (a chest, a body, its neighbours), with a collect-all per
// grid and a take-all that empties every grid into the survivor. The looting
// step waits for it to close.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/InventoryUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class GameObject;
}

namespace game {

class Inventory;
class SurvivorPlayer;

class InventoryLootWindow : public Window {
public:
    // The keys of the opening's table.
    static constexpr std::string_view SURVIVOR = "Survivor";
    static constexpr std::string_view INVENTORIES = "Inventories";
    static constexpr std::string_view LOOT_IMAGE = "LootImage";
    static constexpr std::string_view LOOT_WINDOW_TITLE_KEY = "LOOT_WINDOW_TITLE_KEY";
    static constexpr std::string_view ANALYTIC_OPENER_VALUE = "ANALYTIC_OPENER_VALUE";
    static constexpr std::string_view GAMEOBJECT_SOURCE = "GAMEOBJECT_SOURCE";

    InventoryLootWindow();

    // Refuses the opening, logged, without the survivor's player; null
    // inventories in the list are left out. The title is the key's localised
    // text, the picture the loot image.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // Moves every stack of grid `gridIndex` into the survivor, equipping
    // what fits (backpacks, the hand's weapon, clothes) and the rest into the
    // bag; a stack that finds no room stays. Nothing for an index outside
    // the grids.
    void CollectAll(int gridIndex);
    // CollectAll for every grid, in order.
    void TakeAll();
    // The player's drag of one stack from slot `fromIndex` of `from` onto
    // slot `toIndex` of `to`: into an empty slot it moves, onto the same
    // item it merges, onto another item the two exchange. Both inventories
    // must be shown by the window; false when nothing moved.
    bool MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex);

    SurvivorPlayer* Player() const { return m_player.Get(); }
    // The survivor's first bag and its equipment; null when it has none.
    Inventory* Bag() const { return m_bag; }
    Inventory* Equipment() const { return m_equipment; }
    // The looted inventories, one grid each, in the order given.
    const std::vector<Inventory*>& Inventories() const { return m_inventories; }
    const std::string& LootImage() const { return m_lootImage; }
    const std::string& TitleKey() const { return m_titleKey; }
    const std::string& AnalyticOpener() const { return m_analyticOpener; }
    // The looted object; null when none was given.
    platform::GameObject* SourceObject() const { return m_sourceObject.Get(); }

    // The views: the bag's, the equipment's and one grid per looted
    // inventory, in order (made from the grid template when the window has
    // too few).
    InventoryUI* BagUI() const { return m_bagUI.Get(); }
    InventoryUI* EquipmentUI() const { return m_equipmentUI.Get(); }
    std::vector<InventoryUI*> Grids() const;
    void SetViews(InventoryUI* bagUI, InventoryUI* equipmentUI, std::vector<InventoryUI*> grids);
    void SetGridTemplate(std::string templateId) { m_gridTemplate = std::move(templateId); }

    platform::Text* Title() const { return m_title.Get(); }
    platform::Image* LootImageView() const { return m_lootImageView.Get(); }
    VantorButton* TakeAllButton() const { return m_takeAllButton.Get(); }
    void SetParts(platform::Text* title, platform::Image* lootImage, VantorButton* takeAll);

    void Awake() override;
    // The window's fields, and "m_title", "m_lootImage", "m_takeAllButton",
    // "m_bagUI", "m_equipmentUI", "m_gridParent" (paths below the window) and
    // "m_gridTemplate" (an object template id holding an InventoryUI), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_lootImageView, "m_lootImage");
        f(m_takeAllButton, "m_takeAllButton");
        f(m_bagUI, "m_bagUI");
        f(m_equipmentUI, "m_equipmentUI");
        f(m_gridParent, "m_gridParent");
    }
    void BindViews();
    void ReleaseViews();
    void BindCollectAll(bool bind);
    void TakeAllClicked(platform::GameObject* source);
    void BindTakeAll(bool bind);
    // The inventory controller routes drops between the bag, the equipment
    // and every grid of this window.
    void BindController();
    bool Shows(const Inventory& inventory) const;

    WidgetPart<platform::Text> m_title;
    WidgetPart<platform::Image> m_lootImageView;
    WidgetPart<VantorButton> m_takeAllButton;
    platform::Ref<VantorButton> m_boundTakeAll;
    WidgetPart<InventoryUI> m_bagUI;
    WidgetPart<InventoryUI> m_equipmentUI;
    WidgetPart<platform::Transform> m_gridParent;
    std::string m_gridTemplate;
    std::vector<platform::Ref<InventoryUI>> m_grids;
    // The collect-all buttons bound, by grid.
    std::vector<platform::Ref<VantorButton>> m_boundCollectAll;

    platform::Ref<SurvivorPlayer> m_player;
    // Owned by the survivor and the looted objects; valid while the window
    // is open (the looting step closes it before it lets them go).
    Inventory* m_bag = nullptr;
    Inventory* m_equipment = nullptr;
    std::vector<Inventory*> m_inventories;
    std::string m_lootImage;
    std::string m_titleKey;
    std::string m_analyticOpener;
    platform::Ref<platform::GameObject> m_sourceObject;
};

}  // namespace game
