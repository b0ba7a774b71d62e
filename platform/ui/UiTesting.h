// Test helpers for the UI: a fresh engine, screen and pointer per test, and
// short ways to build canvases and elements at known screen rects.
#pragma once

#include <string_view>

#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform::testkit {

// UI property writes that changed a value since the last reset (see
// UiWriteCounter). A widget refreshed over frames in which nothing changes
// should add none.
inline std::int64_t UiWriteCount() {
    return UiWriteCounter::Count();
}
inline void ResetUiWriteCount() {
    UiWriteCounter::Reset();
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiWriteCounter::Reset();
    }

    static Canvas* MakeCanvas(std::string_view name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // An element whose rect is `local`, measured from the bottom-left corner
    // of its parent's rect.
    static GameObject* MakeElement(Component* parent, std::string_view name, Rect local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(local.position());
        rt->SetSizeDelta(local.size());
        return go;
    }
    static GameObject* MakeElement(GameObject* parent, std::string_view name, Rect local) {
        return MakeElement(parent->transform(), name, local);
    }

    // An element with an image, so the pointer hits it.
    static GameObject* MakeImage(Component* parent, std::string_view name, Rect local) {
        GameObject* go = MakeElement(parent, name, local);
        go->AddComponent<Image>();
        return go;
    }
    static GameObject* MakeImage(GameObject* parent, std::string_view name, Rect local) {
        return MakeImage(parent->transform(), name, local);
    }
};

}  // namespace platform::testkit
