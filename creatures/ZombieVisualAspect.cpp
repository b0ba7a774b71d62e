/*
 * Turns one seed into a zombie's look and idle variant. Deserialize supplies the preset and
 * settings, Awake caches the animator hashes and component references, and Start runs the set-up
 * only if the content asks for it. SetupVisualAspect relies on what Awake cached, so it belongs
 * after it.
 */
#include "creatures/ZombieVisualAspect.h"

#include "actors/actions/AnimatorHelper.h"
#include "creatures/ZombieVisualAspectConfigurator.h"
#include "creatures/ZombieVisualPresetSO.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ZombieVisualAspect);

platform::Renderer* ZombieVisualAspect::Renderer() const {
    return m_renderer.Get();
}

void ZombieVisualAspect::SetRenderer(platform::Renderer* renderer) {
    m_renderer = renderer;
}

void ZombieVisualAspect::Deserialize(platform::JsonReader& reader) {
    std::string presetKey;
    // An absent or empty key leaves the preset unset without an error here; a named preset that
    // fails to load is reported.
    if (reader.Optional("m_visualPreset", presetKey) && !presetKey.empty()) {
        m_visualPreset =
            platform::AssetDatabase::Load<ZombieVisualPresetSO>(presetKey, &reader.Errors());
        if (m_visualPreset == nullptr)
            reader.Error("m_visualPreset", "'" + presetKey + "' couldn't be loaded");
    }
    reader.Optional("m_setupRandomAspectOnStart", m_setupRandomAspectOnStart);
    reader.Optional("m_randomSeed", m_randomSeed);
    reader.Optional("m_numberOfIdleAnimations", m_numberOfIdleAnimations);
    reader.Optional("m_idleAnimationSelectorName", m_idleAnimationSelectorName);
    reader.Optional("m_changeIdleAnimationTriggerName", m_changeIdleAnimationTriggerName);
}

void ZombieVisualAspect::Awake() {
    m_idleAnimationSelectorHash = platform::Animator::StringToHash(m_idleAnimationSelectorName);
    m_changeIdleAnimationTriggerHash =
        platform::Animator::StringToHash(m_changeIdleAnimationTriggerName);
    m_animatorHelper = GetComponent<AnimatorHelper>();
    // A renderer given through SetRenderer before this point wins over the search.
    if (!m_renderer && gameObject() != nullptr)
        m_renderer = gameObject()->GetComponentInChildren<platform::Renderer>(true);
}

void ZombieVisualAspect::Start() {
    if (m_setupRandomAspectOnStart)
        SetupVisualAspect(m_randomSeed);
}

void ZombieVisualAspect::SetupVisualAspect(int32_t randomSeed) {
    m_randomSeed = randomSeed;
    if (platform::Renderer* renderer = m_renderer.Get()) {
        if (ZombieVisualAspectConfigurator* configurator =
                ZombieVisualAspectConfigurator::Instance())
            configurator->ConfigureZombie(renderer, m_visualPreset, randomSeed);
    }
    // Returns before the draw, so the idle variant keeps its earlier value, -1 if none was ever
    // drawn.
    if (m_numberOfIdleAnimations <= 0)
        return;
    // Seeding afresh makes the variant depend on the seed and the count alone, whether or not the
    // configurator ran. The upper bound is exclusive: a count of 3 gives 0, 1 or 2.
    const platform::Random::ScopedSeed seeded(randomSeed);
    m_idleAnimation = platform::Random::Range(0, m_numberOfIdleAnimations);
    AnimatorHelper* helper = m_animatorHelper.Get();
    if (platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr) {
        // The variant is set before the trigger so that the transition it starts finds the new
        // number.
        animator->SetInteger(m_idleAnimationSelectorHash, m_idleAnimation);
        animator->SetTrigger(m_changeIdleAnimationTriggerHash);
    }
}

}  // namespace game
