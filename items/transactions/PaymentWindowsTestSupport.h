// Test fixture for the windows that take a payment: the transaction fixture's
// paying player, an English localization of the test's own and a game UI with
// its window manager and directory, built inactive as the UI root holds them,
// so that the windows have never been awake when they are first opened; and
// short ways to build a window's parts.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "items/transactions/TransactionsTestSupport.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game::testing {

class PaymentWindowsTest : public TransactionTest {
protected:
    void TearDown() override {
        TransactionTest::TearDown();
        platform::Application::SetDataPath(m_previousDataPath);
    }

    // The data folder becomes the test's, with `englishText` as the
    // localization's "localization/LOC_EN". Gives the inactive UI root (its
    // layers, window manager and `directory`): the test builds its windows
    // below it, hands them to the directory and activates the root.
    platform::GameObject* CreateGameUi(const std::string& englishText,
                                       WindowDirectory*& directory) {
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", englishText);
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();

        platform::GameObject* root = platform::GameObject::Create("GameUI");
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        for (GameUILayerTypes type :
             {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay,
              GameUILayerTypes::WindowLevel1, GameUILayerTypes::WindowLevel2}) {
            platform::GameObject* layer = Child(root, std::string(ToString(type)));
            layer->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, layer->AddComponent<platform::Canvas>());
        }
        root->AddComponent<GameUI>()->SetLayers(std::move(layers));
        root->AddComponent<WindowManager>();
        directory = root->AddComponent<WindowDirectory>();
        return root;
    }

    static platform::GameObject* Child(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* child = platform::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    static platform::Image* Image(platform::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<platform::Image>();
    }
    static platform::Text* Text(platform::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<platform::Text>();
    }
    // A button (image, selectable and the game's button of type T).
    template <class T = VantorButton>
    static T* MakeButton(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* go = Child(parent, name);
        go->AddComponent<platform::Image>();
        go->AddComponent<platform::Button>();
        return go->AddComponent<T>();
    }

private:
    std::filesystem::path m_previousDataPath;
};

}  // namespace game::testing
