/*
 * Plays a simple animation on the player with the main item hidden, an optional prop in the right
 * hand, and optional input lock and invulnerability. Play records in flags what it took, and End
 * uses them to undo just that. The prop arrives through a load callback that may run after Play
 * has returned. DelayedEnd offers a softer stop: it fires the animator's stop trigger and lets
 * Update count down before calling End.
 */
#include "actors/player/PlayerSimpleAnimSequence.h"

#include "actors/actions/AnimatorHelper.h"
#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/BasicDamageTarget.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "core/util/SimpleAnchor.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(PlayerSimpleAnimSequence);

void PlayerSimpleAnimSequence::SetOwner(platform::GameObject* owner) {
    SimpleAnimSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_survivor = owner->GetComponent<Survivor>();
    m_actorAnchorModule = owner->GetComponent<ActorAnchorModule>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    m_inputController = owner->GetComponent<InputController>();
    m_damageTarget = owner->GetComponent<BasicDamageTarget>();
    // Only these four are reported when missing. The input and damage target are optional, and
    // every use of a component is guarded, so the sequence still runs without them.
    if (!m_survivor || !m_actorAnchorModule || !m_equipmentHelper || !m_animatorHelper)
        platform::Debug::LogError("[ERROR] " + owner->name() +
                                  " needs Survivor, ActorAnchorModule, EquipmentHelper and "
                                  "AnimatorHelper for PlayerSimpleAnimSequence");
}

void PlayerSimpleAnimSequence::Play(int sequencePlayId,
                                    std::shared_ptr<SimpleAnimSequenceParam> sequenceParam,
                                    SequencePlayer* sequencePlayer) {
    SimpleAnimSequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    // Nothing may be taken on this path: End returns early when the sequence isn't running, so it
    // could never be given back.
    if (RunningMode() == SequenceRunningModes::None)
        return;  // the animation could not play
    // Clears what an earlier play may have left, or Update could end the new play on the old
    // countdown.
    m_delayedEnd = false;
    m_hideMainWeapon = false;
    if (m_equipmentHelper) {
        m_equipmentHelper->ToggleEquipmentAnimatorLayer(false);
        // The flag is set only when an item was really hidden, so End doesn't touch an item this
        // play left alone.
        if (m_equipmentHelper->HasMainEquippedItem()) {
            m_equipmentHelper->ToggleHidePrimaryItem(true);
            m_hideMainWeapon = true;
        }
    }
    if (m_lockMovement && m_inputController) {
        m_inputController->ToggleInputExceptPauseButton(false);
        // End goes by this flag and not by m_lockMovement, so the hold on the input is released
        // only if it was taken.
        m_inputLocked = true;
    }
    if (m_setInvulnerable && m_damageTarget) {
        m_damageTarget->SetAsInvulnerable(true, true, false);
        m_madeInvulnerable = true;
    }
    // A sequence without a prop is complete at this point, as the rest of Play only loads one.
    if (m_itemTemplate.RuntimeKey().empty())
        return;
    if (AssetLoader* loader = AssetLoader::Instance()) {
        // The load may outlive this sequence's object.
        platform::Ref<PlayerSimpleAnimSequence> self(this);
        // The callback goes through the weak reference: if the sequence is gone by then, nobody
        // else would remove the prop, so it's destroyed on the spot.
        loader->LoadSceneObject(
            &m_itemTemplate,
            [self](platform::GameObject* prop) {
                if (PlayerSimpleAnimSequence* sequence = self.Get())
                    sequence->PropLoaded(prop);
                else if (prop != nullptr)
                    platform::Object::Destroy(prop);
            },
            true);
    }
}

