#include "city/CommanderManager.h"

#include <vector>

#include "camera_hud/CameraManager.h"
#include "camera_hud/RtsCamera.h"
#include "city/CityManager.h"
#include "city/ICommanderViewItem.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorCommanderDrag.h"
#include "city_survivors/CommanderModeUI.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "items/definitions/BuildingSO.h"
#include "needs/ContextualActionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CommanderManager);

void CommanderManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void CommanderManager::OnDestroy() {
    if (m_inCommanderMode)
        ExitCommanderMode();
    ListenToScreen(false);
    if (s_instance.Get() == this)
        s_instance.Reset();
}

bool CommanderManager::GoToCommanderMode(Survivor* survivor) {
    if (survivor == nullptr) {
        platform::Debug::LogError("[ERROR] The commander view needs a survivor.");
        return false;
    }
    if (m_inCommanderMode)
        return false;
    m_inCommanderMode = true;
    m_survivor = survivor;
    m_itemToPlace = nullptr;
    ListenToScreen(true);
    if (GameUI* ui = GameUI::Instance()) {
        ui->InitializeUI(GameUiType::CommanderMode);
        ui->RegisterSurvivor(survivor, false);
    }
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ToggleCamera(CamerasTypes::CommanderMode, true);
    ToggleItems(true);
    if (ContextualActionManager* contextual = ContextualActionManager::Instance())
        contextual->ToggleContextualActionFloatingUI(false);
    return true;
}

bool CommanderManager::ExitCommanderMode() {
    if (!m_inCommanderMode)
        return false;
    m_inCommanderMode = false;
    ListenToScreen(false);
    m_buildingStep.reset();
    m_itemToPlace = nullptr;
    if (CityManager* city = CityManager::Instance())
        city->Grid().DeactivateGridView();
    Survivor* survivor = m_survivor.Get();
    m_survivor.Reset();
    if (GameUI* ui = GameUI::Instance()) {
        ui->InitializeUI(GameUiType::PlayerDefault);
        if (survivor != nullptr)
            ui->RegisterSurvivor(survivor, false);
    }
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ToggleCamera(CamerasTypes::CommanderMode, false);
    ToggleItems(false);
    if (ContextualActionManager* contextual = ContextualActionManager::Instance())
        contextual->ToggleContextualActionFloatingUI(true);
    return true;
}

void CommanderManager::ListenToScreen(bool listen) {
    if (listen) {
        // The screen's close button ends the view.
        CommanderModeUI::OnClickClose.Subscribe(this, &CommanderManager::ExitCommanderMode);
        CommanderModeUI::OnItemClicked.Subscribe(this, &CommanderManager::OnItemClicked);
        CommanderModeUI::OnSurvivalClicked.Subscribe(this, &CommanderManager::OnSurvivalClicked);
    } else {
        CommanderModeUI::OnClickClose.Unsubscribe(this, &CommanderManager::ExitCommanderMode);
        CommanderModeUI::OnItemClicked.Unsubscribe(this, &CommanderManager::OnItemClicked);
        CommanderModeUI::OnSurvivalClicked.Unsubscribe(this, &CommanderManager::OnSurvivalClicked);
    }
}

void CommanderManager::OnItemClicked(const CityItemSO* item) {
    if (!m_inCommanderMode || item == nullptr)
        return;
    m_itemToPlace = item;
    // A building's blueprint is placed by the building step.
    const CraftingController* crafting = CraftingController::Instance();
    if (dynamic_cast<const BuildingSO*>(item) != nullptr && !CityGrid::IsSidePiece(*item) &&
        crafting != nullptr) {
        for (const CraftRecipeSO* recipe : crafting->RecipesSO()) {
            if (recipe == nullptr || recipe->Result() != item)
                continue;
            // Chosen in the bar, not in the building menu: a cancel leaves
            // the menu closed.
            if (StartBuildingPlacement(recipe))
                ConstructionEditBuildingStep::openCraftingWindowOnCancel = false;
            break;
        }
    }
    // What the chosen kind costs shows while it is placed.
    if (CommanderModeUI* screen =
            GameUI::Instance() != nullptr ? GameUI::Instance()->CommanderModeUI() : nullptr)
        screen->ShowTooltip();
}

