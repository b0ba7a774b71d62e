/*
 * Drives a sign-in and save panel from three sides: button handlers, the session's events, and
 * Update, which polls. Setup is tried again from Update until a session manager exists; after that
 * a ready session leads from OnServerReady to DownloadSave, whose answer goes through the parser
 * and sets m_saveIsReadable, the flag that gates upload and the handing over of an edited save.
 * Leaving for the play scene takes two steps, since OnPlayButton sets a due time and a later
 * Update loads. Server answers may arrive after the panel is gone, so their callbacks hold a Ref
 * and test it first.
 */
#include "devtools/admin/AdminLogin.h"

#include <utility>

#include "devtools/DeveloperButton.h"
#include "devtools/admin/SaveGameSummary.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace game {

using platform::Debug;
using platform::Format;

REGISTER_COMPONENT(UIAdminLogin);

// Reads paths and nothing more; Awake turns them into objects, so this has to run before it. The
// quarantine marks are a list and so stand outside ForEachPart, which handles the single parts.
void UIAdminLogin::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_quarantine", m_quarantinePaths);
    reader.Optional("m_playScene", m_playScene);
}

// The part is the CanvasGroup, because that is what DeveloperButton switches, while the click
// comes from a Button on the same object. With either one absent the handler is left unconnected
// and nothing is reported.
void UIAdminLogin::ConnectButton(WidgetPart<platform::CanvasGroup>& group,
                                 void (UIAdminLogin::*handler)()) {
    if (platform::CanvasGroup* g = group.Get()) {
        if (auto* button = g->gameObject()->GetComponent<platform::Button>())
            button->onClick.Subscribe(this, handler);
    }
}

void UIAdminLogin::Awake() {
    // Must come before the ConnectButton calls and the input and toggle look-ups, which all read
    // resolved parts.
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_quarantinePaths)
        m_quarantine.emplace_back(
            FindWidgetPart<platform::GameObject>(*this, path, "m_quarantine"));
    ConnectButton(m_loginButton, &UIAdminLogin::OnLoginButton);
    ConnectButton(m_logoutButton, &UIAdminLogin::OnLogoutButton);
    ConnectButton(m_playButton, &UIAdminLogin::OnPlayButton);
    ConnectButton(m_saveButton, &UIAdminLogin::OnSaveButton);
    ConnectButton(m_quarantineButton, &UIAdminLogin::OnCleanButton);
    // Connected here, before Setup writes the last id into the input, so that write reaches
    // OnIdChanged too.
    if (platform::InputField* input = m_inputField.Get())
        input->onValueChanged.Subscribe(this, &UIAdminLogin::OnIdChanged);
    if (platform::Transform* toggles = m_hostToggles.Get()) {
        for (int i = 0; i < toggles->childCount(); ++i) {
            auto* toggle = toggles->GetChild(i)->gameObject()->GetComponent<platform::Toggle>();
            // A child without a Toggle is skipped but keeps its place in the count: a label as
            // child 0 would make the first toggle stand for host type 1.
            if (toggle == nullptr)
                continue;
            platform::Ref<platform::Toggle> ref = toggle;
            // The event passes a bool and not its sender, so the listener carries the toggle
            // itself; OnHostToggle then reads the state from it.
            toggle->onValueChanged.Subscribe(this, [this, ref](bool) {
                if (platform::Toggle* t = ref.Get())
                    OnHostToggle(t);
            });
        }
    }
}

void UIAdminLogin::Start() {
    // The result can be dropped: Update calls Setup again while m_isSetup is false.
    Setup();
}

