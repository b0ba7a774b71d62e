// Drives what a human holds: the item in hand and the animator layers that
// go with it. Full-body animations switch the equipment layer off while they
// play and back on when they end.
#pragma once

#include "platform/object/Component.h"

namespace game {

class EquipableItem;
class HumanAnimatorHelper;

class EquipmentHelper : public platform::Component {
public:
    // On: the held item's layer and base layer; off: the Base layer for
    // both. Nothing without an item in hand.
    void ToggleEquipmentAnimatorLayer(bool toggle);

    // The item in hand; none when empty.
    EquipableItem* PrimaryItem() const;
    bool HasMainEquippedItem() const { return PrimaryItem() != nullptr; }
    // TODO: the anchors, the equipped states, the listeners and the previous
    // item of the equipment, with the survivor's equipment objects
    // (SurvivorInventoryUser, player/); only the item in hand is kept so far.
    void EquipPrimaryItem(EquipableItem* item);
    // Hides or shows the hand item's object; nothing without an item in hand.
    // TODO: the hand item's grab IK follows once the equipment holds it.
    void ToggleHidePrimaryItem(bool hide);

    // The human's animator helper, the one on the same object unless set.
    HumanAnimatorHelper* AnimatorHelper() const;
    void SetAnimatorHelper(HumanAnimatorHelper* helper);

    void Awake() override;

private:
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    platform::Ref<EquipableItem> m_primaryItem;
};

}  // namespace game