void PlayerSimpleAnimSequence::PropLoaded(platform::GameObject* prop) {
    if (prop == nullptr) {
        platform::Debug::LogError("[ERROR] Fail loading asset.");
        return;
    }
    // A prop that came too late for its play must not stay in the hand for
    // ever: the newer one replaces it.
    if (platform::GameObject* older = m_assetLoaded.Get(); older != nullptr && older != prop)
        platform::Object::Destroy(older);
    // Stored before the anchoring is tried, so End destroys the prop even when it never reached
    // the hand.
    m_assetLoaded = prop;
    auto* anchor = prop->GetComponent<SimpleAnchor>();
    platform::Transform* hand = nullptr;
    // Without a SimpleAnchor on the prop or a right-hand anchor on the actor, the prop simply
    // stays where it was loaded.
    if (anchor != nullptr && m_actorAnchorModule &&
        m_actorAnchorModule->GetActorAnchor(ActorAnchorTypes::RightHand, hand) && hand != nullptr)
        anchor->SetIntoAnchor(hand);
}

// Doesn't end the sequence itself, so the locks, the hidden item and the prop stay until the
// countdown is over. Calling it again sets the full time anew.
void PlayerSimpleAnimSequence::DelayedEnd() {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    const auto params = Params();
    if (params && m_animatorHelper) {
        if (platform::Animator* animator = m_animatorHelper->GetAnimator())
            animator->SetTrigger(params->StopTriggerParameter);
    }
    m_timer.SetTime(m_delayedEndTime);
    m_delayedEnd = true;
}

void PlayerSimpleAnimSequence::Update() {
    SimpleAnimSequence::Update();
    // The base update may have ended the sequence, and without a DelayedEnd call there is no
    // countdown to run.
    if (RunningMode() == SequenceRunningModes::None || !m_delayedEnd)
        return;
    // Checked before the timer advances, so the end comes one update after the time runs out. With
    // a delay of 0.5 s and frames of 0.25 s, two updates use up the time and the third calls End.
    if (m_timer.HasFinished()) {
        End(SequenceEndModes::Success);
        return;
    }
    m_timer.Update(platform::Time::deltaTime());
}

void PlayerSimpleAnimSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    SimpleAnimSequence::End(endMode);
    // While an item is waiting to be equipped, the primary item stays hidden. The flag is cleared
    // either way, so this play won't reveal it later.
    if (m_hideMainWeapon && m_equipmentHelper &&
        !(m_survivor && m_survivor->IsPendingItemToBeEquipped()))
        m_equipmentHelper->ToggleHidePrimaryItem(false);
    m_hideMainWeapon = false;
    if (m_equipmentHelper)
        m_equipmentHelper->ToggleEquipmentAnimatorLayer(true);
    if (m_inputLocked && m_inputController)
        m_inputController->ToggleInputExceptPauseButton(true);
    m_inputLocked = false;
    // Invulnerability stays on if the separate player switch still asks for it.
    if (m_madeInvulnerable && m_damageTarget && !PlayerInvulnerableSwitchIsOn())
        m_damageTarget->SetAsInvulnerable(false, true, false);
    m_madeInvulnerable = false;
    // The action may still be running when the sequence is cut short, so it's stopped here.
    if (m_playSimpleAnimationActionInstance && m_playSimpleAnimationActionInstance->IsRunning())
        m_playSimpleAnimationActionInstance->Stop(true);
    m_delayedEnd = false;
    if (platform::GameObject* prop = m_assetLoaded.Get())
        platform::Object::Destroy(prop);
    m_assetLoaded.Reset();
}

// Each field is optional, and one missing from the data keeps the value it already had.
void PlayerSimpleAnimSequence::Deserialize(platform::JsonReader& reader) {
    SimpleAnimSequence::Deserialize(reader);
    std::string key;
    if (reader.Optional("m_itemTemplate", key))
        m_itemTemplate = platform::AssetReference(key);
    reader.Optional("m_delayedEndTime", m_delayedEndTime);
    reader.Optional("m_lockMovement", m_lockMovement);
    reader.Optional("m_setInvulnerable", m_setInvulnerable);
}

}  // namespace game
