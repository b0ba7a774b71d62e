// The survivor's inventory screen: the bag and the equipment side by side,
// the survivor turning behind them, and the action buttons. Stacks move by
// drag and double tap through the inventory controller; use, equip, split
// and discard act on the stack last tapped.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "screens/InventoryButtonsController.h"
#include "screens/InventoryUI.h"
#include "screens/SurvivorRotateWithDragHelper.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class Inventory;
class InventoryController;
class Survivor;

class SurvivorInventoryWindow : public Window {
public:
    // The key of the opening's table: the Survivor shown.
    static constexpr std::string_view SURVIVOR = "Survivor";
    static constexpr std::string_view TITLE_KEY = "INVENTORY_WINDOW_TITLE";
    // Said by a press of the skills button while the skill tree is switched off.
    static constexpr std::string_view SKILLS_COMING_SOON_KEY = "SHOP_COMING_SOON_KEY";
    // The stats panel's lines; "[VALUE]": the survivor's total of that stat.
    static constexpr std::string_view HEALTH_STAT_KEY = "INVENTORY_STAT_HEALTH";
    static constexpr std::string_view ARMOR_STAT_KEY = "INVENTORY_STAT_ARMOR";

    SurvivorInventoryWindow();

    // Refuses the opening, logged, without the survivor. Binds the bag and
    // equipment views, the controller and the buttons to the survivor's
    // inventories.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // The survivor moves to the inventory camera's layer and turns with
    // drags until the window closes, which gives its rotation back.
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;
    // Redraws both views and the stats, as after the survivor's equipment
    // was rebuilt.
    void Refresh();
    // The survivor's health and armour as the stats panel shows them, one
    // line each; redrawn in the frame it changes while the window is open.
    std::string StatsText() const;

    // The drag of one stack between the bag and the equipment.
    bool MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex);

    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    Inventory* Bag() const { return m_bag; }
    Inventory* Equipment() const { return m_equipment; }
    InventoryController* Controller() const;

    InventoryUI* BagUI() const { return m_bagUI.Get(); }
    InventoryUI* EquipmentUI() const { return m_equipmentUI.Get(); }
    InventoryButtonsController* Buttons() const { return m_buttons.Get(); }
    SurvivorRotateWithDragHelper* RotateHelper() const { return m_rotateHelper.Get(); }
    platform::Text* Title() const { return m_title.Get(); }
    platform::Text* Stats() const { return m_stats.Get(); }
    // Opens the skill tree, or, while the skill tree is switched off, greyed
    // and saying it is coming soon.
    VantorButton* SkillsButton() const { return m_skillsButton.Get(); }
    void SetParts(InventoryUI* bagUI, InventoryUI* equipmentUI, InventoryButtonsController* buttons,
                  SurvivorRotateWithDragHelper* rotateHelper, platform::Text* title);

    void Awake() override;
    void OnDestroy() override;
    // The stats follow what the equipment does to them once it is applied.
    void LateUpdate() override;
    // The window's fields, and "m_bagUI", "m_equipmentUI", "m_buttons",
    // "m_rotateHelper", "m_title", "m_stats", "m_skillsButton" (paths below the
    // window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_bagUI, "m_bagUI");
        f(m_equipmentUI, "m_equipmentUI");
        f(m_buttons, "m_buttons");
        f(m_rotateHelper, "m_rotateHelper");
        f(m_title, "m_title");
        f(m_stats, "m_stats");
        f(m_skillsButton, "m_skillsButton");
    }
    void RefreshStats();
    void SkillsClicked(platform::GameObject* source);

    WidgetPart<InventoryUI> m_bagUI;
    WidgetPart<InventoryUI> m_equipmentUI;
    WidgetPart<InventoryButtonsController> m_buttons;
    WidgetPart<SurvivorRotateWithDragHelper> m_rotateHelper;
    WidgetPart<platform::Text> m_title;
    WidgetPart<platform::Text> m_stats;
    WidgetPart<VantorButton> m_skillsButton;
    platform::Ref<VantorButton> m_boundSkillsButton;

    platform::Ref<Survivor> m_survivor;
    // Owned by the survivor; valid while the window is open.
    Inventory* m_bag = nullptr;
    Inventory* m_equipment = nullptr;
    bool m_layersSet = false;
};

}  // namespace game
