/*
 * Checks the options popup by instantiating its real template, calling its handlers or pressing
 * its buttons, and comparing both the widgets and the settings behind them. The fixture copies the
 * template into the test's own folder, and its helpers reach a widget by its path below the popup,
 * so the paths used here must match the template. Settings live in static controllers, stored
 * preferences and the player's options, which is why a test sets them before Open and reads them
 * back after each handler. Switch state is read from colour: green for on, red for off.
 */
#include "ui/options/OptionsPopup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/TerrainSkinSetter.h"
#include "ui/GameUI.h"
#include "ui/options/OptionsTestSupport.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

// The shipped popup template, instantiated from the content folder.
class OptionsPopupTest : public testing::OptionsTest {
protected:
    // The base set-up points the data path at the test's folder, so it has to run before the
    // template is copied there. A missing source file leaves the stream empty, and the assertion
    // then stops the test here, before a popup is asked for.
    void SetUp() override {
        OptionsTest::SetUp();
        std::ifstream in(std::string(SURVIVOR_ASSETS_DIR) + "/templates/OptionsPopup.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty());
        WriteFile("templates/OptionsPopup.json", text.str());
    }

    // Returns null after recording a failure, since a gtest ASSERT cannot be used in a function
    // that returns a value. The popup is not opened yet, so a test can still set its canvas group,
    // zombies root or position first.
    OptionsPopup* Make() {
        GameObject* go = platform::Instantiate("OptionsPopup");
        EXPECT_NE(go, nullptr);
        return go != nullptr ? go->GetComponent<OptionsPopup>() : nullptr;
    }
    // Looks the widget up afresh on every call. A wrong path gives null, and so does a missing
    // component, while the popup itself must not be null.
    template <class T>
    static T* Part(const OptionsPopup* popup, std::string_view path) {
        platform::Transform* t = popup->transform()->Find(path);
        return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Dereferences the part without a check, so the path has to name an object with a Text. The
    // same holds for SwitchColor and its Image.
    static std::string TextOf(const OptionsPopup* popup, std::string_view path) {
        return Part<platform::Text>(popup, path)->text();
    }
    static Color SwitchColor(const OptionsPopup* popup, std::string_view path) {
        return Part<platform::Image>(popup, path)->color();
    }
    // A game UI whose HUD canvas group and battery read-out the popup works on.
    GameUI* MakeGameUI() {
        // The root stays inactive until the battery object is set, so the component is first
        // switched on with its battery in place.
        GameObject* root = GameObject::Create("GameUI");
        root->SetActive(false);
        auto* gameUI = root->AddComponent<GameUI>();
        m_battery = GameObject::Create("Battery");
        gameUI->SetBatteryUI(m_battery);
        root->SetActive(true);
        return gameUI;
    }

    // Filled by MakeGameUI and null in tests that do not call it.
    GameObject* m_battery = nullptr;
};

// Every row puts a full set of settings in force, opens a new popup and compares each slider with
// its text. The rows mix the values so that a slider wired to the wrong setting shows up: the
// first has 30 frames but simple controls on, the second has 60 and simple controls off.
TEST_F(OptionsPopupTest, OpeningShowsTheSettingsInForce) {
    struct Case {
        QualityEnum quality;
        bool highFps;
        bool simple;
        BatterySavingMode::StateEnum battery;
        float qualitySlider;
        std::string qualityText, fpsText, simpleText, batteryText;
    };
    using S = BatterySavingMode::StateEnum;
    // Quality sliders stand at the level's number, so Medium is 2 and Ultra is 5. The texts are
    // the popup's own short names, such as "V. LOW", not the localized ones from the fixture's
    // language files.
    const std::vector<Case> cases = {
        {QualityEnum::VeryLow, false, true, S::On, 0, "V. LOW", "30", "ON", "ON"},
        {QualityEnum::Medium, true, false, S::Auto, 2, "MEDIUM", "60", "OFF", "AUTO"},
        {QualityEnum::VeryHigh, true, false, S::Off, 4, "VERYHIGH", "60", "OFF", "OFF"},
        {QualityEnum::Ultra, false, true, S::Off, 5, "ULTRA", "30", "ON", "OFF"},
    };
    // The settings are written before Make, because Open is what copies them into the widgets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualityText);
        QualityController::LoadCustomSettings(c.quality);
        FPSController::SetIsHighFrameRate(c.highFps);
        BatterySavingMode::SetState(c.battery);
        Options().SetUseSimpleControllers(c.simple);
        OptionsPopup* popup = Make();
        ASSERT_NE(popup, nullptr);
        popup->Open();
        EXPECT_FLOAT_EQ(Part<platform::Slider>(popup, "Panel/Quality")->value(), c.qualitySlider);
        EXPECT_EQ(TextOf(popup, "Panel/Quality/Value"), c.qualityText);
        EXPECT_FLOAT_EQ(Part<platform::Slider>(popup, "Panel/Fps")->value(), c.highFps ? 1 : 0);
        EXPECT_EQ(TextOf(popup, "Panel/Fps/Value"), c.fpsText);
        EXPECT_FLOAT_EQ(Part<platform::Slider>(popup, "Panel/SimpleControls")->value(),
                        c.simple ? 1 : 0);
        EXPECT_EQ(TextOf(popup, "Panel/SimpleControls/Value"), c.simpleText);
        EXPECT_FLOAT_EQ(Part<platform::Slider>(popup, "Panel/Battery")->value(),
                        static_cast<float>(c.battery));
        EXPECT_EQ(TextOf(popup, "Panel/Battery/Value"), c.batteryText);
        // Without a zombies root its switch is hidden.
        EXPECT_FALSE(popup->transform()->Find("Panel/Zombies")->gameObject()->activeSelf());
        // Destroyed at once rather than at the end of a frame, so no popup from an earlier row is
        // still alive when the next one opens.
        platform::Object::DestroyImmediate(popup->gameObject());
    }
}

// Calls the handlers directly with values between two steps. A half goes to the even neighbour, so
// 2.5 gives 2 (Medium) and 3.5 gives 4 (VeryHigh); rounding halves up would turn the first into 3.
// Each call must change both the setting and its text without a confirming step.
TEST_F(OptionsPopupTest, SlidersRoundHalvesToEvenAndApplyAtOnce) {
    OptionsPopup* popup = Make();
    popup->Open();
    struct Case {
        float value;
        QualityEnum level;
        const char* text;
    };
    // The value 9 matches no level and ends at High, not at the highest level. Each row also
    // differs from the one before, so a call that did nothing would fail.
    const std::vector<Case> cases = {{2.5f, QualityEnum::Medium, "MEDIUM"},
                                     {3.5f, QualityEnum::VeryHigh, "VERYHIGH"},
                                     {0.4f, QualityEnum::VeryLow, "V. LOW"},
                                     {9.0f, QualityEnum::High, "HIGH"}};
    for (const Case& c : cases) {
        popup->OnQualityChanged(c.value);
        EXPECT_EQ(QualityController::QualityLevel(), c.level) << c.value;
        EXPECT_EQ(TextOf(popup, "Panel/Quality/Value"), c.text) << c.value;
    }
    // The text names the level chosen: a maximum below it caps the settings
    // drawn with, not the choice.
    QualityController::SetMaximumQuality(QualityEnum::High);
    popup->OnQualityChanged(5.0f);
    EXPECT_EQ(QualityController::QualityLevel(), QualityEnum::Ultra);
    EXPECT_EQ(TextOf(popup, "Panel/Quality/Value"), "ULTRA");

    // The two-step slider follows the same rounding: 0.6 becomes 1 and switches 60 frames on,
    // while 0.5 goes to the even 0 and switches back to 30.
    popup->OnFPSChanged(0.6f);
    EXPECT_TRUE(FPSController::IsHighFrameRate());
    EXPECT_EQ(TextOf(popup, "Panel/Fps/Value"), "60");
    popup->OnFPSChanged(0.5f);
    EXPECT_FALSE(FPSController::IsHighFrameRate());
    EXPECT_EQ(TextOf(popup, "Panel/Fps/Value"), "30");

    popup->OnSimpleControl(1.0f);
    EXPECT_TRUE(Options().UseSimpleControllers());
    EXPECT_EQ(TextOf(popup, "Panel/SimpleControls/Value"), "ON");
    popup->OnSimpleControl(0.0f);
    EXPECT_FALSE(Options().UseSimpleControllers());
    EXPECT_EQ(TextOf(popup, "Panel/SimpleControls/Value"), "OFF");
}

// Covers the whole path from a slider event to the stored preference and back to the slider. The
// value 1.5 rounds to the even 2, which is On, and the slider must then stand at 2 rather than
// where it was dropped.
TEST_F(OptionsPopupTest, TheBatterySliderStoresTheStateAndSnapsToIt) {
    OptionsPopup* popup = Make();
    popup->Open();
    auto* slider = Part<platform::Slider>(popup, "Panel/Battery");
    // With whole numbers on, the slider could round the value itself; off, the handler receives
    // 1.5 and has to do the rounding.
    slider->SetWholeNumbers(false);
    slider->SetValue(1.5f);  // through its event, as the player drags
    EXPECT_EQ(BatterySavingMode::State(), BatterySavingMode::StateEnum::On);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("BATTERY_MODE", -1), 2);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(TextOf(popup, "Panel/Battery/Value"), "ON");

