/*
 * Shows the state of the realtime match and its chat lines. The session's events mostly just raise
 * flags, and Update does the work in a fixed order: ping, state and buttons, message text, then
 * the fade. Chat lines are kept in m_messages, while m_builder holds the text made from them and
 * m_lastMessageIndex tells how many are already in it. These three must be reset together, or
 * lines go missing or stay on screen.
 */
#include "devtools/online/MatchPanelTest.h"

#include <algorithm>

#include "devtools/DeveloperButton.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "realtime/RTState.h"

namespace game {

namespace {

// A value without an entry in the name table shows as its number.
std::string MatchPanelRTStateName(RTState state) {
    for (const auto& [name, value] : kRTStateNames) {
        if (value == state)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(state));
}

void MatchPanelSetText(platform::Text* text, const std::string& value) {
    if (text != nullptr)
        text->SetText(value);
}

}  // namespace

void MatchPanelTest::SetParts(platform::CanvasGroup* join, platform::CanvasGroup* leave,
                              platform::CanvasGroup* send, platform::InputField* input,
                              platform::Text* state, platform::Text* playerCount,
                              platform::Text* tickRate, platform::Text* ping,
                              platform::CanvasGroup* messageRoot, platform::Text* messageText) {
    m_joinButton.Set(join);
    m_leaveButton.Set(leave);
    m_sendButton.Set(send);
    m_inputField.Set(input);
    m_stateText.Set(state);
    m_playerCountText.Set(playerCount);
    m_tickRateText.Set(tickRate);
    m_pingText.Set(ping);
    m_messageRoot.Set(messageRoot);
    m_messageText.Set(messageText);
    // Newly set parts hold no text yet, so the next Update fills them.
    m_checkState = true;
}

void MatchPanelTest::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_elo", m_elo);
    reader.Optional("m_configBase64", m_configBase64);
    reader.Optional("m_tryRejoinMatch", m_tryRejoinMatch);
}

void MatchPanelTest::Awake() {
    ForEachPart(PartResolver(*this));
    // OnRTMessage keeps the list below this capacity, so it does not reallocate as lines arrive.
    // For the builder the figure counts characters and is only a starting size.
    m_messages.reserve(MESSAGE_CAPACITY);
    m_builder.reserve(MESSAGE_CAPACITY);
}

// Has the labels and buttons brought up to date on the first Update after the panel is shown.
void MatchPanelTest::OnEnable() {
    m_checkState = true;
}

void MatchPanelTest::Setup() {
    if (m_isSetup)
        return;
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    session->OnRTMessage.Subscribe(this, &MatchPanelTest::OnRTMessage);
    session->OnRTStateChanged.Subscribe(this, &MatchPanelTest::OnRTStateChanged);
    session->OnPlayerJoined.Subscribe(this, &MatchPanelTest::OnPlayerJoined);
    session->OnPlayerLeft.Subscribe(this, &MatchPanelTest::OnPlayerJoinedLeft);
    session->OnRTBytes.Subscribe(this, &MatchPanelTest::OnRTBytes);
    m_isSetup = true;
    // State changes from before the subscription were not heard, so the current state is read
    // once.
    m_checkState = true;
}

// Has to mirror the list in Setup: a handler left behind would be called on a destroyed panel.
void MatchPanelTest::OnDestroy() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !m_isSetup)
        return;
    session->OnRTMessage.Unsubscribe(this, &MatchPanelTest::OnRTMessage);
    session->OnRTStateChanged.Unsubscribe(this, &MatchPanelTest::OnRTStateChanged);
    session->OnPlayerJoined.Unsubscribe(this, &MatchPanelTest::OnPlayerJoined);
    session->OnPlayerLeft.Unsubscribe(this, &MatchPanelTest::OnPlayerJoinedLeft);
    session->OnRTBytes.Unsubscribe(this, &MatchPanelTest::OnRTBytes);
}

void MatchPanelTest::Update() {
    Setup();
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    UpdatePing(*session);
    if (m_checkState)
        CheckState();
    // Runs before AnimateMessages, so a message area opened in this frame already has its start
    // time when the fade is worked out.
    if (m_messagesUpdated)
        RefreshMessages();
    PanelUpdate(*session);
    AnimateMessages();
}

// The label is rewritten only when the ping differs from the last one shown.
void MatchPanelTest::UpdatePing(const NakamaSessionManager& session) {
    if (session.PingMS() == m_ping)
        return;
    m_ping = session.PingMS();
    const SessionState state = session.State();
    std::string text;
    if (state == SessionState::Connected || state == SessionState::Maintenance ||
        state == SessionState::Ready) {
        const char* host = HostTypeName(session.GetHostType());
        // A ping below 1 leaves out the ping part: 0 gives just the host, 48 adds "Ping: 48 ms".
        // In session states other than the three above, the text stays empty and clears the label.
        text = m_ping < 1 ? platform::Format("Host: {0}", host)
                          : platform::Format("Host: {0}, Ping: {1} ms", host, m_ping);
    }
    MatchPanelSetText(m_pingText.Get(), text);
}

