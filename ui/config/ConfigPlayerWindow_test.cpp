#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city_survivors/EditTextWindow.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/physics/LayerMask.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputField.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "screens/SurvivorCameraHelper.h"
#include "screens/SurvivorRotateWithDragHelper.h"
#include "ui/config/ConfigPlayerWindow.h"
#include "ui/popups/PopupsTestSupport.h"

using namespace game;
using game::testing::AddSignedInSession;
using game::testing::AnswerNext;
using game::testing::HeldProcedures;
using game::testing::PopupTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

constexpr int kSurvivorLayer = 8;
constexpr int kInventoryLayer = 9;
const platform::Color kRed{1, 0, 0, 1};
const platform::Color kBlack{0, 0, 0, 1};
const platform::Color kPaleUi{0.9f, 0.8f, 0.7f, 1};
const platform::Color kDarkUi{0.3f, 0.2f, 0.1f, 1};

class ConfigPlayerWindowTest : public PopupTest {
protected:
    std::string LocalizationText() const override {
        return PopupTest::LocalizationText() +
               "PLAYER_NAME,Your name\nUNIQUE_PLAYER_NAME,Pick a name nobody has\n"
               "WAITING_SERVER,Checking\nCHOOSE_DIFFERENT_USERNAME_ERROR,Choose another name\n"
               "PAYMENT_FAILED_KEY,Something went wrong\nUSERNAME_CHANGED_MSG,Name changed\n"
               "_NAME_CHARS,Only letters and digits\n";
    }

    void SetUp() override {
        PopupTest::SetUp();
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        platform::LayerMask::SetLayerName(kSurvivorLayer, "Survivor");
        platform::LayerMask::SetLayerName(kInventoryLayer, "Player Inventory");

        library.m_maleHairs = {"Buzz", "Crest", "Mop"};
        library.m_femaleHairs = {"Bob", "Braid"};
        library.m_maleBeards = {"None", "Stubble", "Full", "Goatee"};
        library.m_hairColors = {kBlack, kRed};
        library.m_skinColors = {{kPaleUi, kPaleUi, nullptr}, {kDarkUi, kDarkUi, nullptr}};

        save = GameObject::Create("Saves")->AddComponent<SaveGameManager>();

        GameObject* playerObject = GameObject::Create("Game Controller");
        player = playerObject->AddComponent<SurvivorPlayer>();
        {
            LogCapture quiet;
            player->SetupPlayer(true, 0, "Rook", "", 1, 0.0f, Teams::None);
        }
        GameObject* survivorObject = GameObject::Create("Survivor");
        survivorObject->SetLayer(kSurvivorLayer);
        survivor = survivorObject->AddComponent<Survivor>();
        survivor->SetPlayer(player);
        model = Child(survivorObject, "Model");
        model->SetLayer(kSurvivorLayer);
        Child(model, "Head")->SetLayer(kSurvivorLayer);
        survivor->SetVisualParent(model->transform());
        survivorObject->AddComponent<SurvivorCameraHelper>()->SetVisualParent(model->transform());

        editor = AddWindow<EditTextWindow>(WindowTypes::EditText, "EditText");
        editor->SetTitleLabel(Label(editor, "Title"));
        editor->SetPlaceHolderLabel(Label(editor, "PlaceHolder"));
        editor->SetField(Label<platform::InputField>(editor, "Field"));
        editor->SetAcceptButton(MakeButton(editor, "Accept"));
        editor->SetCancelButton(MakeButton(editor, "Cancel"));
        GameObject* area = Child(editor->gameObject(), "Validation");
        editor->SetValidationArea(area);
        editor->SetValidationLabel(area->AddComponent<platform::Text>());

        window = AddWindow<ConfigPlayerWindow>(WindowTypes::ConfigPlayer, "ConfigPlayer");
        ConfigPlayerWindow::Parts parts;
        parts.cameraHelper = Label<SurvivorRotateWithDragHelper>(window, "Drag");
        parts.hairSelector = Selector("Hair");
        parts.beardSelector = Selector("Beard");
        parts.hairColorSelector = Selector("HairColor");
        parts.skinColorSelector = Selector("SkinColor");
        parts.genderSelector = Selector("Gender");
        parts.editNameButton = MakeButton(window, "EditName");
        parts.altNameText = Label(window, "AltName");
        window->SetParts(parts);
        window->SetCustomizationLibrary(&library);
        Start({editor, window});
    }
    void TearDown() override {
        platform::LayerMask::SetLayerName(kSurvivorLayer, "");
        platform::LayerMask::SetLayerName(kInventoryLayer, "");
        platform::Clock::UseSystemClock();
        PopupTest::TearDown();
    }