    // With battery saving engaged a quality change wakes full-rate rendering.
    EXPECT_TRUE(BatterySavingMode::Enabled());
    EXPECT_FALSE(BatterySavingMode::InTransition());
    popup->OnQualityChanged(1.0f);  // Low, which keeps battery saving on
    EXPECT_TRUE(BatterySavingMode::InTransition());
    // 25 frames of 0.02 s make 0.5 s, enough to pass the 0.4 s the transition lasts.
    Frames(25, 0.02f);
    EXPECT_FALSE(BatterySavingMode::InTransition()) << "0.4 s later";
}

// One press changes four things together: the alpha of the HUD group, the stored flag, the popup's
// own alpha and the switch colour. The second press must undo all four. The popup only dims to
// 0.15 and does not vanish, so its button can still be seen for the way back.
TEST_F(OptionsPopupTest, HidingTheGameUiStoresItAndFadesThePopup) {
    GameObject* hud = GameObject::Create("HUD");
    auto* hudGroup = hud->AddComponent<platform::CanvasGroup>();
    OptionsPopup* popup = Make();
    popup->SetGameUICanvasGroup(hudGroup);
    popup->Open();
    auto* own = popup->GetComponent<platform::CanvasGroup>();
    EXPECT_EQ(SwitchColor(popup, "Panel/GameUI"), popup->Green());

    popup->OnGameUIButton();
    EXPECT_FLOAT_EQ(hudGroup->alpha(), OptionsPopup::HIDDEN_ALPHA);
    // The default of -1 tells a preference that was never written from a stored 0.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("UI_INVISIBLE", -1), 1);
    EXPECT_FLOAT_EQ(own->alpha(), 0.15f);
    EXPECT_EQ(SwitchColor(popup, "Panel/GameUI"), popup->Red());

    popup->OnGameUIButton();
    EXPECT_FLOAT_EQ(hudGroup->alpha(), 1.0f);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("UI_INVISIBLE", -1), 0);
    EXPECT_FLOAT_EQ(own->alpha(), 1.0f);
    EXPECT_EQ(SwitchColor(popup, "Panel/GameUI"), popup->Green());
}

