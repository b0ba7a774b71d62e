// The city's commander view: the top-down mode in which the player looks at
// the whole city and edits it. Entering registers the survivor with the
// commander UI, switches to the commander camera, turns every city item to
// its commander look and hides the contextual-action icons; leaving undoes
// each of these.
#pragma once

#include <memory>

#include "city/ConstructionEditBuildingStep.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class CityItemSO;
class CitySurvivorData;
class CraftRecipeSO;
class Survivor;

class CommanderManager : public platform::Component {
public:
    // The building menu's title (a localization key).
    static constexpr const char* CRAFT_BUILDINGS_WINDOW_TITLE_KEY =
        "CRAFT_BUILDINGS_WINDOW_TITLE_KEY";

    // How long the view takes to go to a survivor chosen in the bar.
    static constexpr float SURVIVOR_FOCUS_SECONDS = 0.3f;

    // The city scene's commander view; null outside the city.
    static CommanderManager* Instance() { return s_instance.Get(); }

    // Enters the commander view for the survivor (required); false without
    // one, or when the view is already open.
    bool GoToCommanderMode(Survivor* survivor);
    // Leaves the commander view; false when it is not open.
    bool ExitCommanderMode();
    bool IsInCommanderMode() const { return m_inCommanderMode; }
    // The survivor the open view was entered for, or null.
    Survivor* CommanderSurvivor() const { return m_survivor.Get(); }

    // The view's building menu: the crafting window with the buildings the
    // city lacks (no bench, unrestricted or outside-bench mode); false when
    // the view is not open or the window did not open.
    bool OpenBuildingMenu();
    // The building menu's choice: the blueprint's ghost is placed in the
    // view, and cancelling it brings the menu back. False (the window goes
    // on as by hand) when the view is not open or the recipe is no building.
    bool StartBuildingPlacement(const CraftRecipeSO* recipe);
    // The step that places a new building; its Confirm pays and starts the
    // construction.
    ConstructionEditBuildingStep* BuildingStep() const { return m_buildingStep.get(); }
    // Cancels the placement; the building menu opens again when the step
    // asks for it. False without a placement under way.
    bool CancelBuildingPlacement();

    // The commander screen's choices while the view is open: a blueprint or
    // placeable item to place (a building blueprint starts its placement
    // step, the screen showing its costs), and a survivor of the survivors
    // tab to select in the city.
    void OnItemClicked(const CityItemSO* item);
    void OnSurvivalClicked(CitySurvivorData* survivor);
    // The kind of item the screen last asked to place, until the placement
    // ends or the view closes.
    const CityItemSO* ItemToPlace() const { return m_itemToPlace; }

    void Awake() override;
    void OnDestroy() override;

private:
    // Hears the commander screen's close button and choices while the view
    // is open.
    void ListenToScreen(bool listen);

    // Every commander-view item of the loaded scenes, active or not.
    static void ToggleItems(bool toggle);

    bool m_inCommanderMode = false;
    std::unique_ptr<ConstructionEditBuildingStep> m_buildingStep;
    platform::Ref<Survivor> m_survivor;
    const CityItemSO* m_itemToPlace = nullptr;

    static inline platform::Ref<CommanderManager> s_instance;
};

}  // namespace game
