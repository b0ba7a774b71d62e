// The name rules every typed name follows, and the edit-text popup that
// applies them: a broken rule shows its toast and keeps the popup, a good
// name answers and saves, and the validation mode the player settings drive.
#include "city_survivors/EditTextWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_survivors/NameRules.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/time/Engine.h"
#include "platform/ui/InputField.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "ui/popups/PopupsTestSupport.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

TEST(NameRulesTest, TheFirstBrokenRuleGivesItsKey) {
    const struct {
        const char* what;
        std::string name;
        std::string_view key;
    } cases[] = {
        {"empty", "", NameRules::NAME_EMPTY},
        {"three blanks", "   ", NameRules::NAME_EMPTY},
        {"tabs and a line break", "\t\n\t", NameRules::NAME_EMPTY},
        {"a no-break space", "\xC2\xA0", NameRules::NAME_EMPTY},
        {"one letter", "a", ""},
        {"ten letters", "Abcdefghij", ""},
        {"letters and digits", "Rook2026", ""},
        {"only digits", "0123456789", ""},
        {"eleven letters", "Abcdefghijk", NameRules::NAME_LENGTH},
        // Length comes before characters.
        {"eleven characters with blanks", "Ab cd ef gh", NameRules::NAME_LENGTH},
        {"a blank between two letters", "Ab cd", NameRules::NAME_CHARS},
        {"a blank at the end", "Rook ", NameRules::NAME_CHARS},
        {"an accented letter", "Ren\xC3\xA9", NameRules::NAME_CHARS},
        {"ten characters, one accented", "Abcdefghi\xC3\xA9", NameRules::NAME_CHARS},
        {"eleven characters, one accented", "Abcdefghij\xC3\xA9", NameRules::NAME_LENGTH},
        {"nine letters and an emoji, eleven units", "Abcdefghi\xF0\x9F\x98\x80",
         NameRules::NAME_LENGTH},
        {"punctuation", "Rook!", NameRules::NAME_CHARS},
        {"an underscore", "Ro_ok", NameRules::NAME_CHARS},
        {"a stray byte", "Ro\xFFok", NameRules::NAME_CHARS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameRules::Check(c.name), c.key) << c.what;
        EXPECT_EQ(NameRules::IsValid(c.name), c.key.empty()) << c.what;
    }
}

class EditTextWindowTest : public testing::PopupTest {
protected:
    std::string LocalizationText() const override {
        return PopupTest::LocalizationText() +
               "_NAME_EMPTY,Type a name\n_NAME_LENGTH,At most 10 characters\n"
               "_NAME_CHARS,Only letters and digits\n";
    }
    void SetUp() override {
        PopupTest::SetUp();
        WriteFile("templates/ErrorToast.json", R"({"name": "ErrorToast", "components": [
            {"type": "RectTransform"}, {"type": "MessageTemplateUI", "m_text": "Text"}],
            "children": [{"name": "Text", "components": [
              {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
        m_toastArea = Child(root, "Toasts")->transform();
        root->GetComponent<GameUI>()->SetInfoMessagesParent(m_toastArea);
        auto* toasts = GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>();
        toasts->SetTemplates(Prefabs::Get("ErrorToast"), nullptr, nullptr);
        save = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        {
            // The save is the main local player's.
            LogCapture quiet;
            GameObject::Create("Game Controller")
                ->AddComponent<SurvivorPlayer>()
                ->SetupPlayer(true, 0, "Rook", "", 1, 0.0f, Teams::None);
        }

        editor = AddWindow<EditTextWindow>(WindowTypes::EditText, "EditText");
        editor->SetTitleLabel(Label(editor, "Title"));
        editor->SetPlaceHolderLabel(Label(editor, "PlaceHolder"));
        editor->SetField(Label<platform::InputField>(editor, "Field"));
        editor->SetAcceptButton(MakeButton(editor, "Accept"));
        editor->SetCancelButton(MakeButton(editor, "Cancel"));
        GameObject* area = Child(editor->gameObject(), "Validation");
        editor->SetValidationArea(area);
        auto* label = area->AddComponent<platform::Text>();
        label->SetColor(kLabelColor);
        editor->SetValidationLabel(label);
        editor->SetWaitingIcon(Child(area, "Waiting"));
        Start({editor});
        // The toasts find their area when they start.
        platform::Engine::RunFrame(0.02f);
    }

    struct Answer {
        bool accepted;
        std::string text;
        bool operator==(const Answer&) const = default;
    };
    bool Open() {
        Window* window = nullptr;
        return WindowDirectory::OpenEditTextPopUp(
            WindowOpenModes::Overlay, "Rook", "New name", "",
            [this](bool accepted, const std::string& text) {
                answers.push_back({accepted, text});
            },
            window);
    }
    // Types into the focused field and taps accept, which ends the edit.
    void TypeAndAccept(const std::string& text) {
        editor->Field()->SetText(text);
        Tap(editor->AcceptButton());
    }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_toastArea->childCount(); ++i)
            if (auto* toast = m_toastArea->GetChild(i)->GetComponent<MessageTemplateUI>())
                texts.push_back(toast->Text()->GetUnfixedText());
        return texts;
    }

    static constexpr platform::Color kLabelColor{0.2f, 0.4f, 0.6f, 1.0f};
    SaveGameManager* save = nullptr;
    EditTextWindow* editor = nullptr;
    std::vector<Answer> answers;

private:
    platform::Transform* m_toastArea = nullptr;
};

TEST_F(EditTextWindowTest, AcceptTakesOnlyANameThatFollowsTheRules) {
    const struct {
        std::string typed;
        std::string toast;
    } cases[] = {
        {"   ", "Type a name"},
        {"Abcdefghijk", "At most 10 characters"},
        {"Ab cd", "Only letters and digits"},
        {"Ren\xC3\xA9", "Only letters and digits"},
    };
    ASSERT_TRUE(Open());
    EXPECT_EQ(editor->TitleLabel()->text(), "Rook");
    EXPECT_EQ(editor->PlaceHolderLabel()->text(), "New name");
    for (const auto& c : cases) {
        TypeAndAccept(c.typed);
        ASSERT_FALSE(ToastTexts().empty()) << c.typed;
        EXPECT_EQ(ToastTexts().back(), c.toast) << c.typed;
        EXPECT_TRUE(editor->IsActive()) << c.typed << ": a refused name keeps the popup";
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(save->HasPendingSave());

    const size_t toasts = ToastTexts().size();
    TypeAndAccept("Abcdefghij");
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "Abcdefghij"}}));
    EXPECT_FALSE(editor->IsActive());
    EXPECT_EQ(ToastTexts().size(), toasts);
    EXPECT_TRUE(save->HasPendingSave()) << "an accepted name is saved";
}

