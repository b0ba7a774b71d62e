// The repair screen of a repairable (a key lock): its title, description and
// button texts, its pictures, and each cost row against what has been paid.
// The player drops materials from the bag onto cost slots; the repair button
// repairs and closes once every row is paid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/InventoryUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class IRepairable;
class Inventory;
class InventoryItemSO;
class InventorySlot;
class Survivor;

class RepairWindow : public Window {
public:
    // The keys of the opening's table: a Survivor and an IRepairable.
    static constexpr std::string_view SURVIVOR = "Survivor";
    static constexpr std::string_view REPAIRABLE = "Repairable";

    // One cost row as the window shows it.
    struct CostRow {
        const InventoryItemSO* item = nullptr;
        int paid = 0;
        int needed = 0;
    };

    RepairWindow();

    // Opens the repair window of the directory for the survivor and the
    // repairable; false when it cannot open.
    static bool OpenRepairWindow(WindowOpenModes openMode, Survivor* survivor,
                                 IRepairable* repairable, RepairWindow*& window);

    // Refuses the opening, logged, without the survivor or the repairable.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The repairable's costs against its inventory, row by row.
    std::vector<CostRow> Costs() const;
    // A material dropped from the player's slot onto the slot of cost row
    // `costRow`; false when the repairable took nothing or there is no such
    // row.
    bool DropMaterial(int costRow, InventorySlot* playerSlot);
    // The repair button: repairs and closes only when the repair can be
    // completed; false otherwise.
    bool RepairClicked();

    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    IRepairable* Repairable() const { return m_repairable; }
    // The survivor's first bag; null when it has none.
    Inventory* Bag() const { return m_bag; }

    platform::Text* Title() const { return m_title.Get(); }
    platform::Text* Description() const { return m_description.Get(); }
    platform::Text* ButtonText() const { return m_buttonText.Get(); }
    platform::Image* IconView() const { return m_icon.Get(); }
    platform::Image* BackgroundView() const { return m_background.Get(); }
    platform::Image* PictureView() const { return m_picture.Get(); }
    VantorButton* RepairButton() const { return m_repairButton.Get(); }
    // The bag's view and the cost slots' view (the repairable's inventory,
    // one slot per cost row); a bag stack dropped on a cost slot pays it.
    InventoryUI* BagUI() const { return m_bagUI.Get(); }
    InventoryUI* CostsUI() const { return m_costsUI.Get(); }
    void SetViews(InventoryUI* bagUI, InventoryUI* costsUI);
    void SetParts(platform::Text* title, platform::Text* description, platform::Text* buttonText,
                  platform::Image* icon, platform::Image* background, platform::Image* picture,
                  VantorButton* repairButton);

    void Awake() override;
    // The window's fields, and "m_title", "m_description", "m_buttonText",
    // "m_icon", "m_background", "m_picture", "m_repairButton", "m_bagUI",
    // "m_costsUI" (paths below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_description, "m_description");
        f(m_buttonText, "m_buttonText");
        f(m_icon, "m_icon");
        f(m_background, "m_background");
        f(m_picture, "m_picture");
        f(m_repairButton, "m_repairButton");
        f(m_bagUI, "m_bagUI");
        f(m_costsUI, "m_costsUI");
    }
    void BindViews();
    void RepairButtonClicked(platform::GameObject* source);
    void BindRepairButton(bool bind);
    void Show();

    WidgetPart<platform::Text> m_title;
    WidgetPart<platform::Text> m_description;
    WidgetPart<platform::Text> m_buttonText;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Image> m_background;
    WidgetPart<platform::Image> m_picture;
    WidgetPart<VantorButton> m_repairButton;
    WidgetPart<InventoryUI> m_bagUI;
    WidgetPart<InventoryUI> m_costsUI;
    platform::Ref<VantorButton> m_boundRepairButton;

    platform::Ref<Survivor> m_survivor;
    // Owned by the level object that opened the window; valid while the
    // window is open (the repair step closes it when it ends).
    IRepairable* m_repairable = nullptr;
    Inventory* m_bag = nullptr;
};

}  // namespace game
