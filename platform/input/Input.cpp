#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct InputState {
    std::map<int, std::unique_ptr<InputPlayer>> players;
    std::vector<InputSource*> sources;
    Vector2 mousePosition;
    bool hooked = false;
};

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

}  // namespace

InputSource::~InputSource() {
    Input::RemoveSource(this);
}

void InputPlayer::SetButton(int actionId, bool held) {
    m_actions[actionId].rawButton = held;
}

void InputPlayer::SetAxis(int actionId, float value) {
    // A NaN from a faulty source would stick as "held" forever.
    m_actions[actionId].rawAxis = std::isfinite(value) ? value : 0.0f;
}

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
    const float dt = std::max(unscaledDeltaTime, 0.0f);
    m_anyButtonDown = false;
    for (auto& [id, a] : m_actions) {
        const bool wasHeld = a.held;
        const bool wasButton = a.button;
        a.button = a.rawButton;
        a.axis = a.rawAxis;
        a.held = a.button || a.axis != 0.0f;
        a.down = a.held && !wasHeld;
        a.up = !a.held && wasHeld;
        a.buttonDown = a.button && !wasButton;
        m_anyButtonDown = m_anyButtonDown || a.buttonDown;
        a.heldTime = a.held ? a.heldTime + dt : 0.0f;
        a.axisTime = a.axis != 0.0f ? a.axisTime + dt : 0.0f;
    }
}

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
    return *Hooked().players.at(SYSTEM_PLAYER_ID);
}

Vector2 Input::mousePosition() {
    return S().mousePosition;
}

void Input::SetMousePosition(Vector2 position) {
    Hooked().mousePosition = position;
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
        if (std::find(s.sources.begin(), s.sources.end(), source) != s.sources.end())
            source->Poll();
    }
    for (auto& [id, player] : s.players)
        player->UpdateFrame(unscaledDeltaTime);
}

void Input::Reset() {
    InputState& s = Hooked();
    s.players.clear();
    s.sources.clear();
    s.mousePosition = Vector2();
    s.players.emplace(SYSTEM_PLAYER_ID, std::make_unique<InputPlayer>(SYSTEM_PLAYER_ID));
}

}  // namespace platform
