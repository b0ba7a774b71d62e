#include "city_survivors/CitySurvivorPresentationWindow.h"

#include <utility>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorPresentationWindow);

CitySurvivorPresentationWindow::CitySurvivorPresentationWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool CitySurvivorPresentationWindow::Initialize(WindowOpenModes openMode,
                                                WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    ForEachPart(PartResolver(*this));
    CitySurvivorData* survivor = nullptr;
    if (!GetObjectParameter(CITY_SURVIVOR_DATA, survivor, true))
        return false;
    SurvivorPlayer* player = nullptr;
    GetObjectParameter(SURVIVOR_PLAYER, player, false);
    m_presentationAnim = false;
    GetValueParameter(PRESENTATION_ANIM, m_presentationAnim, false);
    m_citySurvivorData = survivor;
    m_survivorPlayer = player;
    if (platform::Text* text = m_nameText.Get())
        text->SetText(survivor->Name());
    return true;
}

void CitySurvivorPresentationWindow::Open(bool playSound) {
    Window::Open(playSound);
    Subscribe(true);
}

void CitySurvivorPresentationWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    Subscribe(false);
}

void CitySurvivorPresentationWindow::OnHireClicked(platform::GameObject* /*source*/) {
    CitySurvivorData* survivor = std::exchange(m_citySurvivorData, nullptr);
    Close(WindowCloseModes::CloseButton);
    if (survivor == nullptr)
        return;
    CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    if (factory == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor factory can not be null.");
        return;
    }
    CitySurvivorData* hired = factory->SaveCitySurvivorData(*survivor);
    if (hired == nullptr)
        return;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player != nullptr && factory->SelectCitySurvivor(player->CityData(), *hired, true)) {
        if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance())
            manager->CitySurvivorStatusChange(hired);
    } else {
        platform::Debug::LogWarning(
            "[WARNING] Can not active new city survivor because there are no beds available.");
    }
    SaveGameManager::MarkChanged();
}

void CitySurvivorPresentationWindow::OnDiscardClicked(platform::GameObject* /*source*/) {
    m_citySurvivorData = nullptr;
    Close(WindowCloseModes::CloseButton);
}

void CitySurvivorPresentationWindow::Subscribe(bool subscribe) {
    if (subscribe) {
        Subscribe(false);
        m_subscribedHire = m_hireButton.Get();
        m_subscribedDiscard = m_discardButton.Get();
    }
    if (VantorButton* button = m_subscribedHire.Get()) {
        if (subscribe)
            button->OnClickEvent.Subscribe(this, &CitySurvivorPresentationWindow::OnHireClicked);
        else
            button->OnClickEvent.Unsubscribe(this, &CitySurvivorPresentationWindow::OnHireClicked);
    }
    if (VantorButton* button = m_subscribedDiscard.Get()) {
        if (subscribe)
            button->OnClickEvent.Subscribe(this, &CitySurvivorPresentationWindow::OnDiscardClicked);
        else
            button->OnClickEvent.Unsubscribe(this,
                                             &CitySurvivorPresentationWindow::OnDiscardClicked);
    }
    if (!subscribe) {
        m_subscribedHire.Reset();
        m_subscribedDiscard.Reset();
    }
}

void CitySurvivorPresentationWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void CitySurvivorPresentationWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
