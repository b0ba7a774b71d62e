#include "player/EquipmentHelper.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipableItem.h"
#include "player/HumanAnimatorHelper.h"

namespace game {

REGISTER_COMPONENT(EquipmentHelper);

void EquipmentHelper::Awake() {
    if (!m_animatorHelper)
        m_animatorHelper = GetComponent<HumanAnimatorHelper>();
}

EquipableItem* EquipmentHelper::PrimaryItem() const {
    return m_primaryItem.Get();
}

void EquipmentHelper::EquipPrimaryItem(EquipableItem* item) {
    m_primaryItem = item;
}

HumanAnimatorHelper* EquipmentHelper::AnimatorHelper() const {
    return m_animatorHelper.Get();
}

void EquipmentHelper::SetAnimatorHelper(HumanAnimatorHelper* helper) {
    m_animatorHelper = helper;
}

void EquipmentHelper::ToggleEquipmentAnimatorLayer(bool toggle) {
    EquipableItem* item = m_primaryItem.Get();
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    if (item == nullptr || helper == nullptr)
        return;
    if (toggle) {
        const EquipableData& data = item->GetEquipableData();
        helper->SetEquipmentAnimatorLayer(data.m_playerAnimationLayer,
                                          data.m_playerBaseAnimationLayer);
    } else {
        helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::Base, PlayerAnimationLayers::Base);
    }
}

void EquipmentHelper::ToggleHidePrimaryItem(bool hide) {
    if (EquipableItem* item = PrimaryItem())
        item->gameObject()->SetActive(!hide);
}

}  // namespace game
