#include "world_map/MissionInfoWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionManager.h"

namespace game {

REGISTER_COMPONENT(MissionInfoWindow);

namespace {

int HeldTravelPoints(SurvivorPlayer& player) {
    Inventory* global = nullptr;
    if (!player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global) ||
        global == nullptr)
        return 0;
    return global->GetItemCount(ItemIds::TravelPoint);
}

}  // namespace

MissionInfoWindow::MissionInfoWindow() {
    SetWindowType(WindowTypes::CampaignInfo);
}

bool MissionInfoWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    m_survivorPlayer.Reset();
    m_missionConfig = nullptr;
    SurvivorPlayer* player = nullptr;
    MissionConfig* mission = nullptr;
    if (!GetObjectParameter(SURVIVOR_PLAYER, player, true) ||
        !GetObjectParameter(MISSION_CONFIG, mission, true))
        return false;
    m_survivorPlayer = player;
    m_missionConfig = mission;
    m_lastErrorKey.clear();

    SetTextIfChanged(m_nameText.Get(),
                     VantorLocalization::Get(mission->m_sceneInfo.LevelNameKey()));
    SetTextIfChanged(m_descriptionText.Get(),
                     VantorLocalization::Get(mission->m_sceneInfo.SceneDesc()));
    SetTextIfChanged(m_costText.Get(), std::to_string(mission->m_travelCost));
    if (LevelDifficultyUI* difficulty = m_difficulty.Get()) {
        if (mission->m_sceneInfo.ShowDifficulty())
            difficulty->Initialize(player, mission);
        else
            difficulty->gameObject()->SetActive(false);
    }
    ShowError("");
    return initialized;
}

void MissionInfoWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindTravel(true);
}

void MissionInfoWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    BindTravel(false);
}

void MissionInfoWindow::OnTravelButton(platform::GameObject* /*source*/) {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    if (player == nullptr || m_missionConfig == nullptr)
        return;
    MissionManager* manager = MissionManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] There is no MissionManager to travel to " +
                                  m_missionConfig->m_missionId);
        return;
    }
    std::string errorKey;
    if (manager->TravelToMission(*m_missionConfig, false, errorKey, false)) {
        Close(WindowCloseModes::NonUserControlled);
        return;
    }
    ShowError(errorKey);
    if (errorKey == MissionManager::NOT_ENOUGH_TRAVEL_POINTS_KEY) {
        const int missing = std::max(1, m_missionConfig->m_travelCost - HeldTravelPoints(*player));
        Window* energy = nullptr;
        WindowDirectory::OpenEnergyTravelWindow(WindowOpenModes::Overlay, player, missing, energy);
    }
}

void MissionInfoWindow::ShowError(const std::string& errorKey) {
    m_lastErrorKey = errorKey;
    platform::Text* label = m_errorText.Get();
    if (label == nullptr)
        return;
    SetTextIfChanged(label, errorKey.empty() ? std::string() : VantorLocalization::Get(errorKey));
    label->gameObject()->SetActive(!errorKey.empty());
}

void MissionInfoWindow::SetParts(platform::Text* name, platform::Text* description,
                                 platform::Text* cost, platform::Text* error, VantorButton* travel,
                                 LevelDifficultyUI* difficulty) {
    const bool bound = static_cast<bool>(m_boundTravel);
    BindTravel(false);
    m_nameText.Set(name);
    m_descriptionText.Set(description);
    m_costText.Set(cost);
    m_errorText.Set(error);
    m_travelButton.Set(travel);
    m_difficulty.Set(difficulty);
    if (bound)
        BindTravel(true);
}

void MissionInfoWindow::BindTravel(bool bind) {
    if (VantorButton* bound = m_boundTravel.Get())
        bound->OnPointerUpEvent.Unsubscribe(this, &MissionInfoWindow::OnTravelButton);
    m_boundTravel.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_travelButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &MissionInfoWindow::OnTravelButton);
        m_boundTravel = button;
    }
}

void MissionInfoWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void MissionInfoWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
