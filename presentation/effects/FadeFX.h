// Fades an object's material in or out over a short time with an ease, in
// unscaled time, so that it also runs while the game is paused.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

class FadeFX : public platform::Component {
public:
    static constexpr const char* TINT = "_Tint";

    void Play();
    // Takes the renderer's own material; without one the fade disables itself.
    void Init();
    void SetAlpha(float alpha);
    bool IsFinished() const { return m_isFinished; }
    void SetFadeOut(bool fadeOut) { m_fadeOut = fadeOut; }
    void SetDuration(float duration) { m_duration = duration; }

    // "m_fadeOut", "m_duration".
    void Deserialize(platform::JsonReader& reader) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    bool m_fadeOut = true;
    float m_duration = 0.5f;
    platform::Ref<platform::Renderer> m_renderer;
    bool m_isInit = false;
    bool m_isFinished = false;
    platform::Color m_color;
    float m_startTime = 0.0f;
};

}  // namespace game
