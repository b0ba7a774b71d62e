// What the two developer match panels share: the status lines of the realtime
// state (state, players, tick rate, host and ping), the chat box of the match
// and its send and clear buttons. The panels drive the session by hand; no
// game code calls them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class InputField;
class Text;
}  // namespace platform

namespace game {

class NakamaSessionManager;
enum class RTState : int;

class MatchPanelTest : public platform::Component {
public:
    // A button that can act is interactable at alpha 1; one that cannot is
    // locked at this alpha.
    // The chat keeps one line fewer than this.
    static constexpr int MESSAGE_CAPACITY = 20;
    static constexpr const char* DEFAULT_CONFIG_BASE64 = "pQ7vR2mXkL9sT4wZbN8cF1hJdY6gA3eU";

    void OnSendButton();
    void OnClearButton();

    // The session's events.
    void OnRTMessage(const std::string& message, int64_t opCode, const std::string& id);
    void OnRTStateChanged(RTState state, RTState previousState);
    void OnPlayerJoined(const std::string& playerId, bool isComplete);
    void OnPlayerJoinedLeft(const std::string& playerId);
    void OnRTBytes(const std::vector<uint8_t>& bytes, int64_t opCode, const std::string& id);

    bool IsSetup() const { return m_isSetup; }
    const std::vector<std::string>& Messages() const { return m_messages; }

    // Wiring in code, as the scene's paths would.
    void SetParts(platform::CanvasGroup* join, platform::CanvasGroup* leave,
                  platform::CanvasGroup* send, platform::InputField* input, platform::Text* state,
                  platform::Text* playerCount, platform::Text* tickRate, platform::Text* ping,
                  platform::CanvasGroup* messageRoot, platform::Text* messageText);

    // Paths below the panel: "m_joinButton", "m_leaveButton", "m_sendButton",
    // "m_inputField", "m_stateText", "m_playerCountText", "m_tickRateText",
    // "m_pingText", "m_messageRoot", "m_messageText"; settings "m_elo",
    // "m_configBase64", "m_tryRejoinMatch"; all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    int m_elo = 0;
    std::string m_configBase64 = DEFAULT_CONFIG_BASE64;
    bool m_tryRejoinMatch = true;

protected:
    // Subscribes to the session's events once the session exists.
    void Setup();
    // The buttons and texts from the realtime state; panels add their own.
    virtual void CheckState();
    // Per-frame work of a panel after the shared lines.
    virtual void PanelUpdate(NakamaSessionManager& /*session*/) {}
    // Hides the chat box at alpha 0.
    void HideMessages();

    WidgetPart<platform::CanvasGroup> m_joinButton;
    WidgetPart<platform::CanvasGroup> m_leaveButton;
    WidgetPart<platform::CanvasGroup> m_sendButton;
    WidgetPart<platform::InputField> m_inputField;
    WidgetPart<platform::Text> m_stateText;
    WidgetPart<platform::Text> m_playerCountText;
    WidgetPart<platform::Text> m_tickRateText;
    WidgetPart<platform::Text> m_pingText;
    WidgetPart<platform::CanvasGroup> m_messageRoot;
    WidgetPart<platform::Text> m_messageText;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_joinButton, "m_joinButton");
        f(m_leaveButton, "m_leaveButton");
        f(m_sendButton, "m_sendButton");
        f(m_inputField, "m_inputField");
        f(m_stateText, "m_stateText");
        f(m_playerCountText, "m_playerCountText");
        f(m_tickRateText, "m_tickRateText");
        f(m_pingText, "m_pingText");
        f(m_messageRoot, "m_messageRoot");
        f(m_messageText, "m_messageText");
    }
    void UpdatePing(const NakamaSessionManager& session);
    void RefreshMessages();
    void AnimateMessages();

    // -1 so that the first frame writes the ping line, a ping of 0 included.
    int64_t m_ping = -1;
    bool m_checkState = true;
    bool m_messagesUpdated = false;
    bool m_animateMessages = false;
    bool m_isSetup = false;
    int m_lastMessageIndex = 0;
    float m_messagesEnabledAt = 0.0f;
    std::vector<std::string> m_messages;
    std::string m_builder;
};

}  // namespace game