TEST_F(OptionsPopupTest, TheBatteryAndZombieSwitchesFlipTheirObjects) {
    // The returned pointer is not needed, as the popup reaches the game UI without being handed
    // it.
    MakeGameUI();
    m_battery->SetActive(false);
    GameObject* zombies = GameObject::Create("Zombies");
    OptionsPopup* popup = Make();
    // Set before Open, which shows the zombies switch when there is a root and hides it otherwise.
    popup->SetZombiesRoot(zombies);
    popup->Open();
    // The first colours come from the objects' state at opening: the battery was switched off
    // above and gives red, the zombies are active and give green.
    EXPECT_EQ(SwitchColor(popup, "Panel/BatteryUI"), popup->Red());
    EXPECT_EQ(SwitchColor(popup, "Panel/Zombies"), popup->Green());
    EXPECT_TRUE(popup->transform()->Find("Panel/Zombies")->gameObject()->activeSelf());

    popup->OnBatteryUIButton();
    EXPECT_TRUE(m_battery->activeSelf());
    EXPECT_EQ(platform::PlayerPrefs::GetInt("SHOW_BATTERY_UI", -1), 1);
    EXPECT_EQ(SwitchColor(popup, "Panel/BatteryUI"), popup->Green());
    popup->OnBatteryUIButton();
    EXPECT_FALSE(m_battery->activeSelf());
    EXPECT_EQ(platform::PlayerPrefs::GetInt("SHOW_BATTERY_UI", -1), 0);

    // Pressed through the button, as the player does.
    Part<VantorButton>(popup, "Panel/Zombies")->OnClick();
    EXPECT_FALSE(zombies->activeSelf());
    EXPECT_EQ(SwitchColor(popup, "Panel/Zombies"), popup->Red());
}

