#include "city_survivors/CommanderModeUI.h"

#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(CommanderModeUI);

void CommanderModeUI::RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) {
    GameUIBase::RegisterSurvivor(survivor, forceUseScreenJoysticks);
    if (CityManager::Instance() == nullptr)
        return;
    m_survivor = survivor;
}

Survivor* CommanderModeUI::RegisteredSurvivor() const {
    return m_survivor.Get();
}

void CommanderModeUI::OnCloseClicked(platform::GameObject* /*source*/) {
    m_survivor.Reset();
    ConstructionEditBuildingStep::openCraftingWindowOnCancel = true;
    OnClickClose.Invoke();
}

void CommanderModeUI::Awake() {
    m_closeButton.Resolve(*this, "m_closeButton");
}

void CommanderModeUI::OnEnable() {
    m_closeButton.Resolve(*this, "m_closeButton");
    if (VantorButton* button = m_closeButton.Get()) {
        button->OnClickEvent.Subscribe(this, &CommanderModeUI::OnCloseClicked);
        m_subscribedClose = button;
    }
}

void CommanderModeUI::OnDisable() {
    if (VantorButton* button = m_subscribedClose.Get())
        button->OnClickEvent.Unsubscribe(this, &CommanderModeUI::OnCloseClicked);
    m_subscribedClose.Reset();
}

void CommanderModeUI::Deserialize(platform::JsonReader& reader) {
    GameUIBase::Deserialize(reader);
    m_closeButton.Read(reader, "m_closeButton");
}

}  // namespace game
