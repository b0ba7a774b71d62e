#include "ui/widgets/VantorButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_survivors/Gestures.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/widgets/UIMaterial.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;

class VantorButtonTest : public testing::WidgetTest {
protected:
    // A button with an image, a plain-text label, a game-text label and an
    // icon that keeps its material. Children come first so the button finds
    // them when it is created.
    VantorButton* MakeButton(std::string_view name = "Accept") {
        GameObject* go = MakeImage(m_canvas, name, {100, 100, 200, 60});
        m_plainLabel = MakeElement(go, "Plain", {0, 0, 200, 60})->AddComponent<platform::Text>();
        m_gameLabel = MakeElement(go, "Label", {0, 0, 200, 60})->AddComponent<VantorText>();
        m_icon = MakeElement(go, "Icon", {0, 0, 20, 20})->AddComponent<platform::Image>();
        go->AddComponent<platform::Button>();
        auto* button = go->AddComponent<VantorButton>();
        Record(button);
        return button;
    }

    void Record(VantorButton* button) {
        button->OnPointerDownEvent.Subscribe(this, [this](GameObject* s) { Log("down", s); });
        button->OnPointerUpEvent.Subscribe(this, [this](GameObject* s) { Log("up", s); });
        button->OnClickEvent.Subscribe(this, [this](GameObject* s) { Log("click", s); });
        button->OnCancelEvent.Subscribe(this, [this](GameObject* s) { Log("cancel", s); });
        button->OnPointerPressEvent.Subscribe(
            this, [this](GameObject* s, bool press) { Log(press ? "press" : "release", s); });
    }
    void Log(const char* what, GameObject* source) {
        m_events.push_back(std::string(what) + ":" + (source != nullptr ? source->name() : "null"));
    }

    platform::Text* m_plainLabel = nullptr;
    VantorText* m_gameLabel = nullptr;
    platform::Image* m_icon = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(VantorButtonTest, ATapRaisesTheEventsInOrderWithTheButtonAsSource) {
    VantorButton* button = MakeButton();
    EXPECT_TRUE(EventSystem::PointerDown(button->gameObject()));
    EXPECT_EQ(m_events, (std::vector<std::string>{"down:Accept", "press:Accept"}));
    EventSystem::PointerUp(button->gameObject());
    EXPECT_EQ(m_events, (std::vector<std::string>{"down:Accept", "press:Accept", "up:Accept",
                                                  "release:Accept", "click:Accept"}));
    ASSERT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_played[0].position, button->transform()->position());
}

TEST_F(VantorButtonTest, AClickPlaysOneSoundChosenByWhichSoundsAreSet) {
    struct Case {
        const char* clickSound;
        const char* pointerUpSound;
        bool useDefault;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, {"Sounds/GeneralClick"}},
        {nullptr, nullptr, false, {}},
        {"Sounds/Tap", nullptr, true, {"Sounds/Tap"}},
        {"Sounds/Tap", nullptr, false, {"Sounds/Tap"}},
        {nullptr, "Sounds/Release", true, {"Sounds/Release"}},
        {"Sounds/Tap", "Sounds/Release", true, {"Sounds/Tap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clickSound ? c.clickSound : "-") + " / " +
                     (c.pointerUpSound ? c.pointerUpSound : "-") + " / " +
                     (c.useDefault ? "default" : "no default"));
        VantorButton* button = MakeButton();
        if (c.clickSound != nullptr)
            button->OnClickSound().SetAudioCueSO(Cue(c.clickSound));
        if (c.pointerUpSound != nullptr)
            button->OnPointerUpSound().SetAudioCueSO(Cue(c.pointerUpSound));
        button->SetUseDefaultAudioClipIfNull(c.useDefault);
        m_played.clear();
        EventSystem::Click(button->gameObject());
        EXPECT_EQ(PlayedKeys(), c.played);
        GameObject::DestroyImmediate(button->gameObject());
    }
}

