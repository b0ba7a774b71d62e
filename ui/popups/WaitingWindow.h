// The window shown while the game waits for the server: a title, a message
// and a running effect. It cannot answer anything; whoever opened it closes
// it once the wait is over.
#pragma once

#include <string_view>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class WaitingWindow : public Window {
public:
    // Localization keys, both required.
    static constexpr std::string_view TITLE_KEY = "Title";
    static constexpr std::string_view MESSAGE_KEY = "Message";

    WaitingWindow();

    // Refuses the opening when "Title" or "Message" is missing; otherwise
    // shows both localized and starts the effect.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // The effect cannot start while the window is still inactive at its
    // first opening, so it is started again once the window shows.
    void Open(bool playSound) override;

    platform::Text* TitleLabel() const { return m_titleLabel.Get(); }
    void SetTitleLabel(platform::Text* label) { m_titleLabel.Set(label); }
    platform::Text* MessageLabel() const { return m_messageLabel.Get(); }
    void SetMessageLabel(platform::Text* label) { m_messageLabel.Set(label); }
    platform::ParticleSystem* Particles() const { return m_particleSystem.Get(); }
    void SetParticles(platform::ParticleSystem* particles) { m_particleSystem.Set(particles); }

    void Awake() override;
    // The window's fields, and "m_titleLabel", "m_messageLabel",
    // "m_particleSystem" (paths below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleLabel, "m_titleLabel");
        f(m_messageLabel, "m_messageLabel");
        f(m_particleSystem, "m_particleSystem");
    }
    void PlayEffect();

    WidgetPart<platform::Text> m_titleLabel;
    WidgetPart<platform::Text> m_messageLabel;
    WidgetPart<platform::ParticleSystem> m_particleSystem;
};

}  // namespace game
