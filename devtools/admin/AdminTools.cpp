/*
 * Runs the admin panels that look up a player, sample cloud saves and trigger saving from the
 * editor. Widget parts get their paths in Deserialize and are resolved in Awake, and the handlers
 * fetch them on use and skip those that are absent. Server questions are answered through
 * callbacks that hold a Ref to the panel, so each callback checks that the panel still exists
 * before it touches a widget. A save check fans out into one request per user, and the answers
 * meet again in CheckedSave, which shares one error count and is guarded by a generation number.
 */
#include "devtools/admin/AdminTools.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "devtools/DeveloperButton.h"
#include "devtools/admin/AdminLogin.h"
#include "devtools/admin/SaveGameSummary.h"
#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"

namespace game {

using platform::Debug;
using platform::Format;

REGISTER_COMPONENT(ServerToolsUI);
REGISTER_COMPONENT(AdminToolsUI);
REGISTER_COMPONENT(SaveAndUploadButton);

namespace {

// Empty text counts as blank, so clearing the display name also turns the find button off. The
// character is taken as unsigned so that bytes above 127 compare as positive values.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// A whole number with blanks around it allowed; none for anything else,
// a number out of range included.
std::optional<int> ParseCheckCount(std::string_view text) {
    while (!text.empty() && IsBlank(text.substr(0, 1)))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.substr(text.size() - 1)))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped here: " +7 "
    // gives 7.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters: "12a" stops after the 2 and gives no value instead
    // of 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The panel names the canvas group, while the click comes from a Button on the same object. If
// either is absent, nothing is connected and the panel still works without that control.
void ConnectClick(platform::CanvasGroup* group, platform::Component* owner,
                  const std::function<void()>& handler) {
    if (group == nullptr)
        return;
    if (auto* button = group->gameObject()->GetComponent<platform::Button>())
        button->onClick.Subscribe(owner, handler);
}

}  // namespace

// ---- ServerToolsUI ----

void ServerToolsUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void ServerToolsUI::Awake() {
    // The parts have to be resolved before the lines below ask for them, since an unresolved part
    // would leave its handler unconnected.
    ForEachPart(PartResolver(*this));
    ConnectClick(m_findButton.Get(), this, [this] { OnFindButton(); });
    ConnectClick(m_copyButton.Get(), this, [this] { OnCopyButton(); });
    ConnectClick(m_checkButton.Get(), this, [this] { OnCheckSaveGames(); });
    if (platform::InputField* name = m_displayName.Get())
        name->onValueChanged.Subscribe(this, &ServerToolsUI::OnUpdateDisplayName);
}

// Both buttons start off: find waits for a name that is not blank, copy for a user id that was
// found.
void ServerToolsUI::Start() {
    DeveloperButton::Set(m_copyButton.Get(), false);
    DeveloperButton::Set(m_findButton.Get(), false);
}

void ServerToolsUI::SetOutput(const std::string& text) {
    if (platform::Text* output = m_output.Get())
        output->SetText(text);
}

void ServerToolsUI::OnUpdateDisplayName(const std::string& text) {
    DeveloperButton::Set(m_findButton.Get(), !IsBlank(text));
}

// The old id, message and copy button are cleared before the search is sent, so a result from an
// earlier name cannot be taken for the new one.
void ServerToolsUI::OnFindButton() {
    SetOutput({});
    if (platform::InputField* userId = m_userId.Get())
        userId->SetText({});
    DeveloperButton::Set(m_copyButton.Get(), false);
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    platform::InputField* name = m_displayName.Get();
    if (session == nullptr || name == nullptr)
        return;
    platform::Ref<ServerToolsUI> self = this;
    session->FindUserByDisplayName(name->text(), [self](bool found, const std::string& userId) {
        ServerToolsUI* me = self.Get();
        if (me == nullptr)
            return;
        if (found) {
            if (platform::InputField* field = me->m_userId.Get())
                field->SetText(userId);
            DeveloperButton::Set(me->m_copyButton.Get(), true);
            return;
        }
        // The session is fetched again because the one that took the request may be gone by now.
        // Without one the message names HostType::None.
        const NakamaSessionManager* s = NakamaSessionManager::Instance();
        const HostType host = s != nullptr ? s->GetHostType() : HostType::None;
        me->SetOutput(Format("<color=red>Not found in the <b>{0}</b> environment</color>",
                             HostTypeName(host)));
    });
}

void ServerToolsUI::OnCopyButton() {
    const platform::InputField* userId = m_userId.Get();
    // An empty id is not copied, so the clipboard keeps what it held.
    if (userId != nullptr && !userId->text().empty())
        platform::Clipboard::SetSystemCopyBuffer(userId->text());
}

