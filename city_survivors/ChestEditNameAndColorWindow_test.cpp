// The chest name-and-colour pop-up, opened from a chest's inventory view:
// the name held to the name rules, the colour from the swatches, the answer
// stored in the chest, and the swatches refused outside the city.
#include "city_survivors/ChestEditNameAndColorWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "city/CityManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/time/Engine.h"
#include "platform/ui/InputField.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryUI.h"
#include "ui/popups/PopupsTestSupport.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// All different and none white, so a swatch that is off by one, or was never coloured, shows up in
// a comparison.
const std::vector<Color> kChestColors = {
    {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};

// Builds the pop-up, a chest and the chest's view, so that a test can go the player's way: tap the
// view's button, edit, accept, then look at what the chest holds.
class ChestNameAndColorTest : public testing::PopupTest {
protected:
    // The tests compare toasts and the default chest name with these texts, so a change here has
    // to be made there too.
    std::string LocalizationText() const override {
        return PopupTest::LocalizationText() +
               "_CHEST,Chest\n_NAME_EMPTY,Type a name\n_NAME_LENGTH,At most 10 characters\n"
               "_NAME_CHARS,Only letters and digits\n";
    }
    void SetUp() override {
        PopupTest::SetUp();
        // The template has to be on disk before Prefabs::Get asks for it further down.
        WriteFile("templates/ErrorToast.json", R"({"name": "ErrorToast", "components": [
            {"type": "RectTransform"}, {"type": "MessageTemplateUI", "m_text": "Text"}],
            "children": [{"name": "Text", "components": [
              {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
        m_toastArea = Child(root, "Toasts")->transform();
        // Toasts are parented here, which is where ToastTexts looks for them.
        root->GetComponent<GameUI>()->SetInfoMessagesParent(m_toastArea);
        GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>()->SetTemplates(
            Prefabs::Get("ErrorToast"), nullptr, nullptr);
        save = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
        {
            // The inner scope ends the capture right after the player is set up, so it does not
            // swallow the log of the later steps.
            LogCapture quiet;
            GameObject::Create("Game Controller")
                ->AddComponent<SurvivorPlayer>()
                ->SetupPlayer(true, 0, "Rook", "", 1, 0.0f, Teams::None);
        }
        palette.m_chestColorsPalette = kChestColors;
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetGameColors(&palette);
        database->Init();
        // Swatches refuse to initialise without a city manager, so it has to exist before a test
        // opens the pop-up.
        city = GameObject::Create("City")->AddComponent<CityManager>();

        popup = AddWindow<ChestEditNameAndColorWindow>(WindowTypes::EditChestNameAndColor, "Chest");
        std::vector<ChestColorUITemplate*> swatches;
        // Four swatches give the colour indices 0 to 3. The order in which they are pushed is
        // their numbering, and they use only the first three palette colours.
        for (int i = 0; i < 4; ++i) {
            GameObject* go = Child(popup->gameObject(), "Color" + std::to_string(i));
            auto* swatch = go->AddComponent<ChestColorUITemplate>();
            swatch->SetParts(MakeButton(go, "Button"), Child(go, "Glow"),
                             Child(go, "Swatch")->AddComponent<platform::Image>());
            swatches.push_back(swatch);
        }
        popup->SetParts(Label(popup, "Title"), Label<platform::InputField>(popup, "Field"),
                        MakeButton(popup, "Accept"), MakeButton(popup, "Cancel"), swatches);

        GameObject* viewObject = Child(root, "ChestView");
        view = viewObject->AddComponent<InventoryUI>();
        view->SetParts(Label(view, "Name"),
                       Child(viewObject, "Logo")->AddComponent<platform::Image>(),
                       MakeButton(viewObject, "NameAndColor"));
        chest = std::make_unique<Inventory>(InventoryTypes::Chest, 4, "", 0);
        // Neither 0, the default of the window's index, nor a colour a test taps, so a kept 3 can
        // only have come from the chest.
        chest->SetColorIndex(3);
        view->Initialize(chest.get(), false);
        Start({popup});
        platform::Engine::RunFrame(0.02f);
    }

    // Texts in child order; the tests take the last one as the latest toast. Children without a
    // message component are skipped.
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_toastArea->childCount(); ++i)
            if (auto* toast = m_toastArea->GetChild(i)->GetComponent<MessageTemplateUI>())
                texts.push_back(toast->Text()->GetUnfixedText());
        return texts;
    }
    // SetText rather than SetTextWithoutNotify: the window has to hear the change, or accepting
    // would still use the name it opened with.
    void Type(const std::string& text) { popup->Field()->SetText(text); }

    // The database is given this object's address, so it is a fixture member and not a local of
    // SetUp.
    ColorPaletteSO palette;
    SaveGameManager* save = nullptr;
    CityManager* city = nullptr;
    ChestEditNameAndColorWindow* popup = nullptr;
    InventoryUI* view = nullptr;
    std::unique_ptr<Inventory> chest;

private:
    platform::Transform* m_toastArea = nullptr;
};

TEST_F(ChestNameAndColorTest, TheChestViewOpensItWithTheChestsNameAndColour) {
    Tap(view->NameAndColorButton());
    ASSERT_TRUE(popup->IsActive());
    // The title is upper-cased while the field shows the same name as it is.
    EXPECT_EQ(popup->TitleLabel()->text(), "CHEST") << "a chest without a name is the default";
    EXPECT_EQ(popup->Field()->text(), "Chest");
    EXPECT_EQ(popup->CurrentColorIndex(), 3);
    const std::vector<ChestColorUITemplate*> swatches = popup->Swatches();
    for (size_t i = 0; i < swatches.size(); ++i)
        EXPECT_EQ(swatches[i]->IsGlowing(), i == 3) << i;
    // Swatch i shows the palette's chest colour i - 1; swatch 0 keeps its look.
    EXPECT_EQ(swatches[1]->ColorImage()->color(), kChestColors[0]);
    EXPECT_EQ(swatches[3]->ColorImage()->color(), kChestColors[2]);
    // Index 0 returns before the palette is asked, so the image still has the white it was created
    // with.
    EXPECT_EQ(swatches[0]->ColorImage()->color(), Color::white());

    // Accepting without touching a swatch keeps colour 3.
    Type("Tools");
    Tap(popup->AcceptButton());
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(chest->InventoryName(), "Tools");
    EXPECT_EQ(chest->ColorIndex(), 3);
    EXPECT_EQ(view->NameText()->text(), "Tools");
    // Accepting asks for an autosave in Close and for a save after the callback.
    EXPECT_TRUE(save->HasPendingSave());
}

TEST_F(ChestNameAndColorTest, ASwatchTapRecoloursAndABrokenNameRuleKeepsThePopup) {
    Tap(view->NameAndColorButton());
    ASSERT_TRUE(popup->IsActive());
    // Goes the whole way from the button's click through the swatch's own event to the window.
    Tap(popup->Swatches()[1]->Button());
    EXPECT_EQ(popup->CurrentColorIndex(), 1);
    for (size_t i = 0; i < popup->Swatches().size(); ++i)
        EXPECT_EQ(popup->Swatches()[i]->IsGlowing(), i == 1) << i;

    // One case for each way to break a rule: blanks alone count as empty, 11 characters are one
    // too many, the space in an otherwise short name is refused, and so is a letter outside ASCII.
    // The last name is 5 letters but 6 bytes in UTF-8, and still short enough, so only its
    // characters can be at fault.
    const struct {
        const char* typed;
        const char* toast;
    } refused[] = {
        {"   ", "Type a name"},
        {"Abcdefghijk", "At most 10 characters"},
        {"My chest", "Only letters and digits"},
        {"Ca\xC3\xB1on", "Only letters and digits"},
    };
    for (const auto& r : refused) {
        Type(r.typed);
        Tap(popup->AcceptButton());
        // An assertion that stops the test, because back() on an empty list would be undefined.
        ASSERT_FALSE(ToastTexts().empty()) << r.typed;
        EXPECT_EQ(ToastTexts().back(), r.toast) << r.typed;
        EXPECT_TRUE(popup->IsActive()) << r.typed;
    }
    // The pop-up already holds colour 1, but no refused attempt ran the callback, so the chest
    // still has 3.
    EXPECT_EQ(chest->ColorIndex(), 3);
    // Exactly 10 characters, the longest name allowed. That it arrives also shows that the
    // callback outlived four refusals.
    Type("Abcdefghij");
    Tap(popup->AcceptButton());
    EXPECT_EQ(chest->InventoryName(), "Abcdefghij");
    EXPECT_EQ(chest->ColorIndex(), 1);
}

TEST_F(ChestNameAndColorTest, CancelReportsTheUnchangedInputAndColourWithFalse) {
    std::vector<std::tuple<bool, std::string, int>> answers;
    Window* window = nullptr;
    // Opened directly and not from the chest view, so that the test's own callback records the
    // answers.
    ASSERT_TRUE(WindowDirectory::OpenChestNameAndColorPopUp(
        WindowOpenModes::Overlay, "Larder", 2,
        [&answers](bool accepted, const std::string& name, int colorIndex) {
            answers.emplace_back(accepted, name, colorIndex);
        },
        window));
    Tap(popup->CancelButton());
    EXPECT_FALSE(popup->IsActive());
    // Exactly one answer: the cancel button leads to Close, which hands the callback out once.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_tuple(false, std::string("Larder"), 2));

    // Missing parameters refuse the opening.
    for (const char* missing : {"TITLE_TEXT", "COLOR_INDEX", "OPTION_CALLBACK"}) {
        // Each pass sets two of the three parameters and leaves out the one named, so a refusal
        // can only be due to that one.
        auto parameters = MakeWindowParameters();
        if (std::string_view(missing) != "TITLE_TEXT")
            parameters->Set("TITLE_TEXT", std::string_view("Larder"));
        if (std::string_view(missing) != "COLOR_INDEX")
            parameters->Set("COLOR_INDEX", 2);
        if (std::string_view(missing) != "OPTION_CALLBACK")
            parameters->Set("OPTION_CALLBACK", ChestEditNameAndColorWindow::Callback(
                                                   [](bool, const std::string&, int) {}));
        LogCapture capture;
        EXPECT_FALSE(popup->Initialize(WindowOpenModes::Overlay, std::move(parameters))) << missing;
    }
}

TEST_F(ChestNameAndColorTest, SwatchesOutsideTheCityAreRefused) {
    // Destroyed at once and not at the end of the frame, so the instance is already gone when the
    // swatch asks for it.
    platform::Object::DestroyImmediate(city->gameObject());
    ASSERT_EQ(CityManager::Instance(), nullptr);
    ChestColorUITemplate* swatch = popup->Swatches()[2];
    LogCapture capture;
    swatch->Initialize(2);
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "[ERROR]: You can only customize chests that are in your city"));
    // The pop-up was never opened in this test, so the index is still the initial 0; had the
    // refusal come after the assignment, it would be 2.
    EXPECT_EQ(swatch->Index(), 0);
    EXPECT_EQ(swatch->ColorImage()->color(), Color::white());
}

}  // namespace
}  // namespace game
