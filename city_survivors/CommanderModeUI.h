// The commander screen: the gameplay UI of the city's commander mode, held by
// the UI root. It carries the touch surface on which the city's survivors are
// selected and dragged, a bottom bar that slides out of the way, the tooltip
// of the chosen building blueprint, the city's limit counters, the hard-coin
// balance, a button that repairs every broken wall and building door at once,
// the building menu's button and the close button. The city's commander and
// construction steps hear it through its four static events and drive it
// through its public operations.
#pragma once

#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/transactions/Transaction.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/AudioCue.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/GameUIBase.h"

namespace platform {
class JsonReader;
}

namespace game {

class BuildingData;
class CityItemData;
class CityItemSO;
class CityLimitsUI;
class CitySurvivorData;
class CitySurvivorTooltip;
class HeaderConstructionTabsUI;
class PlayerHardCoinsUILabel;
class PostProcessingSettings;
class ResourcesButton;
class ResourcesTooltipCommanderViewUI;
class Survivor;

// TODO: the construction tabs and the survivor tooltip of the bottom bar.
class CommanderModeUI : public GameUIBase {
public:
    static constexpr const char* CRAFT_BUILDINGS_WINDOW_TITLE_KEY =
        "CRAFT_BUILDINGS_WINDOW_TITLE_KEY";
    static constexpr const char* RESOURCES_ERROR = "RESOURCES_ERROR";
    // The repair-all transaction's result id and context.
    static constexpr const char* REPAIR_ALL_RESULT_ID = "Repair ALL";
    static constexpr const char* REPAIR_ALL_CONTEXT = "Crafting";
    // The hard-coin label's context.
    static constexpr const char* HARD_COINS_CONTEXT = "Commander View";

    // Raised by the close button; the commander view ends itself.
    static inline platform::Event<> OnClickClose;
    // A blueprint or a placeable item was chosen: the commander view starts
    // placing a new item of that kind.
    static inline platform::Event<const CityItemSO*> OnItemClicked;
    // Once per building door that repair-all mended; the building of that
    // record mends its door.
    static inline platform::Event<const BuildingData&> OnRepairBuildingDoor;
    // An occupied slot of the survivors tab was chosen: the commander view
    // selects that survivor.
    static inline platform::Event<CitySurvivorData*> OnSurvivalClicked;

    CommanderModeUI() { SetType(GameUiType::CommanderMode); }

    // Shows the screen, turns battery saving to its in-game kind without the
    // quality cap and shows the city grid.
    void Initialize() override;
    // Remembers the survivor the view was entered for, binds the hard-coin
    // label to the player's global inventory and refreshes; outside the city
    // (no city manager) nothing is kept.
    void RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) override;
    Survivor* RegisteredSurvivor() const;
    // With a registered survivor: the repair-all button and the limits.
    void Refresh();

    // What the commander and construction steps ask of the screen.
    void HideBar();
    void ShowBar();
    // The resources tooltip of the selected blueprint's recipe, when one is
    // selected and has a recipe.
    void ShowTooltip();
    void HideTooltip();
    void DeselectItem() { m_selectedBluePrint = nullptr; }
    void ToggleOffHighlightedItem();
    // Gathers every destroyed placed item and every building whose door is
    // broken, merges their repair costs and shows the button with that cost
    // (hidden when there is nothing to pay).
    void RefreshRepairAllButton();
    void RefreshLimits();
    void RefreshMiscBar();
    void SelectCurrentSurvivor(CitySurvivorData* survivor);
    void DeselectCurrentSurvivor();

    // What the bar's tabs report.
    void ItemClicked(const CityItemSO* cityItem);
    void SurvivalClicked(CitySurvivorData* survivor);

    // Whether the bar is slid out (or sliding out).
    bool Hide() const { return m_hide; }
    const CityItemSO* SelectedBluePrint() const { return m_selectedBluePrint; }
    const std::vector<ItemAndQuantity>& RepairCost() const { return m_repairCost; }
    const std::vector<CityItemData*>& RepairItems() const { return m_repairItems; }
    const std::vector<BuildingData*>& RepairBuildingDoors() const { return m_repairBuildingDoor; }
    bool ShowCraftingButton() const { return m_showCraftingButton; }

