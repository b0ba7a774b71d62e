// The start gate of the first scene: the game starts only on a device that
// reports network reachability; otherwise a fixed message asks for an
// internet connection and nothing starts until the game is restarted.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class VantorText;

class BenchmarkCheck : public platform::Component {
public:
    static constexpr const char* NO_INTERNET_TEXT_SPANISH =
        "Se necesita una conexión a internet para jugar a este juego. Por favor, conecta el "
        "dispositivo y reinicia el juego.";
    static constexpr const char* NO_INTERNET_TEXT =
        "An internet connection is needed in order to play this game. Please connect the "
        "device and restart the game.";

    // Nothing depends on it.
    static bool RequiresBenchmark() { return s_requiresBenchmark; }

    // The objects switched on to start the game; null entries are skipped.
    void SetObjects(const std::vector<platform::GameObject*>& objects);
    void SetInternetParents(platform::GameObject* internetParent,
                            platform::GameObject* noInternetParent);
    void SetNoInternetText(VantorText* text) { m_noInternetText = text; }

    // Switches on every object of the list.
    void BeginGame();

    // The gate is evaluated once, when the scene starts, after the parts
    // named in the scene are found.
    void Awake() override;
    // Paths below the gate's object: "m_objects" (array), "m_internetParent",
    // "m_noInternetParent", "m_noInternetText"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ResolvePaths();

    std::vector<std::string> m_objectPaths;
    std::string m_internetParentPath;
    std::string m_noInternetParentPath;
    std::string m_noInternetTextPath;
    std::vector<platform::Ref<platform::GameObject>> m_objects;
    platform::Ref<platform::GameObject> m_internetParent;
    platform::Ref<platform::GameObject> m_noInternetParent;
    platform::Ref<VantorText> m_noInternetText;

    static constexpr bool s_requiresBenchmark = true;
};

}  // namespace game
