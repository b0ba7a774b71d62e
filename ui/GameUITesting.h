// Test support for screens and windows: the game UI as a play scene holds
// it, built by hand. Its seven layers (Floating, Gameplay and the five window
// levels) are canvases with canvas groups, in drawing order; the root holds
// the window manager, the drag camera is its own object, and the window
// directory sits on a child of the root. The root stays inactive until the
// test's windows are in, as a scene wakes them all at once. Included by
// tests only.
#pragma once

#include <utility>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game::testing {

// The layers of the game UI, in drawing order.
inline constexpr GameUILayerTypes kGameUILayers[] = {
    GameUILayerTypes::Floating,     GameUILayerTypes::Gameplay,     GameUILayerTypes::WindowLevel1,
    GameUILayerTypes::WindowLevel2, GameUILayerTypes::WindowLevel3, GameUILayerTypes::WindowLevel4,
    GameUILayerTypes::WindowLevel5,
};

struct TestGameUI {
    platform::GameObject* root = nullptr;
    GameUI* gameUI = nullptr;
    DragCamera* dragCamera = nullptr;
    WindowDirectory* directory = nullptr;

    // Where the windows go: the directory's object.
    platform::Transform* WindowParent() const { return directory->transform(); }
    // A plain window of that type under the directory, named after it.
    Window* AddWindow(WindowTypes type) const {
        platform::GameObject* go = platform::GameObject::Create(ToString(type));
        go->transform()->SetParent(WindowParent(), false);
        auto* window = go->AddComponent<Window>();
        window->SetWindowType(type);
        return window;
    }
    // The directory lists `windows` and the root wakes with them.
    void Start(std::vector<Window*> windows) const {
        directory->SetWindows(std::move(windows));
        root->SetActive(true);
    }
};

// The game UI, its root still inactive; `Start` wakes it.
inline TestGameUI BuildGameUI() {
    TestGameUI ui;
    ui.root = platform::GameObject::Create("GameUI");
    ui.root->SetActive(false);
    std::vector<GameUILayer> layers;
    int order = 0;
    for (GameUILayerTypes type : kGameUILayers) {
        platform::GameObject* go = platform::GameObject::Create(ToString(type));
        go->AddComponent<platform::RectTransform>();
        auto* canvas = go->AddComponent<platform::Canvas>();
        canvas->SetSortingOrder(order++);
        go->AddComponent<platform::CanvasGroup>();
        layers.emplace_back(type, canvas, IsWindowLevel(type));
    }
    ui.dragCamera = platform::GameObject::Create("Drag")->AddComponent<DragCamera>();
    ui.gameUI = ui.root->AddComponent<GameUI>();
    ui.gameUI->SetLayers(std::move(layers));
    ui.gameUI->SetDragCamera(ui.dragCamera);
    ui.root->AddComponent<WindowManager>();
    platform::GameObject* directoryObject = platform::GameObject::Create("Directory");
    directoryObject->transform()->SetParent(ui.root->transform(), false);
    ui.directory = directoryObject->AddComponent<WindowDirectory>();
    return ui;
}

}  // namespace game::testing
