#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTesting.h"

using namespace platform;

namespace {

class WidgetsTest : public testkit::UiTest {
protected:
    template <class T>
    T* Make(std::string_view name = "Widget") {
        return MakeImage(Canvas(), name, {0, 0, 100, 100})->AddComponent<T>();
    }
    platform::Canvas* Canvas() {
        if (!m_canvas)
            m_canvas = MakeCanvas();
        return m_canvas.Get();
    }

private:
    Ref<platform::Canvas> m_canvas;
};

}  // namespace

TEST_F(WidgetsTest, SliderClampsAndRaisesOnlyRealChanges) {
    struct Case {
        const char* what;
        bool wholeNumbers;
        float set;
        float expected;
        bool raised;
    } cases[] = {
        {"inside the range", false, 2.5f, 2.5f, true},
        {"below the range", false, -3.0f, 1.0f, true},
        {"above the range", false, 99.0f, 5.0f, true},
        {"the same value again", false, 2.0f, 2.0f, false},
        {"clamped onto the current value", true, 2.4f, 2.0f, false},
        {"rounded when whole", true, 3.6f, 4.0f, true},
        {"NaN", false, std::numeric_limits<float>::quiet_NaN(), 2.0f, false},
    };
    auto* slider = Make<Slider>();
    slider->SetMaxValue(5.0f);
    slider->SetMinValue(1.0f);
    std::vector<float> raised;
    auto connection = slider->onValueChanged.Connect([&](float v) { raised.push_back(v); });
    for (const auto& c : cases) {
        slider->SetWholeNumbers(c.wholeNumbers);
        slider->SetValueWithoutNotify(2.0f);
        raised.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.what;
        EXPECT_EQ(raised, c.raised ? std::vector<float>{c.expected} : std::vector<float>{})
            << c.what;
    }

    slider->SetWholeNumbers(false);
    slider->SetValue(4.0f);
    raised.clear();
    slider->SetMaxValue(3.0f);
    EXPECT_EQ(raised, (std::vector<float>{3.0f})) << "a narrower range pulls the value in";
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOnAndEachChangeIsRaisedOnce) {
    auto* group = Canvas()->gameObject()->AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<ScopedConnection> connections;
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        toggles[i] = Make<Toggle>("T" + std::to_string(i));
        toggles[i]->SetGroup(group);
        connections.push_back(toggles[i]->onValueChanged.Connect([&log, i](bool on) {
            log.push_back("T" + std::to_string(i) + (on ? " on" : " off"));
        }));
    }
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"T0 on", "T0 off", "T1 on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));

    log.clear();
    EventSystem::Click(toggles[1]->gameObject());
    toggles[1]->SetIsOn(false);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[1]->isOn()) << "the group does not allow switching off";
    EXPECT_TRUE(log.empty());

    group->SetAllowSwitchOff(true);
    EventSystem::Click(toggles[1]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"T1 off"}));

    log.clear();
    toggles[2]->SetInteractable(false);
    EventSystem::Click(toggles[2]->gameObject());
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_TRUE(log.empty());

    Object::DestroyImmediate(group->gameObject()->GetComponent<ToggleGroup>());
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn()) << "without a group toggles are independent";
    EXPECT_EQ(toggles[0]->group(), nullptr);
}

TEST_F(WidgetsTest, DropdownClampsToItsOptionsAndRaisesOnlyRealChanges) {
    auto* dropdown = Make<Dropdown>();
    std::vector<int> raised;
    auto connection = dropdown->onValueChanged.Connect([&](int v) { raised.push_back(v); });
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->value(), 0) << "no options, nothing to choose";
    dropdown->AddOptions(std::vector<std::string>{"Name", "Weight", "Value"});
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(7);
    dropdown->SetValue(-1);
    EXPECT_EQ(raised, (std::vector<int>{2, 0}));
    dropdown->SetValue(1);
    raised.clear();
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(raised.empty());
}

