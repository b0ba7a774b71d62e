// The admin scene's sign-in and save panel: support staff pick the game
// server's environment, sign in on behalf of a player by user id, pull the
// player's cloud save into the save editor, and upload the edited save,
// reset the account to a clean save or play the edited save on this device.
// The server decides who may do any of it; this panel only shows the
// controls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class GameObject;
class InputField;
class Toggle;
class Transform;
}  // namespace platform

namespace game {

class ApiNotificationCopy;
class ISaveGameParser;
class NakamaSessionManager;

class UIAdminLogin : public platform::Component {
public:
    static constexpr const char* DEFAULT_PLAY_SCENE = "City";
    // The input while a support session runs, and the panel while the play
    // scene loads.
    static constexpr float INPUT_LOCKED_ALPHA = 0.35f;
    static constexpr float LOADING_ALPHA = 0.05f;
    static constexpr float QUARANTINE_CHECK_DELAY = 1.0f;
    static constexpr float PLAY_SCENE_DELAY = 0.01f;

    // The user id of the last support session that played: put back into the
    // input when the scene opens again in this run.
    static const std::string& LastId() { return s_lastId; }
    static void SetLastId(std::string id) { s_lastId = std::move(id); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnIdChanged(const std::string& text);
    void OnLoginButton();
    void OnLogoutButton();
    void OnPlayButton();
    void OnSaveButton();
    // A toggle of m_hostToggles switched on picks the host type of its
    // position among them.
    void OnHostToggle(platform::Toggle* toggle);
    void OnCleanButton();

    void OnServerReady();
    void OnDisconnected();
    void OnNotification(const ApiNotificationCopy& notification);
    void LoadPlayScene();

    bool IsSetup() const { return m_isSetup; }
    // Null without one, or once it is gone.
    ISaveGameParser* Parser() const;
    const std::string& TargetPlayerId() const { return m_targetPlayerId; }
    const std::string& PlayScene() const { return m_playScene; }
    void SetPlayScene(std::string scene) { m_playScene = std::move(scene); }
    // The cloud save last downloaded read whole: it may be played and, once
    // edited, uploaded.
    bool SaveIsReadable() const { return m_saveIsReadable; }

    // Parts named by paths below the panel: "m_inputField", "m_loginButton",
    // "m_logoutButton", "m_playButton", "m_saveButton", "m_quarantineButton",
    // "m_hostToggles", "m_rootCanvas", "m_loadingMessage", "m_parserRoot",
    // "m_quarantine" (a list of paths); "m_playScene". A Button on a
    // button's object calls its handler.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_inputField, "m_inputField");
        f(m_loginButton, "m_loginButton");
        f(m_logoutButton, "m_logoutButton");
        f(m_playButton, "m_playButton");
        f(m_saveButton, "m_saveButton");
        f(m_quarantineButton, "m_quarantineButton");
        f(m_hostToggles, "m_hostToggles");
        f(m_rootCanvas, "m_rootCanvas");
        f(m_loadingMessage, "m_loadingMessage");
        f(m_parserRoot, "m_parserRoot");
    }

    // Set-up; false while no session manager exists (tried again next frame).
    bool Setup();
    void Subscribe(bool subscribe);
    void ShowQuarantineMarks(bool shown);
    void SetLoginFromTypedId();
    void ConnectButton(WidgetPart<platform::CanvasGroup>& group, void (UIAdminLogin::*handler)());
    void DownloadSave();
    void CleanSaveAnswered(bool success);

    WidgetPart<platform::InputField> m_inputField;
    platform::Ref<platform::CanvasGroup> m_inputFieldGroup;
    WidgetPart<platform::CanvasGroup> m_loginButton;
    WidgetPart<platform::CanvasGroup> m_logoutButton;
    WidgetPart<platform::CanvasGroup> m_playButton;
    WidgetPart<platform::CanvasGroup> m_saveButton;
    WidgetPart<platform::CanvasGroup> m_quarantineButton;
    WidgetPart<platform::Transform> m_hostToggles;
    WidgetPart<platform::CanvasGroup> m_rootCanvas;
    WidgetPart<platform::GameObject> m_loadingMessage;
    WidgetPart<platform::GameObject> m_parserRoot;
    std::vector<std::string> m_quarantinePaths;
    std::vector<platform::Ref<platform::GameObject>> m_quarantine;
    std::string m_playScene = DEFAULT_PLAY_SCENE;

    ISaveGameParser* m_parser = nullptr;
    // Keeps m_parser's owner: the parser is read only while it lives.
    platform::Ref<platform::Component> m_parserOwner;
    platform::Ref<NakamaSessionManager> m_session;
    std::string m_targetPlayerId;
    float m_nextQuarantineCheck = 0.0f;
    std::optional<float> m_playSceneAt;
    bool m_firstStepDone = false;
    bool m_isSetup = false;
    bool m_subscribed = false;
    bool m_saveIsReadable = false;

    static inline std::string s_lastId;
};

}  // namespace game