    ArraySelectorUI* Selector(const std::string& name) {
        GameObject* go = Child(window->gameObject(), name);
        auto* selector = go->AddComponent<ArraySelectorUI>();
        selector->SetParts(nullptr, nullptr, nullptr, nullptr,
                           Child(go, "Image")->AddComponent<platform::Image>(), nullptr);
        return selector;
    }
    ConfigPlayerWindow::Parts Parts() const { return window->GetParts(); }

    bool Open() {
        Window* opened = nullptr;
        return WindowDirectory::OpenConfigPlayerWindow(WindowOpenModes::Single, survivor, opened);
    }
    SurvivorLook RecordLook() const {
        return {player->IsMale(), player->HairIndex(), player->BeardIndex(),
                player->HairColorIndex(), player->SkinColorIndex()};
    }
    // Types the name into the open editor and accepts it.
    void EnterName(const std::string& name) {
        ASSERT_TRUE(editor->IsActive());
        editor->Field()->SetText(name);
        editor->AcceptButton()->OnClick();
    }

    PlayerCustomizationLibrarySO library;
    SaveGameManager* save = nullptr;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    GameObject* model = nullptr;
    EditTextWindow* editor = nullptr;
    ConfigPlayerWindow* window =
        nullptr;  // The session's fake procedures record here; the session may still call
    // them while the engine shuts down, after the test body.
    std::vector<HeldProcedures::Call> heldCalls;
};

}  // namespace

TEST_F(ConfigPlayerWindowTest, OpensWithTheSelectorsOfTheRecordAndTheModelOnTheInventoryLayer) {
    player->SetHairIndex(2);
    player->SetBeardIndex(3);
    player->SetHairColorIndex(1);
    player->SetSkinColorIndex(1);
    ASSERT_TRUE(Open());
    struct Case {
        ArraySelectorUI* selector;
        int count;
        int index;
    };
    const Case cases[] = {
        {Parts().hairSelector, 3, 2},      {Parts().beardSelector, 4, 3},
        {Parts().hairColorSelector, 2, 1}, {Parts().skinColorSelector, 2, 1},
        {Parts().genderSelector, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector->gameObject()->name());
        EXPECT_EQ(c.selector->NumElements(), c.count);
        EXPECT_EQ(c.selector->CurrentIndex(), c.index);
    }
    EXPECT_TRUE(Parts().beardSelector->gameObject()->activeSelf());
    EXPECT_FALSE(Parts().genderSelector->gameObject()->activeSelf());
    EXPECT_EQ(Parts().hairColorSelector->SelectedElementImage()->color(), kRed);
    EXPECT_EQ(Parts().skinColorSelector->SelectedElementImage()->color(), kDarkUi);
    EXPECT_EQ(model->layer(), kInventoryLayer);
    EXPECT_EQ(model->transform()->GetChild(0)->gameObject()->layer(), kInventoryLayer);
    EXPECT_TRUE(Parts().cameraHelper->IsTurning());
}

