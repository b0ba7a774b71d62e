// A developer panel for private matches: create one, invite a user id to it,
// answer the first invitation that has not expired, leave, and chat in the
// match. The last invited id is kept for the next run.
#pragma once

#include <optional>

#include "devtools/online/MatchPanelTest.h"
#include "realtime/MatchInvite.h"

namespace game {

class PrivateMatchTest : public MatchPanelTest {
public:
    // The stored preference of the last invited user id.
    static constexpr const char* LAST_INVITE_ID = "EXAMPLE_LAST_INVITE";
    static constexpr const char* FAKE_MATCH_ID = "fakeMatchId";

    // The invitation box's text for a sender name ("???" for none).
    static std::string InviteText(const std::string& senderName);

    void OnJoinMatchButton();
    void OnInviteButton();
    void OnLeaveMatchButton();
    void OnAcceptInviteButton();
    void OnRejectInviteButton();
    // Joins a local invitation to "fakeMatchId" from the main local player.
    void OnTestButton();

    const std::optional<MatchInvite>& CurrentInvite() const { return m_currentInvite; }
    void SetInviteParts(platform::CanvasGroup* invite, platform::InputField* inviteField,
                        platform::GameObject* inviteRoot, platform::Text* inviteText,
                        platform::InputField* matchIdField);

    // Paths below the panel: "m_inviteButton", "m_inviteField",
    // "m_inviteRoot", "m_inviteText", "m_matchIdField", all optional; the
    // rest as the shared panel reads it.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;

protected:
    void CheckState() override;
    void PanelUpdate(NakamaSessionManager& session) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_inviteButton, "m_inviteButton");
        f(m_inviteField, "m_inviteField");
        f(m_inviteRoot, "m_inviteRoot");
        f(m_inviteText, "m_inviteText");
        f(m_matchIdField, "m_matchIdField");
    }
    void CheckInvites(const NakamaSessionManager& session);

    WidgetPart<platform::CanvasGroup> m_inviteButton;
    WidgetPart<platform::InputField> m_inviteField;
    WidgetPart<platform::GameObject> m_inviteRoot;
    WidgetPart<platform::Text> m_inviteText;
    WidgetPart<platform::InputField> m_matchIdField;
    // Whether the invitation box is shown.
    bool m_showInvites = false;
    std::optional<MatchInvite> m_currentInvite;
};

}  // namespace game