    VantorButton* CloseButton() const;
    VantorButton* HideButton() const;
    VantorButton* RepairAllButton() const;
    VantorButton* CraftingButton() const;
    platform::Transform* Bar() const;
    platform::Transform* BarShownPosition() const;
    platform::Transform* BarHiddenPosition() const;
    platform::Transform* HideArrow() const;
    ResourcesTooltipCommanderViewUI* ResourcesTooltip() const;
    CityLimitsUI* CityLimits() const;
    PlayerHardCoinsUILabel* HardCoinsLabel() const;
    ResourcesButton* RepairAllCost() const;
    // The bar's construction tabs and the selected survivor's tooltip.
    game::HeaderConstructionTabsUI* HeaderConstructionTabsUI() const;
    CitySurvivorTooltip* SurvivorTooltip() const;

    void Awake() override;
    // Shadows off and a refresh; OnDisable turns the shadows back on.
    void OnEnable() override;
    void OnDisable() override;
    // The camera's post-processing stays off while the screen shows.
    void LateUpdate() override;
    // Paths below the screen: "m_closeButton", "m_hideButton",
    // "m_repairAllButton", "m_craftingButton", "m_repairAllCost",
    // "m_hideArrow", "m_bar", "m_shownPosition", "m_hiddenPosition",
    // "m_resourcesTooltip", "m_cityLimits", "m_hardCoinsLabel",
    // "m_headerConstructionTabsUI", "m_survivorTooltip"; and
    // "m_showCraftingButton", "m_animationTime" (seconds, above 0),
    // "m_animationCurve" (keys), "m_repairAllCue" (a sound key); all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_closeButton, "m_closeButton");
        f(m_hideButton, "m_hideButton");
        f(m_repairAllButton, "m_repairAllButton");
        f(m_craftingButton, "m_craftingButton");
        f(m_repairAllCost, "m_repairAllCost");
        f(m_hideArrow, "m_hideArrow");
        f(m_bar, "m_bar");
        f(m_shownPosition, "m_shownPosition");
        f(m_hiddenPosition, "m_hiddenPosition");
        f(m_resourcesTooltip, "m_resourcesTooltip");
        f(m_cityLimits, "m_cityLimits");
        f(m_hardCoinsLabel, "m_hardCoinsLabel");
    }

    void OnCloseClicked(platform::GameObject* source);
    void OnHideClicked(platform::GameObject* source);
    void OnRepairAllClicked(platform::GameObject* source);
    void OnCraftingClicked(platform::GameObject* source);
    void RepairAllCompleted(bool success);
    void Listen(bool listen);

    // Slides the bar to the hidden end (true) or the shown one.
    void Animation(bool hide);
    platform::Routine AnimationRoutine(bool hide);
    void SetBarPosition(const platform::Vector3& localPosition);
    void ShowResourcesTooltipOfSelected();

    WidgetPart<VantorButton> m_closeButton;
    WidgetPart<VantorButton> m_hideButton;
    WidgetPart<VantorButton> m_repairAllButton;
    WidgetPart<VantorButton> m_craftingButton;
    WidgetPart<ResourcesButton> m_repairAllCost;
    WidgetPart<platform::Transform> m_hideArrow;
    WidgetPart<platform::Transform> m_bar;
    WidgetPart<platform::Transform> m_shownPosition;
    WidgetPart<platform::Transform> m_hiddenPosition;
    WidgetPart<ResourcesTooltipCommanderViewUI> m_resourcesTooltip;
    WidgetPart<CityLimitsUI> m_cityLimits;
    WidgetPart<PlayerHardCoinsUILabel> m_hardCoinsLabel;
    WidgetPart<game::HeaderConstructionTabsUI> m_headerConstructionTabsUI;
    WidgetPart<CitySurvivorTooltip> m_survivorTooltip;
    std::vector<platform::ScopedConnection> m_clickConnections;

    bool m_showCraftingButton = false;
    platform::AnimationCurve m_animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float m_animationTime = 1.0f;
    platform::Coroutine m_animationRoutine;
    bool m_hide = false;
    AudioCue m_repairAllCue;

    const CityItemSO* m_selectedBluePrint = nullptr;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<PostProcessingSettings> m_postProcessing;
    std::vector<ItemAndQuantity> m_repairCost;
    // Not owned: the records belong to the shown city.
    std::vector<CityItemData*> m_repairItems;
    std::vector<BuildingData*> m_repairBuildingDoor;
    TransactionPtr m_repairTransaction;
};

}  // namespace game