TEST_F(ConfigPlayerWindowTest, EachLookChangeRebuildsTheModelAndMarksTheSaveChanged) {
    ASSERT_TRUE(Open());
    struct Case {
        const char* name;
        ArraySelectorUI* selector;
        int (SurvivorPlayer::*index)() const;
    };
    const Case cases[] = {
        {"hair", Parts().hairSelector, &SurvivorPlayer::HairIndex},
        {"beard", Parts().beardSelector, &SurvivorPlayer::BeardIndex},
        {"hair colour", Parts().hairColorSelector, &SurvivorPlayer::HairColorIndex},
        {"skin colour", Parts().skinColorSelector, &SurvivorPlayer::SkinColorIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save->SetAnythingChanged(false);
        const int builds = survivor->VisualBuilds();
        c.selector->StepForward();
        EXPECT_EQ((player->*c.index)(), 1);
        EXPECT_EQ(survivor->VisualBuilds(), builds + 1);
        EXPECT_EQ(survivor->Look(), RecordLook());
        EXPECT_TRUE(save->AnythingChanged());
    }
    EXPECT_EQ(Parts().hairColorSelector->SelectedElementImage()->color(), kRed);
    EXPECT_EQ(Parts().skinColorSelector->SelectedElementImage()->color(), kDarkUi);
    // Wrapping back to the first hair colour recolours again.
    Parts().hairColorSelector->StepForward();
    EXPECT_EQ(Parts().hairColorSelector->SelectedElementImage()->color(), kBlack);
}

TEST_F(ConfigPlayerWindowTest, ChangingGenderRebuildsTheSelectorsForIt) {
    ASSERT_TRUE(Open());
    const int builds = survivor->VisualBuilds();
    window->OnGenderChanged(1);
    EXPECT_FALSE(player->IsMale());
    EXPECT_EQ(Parts().hairSelector->NumElements(), 2);
    EXPECT_FALSE(Parts().beardSelector->gameObject()->activeSelf());
    EXPECT_EQ(Parts().genderSelector->CurrentIndex(), 1);
    EXPECT_EQ(survivor->VisualBuilds(), builds + 1);
    EXPECT_FALSE(survivor->Look().isMale);

    // Back to male: the beard selector shows again and is still heard.
    window->OnGenderChanged(0);
    EXPECT_EQ(Parts().hairSelector->NumElements(), 3);
    ASSERT_TRUE(Parts().beardSelector->gameObject()->activeSelf());
    Parts().beardSelector->StepForward();
    EXPECT_EQ(player->BeardIndex(), 1);
    EXPECT_EQ(survivor->Look().beardIndex, 1);
}

TEST_F(ConfigPlayerWindowTest, InAMatchOnlyTheManagingDeviceAnnouncesEachLookChange) {
    auto* entity = survivor->gameObject()->AddComponent<ServerEntity>();
    entity->SetServerId(12);
    int sent = 0;
    entity->ModificationSent.Subscribe(this, [&sent](const EntityModification& modification) {
        EXPECT_EQ(modification.ModificationType, ServerEntityModificationTypes::Modification);
        EXPECT_EQ(modification.SourceId, -1);
        ++sent;
    });
    ASSERT_TRUE(Open());
    for (bool managedHere : {true, false}) {
        SCOPED_TRACE(managedHere ? "managed here" : "managed by a peer");
        sent = 0;
        entity->SetIsManagedLocally(managedHere);
        LogCapture capture;
        Parts().skinColorSelector->StepForward();
        Parts().skinColorSelector->StepForward();
        EXPECT_EQ(sent, managedHere ? 2 : 0);
        EXPECT_FALSE(capture.Contains(LogType::Error, ""));
    }
}

TEST_F(ConfigPlayerWindowTest, ClosingReleasesTheModelAndSavesOnlyWhenSomethingChanged) {
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        save->SetAnythingChanged(false);
        ASSERT_TRUE(Open());
        model->transform()->SetLocalRotation(platform::Quaternion::Euler(0, 90, 0));
        if (change)
            Parts().hairSelector->StepForward();
        window->CloseButton()->OnClick();
        EXPECT_FALSE(window->IsOpened());
        EXPECT_EQ(save->HasPendingSave(), change);
        EXPECT_EQ(model->layer(), kSurvivorLayer);
        EXPECT_FALSE(Parts().cameraHelper->IsTurning());
        EXPECT_EQ(model->transform()->localRotation(), platform::Quaternion::identity());
        // Closed, the selectors are no longer heard.
        const SurvivorLook look = RecordLook();
        Parts().hairSelector->StepForward();
        EXPECT_EQ(RecordLook(), look);
        platform::Engine::RunFrame(0.5f);
    }
}

