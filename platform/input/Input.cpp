/*
 * Keeps one process-wide input state and turns raw writes into values that hold for a whole frame.
 * Setters and polled sources change only the raw side; Input::UpdateFrame then derives touches,
 * mouse, keys and players in that order, and the getters read the result. The mouse position and
 * the cursor state are exceptions: their setters take effect at once. Writers and player lookups
 * go through Hooked(), which subscribes the update to the engine, while plain getters read S() and
 * see defaults until then. Nothing here locks, so calls must not overlap across threads.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/core/RunState.h"
#include "platform/input/Cursor.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr int kMouseButtons = 3;
constexpr int kNoFinger = -1;

// Setters write raw; the input phase makes the rest. A press seen over three phases gives held and
// down, then held alone, then up alone once raw is false.
struct MouseButton {
    bool raw = false;
    bool held = false;
    bool down = false;
    bool up = false;
};

// A finger is down for as long as it has an entry here; lifting it removes the entry.
struct RawTouch {
    int fingerId = 0;
    Vector2 position;
};

// Buttons, the wheel and the fingers: raw as the sources set them, and the
// frame's values the input phase made.
struct PointerState {
    std::array<MouseButton, kMouseButtons> buttons;
    Vector2 rawScroll;
    Vector2 scroll;
    std::vector<RawTouch> rawTouches;
    std::vector<Touch> touches;
    // The finger that drives the mouse, or kNoFinger.
    int mouseFinger = kNoFinger;
};

// Players are held by pointer, so a reference from AddPlayer stays good while others are added,
// until Reset. Sources are borrowed and leave the list in their destructor.
struct InputState {
    std::map<int, std::unique_ptr<InputPlayer>> players;
    std::vector<InputSource*> sources;
    Vector2 mousePosition;
    PointerState pointer;
    // Keyboard keys with the same edges as the mouse buttons; a key never
    // set is not in the map.
    std::map<KeyCode, MouseButton> keys;
    bool cursorVisible = true;
    CursorLockMode cursorLock = CursorLockMode::None;
    // Reset leaves this set, so the phase is subscribed once and not again for each run.
    bool hooked = false;
};

// A function-local static is built on the first call, so it is ready even when another static's
// initialization uses it.
InputState& S() {
    static InputState state;
    return state;
}

// The first use hooks the input phase, so a program or test that never uses
// input pays nothing and one that does needs no set-up call.
InputState& Hooked() {
    InputState& s = S();
    if (!s.hooked) {
        s.hooked = true;
        Engine::inputPhase().Subscribe(&s, [] { Input::UpdateFrame(Time::unscaledDeltaTime()); });
    }
    if (s.players.find(Input::SYSTEM_PLAYER_ID) == s.players.end())
        s.players.emplace(Input::SYSTEM_PLAYER_ID,
                          std::make_unique<InputPlayer>(Input::SYSTEM_PLAYER_ID));
    return s;
}

// A NaN or infinity let in here would spread into later deltas and positions.
bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

RawTouch* FindRaw(PointerState& p, int fingerId) {
    for (RawTouch& t : p.rawTouches) {
        if (t.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

// Makes the frame's touches from the raw fingers: those lifted last frame
// leave, held ones move or rest, lifted ones end, new ones begin.
void UpdateTouches(InputState& s) {
    PointerState& p = s.pointer;
    // Ended touches go first. If one stayed and its finger id were down again, the loop below
    // would match the old entry and report Moved instead of Began.
    std::erase_if(p.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : p.touches) {
        if (const RawTouch* raw = FindRaw(p, t.fingerId)) {
            // The delta needs the old position, so it is taken before the overwrite: from (10, 20)
            // to (13, 20) gives (3, 0) and Moved.
            t.deltaPosition = raw->position - t.position;
            t.position = raw->position;
            t.phase = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f
                          ? TouchPhase::Moved
                          : TouchPhase::Stationary;
        } else {
            // A lifted finger keeps its last position for this one frame.
            t.deltaPosition = Vector2();
            t.phase = TouchPhase::Ended;
        }
    }
    for (const RawTouch& raw : p.rawTouches) {
        // A finger released and set again between two phases still has its entry, so it goes on as
        // the same contact with no Ended or Began.
        const bool known = std::any_of(p.touches.begin(), p.touches.end(),
                                       [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        if (!known)
            p.touches.push_back(Touch{raw.fingerId, raw.position, Vector2(), TouchPhase::Began});
    }

    const Touch* driver = nullptr;
    for (const Touch& t : p.touches) {
        if (t.fingerId == p.mouseFinger)
            driver = &t;
    }
    // The driver is still found in its Ended frame and is given up the frame after.
    if (driver == nullptr) {
        p.mouseFinger = kNoFinger;
        for (const Touch& t : p.touches) {
            // Only a finger that began this frame and is alone may take over. With finger 1
            // driving and finger 2 also down, lifting 1 does not hand the mouse to 2. Ended
            // entries count in the size, so a finger landing while another ends does not drive
            // either.
            if (t.phase == TouchPhase::Began && p.touches.size() == 1) {
                p.mouseFinger = t.fingerId;
                driver = &t;
            }
        }
    }
    // Overrides a position a source set during this frame's poll. Without a driver the mouse stays
    // where it was.
    if (driver != nullptr)
        s.mousePosition = driver->position;
}

// Needs UpdateTouches to have run first, as it reads this frame's phases and driving finger.
void UpdateMouse(InputState& s) {
    PointerState& p = s.pointer;
    bool fingerHolds = false;
    for (const Touch& t : p.touches) {
        // An Ended finger no longer holds, so the button's up edge falls in the same frame as the
        // touch's Ended phase.
        if (t.fingerId == p.mouseFinger && t.phase != TouchPhase::Ended)
            fingerHolds = true;
    }
    for (int i = 0; i < kMouseButtons; ++i) {
        MouseButton& b = p.buttons[static_cast<size_t>(i)];
        const bool wasHeld = b.held;
        // The finger and the real button are joined before the edges are made, so lifting the
        // finger while button 0 is still held gives no up.
        b.held = b.raw || (i == 0 && fingerHolds);
        b.down = b.held && !wasHeld;
        b.up = !b.held && wasHeld;
    }
    // The raw scroll is cleared once taken, so one turn of the wheel is not counted again next
    // frame.
    p.scroll = p.rawScroll;
    p.rawScroll = Vector2();
}

void UpdateKeys(InputState& s) {
    for (auto& [key, k] : s.keys) {
        const bool wasHeld = k.held;
        k.held = k.raw;
        k.down = k.held && !wasHeld;
        k.up = !k.held && wasHeld;
    }
}

// Looks up without inserting; null means the key was never set, which callers read as not held.
const MouseButton* Key(KeyCode key) {
    const auto& keys = S().keys;
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
}

const MouseButton* Button(int button) {
    // The range check comes before the cast, which would turn a negative index into a huge one.
    if (button < 0 || button >= kMouseButtons)
        return nullptr;
    return &S().pointer.buttons[static_cast<size_t>(button)];
}

}  // namespace

// Keeps the source list free of pointers to destroyed sources.
InputSource::~InputSource() {
    Input::RemoveSource(this);
}

// The first write creates the action; reads go through Find and add nothing.
void InputPlayer::SetButton(int actionId, bool held) {
    m_actions[actionId].rawButton = held;
}

void InputPlayer::SetAxis(int actionId, float value) {
    // A NaN from a faulty source would stick as "held" forever.
    m_actions[actionId].rawAxis = std::isfinite(value) ? value : 0.0f;
}

// The actions themselves stay, so one that was held still gets its up edge in the next
// UpdateFrame.
void InputPlayer::ClearRaw() {
    for (auto& [id, action] : m_actions) {
        action.rawButton = false;
        action.rawAxis = 0.0f;
    }
}

const InputPlayer::Action* InputPlayer::Find(int actionId) const {
    const auto it = m_actions.find(actionId);
    return it == m_actions.end() ? nullptr : &it->second;
}

bool InputPlayer::GetButton(int actionId) const {
    const Action* a = Find(actionId);
    return a != nullptr && a->held;
}

bool InputPlayer::GetButtonDown(int actionId) const {
    const Action* a = Find(actionId);
    return a != nullptr && a->down;
}

bool InputPlayer::GetButtonUp(int actionId) const {
    const Action* a = Find(actionId);
    return a != nullptr && a->up;
}

float InputPlayer::GetAxis(int actionId) const {
    const Action* a = Find(actionId);
    if (a == nullptr)
        return 0.0f;
    // A moving axis wins over the button: axis -0.4 with the button held reads -0.4, and 1 is
    // returned only when the axis is zero.
    if (a->axis != 0.0f)
        return a->axis;
    return a->button ? 1.0f : 0.0f;
}

float InputPlayer::GetButtonTimeActive(int actionId) const {
    const Action* a = Find(actionId);
    return a == nullptr ? 0.0f : a->heldTime;
}

float InputPlayer::GetAxisTimeActive(int actionId) const {
    const Action* a = Find(actionId);
    return a == nullptr ? 0.0f : a->axisTime;
}

bool InputPlayer::GetAnyButtonDown() const {
    return m_anyButtonDown;
}

void InputPlayer::UpdateFrame(float unscaledDeltaTime) {
    // A negative step counts as zero, so the active times never run backwards.
    const float dt = std::max(unscaledDeltaTime, 0.0f);
    m_anyButtonDown = false;
    for (auto& [id, a] : m_actions) {
        // Last frame's values are saved before they are overwritten, as the edges compare the two.
        const bool wasHeld = a.held;
        const bool wasButton = a.button;
        a.button = a.rawButton;
        a.axis = a.rawAxis;
        a.held = a.button || a.axis != 0.0f;
        a.down = a.held && !wasHeld;
        a.up = !a.held && wasHeld;
        // Separate from down: pressing the button while the axis is already off zero sets
        // buttonDown, but not down, because the action was held before.
        a.buttonDown = a.button && !wasButton;
        m_anyButtonDown = m_anyButtonDown || a.buttonDown;
        // The first held frame counts its own step, so three frames of 0.02 seconds give 0.06.
        a.heldTime = a.held ? a.heldTime + dt : 0.0f;
        a.axisTime = a.axis != 0.0f ? a.axisTime + dt : 0.0f;
    }
}

// The pointer is valid until Reset, which destroys the players.
InputPlayer* Input::GetPlayer(int playerId) {
    InputState& s = Hooked();
    const auto it = s.players.find(playerId);
    return it == s.players.end() ? nullptr : it->second.get();
}

InputPlayer& Input::AddPlayer(int playerId) {
    InputState& s = Hooked();
    auto& slot = s.players[playerId];
    if (!slot)
        slot = std::make_unique<InputPlayer>(playerId);
    return *slot;
}

InputPlayer& Input::SystemPlayer() {
    // Hooked puts the system player in place first, so at() finds it.
    return *Hooked().players.at(SYSTEM_PLAYER_ID);
}

Vector2 Input::mousePosition() {
    return S().mousePosition;
}

void Input::SetMousePosition(Vector2 position) {
    Hooked().mousePosition = position;
}

bool Input::GetMouseButton(int button) {
    const MouseButton* b = Button(button);
    return b != nullptr && b->held;
}

bool Input::GetMouseButtonDown(int button) {
    const MouseButton* b = Button(button);
    return b != nullptr && b->down;
}

bool Input::GetMouseButtonUp(int button) {
    const MouseButton* b = Button(button);
    return b != nullptr && b->up;
}

Vector2 Input::mouseScrollDelta() {
    return S().pointer.scroll;
}

bool Input::GetKey(KeyCode key) {
    const MouseButton* k = Key(key);
    return k != nullptr && k->held;
}

bool Input::GetKeyDown(KeyCode key) {
    const MouseButton* k = Key(key);
    return k != nullptr && k->down;
}

bool Input::GetKeyUp(KeyCode key) {
    const MouseButton* k = Key(key);
    return k != nullptr && k->up;
}

int Input::touchCount() {
    return static_cast<int>(S().pointer.touches.size());
}

// The reference points into the frame's list and must not be kept past the next input phase or
// Reset.
const Touch& Input::GetTouch(int index) {
    const std::vector<Touch>& all = S().pointer.touches;
    if (index < 0 || index >= static_cast<int>(all.size()))
        throw std::out_of_range("Input::GetTouch: index out of range");
    return all[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return S().pointer.touches;
}

void Input::SetMouseButton(int button, bool held) {
    if (button < 0 || button >= kMouseButtons)
        return;
    Hooked().pointer.buttons[static_cast<size_t>(button)].raw = held;
}

void Input::SetKey(KeyCode key, bool held) {
    if (key == KeyCode::None)
        return;
    Hooked().keys[key].raw = held;
}

void Input::SetMouseScrollDelta(Vector2 delta) {
    // Replaces rather than adds: of two calls before one phase, the last counts.
    if (IsFinite(delta))
        Hooked().pointer.rawScroll = delta;
}

void Input::SetTouch(int fingerId, Vector2 position) {
    if (!IsFinite(position))
        return;
    PointerState& p = Hooked().pointer;
    // A known finger is updated in place, which keeps the order in which fingers went down.
    if (RawTouch* raw = FindRaw(p, fingerId))
        raw->position = position;
    else
        p.rawTouches.push_back(RawTouch{fingerId, position});
}

void Input::ReleaseTouch(int fingerId) {
    // Removes only the raw entry; the next phase notices it is gone and reports the touch as
    // Ended. An unknown id changes nothing.
    std::erase_if(S().pointer.rawTouches,
                  [fingerId](const RawTouch& t) { return t.fingerId == fingerId; });
}

void Input::AddSource(InputSource* source) {
    if (source == nullptr)
        return;
    InputState& s = Hooked();
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end())
        s.sources.push_back(source);
}

void Input::RemoveSource(InputSource* source) {
    auto& sources = S().sources;
    std::erase(sources, source);
}

void Input::UpdateFrame(float unscaledDeltaTime) {
    InputState& s = Hooked();
    // A source may remove itself (or another) while polled.
    const std::vector<InputSource*> sources = s.sources;
    for (InputSource* source : sources) {
        // Checked against the live list, so a source removed or destroyed by an earlier one is not
        // called. One added during polling waits for the next frame.
        if (std::find(s.sources.begin(), s.sources.end(), source) != s.sources.end())
            source->Poll();
    }
    // Runs after the polling, so what sources write counts this frame, and before the mouse, which
    // may follow a finger.
    UpdateTouches(s);
    UpdateMouse(s);
    UpdateKeys(s);
    for (auto& [id, player] : s.players)
        player->UpdateFrame(unscaledDeltaTime);
}

// A new run starts with the players, sources and fingers its start-up adds:
// nothing a run before it held or added reaches it.
REGISTER_RUN_STATE_RESET(Input::Reset);

void Input::Reset() {
    InputState& s = Hooked();
    // Ends the life of every player, so pointers and references obtained earlier must be fetched
    // again.
    s.players.clear();
    s.sources.clear();
    s.mousePosition = Vector2();
    s.pointer = PointerState{};
    s.keys.clear();
    s.cursorVisible = true;
    s.cursorLock = CursorLockMode::None;
    // Put back here because Hooked added it before the clear above.
    s.players.emplace(SYSTEM_PLAYER_ID, std::make_unique<InputPlayer>(SYSTEM_PLAYER_ID));
}

bool Cursor::visible() {
    // Cursor calls use S() directly, so they do not hook the input phase.
    return S().cursorVisible;
}

void Cursor::SetVisible(bool visible) {
    S().cursorVisible = visible;
}

CursorLockMode Cursor::lockState() {
    return S().cursorLock;
}

void Cursor::SetLockState(CursorLockMode mode) {
    S().cursorLock = mode;
}

}  // namespace platform