void CommanderManager::OnSurvivalClicked(CitySurvivorData* survivor) {
    CommanderModeUI* screen =
        GameUI::Instance() != nullptr ? GameUI::Instance()->CommanderModeUI() : nullptr;
    if (!m_inCommanderMode || survivor == nullptr || screen == nullptr)
        return;
    // The touch surface's selection shows the survivor's marker in the city,
    // and the view goes to where the survivor is.
    auto* drag = screen->gameObject()->GetComponentInChildren<CitySurvivorCommanderDrag>(true);
    if (drag == nullptr || !drag->SelectSurvivor(*survivor) || drag->Selected() == nullptr)
        return;
    CameraManager* cameras = CameraManager::Instance();
    const CameraWithType* camera =
        cameras != nullptr ? cameras->GetCamera(CamerasTypes::CommanderMode) : nullptr;
    platform::VirtualCamera* view = camera != nullptr ? camera->VirtualCamera() : nullptr;
    if (auto* rts = view != nullptr ? view->GetComponent<RtsCamera>() : nullptr)
        rts->GoTo(drag->Selected()->transform()->position(), SURVIVOR_FOCUS_SECONDS);
}

void CommanderManager::ToggleItems(bool toggle) {
    std::vector<ICommanderViewItem*> items;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            for (ICommanderViewItem* item : root->GetComponentsInChildren<ICommanderViewItem>(true))
                items.push_back(item);
        }
    }
    for (ICommanderViewItem* item : items)
        item->ToggleCommanderViewMode(toggle, false);
}

}  // namespace game

namespace game {

bool CommanderManager::OpenBuildingMenu() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    CraftingController* crafting = CraftingController::Instance();
    if (!m_inCommanderMode || player == nullptr || crafting == nullptr)
        return false;
    ConstructionEditBuildingStep::openCraftingWindowOnCancel = false;
    const CraftingWindowOpenParam param(player->PlayerId(), CRAFT_BUILDINGS_WINDOW_TITLE_KEY, false,
                                        false, false);
    Window* window = nullptr;
    return WindowDirectory::OpenGeneralCraftingWindow(
        WindowOpenModes::Single, crafting->GetBuildingRecipes(player->CityData()), param, window);
}

bool CommanderManager::StartBuildingPlacement(const CraftRecipeSO* recipe) {
    CityManager* city = CityManager::Instance();
    if (!m_inCommanderMode || city == nullptr || recipe == nullptr ||
        dynamic_cast<const BuildingSO*>(recipe->Result()) == nullptr)
        return false;
    m_buildingStep = std::make_unique<ConstructionEditBuildingStep>(*city);
    if (!m_buildingStep->Select(recipe)) {
        m_buildingStep.reset();
        return false;
    }
    ConstructionEditBuildingStep::openCraftingWindowOnCancel = true;
    return true;
}

bool CommanderManager::CancelBuildingPlacement() {
    if (m_buildingStep == nullptr || !m_buildingStep->IsActive())
        return false;
    const bool reopen = m_buildingStep->Cancel();
    m_buildingStep.reset();
    m_itemToPlace = nullptr;
    // The bar comes back without a chosen blueprint.
    if (CommanderModeUI* screen =
            GameUI::Instance() != nullptr ? GameUI::Instance()->CommanderModeUI() : nullptr) {
        screen->DeselectItem();
        screen->ToggleOffHighlightedItem();
        screen->HideTooltip();
        screen->ShowBar();
    }
    if (reopen)
        OpenBuildingMenu();
    return true;
}

}  // namespace game
