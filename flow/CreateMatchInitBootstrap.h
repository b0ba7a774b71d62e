// Creates a private realtime match for the mission the player is in, with the
// level's networked entities as its starting entities, behind a waiting
// window while the game stands still. One instance lives on the persistent
// objects for the app run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

class Window;

class CreateMatchInitBootstrap : public InitBootstrap {
public:
    // Each wait of a creation: the server, then the answer.
    static constexpr float TIME_OUT = 10.0f;
    static constexpr const char* TITLE_KEY = "CREATE_MATCH_TITLE";
    static constexpr const char* MESSAGE_KEY = "CREATE_MATCH_MSG";

    // A developer setting: every match created from the source player id
    // invites these users.
    class AutoInvite {
    public:
        const std::string& InvitationSource() const { return m_invitationSource; }
        const std::vector<std::string>& InvitationTargets() const { return m_invitationTargets; }
        bool Enabled() const { return enabled; }

        std::string m_descriptiveName = "Computer Name";
        std::string m_invitationSource;
        std::vector<std::string> m_invitationTargets;
        bool enabled = true;
    };

    // The first one created; null without one.
    static CreateMatchInitBootstrap* Instance() { return s_instance.Get(); }
    // Starts a creation without a callback and hands out the instance. Null,
    // with an error log, while one runs or without an instance.
    static CreateMatchInitBootstrap* CreatePrivateMatch();
    static bool IsCreatingMatch();
    // Starts a creation when the configuration's automatic mode asks for one
    // (Always, or Party with an active squad), the connection is not in a
    // match nor closed, a level has finished loading and none runs.
    static bool CreateSeamlessMatchIfNeeded(CreateMatchInitBootstrap*& bootstrap);

    // With errors closes the waiting window; the time scale goes back to 1.
    void FinishInitBootstrap() override;

    // "m_devAutoInviteUsersForPrivateMatches": array of objects with
    // "m_descriptiveName", "m_invitationSource", "m_invitationTargets"
    // (array of texts) and "enabled", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // A later one destroys itself.
    void Awake() override;
    void OnDestroy() override;

    std::vector<AutoInvite> m_devAutoInviteUsersForPrivateMatches;

protected:
    platform::Routine StartInitRoutine() override;

private:
    void CloseWindow();

    platform::Ref<Window> m_window;

    static inline platform::Ref<CreateMatchInitBootstrap> s_instance;
};

}  // namespace game
