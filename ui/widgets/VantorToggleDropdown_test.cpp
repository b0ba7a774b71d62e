#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"
#include "ui/widgets/VantorDropdown.h"
#include "ui/widgets/VantorToggle.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;

class VantorToggleTest : public testing::WidgetTest {
protected:
    VantorToggle* MakeToggle(bool isOn) {
        GameObject* go = MakeImage(m_canvas, "Music", {0, 0, 50, 50});
        go->AddComponent<platform::Toggle>()->SetIsOnWithoutNotify(isOn);
        return go->AddComponent<VantorToggle>();
    }
};

TEST_F(VantorToggleTest, SwitchingPlaysTheSoundUnlessTurnedOffSilently) {
    struct Case {
        const char* name;
        bool startOn;
        bool soundWhenOff;
        const char* ownSound;
        bool useDefault;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"on, default", false, true, nullptr, true, {"Sounds/GeneralClick"}},
        {"on, own sound", false, true, "Sounds/Tap", false, {"Sounds/Tap"}},
        {"on, no sound at all", false, true, nullptr, false, {}},
        {"off, sound when off", true, true, nullptr, true, {"Sounds/GeneralClick"}},
        {"off, silent when off", true, false, "Sounds/Tap", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VantorToggle* toggle = MakeToggle(c.startOn);
        toggle->SetSoundWhenToggleOff(c.soundWhenOff);
        toggle->SetUseDefaultAudioClipIfNull(c.useDefault);
        if (c.ownSound != nullptr)
            toggle->SoundCue().SetAudioCueSO(Cue(c.ownSound));
        m_played.clear();
        EventSystem::Click(toggle->gameObject());
        EXPECT_NE(toggle->Toggle()->isOn(), c.startOn);
        EXPECT_EQ(PlayedKeys(), c.played);
        GameObject::DestroyImmediate(toggle->gameObject());
    }
}

TEST_F(VantorToggleTest, ADisabledToggleStopsListening) {
    VantorToggle* toggle = MakeToggle(false);
    toggle->SetEnabled(false);
    toggle->Toggle()->SetIsOn(true);
    EXPECT_TRUE(m_played.empty());
    toggle->SetEnabled(true);
    toggle->Toggle()->SetIsOn(false);
    EXPECT_EQ(m_played.size(), 1u);
}

using VantorDropdownTest = testing::WidgetTest;

TEST_F(VantorDropdownTest, SoundsWhenTappedAndAgainWhenAValueIsChosen) {
    GameObject* go = MakeImage(m_canvas, "Language", {0, 0, 120, 30});
    auto* dropdown = go->AddComponent<platform::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"English", "Español"});
    auto* vantor = go->AddComponent<VantorDropdown>();
    EventSystem::Click(go);
    EXPECT_EQ(PlayedKeys(), (std::vector<std::string>{"Sounds/GeneralClick"}));
    dropdown->SetValue(1);
    EXPECT_EQ(m_played.size(), 2u);
    dropdown->SetValue(1);  // no change, no sound
    EXPECT_EQ(m_played.size(), 2u);

    vantor->SoundCue().SetAudioCueSO(Cue("Sounds/Tap"));
    dropdown->SetValue(0);
    EXPECT_EQ(m_played.back().key, "Sounds/Tap");
    vantor->SoundCue().SetAudioCueSO(nullptr);
    vantor->SetUseDefaultAudioClipIfNull(false);
    m_played.clear();
    EventSystem::Click(go);
    EXPECT_TRUE(m_played.empty());
}

}  // namespace
}  // namespace game
