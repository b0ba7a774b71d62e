#include "city_survivors/SurvivorsManagementWindow.h"

#include <utility>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"
#include "city_survivors/CitySurvivorsManagementScrollUI.h"
#include "city_survivors/GlobalAttributePointsUI.h"
#include "flow/GameController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {

REGISTER_COMPONENT(SurvivorsManagementWindow);

SurvivorsManagementWindow::SurvivorsManagementWindow() {
    SetWindowType(WindowTypes::CitySurvivorsManagement);
}

void SurvivorsManagementWindow::ResolveParts() {
    if (m_partsResolved)
        return;
    m_partsResolved = true;
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_globalAttributePointsPaths) {
        if (auto* totals =
                FindWidgetPart<GlobalAttributePointsUI>(*this, path, "m_globalAttributePointsUI"))
            m_globalAttributePointsUI.emplace_back(totals);
    }
}

bool SurvivorsManagementWindow::Initialize(WindowOpenModes openMode,
                                           WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    ResolveParts();
    std::string playerId;
    if (!GetValueParameter(PLAYER_PEER_ID, playerId, true))
        return false;
    SurvivorPlayer* player = nullptr;
    const GameController* controller = GameController::Instance();
    if (controller == nullptr || !controller->GetPlayerById(playerId, player) ||
        player == nullptr) {
        platform::Debug::LogError("[ERROR] Survivor player can not be found.");
        return false;
    }
    SortCitySurvivors::CitySurvivorsList* survivors = nullptr;
    if (!GetObjectParameter(CITY_SURVIVORS_LIST, survivors, true))
        return false;
    m_survivorPlayer = player;

    for (const platform::Ref<GlobalAttributePointsUI>& totals : m_globalAttributePointsUI) {
        if (GlobalAttributePointsUI* shown = totals.Get())
            shown->Initialize(player);
    }
    int page = 0;
    const bool autoReorder = !GetValueParameter(PAGE, page, false);
    if (CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get())
        scroll->Initialize(this, survivors, player, page, autoReorder);
    if (CitySurvivorsManagementLowerBarUI* lowerBar = m_lowerBarUI.Get())
        lowerBar->Initialize(&player->CityData());

    SetShown(m_backButton.Get(), false);
    RefreshPageIndicator();
    return initialized;
}

void SurvivorsManagementWindow::Open(bool playSound) {
    Window::Open(playSound);
    // The header's parts wake with the window on its first opening.
    if (WindowHeaderUI* header = m_windowHeaderUI.Get())
        header->Initialize(TITLE_KEY);
}

void SurvivorsManagementWindow::Close(WindowCloseModes closeMode) {
    if (closeMode == WindowCloseModes::AddedToQueue) {
        const CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get();
        if (scroll != nullptr && Parameters() != nullptr)
            Parameters()->Set(PAGE, scroll->CurrentPage());
    }
    Window::Close(closeMode);
}

void SurvivorsManagementWindow::CitySurvivorUpdated(CitySurvivorData* citySurvivorData,
                                                    bool active) {
    if (CitySurvivorsManagementLowerBarUI* lowerBar = m_lowerBarUI.Get())
        lowerBar->RefreshBedsInfo();
    if (citySurvivorData != nullptr) {
        for (const AttributePoints& points : citySurvivorData->AttributePointsList()) {
            for (const platform::Ref<GlobalAttributePointsUI>& totals : m_globalAttributePointsUI) {
                GlobalAttributePointsUI* shown = totals.Get();
                if (shown != nullptr &&
                    shown->GetCitySurvivorAttributeTypes() == points.CitySurvivorAttributeType()) {
                    shown->RefreshInfo();
                    break;
                }
            }
        }
    }
    if (const CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get()) {
        for (const platform::Ref<CitySurvivorElementUI>& row : scroll->CitySurvivorElementsUI()) {
            if (CitySurvivorElementUI* shown = row.Get())
                shown->SetBgColor();
        }
    }
    SaveGameManager::MarkChanged();
    if (SaveGameManager* manager = SaveGameManager::Instance())
        manager->AutoSave(false);
    if (citySurvivorData != nullptr)
        MerkaAnalyticsUtils::SendManageSurvivorAnalytics(*citySurvivorData, active);
}

void SurvivorsManagementWindow::OnNextButton(platform::GameObject* /*source*/) {
    if (CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get())
        scroll->NextPage();
    RefreshPageIndicator();
}

void SurvivorsManagementWindow::OnBackButton(platform::GameObject* /*source*/) {
    if (CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get())
        scroll->PreviousPage();
    RefreshPageIndicator();
}

void SurvivorsManagementWindow::RefreshPageIndicator() {
    const CitySurvivorsManagementScrollUI* scroll = m_scrollUI.Get();
    if (scroll == nullptr)
        return;
    m_stringBuilder =
        platform::Format("{0}/{1}", scroll->CurrentPage() + 1, scroll->GetTotalPages());
    SetText(m_pageText.Get(), m_stringBuilder);
    SetShown(m_backButton.Get(), scroll->CurrentPage() > 0);
    SetShown(m_nextButton.Get(), !scroll->IsFinalPage());
}

void SurvivorsManagementWindow::BindButtons(bool bind) {
    if (bind) {
        if (!m_boundNextButton) {
            if (VantorButton* next = m_nextButton.Get()) {
                next->OnPointerUpEvent.Subscribe(this, &SurvivorsManagementWindow::OnNextButton);
                m_boundNextButton = next;
            }
        }
        if (!m_boundBackButton) {
            if (VantorButton* back = m_backButton.Get()) {
                back->OnPointerUpEvent.Subscribe(this, &SurvivorsManagementWindow::OnBackButton);
                m_boundBackButton = back;
            }
        }
        return;
    }
    if (VantorButton* next = m_boundNextButton.Get())
        next->OnPointerUpEvent.Unsubscribe(this, &SurvivorsManagementWindow::OnNextButton);
    if (VantorButton* back = m_boundBackButton.Get())
        back->OnPointerUpEvent.Unsubscribe(this, &SurvivorsManagementWindow::OnBackButton);
    m_boundNextButton.Reset();
    m_boundBackButton.Reset();
}

void SurvivorsManagementWindow::Awake() {
    Window::Awake();
    ResolveParts();
    BindButtons(true);
}

void SurvivorsManagementWindow::OnDestroy() {
    BindButtons(false);
}

void SurvivorsManagementWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_globalAttributePointsUI", m_globalAttributePointsPaths);
}

}  // namespace game