TEST_F(VantorButtonTest, ABlockedOrLockedButtonRaisesNothingAndPlaysNothing) {
    struct Case {
        const char* name;
        bool blocked;
        bool interactable;
        bool groupLocked;
    };
    const Case cases[] = {
        {"blocked", true, true, false},
        {"not interactable", false, false, false},
        {"canvas group locked", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VantorButton* button = MakeButton();
        button->ToggleBlock(c.blocked);
        button->SetInteractable(c.interactable);
        if (c.groupLocked)
            button->gameObject()->AddComponent<platform::CanvasGroup>()->SetInteractable(false);
        const UIMaterial* lookBefore = button->MaterialOf(m_icon);
        m_events.clear();
        m_played.clear();
        EventSystem::Click(button->gameObject());
        button->OnCancel();
        button->OnClick();
        EXPECT_TRUE(m_events.empty());
        EXPECT_TRUE(m_played.empty());
        EXPECT_FALSE(Gestures::IsLocked());
        EXPECT_EQ(button->MaterialOf(m_icon), lookBefore);
        GameObject::DestroyImmediate(button->gameObject());
    }
}

TEST_F(VantorButtonTest, APointerUpThatReleasesNoPressOnTheButtonRaisesNothing) {
    VantorButton* button = MakeButton();
    platform::PointerEventData stray;  // no press recorded: not the release of one
    button->OnPointerUp(stray);
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(m_played.empty());

    // A press taken elsewhere does not click the button either.
    GameObject* other = MakeImage(m_canvas, "Other", {400, 400, 50, 50});
    stray.pointerPress = other;
    button->OnPointerUp(stray);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(VantorButtonTest, APressThatTurnsIntoAScrollDoesNotClick) {
    GameObject* list = MakeImage(m_canvas, "List", {0, 0, 400, 400});
    list->AddComponent<platform::ScrollRect>();
    VantorButton* button = MakeButton();
    button->transform()->SetParent(list->transform(), false);
    EventSystem::PointerDown(button->gameObject());
    EXPECT_TRUE(EventSystem::BeginDrag(button->gameObject()));
    EventSystem::Drag({150, 250});
    EventSystem::PointerUp(button->gameObject());
    EventSystem::EndDrag(button->gameObject());
    EXPECT_EQ(m_events, (std::vector<std::string>{"down:Accept", "press:Accept"}));
    EXPECT_TRUE(m_played.empty());
}

TEST_F(VantorButtonTest, ACancelIsRaisedOnlyWhileTheButtonCanAct) {
    VantorButton* button = MakeButton();
    button->OnCancel();
    EXPECT_EQ(m_events, (std::vector<std::string>{"cancel:Accept"}));
    EXPECT_TRUE(m_played.empty());
    button->ToggleBlock(true);
    button->OnCancel();
    EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(VantorButtonTest, AClickLocksWorldSelectionForAMoment) {
    VantorButton* button = MakeButton();
    EventSystem::Click(button->gameObject());
    EXPECT_TRUE(Gestures::IsLocked());
    Frames(10, 0.02f);
    EXPECT_FALSE(Gestures::IsLocked());
}

TEST_F(VantorButtonTest, StateCallsSwapTheMaterialsOfTheButtonsGraphics) {
    MakeButton("First");  // a button's creation loads the shared materials
    const UIMaterial* disabled = VantorButton::DisabledMaterial();
    const UIMaterial* requireSomething = VantorButton::RequireSomethingMaterial();
    ASSERT_NE(disabled, nullptr);
    ASSERT_NE(requireSomething, nullptr);
    struct Case {
        const char* name;
        ButtonTransition transition;
        bool greyOnDisable;
        void (*act)(VantorButton&);
        const UIMaterial* expected;  // on the image and the game-text label
        bool stillInteractable;
    };
    const Case cases[] = {
        {"not interactable", ButtonTransition::ColorTint, true,
         [](VantorButton& b) { b.SetInteractable(false); }, disabled, false},
        {"interactable again", ButtonTransition::ColorTint, true,
         [](VantorButton& b) {
             b.SetInteractable(false);
             b.SetInteractable(true);
         },
         nullptr, true},
        {"soft disabled", ButtonTransition::ColorTint, true,
         [](VantorButton& b) { b.SoftDisable(true); }, disabled, true},
        {"soft disable undone", ButtonTransition::ColorTint, true,
         [](VantorButton& b) {
             b.SoftDisable(true);
             b.SoftDisable(false);
         },
         nullptr, true},
        {"requires something", ButtonTransition::ColorTint, true,
         [](VantorButton& b) { b.SetToStateRequireSomething(true); }, requireSomething, true},
        {"requirement met", ButtonTransition::ColorTint, true,
         [](VantorButton& b) {
             b.SetToStateRequireSomething(true);
             b.SetToStateRequireSomething(false);
         },
         nullptr, true},
        {"sprite swap transition", ButtonTransition::SpriteSwap, true,
         [](VantorButton& b) { b.SetInteractable(false); }, nullptr, false},
        {"no grey on disable", ButtonTransition::ColorTint, false,
         [](VantorButton& b) { b.SoftDisable(true); }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VantorButton* button = MakeButton();
        button->SetTransition(c.transition);
        button->SetColorTintGreyOnDisable(c.greyOnDisable);
        c.act(*button);
        auto* image = button->GetComponent<platform::Image>();
        EXPECT_EQ(button->MaterialOf(image), c.expected);
        EXPECT_EQ(button->MaterialOf(m_gameLabel), c.expected);
        EXPECT_EQ(button->MaterialOf(m_icon), c.expected);
        EXPECT_EQ(button->MaterialOf(m_plainLabel), nullptr);
        EXPECT_EQ(button->interactable(), c.stillInteractable);
        m_events.clear();
        EventSystem::Click(button->gameObject());
        EXPECT_EQ(!m_events.empty(), c.stillInteractable);
        GameObject::DestroyImmediate(button->gameObject());
    }
}

TEST_F(VantorButtonTest, GraphicsToAvoidKeepTheirMaterial) {
    WriteFile("templates/Close.json", R"({
        "name": "Close",
        "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
            {"type": "VantorButton", "m_graphicsToAvoidSetMaterials": ["Icon"],
             "m_onClickSound": "Sounds/Tap", "m_nameToSendAnalytics": "close_window"}
        ],
        "children": [
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "VantorText"}]}
        ]
    })");
    GameObject* go = platform::Instantiate("Close", m_canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<VantorButton>();
    button->SoftDisable(true);
    EXPECT_EQ(button->MaterialOf(
                  go->transform()->Find("Icon")->gameObject()->GetComponent<platform::Image>()),
              nullptr);
    EXPECT_EQ(button->MaterialOf(
                  go->transform()->Find("Label")->gameObject()->GetComponent<VantorText>()),
              VantorButton::DisabledMaterial());
    EXPECT_EQ(button->NameToSendAnalytics(), "close_window");
    EventSystem::Click(go);
    EXPECT_EQ(PlayedKeys(), (std::vector<std::string>{"Sounds/Tap"}));
}

TEST_F(VantorButtonTest, CreationMakesTheDisabledTintOpaqueAndNamesTheButtonForAnalytics) {
    VantorButton* button = MakeButton("Craft");
    EXPECT_EQ(button->DisabledColor().a, 1.0f);
    EXPECT_EQ(button->NameToSendAnalytics(), "Craft");
    button->SetNameToSendAnalytics("craft_button");
    EXPECT_EQ(button->NameToSendAnalytics(), "craft_button");
}

TEST_F(VantorButtonTest, DestructionDropsTheToolkitClickListenersOrLogsAMissingButton) {
    VantorButton* button = MakeButton();
    int toolkitClicks = 0;
    button->Button()->onClick.Subscribe(this, [&toolkitClicks] { ++toolkitClicks; });
    platform::Button* toolkit = button->Button();
    GameObject::Destroy(button);
    Frames(1);
    EXPECT_TRUE(toolkit->onClick.Empty());

    GameObject* bare = MakeImage(m_canvas, "Bare", {0, 0, 10, 10});
    bare->AddComponent<VantorButton>();
    platform::LogCapture log;
    GameObject::DestroyImmediate(bare);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "ERROR Bare"));
}

}  // namespace
}  // namespace game