TEST_F(ConfigPlayerWindowTest, IntroModeLeavesTheModelWhereItIs) {
    window->SetIntroMode(true);
    ASSERT_TRUE(Open());
    EXPECT_EQ(model->layer(), kSurvivorLayer);
    EXPECT_FALSE(Parts().cameraHelper->IsTurning());
    window->CloseButton()->OnClick();
    EXPECT_EQ(model->layer(), kSurvivorLayer);
}

TEST_F(ConfigPlayerWindowTest, WithoutASurvivorTheWindowDoesNotOpen) {
    LogCapture capture;
    Window* opened = nullptr;
    EXPECT_FALSE(WindowDirectory::OpenConfigPlayerWindow(WindowOpenModes::Single, nullptr, opened));
    EXPECT_EQ(opened, window);
    EXPECT_FALSE(window->IsOpened());
    EXPECT_TRUE(capture.Contains(LogType::Error, "Can't get Survivor"));
}

TEST_F(ConfigPlayerWindowTest, TheNameIsValidatedByTheServerAndKeptOnlyWhenAccepted) {
    std::vector<HeldProcedures::Call>& calls = heldCalls;
    AddSignedInSession(calls);
    struct Case {
        const char* reply;
        const char* name;
        const char* message;
        bool success;
    };
    const Case cases[] = {
        {R"({"error":"ALREADY_TAKEN"})", "Rook", "Choose another name", false},
        {R"({"error":"FORBIDDEN_NAME"})", "Rook", "Choose another name", false},
        {R"({"error":"DATABASE_DOWN"})", "Rook", "Something went wrong", false},
        // The server holds the name to the name rules too and names the rule.
        {R"({"error":"_NAME_CHARS"})", "Rook", "Only letters and digits", false},
        {"", "MadMax", "Name changed", true},
    };
    ASSERT_TRUE(Open());
    Parts().editNameButton->OnClick();
    ASSERT_TRUE(editor->IsActive());
    EXPECT_EQ(editor->TitleLabel()->text(), "Your name");
    EXPECT_EQ(editor->PlaceHolderLabel()->text(), "Rook");
    EXPECT_EQ(editor->ValidationMessage(), "Pick a name nobody has");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        calls.clear();
        EnterName("MadMax");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].id, "set_unique_display_name");
        EXPECT_EQ(calls[0].payload, "MadMax");
        // The editor waits, buttons off, until the answer comes.
        EXPECT_EQ(editor->ValidationMessage(), "Checking");
        EXPECT_FALSE(editor->AcceptButton()->interactable());
        EXPECT_FALSE(editor->CancelButton()->interactable());
        {
            LogCapture quiet;
            AnswerNext(calls, c.reply);
        }
        EXPECT_EQ(player->PlayerName(), c.name);
        EXPECT_EQ(editor->ValidationMessage(), c.message);
        EXPECT_TRUE(editor->IsActive());
        EXPECT_TRUE(editor->AcceptButton()->interactable());
        EXPECT_EQ(editor->CancelButton()->interactable(), !c.success);
    }
    EXPECT_EQ(Parts().altNameText->text(), "MADMAX");
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "MadMax");
    EXPECT_TRUE(save->HasPendingSave());
}

TEST_F(ConfigPlayerWindowTest, ANameRefusedByTheClientNeverReachesTheServer) {
    std::vector<HeldProcedures::Call>& calls = heldCalls;
    AddSignedInSession(calls);
    ASSERT_TRUE(Open());
    window->ChangeUserName();
    LogCapture capture;
    EnterName("Player7");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(player->PlayerName(), "Rook");
    EXPECT_EQ(editor->ValidationMessage(), "Choose another name");
}

TEST_F(ConfigPlayerWindowTest, OfflineTheNameIsTakenAtOnceAndTheEditorClosesWhenAsked) {
    window->SetAutoCloseNameWindowWhenSuccess(true);
    ASSERT_TRUE(Open());
    window->ChangeUserName();
    EnterName("MadMax");
    EXPECT_EQ(player->PlayerName(), "MadMax");
    EXPECT_EQ(editor->ValidationMessage(), "Name changed");
    EXPECT_FALSE(editor->IsOpened());
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(Parts().altNameText->text(), "MADMAX");
}