bool UIAdminLogin::Setup() {
    // The steps that need no session run once, however often Setup is tried again.
    if (!m_firstStepDone) {
        m_firstStepDone = true;
        if (platform::GameObject* root = m_parserRoot.Get()) {
            m_parser = root->GetComponent<ISaveGameParser>();
            // A plain interface pointer cannot tell that its object is gone, so the component
            // behind it is held in a Ref that Parser() tests. A null m_parser casts to null and
            // leaves the Ref empty.
            m_parserOwner = dynamic_cast<platform::Component*>(m_parser);
        }
        DeveloperButton::Set(m_loginButton.Get(), false);
        if (platform::InputField* input = m_inputField.Get())
            m_inputFieldGroup = input->gameObject()->GetComponent<platform::CanvasGroup>();
        if (platform::GameObject* loading = m_loadingMessage.Get())
            loading->SetActive(false);
        ShowQuarantineMarks(false);
    }
    // The session's events are heard from the try that finds it on.
    Subscribe(true);
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return false;
    if (platform::Transform* toggles = m_hostToggles.Get()) {
        // Not yet set up: these switches are no choice of the user's.
        const int current = static_cast<int>(session->GetHostType());
        for (int i = 0; i < toggles->childCount(); ++i) {
            if (auto* t = toggles->GetChild(i)->gameObject()->GetComponent<platform::Toggle>())
                t->SetIsOn(i == current);
        }
    }
    // Set after the host toggles, because OnHostToggle ignores switches while this is false. Set
    // earlier, the loop above would write back to the session's host type.
    m_isSetup = true;
    if (platform::InputField* input = m_inputField.Get()) {
        input->SetInteractable(true);
        // Passes through OnIdChanged, which fills m_targetPlayerId and lights the login button
        // when the id is not empty.
        input->SetText(s_lastId);
    }
    // A session that was ready before the panel subscribed has already raised its event, so the
    // handler is called directly. It comes last because it reads the id written above and may lock
    // the input that was just unlocked.
    if (session->State() > SessionState::Connected)
        OnServerReady();
    return true;
}

// Repeated calls are harmless either way: m_subscribed lets one subscription stand at a time, and
// without a session a request to subscribe does nothing.
void UIAdminLogin::Subscribe(bool subscribe) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (subscribe && session != nullptr && !m_subscribed) {
        session->OnServerReady.Subscribe(this, &UIAdminLogin::OnServerReady);
        session->OnConnectionFailed.Subscribe(this, &UIAdminLogin::OnDisconnected);
        session->OnDisconnected.Subscribe(this, &UIAdminLogin::OnDisconnected);
        session->OnNotification.Subscribe(this, &UIAdminLogin::OnNotification);
        m_session = session;
        m_subscribed = true;
    } else if (!subscribe && m_subscribed) {
        // Unsubscribes from the manager that was subscribed to, which need not be the one
        // Instance() returns by now. If it is gone there is nothing to undo, and the flags are
        // still cleared.
        if (NakamaSessionManager* subscribed = m_session.Get()) {
            subscribed->OnServerReady.Unsubscribe(this, &UIAdminLogin::OnServerReady);
            subscribed->OnConnectionFailed.Unsubscribe(this, &UIAdminLogin::OnDisconnected);
            subscribed->OnDisconnected.Unsubscribe(this, &UIAdminLogin::OnDisconnected);
            subscribed->OnNotification.Unsubscribe(this, &UIAdminLogin::OnNotification);
        }
        m_session = nullptr;
        m_subscribed = false;
    }
}

void UIAdminLogin::OnDestroy() {
    // Does nothing when OnPlayButton has already unsubscribed.
    Subscribe(false);
}

void UIAdminLogin::Update() {
    if (!m_isSetup) {
        Setup();
        return;
    }
    // The time is cleared before loading so that the load is started once.
    if (m_playSceneAt && platform::Time::unscaledTime() >= *m_playSceneAt) {
        m_playSceneAt.reset();
        LoadPlayScene();
        return;
    }
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !NakamaSessionManager::IsDataReady())
        return;
    // Polled, not event-driven: an edit in the parser, or the clearing of its changes after an
    // upload, shows on the button at the next Update that gets this far.
    ISaveGameParser* parser = Parser();
    // A record that did not read whole never replaces a player's save.
    DeveloperButton::Set(m_saveButton.Get(),
                         parser != nullptr && parser->AnyChanges() && m_saveIsReadable);
    // After a clean-save click or its answer the marks are left alone for QUARANTINE_CHECK_DELAY:
    // an answer at 10.0 s holds the check until 11.0 s. Without the wait, a session still
    // reporting quarantine would bring the hidden marks straight back.
    if (platform::Time::unscaledTime() < m_nextQuarantineCheck)
        return;
    const bool quarantined = session->Quarantine();
    bool switched = false;
    // Marks that already agree with the session are passed over, and the button is switched only
    // along with a mark that changed. That keeps a button turned off by OnCleanButton off while
    // its request is still open.
    for (const auto& mark : m_quarantine) {
        platform::GameObject* object = mark.Get();
        if (object == nullptr || object->activeSelf() == quarantined)
            continue;
        object->SetActive(quarantined);
        if (!switched)
            DeveloperButton::Set(m_quarantineButton.Get(), quarantined);
        switched = true;
    }
}

