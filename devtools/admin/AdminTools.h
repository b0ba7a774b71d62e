// The admin scene's other panels: the server tools (a player's user id by
// display name, a readability check of random players' cloud saves), the
// two buttons that act only inside the authoring editor, and the save
// button that lights up while the editor holds changes.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class GameObject;
class InputField;
class Text;
}  // namespace platform

namespace game {

class ISaveGameParser;

class ServerToolsUI : public platform::Component {
public:
    static constexpr int DEFAULT_CHECK_COUNT = 5;
    static constexpr int MIN_CHECK_COUNT = 1;
    static constexpr int MAX_CHECK_COUNT = 100;

    void Awake() override;
    void Start() override;

    void OnCheckSaveGames();
    void OnFindButton();
    void OnUpdateDisplayName(const std::string& text);
    void OnCopyButton();

    // Parts named by paths below the panel: "m_output" (a Text),
    // "m_inputField", "m_displayName", "m_userId" (input fields),
    // "m_copyButton", "m_findButton", "m_checkButton" (canvas groups; a
    // Button on the same object calls the handler).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_output, "m_output");
        f(m_inputField, "m_inputField");
        f(m_displayName, "m_displayName");
        f(m_userId, "m_userId");
        f(m_copyButton, "m_copyButton");
        f(m_findButton, "m_findButton");
        f(m_checkButton, "m_checkButton");
    }
    void SetOutput(const std::string& text);
    // One answer of a save check: counts an unreadable save as an error.
    void CheckedSave(int users, const std::string& userId, bool found, const std::string& base64);

    WidgetPart<platform::Text> m_output;
    WidgetPart<platform::InputField> m_inputField;
    WidgetPart<platform::InputField> m_displayName;
    WidgetPart<platform::InputField> m_userId;
    WidgetPart<platform::CanvasGroup> m_copyButton;
    WidgetPart<platform::CanvasGroup> m_findButton;
    WidgetPart<platform::CanvasGroup> m_checkButton;
    // The errors of the check that runs; a new check starts from zero.
    int m_errors = 0;
    int m_checkGeneration = 0;
};

class AdminToolsUI : public platform::Component {
public:
    static constexpr const char* EDITOR_ONLY_ERROR =
        "[ERROR] For security reasons we only allow this method to be called from the editor";

    // An immediate forced save with forced upload and download.
    void OnUploadButton();
    void OnExitButton();
    // True only inside the authoring editor; logs the security error
    // otherwise.
    static bool CheckIsEditor();
};

class SaveAndUploadButton : public platform::Component {
public:
    void Start() override;
    void Update() override;

    // "m_parserRoot": path of the object carrying the parser, below the
    // button.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ISaveGameParser* Parser() const;

    WidgetPart<platform::GameObject> m_parserRoot;
    platform::Ref<platform::CanvasGroup> m_group;
    ISaveGameParser* m_parser = nullptr;
    platform::Ref<platform::Component> m_parserOwner;
};

}  // namespace game
