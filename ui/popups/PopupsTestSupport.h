// Test fixture for the popups: a game UI with its window manager and
// directory, built inactive as the UI root holds them, an English
// localization file, and helpers that build the popups' parts below a window.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetTesting.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game::testing {

class PopupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        platform::Application::SetPersistentDataPath(Root() / "data");
        // Stored preferences come from the test's own folder, empty.
        platform::PlayerPrefs::Load();
        WriteFile("localization/LOC_EN", LocalizationText());
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();

        root = platform::GameObject::Create("GameUI");
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        for (GameUILayerTypes type :
             {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay,
              GameUILayerTypes::WindowLevel1, GameUILayerTypes::WindowLevel2,
              GameUILayerTypes::WindowLevel3}) {
            platform::GameObject* layer = Child(root, std::string(ToString(type)));
            layer->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, layer->AddComponent<platform::Canvas>());
        }
        root->AddComponent<GameUI>()->SetLayers(std::move(layers));
        root->AddComponent<WindowManager>();
        directory = root->AddComponent<WindowDirectory>();
    }
    void TearDown() override {
        WidgetTest::TearDown();
        platform::Application::SetDataPath(m_previousDataPath);
        platform::Application::SetPersistentDataPath({});
    }

    // The lines of the English localization file; fixtures add their own.
    virtual std::string LocalizationText() const {
        return "WAIT_TITLE,Connecting\nWAIT_MESSAGE,Please wait\n"
               "INFO_TITLE,Update\nINFO_MESSAGE,A new version is out\n"
               "REMOVE_KEY,Remove\nNOTIFICATIONS_TITLE_KEY,Stay informed\n"
               "_DISCARD,Turn away\n"
               "NOTIFICATION_ERROR_NAME_KEY,Notifications are off\n"
               "NOTIFICATION_ERROR_DESC_KEY,Turn them on in settings\n";
    }

    // A window of class T and kind `type` on its own object under the root.
    template <class T>
    T* AddWindow(WindowTypes type, const std::string& name) {
        platform::GameObject* go = Child(root, name);
        auto* window = go->template AddComponent<T>();
        window->SetWindowType(type);
        window->SetCloseButton(MakeButton(go, "Close"));
        return window;
    }
    // Lists the windows and wakes the UI root.
    void Start(std::vector<Window*> windows) {
        directory->SetWindows(std::move(windows));
        root->SetActive(true);
    }

    static platform::GameObject* Child(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* child = platform::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    template <class T = platform::Text>
    static T* Label(platform::Component* parent, const std::string& name) {
        return Child(parent->gameObject(), name)->template AddComponent<T>();
    }
    static VantorButton* MakeButton(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* go = Child(parent, name);
        go->AddComponent<platform::Image>();
        go->AddComponent<platform::Button>();
        return go->AddComponent<VantorButton>();
    }
    static VantorButton* MakeButton(platform::Component* parent, const std::string& name) {
        return MakeButton(parent->gameObject(), name);
    }
    // A tap as the event system ends it: the release of a press that went
    // down on the button.
    static void Tap(VantorButton* button) {
        platform::PointerEventData data;
        data.pointerPress = button->gameObject();
        button->OnPointerDown(data);
        button->OnPointerUp(data);
    }

    static bool Shown(const platform::Component* part) { return part->gameObject()->activeSelf(); }

    platform::GameObject* root = nullptr;
    WindowDirectory* directory = nullptr;

private:
    std::filesystem::path m_previousDataPath;
};

}  // namespace game::testing