// SetGreen swaps exact red and exact green and leaves other colours as they are, on the button and
// on its children. A red component of 0.99 is already a different colour, so the image never
// changes here, while the label follows as soon as it is given the popup's own red.
TEST_F(OptionsPopupTest, ASwitchKeepsColoursThatAreNeitherRedNorGreen) {
    OptionsPopup* popup = Make();
    popup->Open();
    auto* button = Part<VantorButton>(popup, "Panel/Zombies");
    auto* image = Part<platform::Image>(popup, "Panel/Zombies");
    auto* label = Part<platform::Text>(popup, "Panel/Zombies/Label");
    const Color blue = Color::blue();
    const Color nearlyRed{0.99f, 0.0f, 0.0f, 1.0f};
    image->SetColor(nearlyRed);
    label->SetColor(blue);
    popup->SetGreen(button, true);
    EXPECT_EQ(image->color(), nearlyRed);
    EXPECT_EQ(label->color(), blue);
    label->SetColor(popup->Red());
    popup->SetGreen(button, true);
    EXPECT_EQ(label->color(), popup->Green()) << "children count too";
    popup->SetGreen(button, false);
    EXPECT_EQ(label->color(), popup->Red());
    EXPECT_EQ(image->color(), nearlyRed);
}

// Inside the editor the popup moves up by 100, from 30 to 130, and its x stays at 10. Outside it
// the tools are hidden and the position is kept. The second Open guards against adding the offset
// again, which would give 230.
TEST_F(OptionsPopupTest, TheAdminToolsShowOnlyInsideTheEditorAndMoveThePopupUpOnce) {
    struct Case {
        bool editor;
        bool shown;
        float y;
    };
    for (const Case& c : {Case{false, false, 30.0f}, Case{true, true, 130.0f}}) {
        platform::Application::SetEditor(c.editor);
        OptionsPopup* popup = Make();
        auto* rect = popup->GetComponent<platform::RectTransform>();
        // Placed before Open, since the offset is added to the position found at opening.
        rect->SetAnchoredPosition({10.0f, 30.0f});
        popup->Open();
        GameObject* tools = popup->transform()->Find("Panel/AdminTools")->gameObject();
        EXPECT_EQ(tools->activeSelf(), c.shown) << c.editor;
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, c.y) << c.editor;
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 10.0f);
        popup->Open();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, c.y) << "a second opening moves nothing";
        platform::Object::DestroyImmediate(popup->gameObject());
    }
}