void MatchPanelTest::CheckState() {
    // Lowered before the work, so one event leads to one pass.
    m_checkState = false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    const RTState r = session->GetRTState();
    // After the socket closes the player and tick lines stay, although the leave and send buttons
    // are already off.
    const bool matchLines = r == RTState::InMatch || r == RTState::SocketClosed;
    const int playerCount = matchLines ? session->ActivePlayerCount() : 0;
    DeveloperButton::Set(m_joinButton.Get(), r == RTState::SocketConnected);
    DeveloperButton::Set(m_leaveButton.Get(), r == RTState::InMatch);
    DeveloperButton::Set(m_sendButton.Get(), r == RTState::InMatch);
    std::string state;
    if (r != RTState::None)
        state = MatchPanelRTStateName(r) + (session->IsHost() ? " (Host)" : "");
    MatchPanelSetText(m_stateText.Get(), state);
    MatchPanelSetText(m_playerCountText.Get(),
                      playerCount >= 1 ? platform::Format("Players: {0}", playerCount) : "");
    MatchPanelSetText(
        m_tickRateText.Get(),
        matchLines ? platform::Format("Match Tick: {0}", session->MatchTickRate()) : "");
}

void MatchPanelTest::OnRTMessage(const std::string& message, int64_t /*opCode*/,
                                 const std::string& id) {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const RTPlayerData* player = session != nullptr ? session->GetMatchPlayer(id) : nullptr;
    // Falls back to the sender's id when the player is unknown or has no display name.
    const std::string& name =
        player != nullptr && !player->m_displayName.empty() ? player->m_displayName : id;
    platform::Debug::Log(platform::Format("RT Message: {0}\nFrom: {1}", message, name));
    // The list holds at most MESSAGE_CAPACITY - 1 lines. With a capacity of 5, a message arriving
    // at 4 lines drops the oldest and leaves 4 again. The built text still contains the dropped
    // line, so it is emptied and the index set to 0, which makes RefreshMessages build it anew.
    if (static_cast<int>(m_messages.size()) >= MESSAGE_CAPACITY - 1) {
        m_builder.clear();
        m_lastMessageIndex = 0;
        m_messages.erase(m_messages.begin());
    }
    const bool own = id == NakamaSessionManager::UserId();
    // The user's own lines are wrapped in a colour tag, as in "<color=cyan>Ann: hi</color>"; other
    // lines get empty strings in both places.
    m_messages.push_back(platform::Format("{0}{1}: {2}{3}", own ? "<color=cyan>" : "", name,
                                          message, own ? "</color>" : ""));
    // Several messages within a frame share one refresh.
    m_messagesUpdated = true;
}

void MatchPanelTest::OnRTStateChanged(RTState /*state*/, RTState /*previousState*/) {
    m_checkState = true;
}

void MatchPanelTest::OnPlayerJoined(const std::string& /*playerId*/, bool /*isComplete*/) {
    m_checkState = true;
}

void MatchPanelTest::OnPlayerJoinedLeft(const std::string& /*playerId*/) {
    m_checkState = true;
}

void MatchPanelTest::OnRTBytes(const std::vector<uint8_t>& /*bytes*/, int64_t /*opCode*/,
                               const std::string& /*id*/) {}

void MatchPanelTest::RefreshMessages() {
    m_messagesUpdated = false;
    const bool added = m_lastMessageIndex < static_cast<int>(m_messages.size());
    for (size_t i = static_cast<size_t>(m_lastMessageIndex); i < m_messages.size(); ++i) {
        m_builder += m_messages[i];
        m_builder += '\n';
    }
    MatchPanelSetText(m_messageText.Get(), m_builder);
    if (platform::CanvasGroup* root = m_messageRoot.Get()) {
        const bool visible = root->gameObject()->activeSelf();
        // True when the area's visibility does not fit the text: empty but shown, or filled but
        // hidden. Only then is it switched and the fade restarted, so further lines in an open
        // area do not make it blink.
        if (m_builder.empty() == visible) {
            root->gameObject()->SetActive(!m_builder.empty());
            root->SetAlpha(0.0f);
            m_messagesEnabledAt = platform::Time::unscaledTime();
            m_animateMessages = !m_builder.empty();
        }
        if (added) {
            // A vertical position of 0 is the bottom of the scroll area, where the newest line is.
            if (auto* scroll = root->gameObject()->GetComponentInChildren<platform::ScrollRect>())
                scroll->SetNormalizedPosition(platform::Vector2(0.0f, 0.0f));
        }
    }
    m_lastMessageIndex = static_cast<int>(m_messages.size());
}

void MatchPanelTest::AnimateMessages() {
    if (!m_animateMessages)
        return;
    // Fades in over half a second: 0.25 s after opening, alpha is 0.5. Unscaled time keeps the
    // fade running while the game's time is stopped.
    const float alpha = platform::Mathf::Clamp(
        (platform::Time::unscaledTime() - m_messagesEnabledAt) * 2.0f, 0.0f, 1.0f);
    if (platform::CanvasGroup* root = m_messageRoot.Get())
        root->SetAlpha(alpha);
    if (alpha >= 1.0f)
        m_animateMessages = false;
}

// Hides the area but keeps the lines, so the next message opens it again with the earlier text
// still there.
void MatchPanelTest::HideMessages() {
    if (platform::CanvasGroup* root = m_messageRoot.Get()) {
        root->SetAlpha(0.0f);
        root->gameObject()->SetActive(false);
    }
}

void MatchPanelTest::OnSendButton() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    platform::InputField* input = m_inputField.Get();
    if (session == nullptr || input == nullptr || input->text().empty())
        return;
    session->SendRTMessage(input->text());
    // Emptied after sending, so a second press sends nothing.
    input->SetText("");
}

void MatchPanelTest::OnClearButton() {
    m_messages.clear();
    m_builder.clear();
    // If the index stayed at 5 after a clear, the next message would be at position 0 and
    // RefreshMessages would pass over it.
    m_lastMessageIndex = 0;
    // The refresh finds the text empty and switches the message area off.
    m_messagesUpdated = true;
}

}  // namespace game
