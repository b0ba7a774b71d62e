// A zombie's own looks: asks the scene's configurator to paint its body from
// the zombie kind's presets with a seed (its server id), and picks its idle
// variant with the same seed, so every machine shows the zombie alike.
#pragma once

#include <cstdint>
#include <string>

#include "creatures/NpcInitBootstrapInterfaces.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Renderer;
}

namespace game {

class AnimatorHelper;
class ZombieVisualPresetSO;

class ZombieVisualAspect : public platform::Component, public IVisualAspect {
public:
    // Looks through the configurator (when a renderer is set and one exists),
    // then the idle variant: the shared random stream is seeded for the draw
    // and left as it was.
    void SetupVisualAspect(int32_t randomSeed) override;

    int32_t RandomSeed() const { return m_randomSeed; }
    // The idle variant of the last set-up; -1 before one.
    int IdleAnimation() const { return m_idleAnimation; }
    const ZombieVisualPresetSO* VisualPreset() const { return m_visualPreset; }
    void SetVisualPreset(const ZombieVisualPresetSO* preset) { m_visualPreset = preset; }
    platform::Renderer* Renderer() const;
    void SetRenderer(platform::Renderer* renderer);
    void SetNumberOfIdleAnimations(int count) { m_numberOfIdleAnimations = count; }

    // All optional: "m_visualPreset" (a definition key), "m_setupRandomAspectOnStart",
    // "m_randomSeed", "m_numberOfIdleAnimations", "m_idleAnimationSelectorName",
    // "m_changeIdleAnimationTriggerName". The body renderer is the first
    // renderer of the object and its children.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;

private:
    const ZombieVisualPresetSO* m_visualPreset = nullptr;
    bool m_setupRandomAspectOnStart = false;
    int32_t m_randomSeed = 0;
    platform::Ref<platform::Renderer> m_renderer;
    int m_numberOfIdleAnimations = 0;
    std::string m_idleAnimationSelectorName;
    std::string m_changeIdleAnimationTriggerName;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    int m_idleAnimationSelectorHash = 0;
    int m_changeIdleAnimationTriggerHash = 0;
    int m_idleAnimation = -1;
};

}  // namespace game