ISaveGameParser* UIAdminLogin::Parser() const {
    return m_parserOwner ? m_parser : nullptr;
}

void UIAdminLogin::ShowQuarantineMarks(bool shown) {
    for (const auto& mark : m_quarantine) {
        if (platform::GameObject* object = mark.Get())
            object->SetActive(shown);
    }
}

void UIAdminLogin::SetLoginFromTypedId() {
    DeveloperButton::Set(m_loginButton.Get(), !m_targetPlayerId.empty());
}

void UIAdminLogin::OnHostToggle(platform::Toggle* toggle) {
    // Events of a toggle going off are dropped, so moving from one host to another makes one
    // choice. The position is cast straight to HostType, so the toggles must stand in the order of
    // its values: the first one picks value 0.
    if (!m_isSetup || toggle == nullptr || !toggle->isOn())
        return;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->SetHostType(static_cast<HostType>(toggle->transform()->GetSiblingIndex()));
}

void UIAdminLogin::OnIdChanged(const std::string& text) {
    m_targetPlayerId = text;
    SetLoginFromTypedId();
}

void UIAdminLogin::OnLoginButton() {
    // The marks may belong to the player shown before; Update shows them again if the session
    // reports quarantine.
    ShowQuarantineMarks(false);
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->StartAdminSession(m_targetPlayerId);
}

void UIAdminLogin::OnLogoutButton() {
    // Switches no control here; that is left to the handlers of the session's events.
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->Reconnect();
}

// Runs for the device's own sign-in as well as for a support session, and IsAdminSession tells
// them apart. A support session locks the input and offers logout; otherwise the input is open and
// login follows the typed id. Setup and CleanSaveAnswered call it too, to refresh the panel and
// download again.
void UIAdminLogin::OnServerReady() {
    const bool support = NakamaSessionManager::IsAdminSession();
    DeveloperButton::Set(m_loginButton.Get(), !support && !m_targetPlayerId.empty());
    if (platform::InputField* input = m_inputField.Get())
        input->SetInteractable(!support);
    if (platform::CanvasGroup* group = m_inputFieldGroup.Get())
        group->SetAlpha(support ? INPUT_LOCKED_ALPHA : 1.0f);
    DeveloperButton::Set(m_logoutButton.Get(), support);
    // Play waits for the download: only a save that read whole is played.
    DeveloperButton::Set(m_playButton.Get(), false);
    DownloadSave();
}

void UIAdminLogin::DownloadSave() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (Parser() == nullptr || session == nullptr)
        return;
    // Cleared before asking, so a failed or empty answer leaves the save barred from play
    // hand-over and upload.
    m_saveIsReadable = false;
    platform::Ref<UIAdminLogin> self = this;
    session->LoadGame([self](bool success, const std::string& base64) {
        UIAdminLogin* me = self.Get();
        ISaveGameParser* parser = me != nullptr ? me->Parser() : nullptr;
        if (parser == nullptr || !success || base64.empty())
            return;
        // The parser says false for a record that did not read whole; the
        // editor may show it, but play and upload stay off for it.
        me->m_saveIsReadable = parser->Parse(base64);
        if (me->m_saveIsReadable)
            DeveloperButton::Set(me->m_playButton.Get(), true);
    });
}

void UIAdminLogin::OnDisconnected() {
    SetLoginFromTypedId();
    if (platform::InputField* input = m_inputField.Get())
        input->SetInteractable(true);
    if (platform::CanvasGroup* group = m_inputFieldGroup.Get())
        group->SetAlpha(1.0f);
    DeveloperButton::Set(m_logoutButton.Get(), false);
    DeveloperButton::Set(m_playButton.Get(), false);
}

