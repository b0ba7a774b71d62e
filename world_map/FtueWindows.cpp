#include "world_map/FtueWindows.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(FtueSelectControlsWindow);
REGISTER_COMPONENT(FtueDisplayControlsWindow);
REGISTER_COMPONENT(FtueFinalWindow);

namespace {

// Whether the text is a label of one of the window's buttons.
bool OnAButton(const platform::Text& text, const platform::GameObject& window) {
    for (const platform::Transform* t = text.gameObject()->transform();
         t != nullptr && t != window.transform(); t = t->parent()) {
        if (t->gameObject()->GetComponent<platform::Selectable>() != nullptr)
            return true;
    }
    return false;
}

}  // namespace

void FtueWindowTexts::Announce(const Window& window) {
    std::vector<std::string> texts;
    for (const platform::Text* text :
         window.gameObject()->GetComponentsInChildren<platform::Text>()) {
        if (!text->text().empty() && !OnAButton(*text, *window.gameObject()))
            texts.push_back(text->text());
    }
    if (!texts.empty())
        Shown.Invoke(texts);
}

FtueSelectControlsWindow::FtueSelectControlsWindow() {
    SetWindowType(WindowTypes::FtueSelectControls);
}

void FtueSelectControlsWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindChoices(true);
    FtueWindowTexts::Announce(*this);
}

void FtueSelectControlsWindow::Close(WindowCloseModes closeMode) {
    BindChoices(false);
    Window::Close(closeMode);
}

void FtueSelectControlsWindow::OnSimpleButton(platform::GameObject* /*source*/) {
    Choose(true);
}

void FtueSelectControlsWindow::OnAdvancedButton(platform::GameObject* /*source*/) {
    Choose(false);
}

void FtueSelectControlsWindow::Choose(bool simple) {
    if (!IsActive())
        return;
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->OptionsData().SetUseSimpleControllers(simple);
    Close(WindowCloseModes::CloseButton);
}

void FtueSelectControlsWindow::BindChoices(bool bind) {
    if (VantorButton* bound = m_boundSimple.Get())
        bound->OnClickEvent.Unsubscribe(this, &FtueSelectControlsWindow::OnSimpleButton);
    if (VantorButton* bound = m_boundAdvanced.Get())
        bound->OnClickEvent.Unsubscribe(this, &FtueSelectControlsWindow::OnAdvancedButton);
    m_boundSimple.Reset();
    m_boundAdvanced.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_simpleButton.Get()) {
        button->OnClickEvent.Subscribe(this, &FtueSelectControlsWindow::OnSimpleButton);
        m_boundSimple = button;
    }
    if (VantorButton* button = m_advancedButton.Get()) {
        button->OnClickEvent.Subscribe(this, &FtueSelectControlsWindow::OnAdvancedButton);
        m_boundAdvanced = button;
    }
}

void FtueSelectControlsWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void FtueSelectControlsWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

FtueDisplayControlsWindow::FtueDisplayControlsWindow() {
    SetWindowType(WindowTypes::FtueDisplayControls);
}

void FtueDisplayControlsWindow::Open(bool playSound) {
    Window::Open(playSound);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const bool simple = player != nullptr && player->OptionsData().UseSimpleControllers();
    if (platform::GameObject* panel = m_simpleControls.Get())
        panel->SetActive(simple);
    if (platform::GameObject* panel = m_advancedControls.Get())
        panel->SetActive(!simple);
    FtueWindowTexts::Announce(*this);
}

void FtueDisplayControlsWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void FtueDisplayControlsWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

FtueFinalWindow::FtueFinalWindow() {
    SetWindowType(WindowTypes::FtueFinalWindow);
}

void FtueFinalWindow::Open(bool playSound) {
    Window::Open(playSound);
    FtueWindowTexts::Announce(*this);
}

}  // namespace game
