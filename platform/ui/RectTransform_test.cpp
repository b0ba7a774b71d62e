#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/ui/UiTesting.h"

using namespace platform;

namespace {

class RectTransformTest : public testkit::UiTest {};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

}  // namespace

TEST_F(RectTransformTest, RootCanvasFillsTheScreenWhateverItsOwnFields) {
    Canvas* canvas = MakeCanvas();
    auto* rt = canvas->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({50, 50});
    rt->SetSizeDelta({10, 10});
    ExpectRect(rt->worldRect(), {0, 0, 1920, 1080});
    Screen::SetResolution(800, 600);
    ExpectRect(rt->worldRect(), {0, 0, 800, 600});
}

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionPlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    } cases[] = {
        {"centred point anchors",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {40, 20},
         {280, 140, 40, 20}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -5},
         {40, 20},
         {290, 135, 40, 20}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 30},
         {440, 210, 50, 30}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {110, 70, 380, 160}},
        {"stretched horizontally, pinned to the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 25},
         {100, 55, 400, 25}},
        {"pivot shifts a stretched rect that grows",
         {0, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {100, 0},
         {100, 50, 500, 200}},
    };
    Canvas* canvas = MakeCanvas();
    GameObject* parent = MakeElement(canvas, "Parent", {100, 50, 400, 200});
    for (const auto& c : cases) {
        GameObject* go = GameObject::Create("Child");
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->worldRect(), c.expected, c.what);
        Object::DestroyImmediate(go);
    }
}

TEST_F(RectTransformTest, CornersLocalRectAndPositionAgreeAndFollowTheParent) {
    Canvas* canvas = MakeCanvas();
    GameObject* parent = MakeElement(canvas, "Parent", {100, 100, 200, 100});
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.25f, 1});
    rt->SetSizeDelta({0, 0});

    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(100, 100, 0));
    EXPECT_EQ(corners[1], Vector3(100, 200, 0));
    EXPECT_EQ(corners[2], Vector3(300, 200, 0));
    EXPECT_EQ(corners[3], Vector3(300, 100, 0));
    ExpectRect(rt->rect(), {-50, -100, 200, 100}, "around the pivot");
    EXPECT_EQ(rt->position(), Vector2(150, 200));

    rt->SetPosition({400, 500});
    EXPECT_EQ(rt->position(), Vector2(400, 500));
    ExpectRect(rt->worldRect(), {350, 400, 200, 100}, "moved by its pivot");

    parent->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    ExpectRect(rt->worldRect(), {350, 400, 300, 100}, "stretches with the parent");
    EXPECT_TRUE(rt->ContainsScreenPoint({350, 400}));
    EXPECT_FALSE(rt->ContainsScreenPoint({650, 450})) << "the far edges are outside";
}