void ServerToolsUI::OnCheckSaveGames() {
    SetOutput({});
    int count = DEFAULT_CHECK_COUNT;
    if (platform::InputField* input = m_inputField.Get()) {
        // Text that is no whole number leaves the field alone and the default of 5 in force. A
        // number is clamped and written back: "250" becomes 100 and "0" becomes 1.
        if (const std::optional<int> typed = ParseCheckCount(input->text())) {
            count = std::clamp(*typed, MIN_CHECK_COUNT, MAX_CHECK_COUNT);
            input->SetText(std::to_string(count));
        }
    }
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    // Both levels of callback carry this number. If a second check raises it from 1 to 2, late
    // answers that still carry 1 are dropped and cannot add to the new count.
    const int generation = ++m_checkGeneration;
    m_errors = 0;
    platform::Ref<ServerToolsUI> self = this;
    session->GetRandomUsers(
        count, [self, generation](bool success, const std::vector<std::string>& ids) {
            ServerToolsUI* me = self.Get();
            NakamaSessionManager* s = NakamaSessionManager::Instance();
            if (me == nullptr || !success || s == nullptr || generation != me->m_checkGeneration)
                return;
            const int users = static_cast<int>(ids.size());
            me->SetOutput(Format("Checking {0} accounts", users));
            for (const std::string& id : ids) {
                // The id is captured by value, because an answer may arrive after this loop and
                // its list are gone.
                s->GetSaveGameForUser(
                    id, [self, generation, users, id](bool found, const std::string& base64) {
                        ServerToolsUI* again = self.Get();
                        if (again != nullptr && generation == again->m_checkGeneration)
                            again->CheckedSave(users, id, found, base64);
                    });
            }
        });
}

void ServerToolsUI::CheckedSave(int users, const std::string& userId, bool found,
                                const std::string& base64) {
    // A user without a save is logged but is not an error, and the shown result stays as it is.
    if (!found || base64.empty()) {
        Debug::Log(Format("<color=orange>No save game found for {0}</color>", userId));
        return;
    }
    std::string error;
    std::vector<uint8_t> bytes;
    if (!platform::Base64::Decode(base64, bytes)) {
        error = "the save game data is not Base64 text";
    } else {
        SerializableGameData record;
        try {
            // A save can fail in three ways: a read error with its own text, a failed checkpoint
            // flag, or an exception. The read error is asked for first because its text tells more
            // than the fixed checkpoint message.
            record.Deserialize(std::span<uint8_t>(bytes));
            if (!record.ReadError().empty())
                error = record.ReadError();
            else if (record.HasErrors())
                error = "Checkpoint failed!";
        } catch (const std::exception& thrown) {
            // Catching here keeps one broken save from ending the whole check; it is counted like
            // the other failures.
            error = thrown.what();
        }
    }
    if (error.empty()) {
        Debug::Log("<color=green>Reading save game for:</color>");
        Debug::Log(Format("<color=green>{0}</color>", userId));
        Debug::Log("<color=green>Success</color>");
    } else {
        Debug::Log("<color=red>Reading save game for:</color>");
        Debug::Log(Format("<color=red>{0}</color>", userId));
        Debug::LogError("[ERROR]: " + error);
        ++m_errors;
    }
    // Each judged save rewrites the whole text with the count so far. With 5 users and 2 errors
    // the second line reads "Found 2 error(s)" inside red tags; with none the tags are left out.
    const bool anyError = m_errors > 0;
    SetOutput(Format("Checked {0} users\n{1}Found {2} error(s){3}", users,
                     anyError ? "<color=red>" : "", m_errors, anyError ? "</color>" : ""));
}

// ---- AdminToolsUI ----

bool AdminToolsUI::CheckIsEditor() {
    if (platform::Application::isEditor())
        return true;
    Debug::LogError(EDITOR_ONLY_ERROR);
    return false;
}

// The editor test comes before the manager is touched, so outside the editor a click only logs the
// error.
void AdminToolsUI::OnUploadButton() {
    if (!CheckIsEditor())
        return;
    if (SaveGameManager* manager = SaveGameManager::Instance())
        manager->SaveGame(true, true, true, true);
}

void AdminToolsUI::OnExitButton() {
    if (!CheckIsEditor())
        return;
    if (GameController* controller = GameController::Instance())
        controller->GoToAdminScene();
}

// ---- SaveAndUploadButton ----

void SaveAndUploadButton::Deserialize(platform::JsonReader& reader) {
    m_parserRoot.Read(reader, "m_parserRoot");
}

void SaveAndUploadButton::Start() {
    m_group = gameObject()->GetComponent<platform::CanvasGroup>();
    // The parser sits anywhere in the button's hierarchy: its path is taken
    // from the hierarchy's root.
    if (m_parserRoot.named) {
        platform::Transform* root = transform()->root();
        // An empty path means the root object itself.
        platform::Transform* found =
            m_parserRoot.path.empty() ? root : root->Find(m_parserRoot.path);
        if (found != nullptr) {
            m_parser = found->gameObject()->GetComponent<ISaveGameParser>();
            // The parser is held as a plain interface pointer, which cannot tell when its object
            // is destroyed. The Ref to the same object as a component can, so it is kept beside
            // the pointer.
            m_parserOwner = dynamic_cast<platform::Component*>(m_parser);
        }
    }
    // Without a parser there is nothing to watch, so the component switches itself off.
    if (Parser() == nullptr)
        SetEnabled(false);
}

// The button state is polled on each update, so it follows edits without the parser having to
// report them.
void SaveAndUploadButton::Update() {
    const ISaveGameParser* parser = Parser();
    DeveloperButton::Set(m_group.Get(), parser != nullptr && parser->AnyChanges());
}

// Always go through this method instead of reading m_parser: the pointer may be used only while
// its owner is alive. A parser that is no component has no owner and counts as absent.
ISaveGameParser* SaveAndUploadButton::Parser() const {
    return m_parserOwner ? m_parser : nullptr;
}

}  // namespace game
