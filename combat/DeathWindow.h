// The window that closes a life for good: it plays the death cinematic,
// blends the camera into a final colour grading, shows how long the life
// lasted and offers one way on, back to the city.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/ui/Text.h"
#include "presentation/PostProcessingSettings.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class Survivor;

class DeathWindow : public Window {
public:
    // The key of the window's one open parameter: the survivor that died.
    static constexpr std::string_view SURVIVOR = "SURVIVOR";
    // The text of the time alive for a player without a start-of-life date.
    static constexpr std::string_view NO_TIME_ALIVE = "-";

    DeathWindow();

    // Refuses the opening, logged, without the survivor; fills the time
    // alive and finds the camera's post-processing settings once.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Listens to the back-to-city button, plays the cinematic and blends in
    // the final colour grading when there are settings to blend.
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The back-to-city button's release: the full load of the city behind
    // the loading screen.
    void BackToCiTy(platform::GameObject* source);

    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    platform::PlayableDirector* Director() const { return m_playableDirector.Get(); }
    platform::Text* TimeAliveValue() const { return m_timeAliveValue.Get(); }
    VantorButton* BackToCityButton() const { return m_backToCity.Get(); }
    PostProcessingSettings* PostProcessing() const { return m_postProcessing.Get(); }
    const std::string& FinaleTexture() const { return m_finaleTexture; }
    float TimeToChangeColor() const { return m_timeToChangeColor; }
    void SetParts(platform::PlayableDirector* director, platform::Text* timeAliveValue,
                  VantorButton* backToCity);
    void SetFinaleTexture(std::string_view lut) { m_finaleTexture = lut; }

    void Awake() override;
    // The window's fields, and: "m_playableDirector", "m_timeAliveValue",
    // "m_backToCity" (paths below the window), "m_finaleTexture" (the colour
    // lookup table's asset key), "m_timeToChangeColor" (seconds), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_playableDirector, "m_playableDirector");
        f(m_timeAliveValue, "m_timeAliveValue");
        f(m_backToCity, "m_backToCity");
    }
    void BindBackToCity(bool bind);

    WidgetPart<platform::PlayableDirector> m_playableDirector;
    WidgetPart<platform::Text> m_timeAliveValue;
    WidgetPart<VantorButton> m_backToCity;
    std::string m_finaleTexture;
    float m_timeToChangeColor = 3.0f;
    platform::Ref<PostProcessingSettings> m_postProcessing;
    platform::Ref<Survivor> m_survivor;
    // The button BackToCiTy listens to, so a rebinding or a second Open
    // never leaves a second subscription.
    platform::Ref<VantorButton> m_boundBackToCity;
};

}  // namespace game
