// The on-screen touch controls of the input mapping: the root object that
// holds the joysticks and buttons of one screen layout, and the touch button
// that feeds one button action while a finger holds it. The HUD shows, hides
// and resets them; switched off, a control lets go of its finger and returns
// to its default position at once.
#pragma once

#include <climits>

#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// Marks the root of a touch-controls layout; the layout is shown and hidden
// with this object.
class TouchController : public Component {};

class TouchButton : public Component, public InputSource {
public:
    static constexpr int NO_POINTER = INT_MIN;

    // A finger goes down on the button; ignored while not interactable.
    void Press(int pointerId);
    // The finger lifts.
    void Release();
    bool IsPressed() const { return m_pointerId != NO_POINTER; }

    // Drawn on screen; a hidden button still works when interactable.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // False ignores new presses and lets go of a held one.
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);

    // Where the button sits (a dragged button moves off it), in pixels.
    Vector2 Position() const { return m_position; }
    void SetPosition(Vector2 position) { m_position = position; }
    Vector2 DefaultPosition() const { return m_defaultPosition; }
    void SetDefaultPosition(Vector2 position) { m_defaultPosition = position; }
    // Lets go of the finger and moves the button back to its default place.
    void ReturnToDefaultPosition();

    // Which button action it holds; -1 feeds none.
    void SetButtonAction(int playerId, int actionId);

    void OnEnable() override;
    void OnDisable() override;
    void Poll() override;
    // Fields "m_playerId", "m_actionId", both optional.
    void Deserialize(JsonReader& reader) override;

private:
    int m_pointerId = NO_POINTER;
    bool m_visible = true;
    bool m_interactable = true;
    Vector2 m_position;
    Vector2 m_defaultPosition;
    int m_playerId = 0;
    int m_actionId = -1;
    // What the button last fed its action: it feeds only its own presses and
    // releases, so a button also held by another source stays held.
    bool m_fedPressed = false;
};

}  // namespace platform
