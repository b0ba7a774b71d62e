// The player survivor's simple animation: one looped or single animator state
// with an optional prop in the right hand, the hand item hidden meanwhile (the
// radio pose of a dialog, for instance). A delayed end leaves the state by its
// stop trigger and ends a moment later.
#pragma once

#include <memory>

#include "core/timing/Timer.h"
#include "creatures/SimpleAnimSequence.h"
#include "platform/assets/AssetReference.h"

namespace game {

class ActorAnchorModule;
class AnimatorHelper;
class BasicDamageTarget;
class EquipmentHelper;
class InputController;
class Survivor;

// State block: that of SimpleAnimSequence.
class PlayerSimpleAnimSequence : public SimpleAnimSequence {
public:
    // The survivor's components are required; a missing one is logged.
    void SetOwner(platform::GameObject* owner) override;
    void Play(int sequencePlayId, std::shared_ptr<SimpleAnimSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // After the base work: a delayed end finishes once its timer has run.
    void Update() override;
    void End(SequenceEndModes endMode) override;

    // Sets the stop trigger and ends the sequence `DelayedEndTime` seconds
    // later (in the next frame for 0).
    void DelayedEnd();

    // The generic settings, then "m_itemTemplate" (a template key),
    // "m_delayedEndTime", "m_lockMovement" and "m_setInvulnerable".
    void Deserialize(platform::JsonReader& reader) override;
    using SimpleAnimSequence::Deserialize;

    void SetItemTemplate(std::string key) { m_itemTemplate = platform::AssetReference(key); }
    void SetDelayedEndTime(float seconds) { m_delayedEndTime = seconds; }
    void SetLockMovement(bool lock) { m_lockMovement = lock; }
    void SetSetInvulnerable(bool invulnerable) { m_setInvulnerable = invulnerable; }
    // The prop in hand; null until it has loaded.
    platform::GameObject* LoadedProp() const { return m_assetLoaded.Get(); }

private:
    void PropLoaded(platform::GameObject* prop);

    platform::AssetReference m_itemTemplate;
    float m_delayedEndTime = 0.0f;
    bool m_lockMovement = false;
    bool m_setInvulnerable = false;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<ActorAnchorModule> m_actorAnchorModule;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<InputController> m_inputController;
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Ref<platform::GameObject> m_assetLoaded;
    bool m_hideMainWeapon = false;
    bool m_delayedEnd = false;
    // What Play switched, so End undoes exactly that.
    bool m_inputLocked = false;
    bool m_madeInvulnerable = false;
    Timer m_timer;
};

}  // namespace game
