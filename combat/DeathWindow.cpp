/*
 * Drives the end-of-life window from opening to the return to the city. Initialize must come
 * before Open: it stores the survivor, writes the time alive and finds the post-processing
 * settings that Open later blends. Open and Close add and drop the button subscription through
 * BindBackToCity, and a release of the button then asks the GameController to load the city.
 */
#include "combat/DeathWindow.h"

#include <utility>

#include "camera_hud/CameraManager.h"
#include "core/timing/DateTimeUtils.h"
#include "flow/GameController.h"
#include "items/tasks/TimeManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/PostProcessingSettings.h"

namespace game {

REGISTER_COMPONENT(DeathWindow);

DeathWindow::DeathWindow() {
    SetWindowType(WindowTypes::DeathWindow);
}

bool DeathWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    // A refused opening also drops the survivor of an earlier one, so GetSurvivor never returns a
    // stale body. The label and the settings keep their previous state.
    Survivor* survivor = nullptr;
    if (!GetObjectParameter(SURVIVOR, survivor, false) || survivor == nullptr) {
        m_survivor.Reset();
        platform::Debug::LogError("[ERROR] Can't get Survivor.");
        return false;
    }
    m_survivor = survivor;

    if (platform::Text* label = m_timeAliveValue.Get()) {
        SurvivorPlayer* player = survivor->Player();
        const int64_t startTicks =
            player != nullptr ? player->PlayerExtraData().StartAliveDateTicks() : 0;
        std::string text(NO_TIME_ALIVE);
        // Zero ticks, used when there is no player, is not above MinValue, so the dash stays. A
        // start 187 seconds before the server's current time gives "3m 7s".
        if (startTicks > platform::DateTime::MinValue().Ticks())
            text = DateTimeUtils::FormatTime(TimeManager::ServerNow() -
                                             platform::DateTime(startTicks));
        if (label->text() != text)
            label->SetText(text);
    }

    // The settings are kept between openings and looked up again only while the reference is
    // empty. Their absence is logged but does not refuse the opening, since Open just skips the
    // blend.
    if (!m_postProcessing) {
        m_postProcessing = CameraManager::PostProcessing();
        if (!m_postProcessing)
            platform::Debug::LogError("[ERROR] Can't find postprocessing.");
    }
    return initialized;
}

void DeathWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindBackToCity(true);
    if (platform::PlayableDirector* director = m_playableDirector.Get())
        director->Play();
    // The headless renderer is never an OpenGL ES 3 device, whose devices
    // would skip this blend.
    if (PostProcessingSettings* settings = m_postProcessing.Get())
        settings->SetLUT(m_finaleTexture, m_timeToChangeColor, true);
}

void DeathWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    BindBackToCity(false);
}

void DeathWindow::BackToCiTy(platform::GameObject* /*source*/) {
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
    else
        platform::Debug::LogError("[ERROR] There is no GameController to load the city.");
}

// The subscription is taken off the old button before the parts change, and is restored only if
// there was one. Swapping parts before the first Open therefore subscribes nothing.
void DeathWindow::SetParts(platform::PlayableDirector* director, platform::Text* timeAliveValue,
                           VantorButton* backToCity) {
    const bool bound = static_cast<bool>(m_boundBackToCity);
    BindBackToCity(false);
    m_playableDirector.Set(director);
    m_timeAliveValue.Set(timeAliveValue);
    m_backToCity.Set(backToCity);
    if (bound)
        BindBackToCity(true);
}

// Any earlier subscription is removed first, even when binding, so two calls with true still leave
// one. m_boundBackToCity remembers the button actually subscribed to, which lets the removal work
// independently of m_backToCity.
void DeathWindow::BindBackToCity(bool bind) {
    if (VantorButton* bound = m_boundBackToCity.Get())
        bound->OnPointerUpEvent.Unsubscribe(this, &DeathWindow::BackToCiTy);
    m_boundBackToCity.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_backToCity.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &DeathWindow::BackToCiTy);
        m_boundBackToCity = button;
    }
}

void DeathWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void DeathWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_finaleTexture", m_finaleTexture);
    reader.Optional("m_timeToChangeColor", m_timeToChangeColor);
}

}  // namespace game