TEST_F(EditTextWindowTest, CancelAnswersFalseWithTheTypedTextAndCloses) {
    ASSERT_TRUE(Open());
    editor->Field()->SetText("Half");
    editor->Field()->DeactivateInputField();
    Tap(editor->CancelButton());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, "Half"}}));
    EXPECT_FALSE(editor->IsActive());

    // The next opening starts empty and answers only its own callback.
    ASSERT_TRUE(Open());
    EXPECT_EQ(editor->Field()->text(), "");
    TypeAndAccept("Rook");
    EXPECT_EQ(answers.back(), (Answer{true, "Rook"}));
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(EditTextWindowTest, AnOpeningWithoutATextOrTheCallbackIsRefused) {
    for (const char* missing : {"TITLE_TEXT", "PLACE_HOLDER_TEXT", "CALLBACK"}) {
        auto parameters = MakeWindowParameters();
        for (const char* key : {"TITLE_TEXT", "PLACE_HOLDER_TEXT"})
            if (std::string_view(key) != missing)
                parameters->Set(key, std::string_view("text"));
        if (std::string_view(missing) != "CALLBACK")
            parameters->Set("CALLBACK", EditTextWindow::Callback([](bool, const std::string&) {}));
        LogCapture capture;
        EXPECT_FALSE(editor->Initialize(WindowOpenModes::Overlay, std::move(parameters)))
            << missing;
        EXPECT_TRUE(capture.Contains(LogType::Error, missing)) << missing;
    }
}

TEST_F(EditTextWindowTest, ValidationModeKeepsThePopupWhileTheOwnerChecksTheName) {
    ASSERT_TRUE(Open());
    platform::Text* label = editor->ValidationLabel();
    GameObject* waiting = editor->WaitingIcon();
    {
        LogCapture capture;
        editor->WaitingValidation("Checking");
        EXPECT_TRUE(capture.Contains(
            LogType::Error,
            "[ERROR] You should call EnableValidationMode before calling this method."));
        EXPECT_TRUE(editor->AcceptButton()->interactable());
        EXPECT_FALSE(waiting->activeSelf());
    }
    editor->EnableValidationMode("Pick a name nobody has");
    EXPECT_TRUE(editor->ValidationArea()->activeSelf());
    EXPECT_EQ(label->text(), "Pick a name nobody has");

    // A broken rule is refused before the owner hears of it.
    TypeAndAccept("Mad Max");
    EXPECT_TRUE(answers.empty());
    TypeAndAccept("MadMax");
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "MadMax"}}));
    EXPECT_TRUE(editor->IsActive());

    editor->WaitingValidation("Checking");
    EXPECT_TRUE(waiting->activeSelf());
    EXPECT_FALSE(editor->AcceptButton()->interactable());
    EXPECT_FALSE(editor->CancelButton()->interactable());

    editor->ValidationFinished("Taken", false);
    EXPECT_EQ(label->text(), "Taken");
    EXPECT_EQ(label->color(), editor->ValidationErrorColor());
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_TRUE(editor->AcceptButton()->interactable());
    EXPECT_TRUE(editor->InValidationMode());

    editor->WaitingValidation("Checking");
    editor->ValidationFinished("Name changed", true);
    EXPECT_EQ(label->color(), kLabelColor);
    EXPECT_TRUE(editor->AcceptButton()->interactable());
    EXPECT_FALSE(editor->CancelButton()->interactable());
    EXPECT_FALSE(editor->InValidationMode());

    // Every opening starts outside validation mode, the label in its own colour.
    editor->OnCloseButton();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(editor->InValidationMode());
    EXPECT_FALSE(editor->ValidationArea()->activeSelf());
    EXPECT_TRUE(editor->CancelButton()->interactable());
}

}  // namespace
}  // namespace game
