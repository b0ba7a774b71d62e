// The input-mapping layer: players with actions addressed by integer id,
// each read as held, pressed or released this frame, an axis value and how
// long it has been active. Input sources (devices, the runner, tests,
// automatic play) write the raw state; the engine's input phase turns it
// into the frame's values, so every component reads the same state all frame.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

// Something that feeds raw input: polled once per frame at the start of the
// engine's input phase, before the frame's values are made. A source leaves
// the input system when it is destroyed.
class InputSource {
public:
    InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;
    virtual ~InputSource();

    // Writes the raw state of this frame (InputPlayer::SetButton, SetAxis,
    // Input::SetMousePosition).
    virtual void Poll() = 0;
};

// One player of the mapping: its actions. Raw values stay as set until a
// source changes them; the read values change only in the input phase.
class InputPlayer {
public:
    explicit InputPlayer(int id) : m_id(id) {}

    int id() const { return m_id; }

    // Raw state, for input sources. A button element and an axis element
    // may both feed one action.
    void SetButton(int actionId, bool held);
    void SetAxis(int actionId, float value);
    // Every raw value back to released and zero.
    void ClearRaw();

    // Held: its button is down or its axis is not zero.
    bool GetButton(int actionId) const;
    // Went from not held to held in this frame.
    bool GetButtonDown(int actionId) const;
    // Went from held to not held in this frame.
    bool GetButtonUp(int actionId) const;
    // The axis value; 1 for a held action fed only by a button.
    float GetAxis(int actionId) const;
    // Seconds (unscaled) the action has been held without a break, this
    // frame included; 0 while it is not held.
    float GetButtonTimeActive(int actionId) const;
    // Seconds (unscaled) the axis has been non-zero without a break, this
    // frame included; 0 while it is zero.
    float GetAxisTimeActive(int actionId) const;
    // Any action's button element went down in this frame (axes moving do
    // not count).
    bool GetAnyButtonDown() const;

    // Makes this frame's values from the raw state; the input phase does
    // this for every player.
    void UpdateFrame(float unscaledDeltaTime);

private:
    struct Action {
        bool rawButton = false;
        float rawAxis = 0.0f;
        bool button = false;
        float axis = 0.0f;
        bool held = false;
        bool down = false;
        bool up = false;
        bool buttonDown = false;
        float heldTime = 0.0f;
        float axisTime = 0.0f;
    };
    const Action* Find(int actionId) const;

    int m_id;
    std::map<int, Action> m_actions;
    bool m_anyButtonDown = false;
};

// Where a finger is in its contact with the screen, this frame.
enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // moved since the last frame
    Stationary,  // held without moving since the last frame
    Ended,       // lifted this frame; gone the next
};

// One finger on the screen, as the frame sees it.
struct Touch {
    int fingerId = 0;
    // In screen pixels from the bottom-left.
    Vector2 position;
    // How far it moved since the last frame; zero when it began or ended.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The keys of a keyboard that the game reads by name.
enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

class Input {
public:
    // The player of system-wide actions; it always exists.
    static constexpr int SYSTEM_PLAYER_ID = 9999999;

    // The player with that id, or null when the mapping has none.
    static InputPlayer* GetPlayer(int playerId);
    // Adds a player (nothing when it exists) and returns it.
    static InputPlayer& AddPlayer(int playerId);
    static InputPlayer& SystemPlayer();

    // In screen pixels from the bottom-left.
    static Vector2 mousePosition();
    static void SetMousePosition(Vector2 position);

    // Mouse buttons 0 (primary), 1 and 2, with the same frame edges as
    // actions. Other buttons are never held.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The wheel's turn in this frame (y up is away from the user).
    static Vector2 mouseScrollDelta();

    // Keyboard keys, with the same frame edges as actions: held, went down
    // in this frame, went up in this frame. KeyCode::None is never held.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The fingers on the screen this frame, in the order they went down.
    static int touchCount();
    // Throws std::out_of_range for an index out of range.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Raw pointer state, for input sources; the input phase makes the
    // frame's values from it. A button stays as set; a scroll counts for the
    // next input phase only. A finger stays down, where last set, until
    // released; one set and released between two input phases is never
    // seen. Non-finite positions and scrolls are ignored.
    static void SetMouseButton(int button, bool held);
    // A key stays as set until a source changes it; pressed and released
    // between two input phases is never seen.
    static void SetKey(KeyCode key, bool held);
    static void SetMouseScrollDelta(Vector2 delta);
    static void SetTouch(int fingerId, Vector2 position);
    static void ReleaseTouch(int fingerId);

    // Touches drive the mouse, as on a phone: the finger that goes down
    // while no other is down moves the mouse position and holds the primary
    // button until it is lifted.

    // Sources are polled in the order they were added; adding one twice
    // changes nothing. Not owned.
    static void AddSource(InputSource* source);
    static void RemoveSource(InputSource* source);

    // The input phase: polls the sources, then makes every player's frame
    // values. Hooked to Engine::inputPhase by the first use of this class;
    // call it directly only when driving input without the engine.
    static void UpdateFrame(float unscaledDeltaTime);

    // Only the system player, with nothing held; no sources; the mouse at
    // the origin; no button, key, scroll or touch. Engine::Reset runs it, so each
    // run adds its own players and sources.
    static void Reset();
};

}  // namespace platform
