#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

// Hears every pointer event and notes it as "<object>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
             std::to_string(static_cast<int>(e.delta.y)));
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override {
        GameObject* dragged = e.pointerDrag.Get();
        Note("drop " + (dragged != nullptr ? dragged->name() : std::string("?")));
    }

private:
    void Note(const std::string& what) { g_log.push_back(gameObject()->name() + ":" + what); }
};

class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        g_log.push_back(gameObject()->name() + ":click");
    }
};

// Notes each scroll with its delta, and whether the delta is still on the
// event data after the event.
class Scroller : public Component, public IScrollHandler {
public:
    void OnScroll(PointerEventData& e) override {
        g_log.push_back(gameObject()->name() + ":scroll " +
                        std::to_string(static_cast<int>(e.scrollDelta.x)) + "," +
                        std::to_string(static_cast<int>(e.scrollDelta.y)));
    }
};

class EventSystemTest : public testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
    }
};

}  // namespace

TEST_F(EventSystemTest, ClickGoesToTheNearestHandlerUpFromTheTarget) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeImage(canvas, "Panel", {0, 0, 500, 500});
    panel->AddComponent<ClickOnly>();
    GameObject* button = MakeImage(panel, "Button", {10, 10, 100, 40});
    int clicks = 0;
    auto connection = button->AddComponent<Button>()->onClick.Connect([&] { ++clicks; });
    GameObject* label = MakeElement(button, "Label", {0, 0, 100, 40});
    label->AddComponent<Text>();

    EXPECT_TRUE(EventSystem::Click(label));
    EXPECT_EQ(clicks, 1) << "the label's parent button takes it";
    EXPECT_TRUE(g_log.empty()) << "and the panel behind hears nothing";

    EXPECT_TRUE(EventSystem::Click(Vector2{300, 300}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Panel:click"}));
    EXPECT_TRUE(EventSystem::Click(Vector2{50, 30}));
    EXPECT_EQ(clicks, 2) << "the button is over the panel";
    EXPECT_FALSE(EventSystem::Click(Vector2{900, 900})) << "nothing there";
}

TEST_F(EventSystemTest, TargetsThePointerCannotReachHearNothing) {
    struct Case {
        const char* what;
        void (*spoil)(GameObject* target, GameObject* window);
    } cases[] = {
        {"inactive target", [](GameObject* t, GameObject*) { t->SetActive(false); }},
        {"inactive window", [](GameObject*, GameObject* w) { w->SetActive(false); }},
        {"disabled handler",
         [](GameObject* t, GameObject*) { t->GetComponent<Recorder>()->SetEnabled(false); }},
        {"disabled nested canvas",
         [](GameObject*, GameObject* w) { w->AddComponent<Canvas>()->SetEnabled(false); }},
        {"canvas group not blocking raycasts",
         [](GameObject*, GameObject* w) {
             w->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        g_log.clear();
        Canvas* canvas = MakeCanvas();
        GameObject* window = MakeElement(canvas, "Window", {0, 0, 400, 400});
        GameObject* target = MakeImage(window, "Target", {0, 0, 100, 100});
        target->AddComponent<Recorder>();
        c.spoil(target, window);

        EXPECT_FALSE(EventSystem::Click(target)) << c.what;
        EXPECT_FALSE(EventSystem::Click(Vector2{50, 50})) << c.what;
        EXPECT_FALSE(EventSystem::BeginDrag(target)) << c.what;
        EXPECT_TRUE(g_log.empty()) << c.what;
    }
}

TEST_F(EventSystemTest, WidgetsThatAreNotInteractableSwallowTheClick) {
    struct Case {
        const char* what;
        void (*lock)(Button* button, GameObject* window);
    } cases[] = {
        {"button not interactable", [](Button* b, GameObject*) { b->SetInteractable(false); }},
        {"window's group not interactable",
         [](Button*, GameObject* w) { w->AddComponent<CanvasGroup>()->SetInteractable(false); }},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        g_log.clear();
        Canvas* canvas = MakeCanvas();
        canvas->gameObject()->AddComponent<ClickOnly>();
        GameObject* window = MakeElement(canvas, "Window", {0, 0, 400, 400});
        auto* button = MakeImage(window, "Button", {0, 0, 100, 100})->AddComponent<Button>();
        int clicks = 0;
        auto connection = button->onClick.Connect([&] { ++clicks; });
        c.lock(button, window);

        EventSystem::Click(button->gameObject());
        EventSystem::Click(Vector2{50, 50});
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_TRUE(g_log.empty()) << c.what << ": the click does not pass to the canvas";
        EXPECT_FALSE(button->IsInteractable()) << c.what;
    }
}

TEST_F(EventSystemTest, RaycastPicksTheTopmostTarget) {
    Canvas* low = MakeCanvas("Low", 5);
    Canvas* high = MakeCanvas("High", 10);
    Canvas* later = MakeCanvas("Later", 5);
    MakeImage(low, "LowImage", {0, 0, 100, 100});
    MakeImage(later, "LaterImage", {0, 0, 100, 100});
    GameObject* first = MakeImage(high, "First", {0, 0, 100, 100});
    GameObject* second = MakeImage(high, "Second", {50, 0, 100, 100});
    MakeImage(first, "FirstChild", {0, 0, 20, 20});
    GameObject* popup = MakeElement(low, "Popup", {0, 0, 300, 300});
    auto* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(20);
    MakeImage(popup, "PopupImage", {200, 200, 50, 50});
    MakeImage(popup, "QuietImage", {0, 0, 300, 300})
        ->GetComponent<Image>()
        ->SetRaycastTarget(false);

    struct Case {
        Vector2 point;
        const char* top;
    } cases[] = {
        {{10, 10}, "FirstChild"},  // a child draws over its parent
        {{30, 50}, "First"},
        {{60, 50}, "Second"},        // a later sibling draws over an earlier one
        {{210, 210}, "PopupImage"},  // a nested canvas with its own order
        {{120, 120}, nullptr},
    };
    for (const auto& c : cases) {
        GameObject* hit = EventSystem::Raycast(c.point);
        EXPECT_EQ(hit != nullptr ? hit->name() : "none", c.top ? c.top : "none");
    }

    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({60, 50}, hits);
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "First", "LaterImage", "LowImage"}))
        << "by sorting order, then the canvas enabled later";

    second->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    high->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({60, 50})->name(), "LaterImage");
}

