// Tints a renderer briefly: a creature's body when it takes damage, a weapon
// while a melee attack charges. The tint fades in to the flash colour, holds,
// and fades back to the tint the material had before any flash.
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class Renderer;
}

namespace game {

class BasicDamageTarget;
class Damage;

class MaterialFlash : public platform::Component, public IRecyclable {
public:
    // Restarts the flash from the current tint; nothing unless allowed.
    void DoFlash();
    // The damage-applied handler.
    void DoFlash(BasicDamageTarget& damagetarget, const Damage& damage, bool isdead);
    // Blends from the current tint back to the captured one.
    void FadeOutFlash();
    // Without a renderer set, the one on the object is used.
    void SetRenderer(platform::Renderer* renderer);
    // The captured tint back, disabled, and not allowed to flash until the
    // component is enabled again.
    void Recycle(bool recycleAll) override;

    bool IsFlashAllowed() const { return m_doDamageColorFlash; }
    const platform::Color& OriginalFlashColor() const { return m_originalFlashColor; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Fields: "m_flashColor", "m_flashFadeInTime", "m_flashRestTime",
    // "m_flashFadeOut", "m_shaderTintPropertyName", "m_registerToDamage".
    void Deserialize(platform::JsonReader& reader) override;

    platform::Color m_flashColor{4.0f, 0.0f, 0.0f, 1.0f};
    float m_flashFadeInTime = 0.1f;
    float m_flashRestTime = 0.5f;
    float m_flashFadeOut = 0.3f;
    std::string m_shaderTintPropertyName = "_Tint2";
    bool m_registerToDamage = true;

private:
    platform::Renderer* Renderer() const;
    platform::Color CurrentTint() const;
    void SetTint(const platform::Color& color);

    mutable platform::Ref<platform::Renderer> m_renderer;
    platform::Color m_originalFlashColor = platform::Color::white();
    int m_flashShaderProperty = 0;
    platform::Color m_targetFlashColor = platform::Color::white();
    platform::Color m_startColor = platform::Color::white();
    float m_currentFlashBlendTime = 0.0f;
    float m_timeToReachTargetFlash = 0.0f;
    float m_flashAnimationWholeTime = 0.0f;
    bool m_doDamageColorFlash = true;
    platform::Ref<BasicDamageTarget> m_myDamageTarget;
    float m_currentAnimationTime = 0.0f;
    bool m_fadingOut = false;
    bool m_firstEnableDone = false;
};

}  // namespace game
