// Test fixture for the widgets: a fresh UI with a canvas, the built-in click
// sound and button materials in a temporary definitions folder, and a sound
// manager whose plays the test can read back.
#pragma once

#include <string>
#include <vector>

#include "city_survivors/Gestures.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UiTesting.h"
#include "presentation/AudioCue.h"
#include "presentation/SoundManager.h"

namespace game::testing {

class WidgetTest : public platform::testkit::UiTest {
protected:
    struct Played {
        std::string key;
        platform::Vector3 position;
    };

    void SetUp() override {
        UiTest::SetUp();
        WriteFile("definitions/Sounds/Click.json", R"({"type": "AudioClip", "m_length": 0.2})");
        constexpr std::string_view kCue =
            R"({"type": "AudioCueSO", "m_playList": {"m_soundList": ["Sounds/Click"]}})";
        WriteFile("definitions/Sounds/GeneralClick.json", kCue);
        WriteFile("definitions/Sounds/Tap.json", kCue);
        WriteFile("definitions/Sounds/Release.json", kCue);
        WriteFile("definitions/DisabledButtonMaterial.json", R"({"type": "UIMaterial"})");
        WriteFile("definitions/RequireSomethingButtonMaterial.json", R"({"type": "UIMaterial"})");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        m_sounds = platform::GameObject::Create("Sounds")->AddComponent<SoundManager>();
        m_sounds->OnSoundPlayed.Subscribe(this,
                                          [this](const AudioCueSO* cue, platform::Vector3 at) {
                                              m_played.push_back({cue->key(), at});
                                          });
        m_canvas = MakeCanvas();
    }
    static const AudioCueSO* Cue(std::string_view key) {
        return platform::AssetDatabase::Load<AudioCueSO>(key);
    }
    std::vector<std::string> PlayedKeys() const {
        std::vector<std::string> keys;
        for (const Played& p : m_played)
            keys.push_back(p.key);
        return keys;
    }

    platform::Canvas* m_canvas = nullptr;
    SoundManager* m_sounds = nullptr;
    std::vector<Played> m_played;
};

}  // namespace game::testing