TEST_F(ConfigPlayerWindowTest, OfflineABlankNameIsRefused) {
    ASSERT_TRUE(Open());
    window->ChangeUserName();
    // The editor's name rules refuse it before the window hears of it.
    LogCapture quiet;
    EnterName("   ");
    EXPECT_EQ(player->PlayerName(), "Rook");
    EXPECT_EQ(editor->ValidationMessage(), "Pick a name nobody has");
    EXPECT_TRUE(editor->IsActive());
    // Without the editor's check the window refuses it itself.
    window->OnUserNameChanged(true, "   ");
    EXPECT_EQ(player->PlayerName(), "Rook");
    EXPECT_EQ(editor->ValidationMessage(), "Choose another name");
}

TEST_F(ConfigPlayerWindowTest, AServerAnswerAfterTheWindowWentIsHarmless) {
    std::vector<HeldProcedures::Call>& calls = heldCalls;
    AddSignedInSession(calls);
    ASSERT_TRUE(Open());
    window->ChangeUserName();
    EnterName("MadMax");
    editor->CloseButton()->OnClick();
    window->CloseButton()->OnClick();
    AnswerNext(calls, "");
    EXPECT_FALSE(editor->IsOpened());
    EXPECT_EQ(NakamaSessionManager::DisplayName(), "MadMax");
}

TEST_F(ConfigPlayerWindowTest, TheTextEditorOutsideValidationAnswersOnceAndCloses) {
    struct Case {
        const char* name;
        VantorButton* (EditTextWindow::*button)() const;
        bool accepted;
    };
    const Case cases[] = {
        {"accept", &EditTextWindow::AcceptButton, true},
        {"cancel", &EditTextWindow::CancelButton, false},
        {"close", &EditTextWindow::CloseButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<bool, std::string>> answers;
        Window* opened = nullptr;
        ASSERT_TRUE(WindowDirectory::OpenEditTextPopUp(
            WindowOpenModes::Overlay, "Chest name", "Old chest", "",
            [&answers](bool accepted, const std::string& text) {
                answers.emplace_back(accepted, text);
            },
            opened));
        ASSERT_EQ(opened, editor);
        EXPECT_EQ(editor->PlaceHolderLabel()->text(), "Old chest");
        EXPECT_TRUE(editor->Field()->text().empty());
        editor->Field()->SetText("Tools");
        (editor->*c.button)()->OnClick();
        EXPECT_FALSE(editor->IsOpened());
        EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{c.accepted, "Tools"}}));
        // Closed, its buttons answer no more.
        editor->AcceptButton()->OnClick();
        editor->CloseButton()->OnClick();
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST(PlayerCustomizationLibraryTest, TheShippedLibraryOffersEveryLookAndClampsBadIndices) {
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    platform::ContentErrors errors;
    const auto* shipped = platform::AssetDatabase::Load<PlayerCustomizationLibrarySO>(
        "player/PlayerCustomizationLibrary", &errors);
    ASSERT_NE(shipped, nullptr) << errors.ToString();
    EXPECT_GT(shipped->MaleHairCount(), 1);
    EXPECT_GT(shipped->FemaleHairCount(), 1);
    EXPECT_GT(shipped->MaleBeardCount(), 1);
    EXPECT_GT(shipped->HairColorCount(), 1);
    EXPECT_GT(shipped->SkinColorCount(), 1);

    platform::Color color;
    EXPECT_TRUE(shipped->GetHairColor(0, color));
    EXPECT_EQ(color, shipped->m_hairColors[0]);
    LogCapture capture;
    EXPECT_FALSE(shipped->GetHairColor(shipped->HairColorCount(), color));
    EXPECT_EQ(color, shipped->m_hairColors.back());
    EXPECT_EQ(shipped->GetSkinColorForUI(-1), shipped->m_skinColors.back().uiColor);
    EXPECT_TRUE(capture.Contains(LogType::Error, "out of range"));
    platform::AssetDatabase::Reset();
}
