/*
 * Switches the developer canvas on a key or touch and hides it when play begins. Two sources lead
 * to hiding: the session's state event, connected at the start, and the end of a loading, which is
 * found by comparing each frame's loading state with the last one. Both act on the same kept
 * canvas reference as the toggle.
 */
#include "devtools/debug/MultiplayerUtilsPrefab.h"

#include "flow/LoadingInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/RTState.h"

namespace game {
namespace {

bool LoadingRuns() {
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return loading != nullptr && loading->IsRunning();
}

}  // namespace

REGISTER_COMPONENT(MultiplayerUtilsPrefab);

void MultiplayerUtilsPrefab::Start() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        m_rtStateChanged = session->OnRTStateChanged.Connect(
            [this](RTState state, RTState previous) { OnRTStateChanged(state, previous); });
    }
    // Takes the state at the start, so a component that starts during a loading still notices its
    // end.
    m_loadingIsRunning = LoadingRuns();
}

void MultiplayerUtilsPrefab::OnRTStateChanged(RTState /*state*/, RTState /*previous*/) {
    // The event's arguments are ignored; the session is asked for its state at this moment.
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session != nullptr && session->GetRTState() == RTState::InMatch)
        HideCanvas();
}

void MultiplayerUtilsPrefab::HideCanvas() {
    if (platform::GameObject* canvas = m_multiplayerCanvas.Get())
        canvas->SetActive(false);
}

bool MultiplayerUtilsPrefab::ToggleTriggered() {
    // A desktop (and the editor) has a keyboard; a phone has fingers.
    if (platform::Application::isEditor() ||
        platform::Application::platform() == platform::RuntimePlatform::LinuxPlayer)
        return platform::Input::GetKeyUp(platform::KeyCode::M);
    // The count is tested first so that index 3, the fourth touch, exists. A fifth finger does not
    // toggle again, as the fourth is then no longer in its first frame.
    return platform::Input::touchCount() >= 4 &&
           platform::Input::GetTouch(3).phase == platform::TouchPhase::Began;
}

void MultiplayerUtilsPrefab::Update() {
    const bool loadingIsRunning = LoadingRuns();
    if (m_loadingIsRunning && !loadingIsRunning)
        HideCanvas();
    m_loadingIsRunning = loadingIsRunning;

    if (!ToggleTriggered())
        return;
    // The search runs only on a trigger and only while no canvas is held. If none is found the
    // trigger does nothing, and the next one searches again.
    if (!m_multiplayerCanvas)
        m_multiplayerCanvas = platform::GameObject::Find(CANVAS_NAME);
    if (platform::GameObject* canvas = m_multiplayerCanvas.Get())
        canvas->SetActive(!canvas->activeSelf());
}

}  // namespace game