TEST_F(WidgetsTest, InputFieldKeepsItsLimitAndEndsEditsOnlyWhenFocused) {
    auto* field = Make<InputField>();
    std::vector<std::string> changed, ended;
    auto c1 = field->onValueChanged.Connect([&](const std::string& t) { changed.push_back(t); });
    auto c2 = field->onEndEdit.Connect([&](const std::string& t) { ended.push_back(t); });

    field->SetCharacterLimit(3);
    field->SetText("J\xC3\xBCrgen");
    field->SetText("J\xC3\xBCr");
    EXPECT_EQ(field->text(), "J\xC3\xBCr") << "three characters, the two-byte one whole";
    field->SetCharacterLimit(2);
    EXPECT_EQ(changed, (std::vector<std::string>{"J\xC3\xBCr", "J\xC3\xBC"}));

    field->DeactivateInputField();
    EXPECT_TRUE(ended.empty()) << "never focused";
    EventSystem::Click(field->gameObject());
    EXPECT_TRUE(field->isFocused());
    field->DeactivateInputField();
    field->DeactivateInputField();
    EXPECT_EQ(ended, (std::vector<std::string>{"J\xC3\xBC"}));

    field->SetInteractable(false);
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WidgetsTest, ScrollRectDragStopsAtTheContentsEdges) {
    GameObject* view = MakeImage(Canvas(), "List", {0, 0, 100, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = MakeElement(view, "Content", {0, -200, 100, 300});
    scroll->SetContent(content->GetComponent<RectTransform>());
    std::vector<float> raised;
    auto connection = scroll->onValueChanged.Connect([&](Vector2 p) { raised.push_back(p.y); });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "at the top";
    ASSERT_TRUE(EventSystem::BeginDrag(view));
    EventSystem::Drag({90, 150});   // up by 100: half way
    EventSystem::Drag({90, 650});   // far past the bottom
    EventSystem::Drag({200, 650});  // sideways only, and horizontal is off
    EventSystem::EndDrag(view);
    EXPECT_EQ(raised, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->worldRect().y, 0.0f);

    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->worldRect().y, -200.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.0f) << "the content fits across";
}

TEST_F(WidgetsTest, CanvasGroupsCombineDownTheHierarchy) {
    GameObject* window = MakeElement(Canvas(), "Window", {0, 0, 100, 100});
    GameObject* panel = MakeElement(window, "Panel", {0, 0, 100, 100});
    GameObject* item = MakeImage(panel, "Item", {0, 0, 10, 10});
    auto* outer = window->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(item), 0.25f);
    outer->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(item));
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(window->transform()->parent()->gameObject()));
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(item), 0.5f) << "a disabled group counts for nothing";
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(item));
    inner->SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(inner->alpha(), 1.0f);
}

TEST_F(WidgetsTest, WidgetsReadTheirFieldsFromATemplate) {
    WriteFile("templates/Settings.json", R"({
      "name": "Settings",
      "components": [ {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 4} ],
      "children": [
        {"name": "Volume", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [-20, 40]},
          {"type": "Image", "sprite": "ui/slider_bg", "color": "#FF000080", "fillAmount": 0.25},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12,
           "interactable": false} ]},
        {"name": "Title", "components": [
          {"type": "RectTransform"},
          {"type": "Text", "text": "<b>Settings</b>", "fontSize": 30, "alignment": "MiddleCenter",
           "supportRichText": true, "raycastTarget": false} ]},
        {"name": "Sort", "components": [
          {"type": "Dropdown", "options": ["Name", "Weight"], "value": 1} ]},
        {"name": "Name", "components": [
          {"type": "InputField", "text": "Survivor", "characterLimit": 4} ]}
      ]
    })");
    GameObject* go = Instantiate("Settings");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<platform::Canvas>()->sortingOrder(), 4);

    GameObject* volume = go->transform()->Find("Volume")->gameObject();
    auto* rt = volume->GetComponent<RectTransform>();
    EXPECT_EQ(rt->worldRect().position(), Vector2(10, 1030));
    EXPECT_EQ(rt->worldRect().size(), Vector2(1900, 40));
    auto* image = volume->GetComponent<Image>();
    EXPECT_EQ(image->sprite(), "ui/slider_bg");
    EXPECT_EQ(image->color(), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    auto* slider = volume->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 10.0f) << "clamped into the range";
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_FALSE(slider->interactable());

    auto* title = go->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->text(), "<b>Settings</b>");
    EXPECT_EQ(title->fontSize(), 30);
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->raycastTarget());

    EXPECT_EQ(go->transform()->Find("Sort")->gameObject()->GetComponent<Dropdown>()->value(), 1);
    EXPECT_EQ(go->transform()->Find("Name")->gameObject()->GetComponent<InputField>()->text(),
              "Surv");
}