void UIAdminLogin::OnSaveButton() {
    ISaveGameParser* parser = Parser();
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (parser == nullptr || session == nullptr)
        return;
    // Checked again here because Update refreshes the button at most once a frame and this handler
    // is public.
    if (!m_saveIsReadable) {
        Debug::LogError("[ERROR] The downloaded save was not read whole: it cannot be uploaded");
        return;
    }
    // Empty when the editor refuses to write the record (its reason logged).
    const std::string base64 = parser->SerializeData();
    if (base64.empty())
        return;
    platform::Ref<UIAdminLogin> self = this;
    // The changes are marked as saved on success alone. After a failure AnyChanges stays true and
    // Update keeps the save button lit for another try.
    session->SaveGame(base64, parser->Progress1(), parser->Progress2(), parser->Progress3(), true,
                      parser->PremiumCurrency(), parser->IsHacked(), true, [self](bool success) {
                          UIAdminLogin* me = self.Get();
                          if (me != nullptr && success && me->Parser() != nullptr)
                              me->Parser()->SetAnyChanges(false);
                      });
}

void UIAdminLogin::OnCleanButton() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    // Off until CleanSaveAnswered runs, so a second click cannot start another reset while the
    // first is open.
    DeveloperButton::Set(m_quarantineButton.Get(), false);
    m_nextQuarantineCheck = platform::Time::unscaledTime() + QUARANTINE_CHECK_DELAY;
    platform::Ref<UIAdminLogin> self = this;
    session->ResetToCleanSave(m_targetPlayerId, [self](bool reset) {
        UIAdminLogin* me = self.Get();
        // Fetched again because the manager that took the request may be gone when the answer
        // comes.
        NakamaSessionManager* s = NakamaSessionManager::Instance();
        if (me == nullptr)
            return;
        // A failed reset ends here, so the quarantine is not lifted from an account that still has
        // its old save.
        if (!reset || s == nullptr) {
            me->CleanSaveAnswered(false);
            return;
        }
        // The quarantine is the server's flag: clearing only the one shown
        // here would leave the player quarantined with a clean save.
        s->RemoveQuarantine([self](bool cleared) {
            if (UIAdminLogin* again = self.Get())
                again->CleanSaveAnswered(cleared);
        });
    });
}

void UIAdminLogin::CleanSaveAnswered(bool success) {
    DeveloperButton::Set(m_quarantineButton.Get(), !success);
    // Counts the wait anew from the answer, which may come long after the click.
    m_nextQuarantineCheck = platform::Time::unscaledTime() + QUARANTINE_CHECK_DELAY;
    if (!success)
        return;
    ShowQuarantineMarks(false);
    // Downloads the clean save in place of the one in the editor; play stays off until it has been
    // read whole.
    OnServerReady();
}

void UIAdminLogin::OnPlayButton() {
    // Both scene checks come before the panel is dimmed, so a bad scene name leaves it usable.
    if (m_playScene.empty()) {
        Debug::LogError("[ERROR] No play scene specified");
        return;
    }
    if (platform::SceneManager::GetBuildIndexByName(m_playScene) < 0) {
        Debug::LogError("[ERROR] The play scene " + m_playScene +
                        " could not be found in the build settings!");
        return;
    }
    if (platform::CanvasGroup* root = m_rootCanvas.Get()) {
        root->SetInteractable(false);
        root->SetAlpha(LOADING_ALPHA);
    }
    if (platform::GameObject* loading = m_loadingMessage.Get())
        loading->SetActive(true);
    ISaveGameParser* parser = Parser();
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // An unedited save, or one not read whole, sets no override.
    if (parser != nullptr && session != nullptr && parser->AnyChanges() && m_saveIsReadable)
        session->SetSaveFileOverride(parser->SerializeData());
    // From here a session event must not relight the controls or start another download behind the
    // loading message.
    Subscribe(false);
    // Loading from this handler would leave no frame for the message to show. A click at 5.00 s
    // makes the load due at 5.01 s, in a later Update.
    m_playSceneAt = platform::Time::unscaledTime() + PLAY_SCENE_DELAY;
}

void UIAdminLogin::LoadPlayScene() {
    NakamaSessionManager::SetForceDownload(true);
    // Takes the id the session is signed in with, not the text in the input. Being static it
    // outlives the scene, and Setup writes it back.
    s_lastId = NakamaSessionManager::UserId();
    platform::SceneManager::LoadScene(m_playScene);
}

void UIAdminLogin::OnNotification(const ApiNotificationCopy& notification) {
    Debug::Log(
        Format("Got an unmanaged notification. Maybe this class will manage it?\n{0}[{1}]: {2}",
               notification.Subject(), notification.Code(), notification.Content()));
}

}  // namespace game

// The static id would otherwise carry over into the next run in the same process.
REGISTER_RUN_STATE_RESET([] { game::UIAdminLogin::SetLastId({}); });