TEST_F(OptionsPopupTest, SkinsSwitchByNameAndBuildingsReapplyTheirLighting) {
    platform::Application::SetEditor(true);  // the switches sit in the admin tools
    GameObject* summer = GameObject::Create("Summer");
    GameObject* winter = GameObject::Create("Winter");
    winter->SetActive(false);
    auto* summerSkin = summer->AddComponent<TerrainSkinSetter>();
    auto* winterSkin = winter->AddComponent<TerrainSkinSetter>();
    // Each building's wall darkens as the interior it is.
    const auto shader = std::make_shared<const platform::Shader>(
        "Lightmapped", std::vector<std::string>{"_SoftFactor"});
    std::vector<platform::MeshRenderer*> walls;
    for (const char* name : {"House", "Shed"}) {
        auto* building = GameObject::Create(name)->AddComponent<BuildingLightmappedPrefab>();
        building->gameObject()->AddComponent<MarkAsInterior>();
        auto* wall = building->gameObject()->AddComponent<platform::MeshRenderer>();
        wall->sharedMaterial() = platform::Material(shader);
        building->SetRenderers({RendererDataMap(wall)});
        walls.push_back(wall);
    }
    // The factor is set to 0 only after this frame, so the 8 expected at the end can come from
    // nothing but the test button's own pass over the buildings.
    Frames(1);  // the buildings start and write their lighting
    for (platform::MeshRenderer* wall : walls)
        wall->material().SetFloat("_SoftFactor", 0.0f);
    OptionsPopup* popup = Make();
    popup->Open();

    // Pressed through the button first, which also proves that the template hands over the right
    // skin name; the way back calls the handler directly. Both the object's active state and its
    // setter must follow.
    Part<VantorButton>(popup, "Panel/AdminTools/Skins/Winter")->OnClick();
    EXPECT_TRUE(winter->activeSelf());
    EXPECT_TRUE(winterSkin->IsActive());
    EXPECT_FALSE(summer->activeSelf());
    EXPECT_FALSE(summerSkin->IsActive());
    popup->OnSetSkin("Summer");
    EXPECT_TRUE(summerSkin->IsActive());
    EXPECT_FALSE(winterSkin->IsActive());

    popup->OnTestButton();
    for (platform::MeshRenderer* wall : walls)
        EXPECT_FLOAT_EQ(wall->material().GetFloat("_SoftFactor"), 8.0f);
}

TEST_F(OptionsPopupTest, TheGameControllerOpensAFreshPopupAndItsCloseButtonDestroysIt) {
    // The controller names the popup's template by key, and its object is created inactive;
    // OpenTollenOptions is called on it all the same.
    WriteFile("templates/Controller.json", R"({"name": "Controller", "active": false,
        "components": [{"type": "GameController", "m_tollenOptionsWindow": "OptionsPopup"}]})");
    GameObject* go = platform::Instantiate("Controller");
    ASSERT_NE(go, nullptr);
    auto* controller = go->GetComponent<GameController>();
    OptionsPopup* first = controller->OpenTollenOptions();
    OptionsPopup* second = controller->OpenTollenOptions();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());

    // The reference is taken before the click because the raw pointer may not be used once the
    // popup is gone. Closing first deactivates the object, and it is destroyed within the next
    // frame, when the reference turns false. The second popup must survive both steps.
    platform::Ref<OptionsPopup> closed = first;
    Part<VantorButton>(first, "Panel/Close")->OnClick();
    EXPECT_FALSE(closed->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(closed) << "destroyed";
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