TEST_F(WidgetsTest, BrokenWidgetFieldsAreReportedWithTheirPath) {
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"type": "Text", "alignment": "Centre"})", "components[0].alignment"},
        {R"({"type": "Dropdown", "options": ["A"], "value": 1})", "components[0].value"},
        {R"({"type": "InputField", "characterLimit": -1})", "components[0].characterLimit"},
        {R"({"type": "Button", "interactible": false})", "components[0].interactible"},
        {R"({"type": "ScrollRect", "content": 3})", "components[0].content"},
    };
    for (const auto& c : cases) {
        ObjectTemplate::ClearCache();
        WriteFile("templates/Bad.json",
                  std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        LogCapture log;
        EXPECT_EQ(Instantiate("Bad"), nullptr) << c.component;
        EXPECT_TRUE(log.Contains(LogType::Error, c.expected)) << c.component;
    }
}

TEST_F(WidgetsTest, ScrollRectFindsItsContentByPath) {
    WriteFile("templates/List.json", R"({
      "name": "List",
      "components": [ {"type": "RectTransform"},
                      {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                       "horizontal": false} ],
      "children": [ {"name": "Viewport", "components": [ {"type": "RectTransform"} ],
                     "children": [ {"name": "Content", "components": [ {"type": "RectTransform"} ]} ]} ]
    })");
    GameObject* go = Instantiate("List");
    ASSERT_NE(go, nullptr);
    auto* scroll = go->GetComponent<ScrollRect>();
    EXPECT_EQ(
        scroll->content(),
        go->transform()->Find("Viewport/Content")->gameObject()->GetComponent<RectTransform>());
    EXPECT_EQ(scroll->viewport(),
              go->transform()->Find("Viewport")->gameObject()->GetComponent<RectTransform>());
    EXPECT_FALSE(scroll->horizontal());

    WriteFile("templates/Lost.json", R"({"name": "Lost", "components": [
      {"type": "RectTransform"}, {"type": "ScrollRect", "content": "Nowhere"} ]})");
    LogCapture log;
    GameObject* lost = Instantiate("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no RectTransform at content 'Nowhere'"));
    EXPECT_EQ(lost->GetComponent<ScrollRect>()->content(), nullptr);
}

TEST_F(WidgetsTest, SettersCountAWriteOnlyWhenTheValueChanges) {
    auto* image = Make<Image>("Image");
    auto* text = MakeElement(Canvas(), "Label", {0, 0, 10, 10})->AddComponent<Text>();
    auto* slider = Make<Slider>("Slider");
    auto* toggle = Make<Toggle>("Toggle");
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rect = image->rectTransform();

    struct Case {
        const char* what;
        std::function<void(int)> set;  // writes a value that depends on the step only
    };
    const Case cases[] = {
        {"colour", [&](int s) { image->SetColor(Color(0.1f * s, 0, 0, 1)); }},
        {"sprite", [&](int s) { image->SetSprite(s == 1 ? "a" : "b"); }},
        {"fill", [&](int s) { image->SetFillAmount(0.25f * s); }},
        {"fill past the end", [&](int s) { image->SetFillAmount(s == 1 ? 2.0f : 0.0f); }},
        {"text", [&](int s) { text->SetText(std::to_string(s)); }},
        {"slider", [&](int s) { slider->SetValue(0.5f * s); }},
        {"toggle", [&](int s) { toggle->SetIsOn(s == 1); }},
        {"interactable", [&](int s) { slider->SetInteractable(s == 2); }},
        {"group alpha", [&](int s) { group->SetAlpha(s == 1 ? 0.5f : 1.0f); }},
        {"group blocks", [&](int s) { group->SetBlocksRaycasts(s == 2); }},
        {"group interactable", [&](int s) { group->SetInteractable(s == 2); }},
        {"size",
         [&](int s) {
             rect->SetSizeDelta({10.0f * s, 5});
         }},
        {"anchored position",
         [&](int s) {
             rect->SetAnchoredPosition({1, 1.0f * s});
         }},
        {"screen position",
         [&](int s) {
             rect->SetPosition({300, 10.0f * s});
         }},
        {"pivot",
         [&](int s) {
             rect->SetPivot({0.5f * s, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(1);
        testkit::ResetUiWriteCount();
        for (int frame = 0; frame < 100; ++frame)
            c.set(1);
        EXPECT_EQ(testkit::UiWriteCount(), 0) << "the same value again is no write";
        c.set(2);
        EXPECT_EQ(testkit::UiWriteCount(), 1);
    }
}
