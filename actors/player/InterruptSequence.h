// Cuts off whatever the survivor is doing: mainly the breaking of an equipped
// item, which is removed with its destruction effect while a short break
// animation plays, and afterwards replaced from the bag when configured to.
// Without an item id it plays a plain interrupting animation.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  i32  the broken item's ItemIds number (0 when the sequence has no
//           record), always written, so readers never lose their place.
#pragma once

#include <memory>
#include <string>

#include "actors/actions/EquipableActionParameter.h"
#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "items/definitions/ItemIds.h"
#include "platform/math/Color.h"

namespace game {

class ActionControllerPlayer;
class BaseMovementController;
class BreakEquipableAction;
class ContextualActionUser;
class EquipableItem;
class EquipmentHelper;
class HumanAnimatorHelper;
class SurvivorInventoryUser;
class WeaponSO;

class InterruptSequenceParam : public SequenceParam {
public:
    explicit InterruptSequenceParam(SequenceTypes sequenceType = SequenceTypes::Interrupt)
        : SequenceParam(sequenceType) {}

    ItemIds BrokenItemId() const { return m_brokenItemId; }
    void SetBrokenItemId(ItemIds id) { m_brokenItemId = id; }
    // The item object to break instead of the hand item; none by default.
    EquipableItem* OptionalItemToBreak() const { return m_optionalItemToBreak.Get(); }
    void SetOptionalItemToBreak(EquipableItem* item) { m_optionalItemToBreak = item; }

    // Also the same broken item id.
    bool IsEqualTo(const SequenceParam* other) const override;
    void Recycle(bool recycleAll) override;

private:
    ItemIds m_brokenItemId = ItemIds::None;
    platform::Ref<EquipableItem> m_optionalItemToBreak;
};

// Plays the break action and a "broken" label; always lasts one second.
class EquipableBrokenStep : public SequenceStep<InterruptSequenceParam> {
public:
    // How long the label floats over the survivor.
    static constexpr float BROKEN_LABEL_SECONDS = 1.5f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;

    // Fields: "m_brokenIcon", "m_messageKey", "m_labelTextColor",
    // "m_labelTemplate", "m_breakActionTemplate" (an object template id),
    // "m_stateName".
    void Deserialize(platform::JsonReader& reader);

private:
    // The item's name, a space and m_messageKey over the owner, when the item
    // database knows the broken item and a floating UI manager exists.
    void ShowBrokenLabel();

    std::string m_brokenIcon;
    std::string m_messageKey = "broken";
    platform::Color m_labelTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::string m_labelTemplate;
    std::string m_breakActionTemplate;
    std::string m_stateName = "BreakItems";
    EquipableActionParameter m_breakActionParameter;
    Timer m_timer{1.0f};
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<BreakEquipableAction> m_breakActionInstance;
};

// Plays the simple interrupting animation until it ends.
class GenericInterruptStep : public SequenceStep<InterruptSequenceParam> {
public:
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;

    // Fields: "m_simpleAnimationInterrupt" (an object template id),
    // "m_stateName".
    void Deserialize(platform::JsonReader& reader);

private:
    std::string m_simpleAnimationInterrupt;
    std::string m_stateName = "BreakItems";
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<PlaySimpleAnimationActionController> m_simpleAnimationInterruptInstance;
    bool m_thereIsActionInstance = false;
    PlaySimpleAnimationActionParameters m_playSimpleAnimationActionParameters;
};

class InterruptSequence : public Sequence<InterruptSequenceParam> {
public:
    void SetOwner(platform::GameObject* owner) override;
    // Gives the survivor back its movement and contextual actions, then, when
    // a weapon broke, equips its replacement from the bag.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // Refuses a broken item id that is not the hand item's.
    ErrorRegistry& CanBePlayed(const std::shared_ptr<InterruptSequenceParam>& param) override;
    void Play(int sequencePlayId, std::shared_ptr<InterruptSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Remembers the item's definition for the replacement when it is a weapon.
    void SetWeaponBroken(EquipableItem* item);

    using StepSequence::Deserialize;
    // The template's settings, "m_autoEquipWhenItemBreak", and the objects
    // "m_equipableBrokenStep" and "m_genericInterruptStep".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_autoEquipWhenItemBreak = false;
    EquipableBrokenStep m_equipableBrokenStep;
    GenericInterruptStep m_genericInterruptStep;
    platform::Ref<BaseMovementController> m_movementController;
    platform::Ref<ContextualActionUser> m_contextualActionUser;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<SurvivorInventoryUser> m_survivorInventoryUser;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    const WeaponSO* m_weaponBroken = nullptr;  // shared definition, not owned
    // The locks are taken once per play and given back once.
    bool m_locksHeld = false;
};

}  // namespace game