TEST_F(EventSystemTest, ReleaseElsewhereOrADragCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    GameObject* a = MakeImage(canvas, "A", {0, 0, 100, 100});
    GameObject* b = MakeImage(canvas, "B", {200, 0, 100, 100});
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();

    EventSystem::PointerDown(Vector2{50, 50});
    EventSystem::PointerUp(Vector2{250, 50});
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:down", "A:up"}));

    g_log.clear();
    EventSystem::PointerDown(a);
    EventSystem::BeginDrag(a);
    EventSystem::EndDrag(a);
    EventSystem::PointerUp(a);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:down", "A:begin", "A:drop A", "A:end", "A:up"}));

    g_log.clear();
    EXPECT_TRUE(EventSystem::Click(a));
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, DragMovesTheDraggedObjectAndDropsOnWhatLiesBelow) {
    Canvas* canvas = MakeCanvas();
    GameObject* slotA = MakeImage(canvas, "SlotA", {0, 0, 100, 100});
    GameObject* slotB = MakeImage(canvas, "SlotB", {200, 0, 100, 100});
    slotA->AddComponent<Recorder>();
    slotB->AddComponent<Recorder>();
    GameObject* icon = MakeImage(slotA, "Icon", {10, 10, 80, 80});
    // The icon follows the pointer; it must not hide the slot it is dropped on.
    auto* group = icon->AddComponent<CanvasGroup>();

    ASSERT_TRUE(EventSystem::BeginDrag(icon)) << "the slot above the icon handles the drag";
    EXPECT_TRUE(EventSystem::IsDragging());
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(EventSystem::Drag({150, 60}));
    EXPECT_TRUE(EventSystem::Drag({250, 40}));
    EXPECT_TRUE(EventSystem::EndDrag(Vector2{250, 40}));
    EXPECT_FALSE(EventSystem::IsDragging());
    EXPECT_FALSE(EventSystem::Drag({0, 0}));
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"SlotA:begin", "SlotA:drag 100,10", "SlotA:drag 100,-20",
                                        "SlotB:drop SlotA", "SlotA:end"}));

    g_log.clear();
    EventSystem::BeginDrag(slotA);
    EXPECT_FALSE(EventSystem::EndDrag(Vector2{900, 900})) << "dropped on nothing";
    EXPECT_EQ(g_log, (std::vector<std::string>{"SlotA:begin", "SlotA:end"}));
}

