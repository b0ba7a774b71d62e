// The hidden toggle of the multiplayer developer canvas in the gameplay
// scenes: the M key on a desktop, a fourth finger touching down on a phone.
// The canvas hides itself at the end of every scene loading and when a
// match is entered.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

enum class RTState : int;

class MultiplayerUtilsPrefab : public platform::Component {
public:
    static constexpr const char* CANVAS_NAME = "Multiplayer Canvas";

    void Start() override;
    void Update() override;

    platform::GameObject* Canvas() const { return m_multiplayerCanvas.Get(); }
    void SetCanvas(platform::GameObject* canvas) { m_multiplayerCanvas = canvas; }

private:
    void OnRTStateChanged(RTState state, RTState previous);
    void HideCanvas();
    static bool ToggleTriggered();

    platform::Ref<platform::GameObject> m_multiplayerCanvas;
    bool m_loadingIsRunning = false;
    // Kept for the component's life; it goes with the component.
    platform::ScopedConnection m_rtStateChanged;
};

}  // namespace game
