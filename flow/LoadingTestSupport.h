// Test fixture for the tests that load scenes as the game does: scene files
// of the fixture's own, and a loading that started from "Home" under a game UI
// holding the loading canvas and screen. `Fixture` is a UI fixture (one that
// offers MakeCanvas).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "ui/GameUI.h"

namespace game::testing {

template <class Fixture>
class LoadingTest : public Fixture {
protected:
    // "scenes/<name>.json": one object named "<name> Object"; `components`,
    // when given, is the rest of that object's fields, from its comma on.
    void WriteScene(const std::string& name, const std::string& components = "") {
        this->WriteFile("scenes/" + name + ".json",
                        R"({"objects": [ {"name": ")" + name + R"( Object")" + components + "} ]}");
    }

    // Loads "Home" (a scene the test wrote), builds the game UI kept across
    // scene loads with its loading canvas and screen, lets the game's start-up
    // fail (its object is inactive) so that a loading's scene-and-player
    // initialisation places no player, and starts a loading of "Home": the
    // scene the player is in then came through the loading, and a failed
    // loading has somewhere to go back to. The test runs the loading to its
    // end. Null, with a failure recorded, when a load is refused.
    LoadingInitBootstrap* StartLoadingFromHome() {
        using platform::GameObject;
        if (!platform::SceneManager::LoadScene("Home")) {
            ADD_FAILURE() << "the scene \"Home\" did not load";
            return nullptr;
        }
        GameObject* uiRoot = GameObject::Create("Game UI");
        GameObject::DontDestroyOnLoad(uiRoot);
        GameUI* ui = uiRoot->AddComponent<GameUI>();
        platform::Canvas* canvas = Fixture::MakeCanvas("Loading Canvas");
        canvas->transform()->SetParent(uiRoot->transform(), false);
        GameObject* screenObject = GameObject::Create("Loading Screen");
        screenObject->transform()->SetParent(canvas->transform(), false);
        screenObject->AddComponent<platform::CanvasGroup>();
        screenObject->AddComponent<LoadingScreen>();
        ui->SetLoadingCanvas(canvas, screenObject);
        {
            platform::LogCapture quiet;
            GameObject* initObject = GameObject::Create("Game Init");
            auto* init = initObject->AddComponent<GameInitBootstrap>();
            initObject->SetActive(false);
            init->StartInit(nullptr);
        }
        auto* loader = GameObject::Create("Loader")->AddComponent<LoadingInitBootstrap>();
        if (!loader->LoadScene("Home", nullptr)) {
            ADD_FAILURE() << "the loading of \"Home\" did not start";
            return nullptr;
        }
        return loader;
    }
};

}  // namespace game::testing