TEST_F(EventSystemTest, DraggedObjectDestroyedMidDragEndsTheDragQuietly) {
    Canvas* canvas = MakeCanvas();
    GameObject* slot = MakeImage(canvas, "Slot", {0, 0, 100, 100});
    slot->AddComponent<Recorder>();
    ASSERT_TRUE(EventSystem::BeginDrag(slot));
    Object::DestroyImmediate(slot);
    EXPECT_FALSE(EventSystem::Drag({10, 10}));
    EXPECT_FALSE(EventSystem::IsDragging());
    EXPECT_FALSE(EventSystem::EndDrag(Vector2{10, 10}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Slot:begin"}));
}

TEST_F(EventSystemTest, HandlerSwitchedOffByAnEarlierOneOnTheSameObjectIsSkipped) {
    // Turns off the other click handler on its object when clicked.
    class Closer : public Component, public IPointerClickHandler {
    public:
        void OnPointerClick(PointerEventData&) override {
            g_log.push_back("closer");
            gameObject()->GetComponent<ClickOnly>()->SetEnabled(false);
        }
    };
    Canvas* canvas = MakeCanvas();
    GameObject* close = MakeImage(canvas, "Close", {0, 0, 10, 10});
    close->AddComponent<Closer>();
    close->AddComponent<ClickOnly>();
    EXPECT_TRUE(EventSystem::Click(close));
    EXPECT_EQ(g_log, (std::vector<std::string>{"closer"}));
}

TEST_F(EventSystemTest, ScrollGoesToTheNearestScrollHandlerWithItsPixelDelta) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = MakeImage(canvas, "View", {0, 0, 400, 400});
    view->AddComponent<Scroller>();
    GameObject* item = MakeImage(view, "Item", {0, 0, 100, 100});
    item->AddComponent<ClickOnly>();  // a click handler does not take scrolls
    GameObject* other = MakeImage(canvas, "Other", {500, 0, 100, 100});

    EXPECT_TRUE(EventSystem::Scroll(Vector2{50, 50}, {0, -3}));
    EXPECT_TRUE(EventSystem::Scroll(item, {2, 1}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"View:scroll 0,-3", "View:scroll 2,1"}));
    EXPECT_EQ(EventSystem::currentEventData().scrollDelta, Vector2()) << "only during the event";

    g_log.clear();
    EXPECT_FALSE(EventSystem::Scroll(other, {0, 1})) << "no scroll handler up from it";
    EXPECT_FALSE(EventSystem::Scroll(Vector2{900, 900}, {0, 1})) << "over nothing";
    view->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(EventSystem::Scroll(item, {0, 1})) << "the pointer cannot reach it";
    EXPECT_TRUE(g_log.empty());
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheMouseAndEachFinger) {
    Input::Reset();
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas, "Button", {0, 0, 100, 100});
    MakeElement(canvas, "Empty", {200, 0, 100, 100});  // a rect without a graphic

    Input::SetMousePosition({50, 50});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::SetMousePosition({250, 50});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1)) << "finger 1 is not down";

    Input::SetTouch(0, {250, 50});
    Input::SetTouch(1, {50, 50});
    Engine::RunFrame(0.02f);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0)) << "finger 0 is over empty space";
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));

    Input::ReleaseTouch(1);
    Engine::RunFrames(2, 0.02f);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    Input::Reset();
}
