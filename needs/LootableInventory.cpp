#include "needs/LootableInventory.h"

#include "core/grid/GridEntity.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LootableInventory);

void LootableInventory::CheckIfConsumed(bool fromSaveGameLoad) {
    if (!m_disableWhenEmpty || !m_inventory.IsEmpty())
        return;
    if (platform::GameObject* visual = m_visual.Get())
        visual->SetActive(false);
    WhenEmpty.Invoke(fromSaveGameLoad);
}

bool LootableInventory::CanBeInteracted(const ContextualActionUser* user) const {
    if (m_interactionDisabled)
        return false;
    if (!m_allowedPlayerId.empty() && (user == nullptr || user->PlayerId() != m_allowedPlayerId))
        return false;
    return m_interactableWhenEmpty || !m_inventory.IsEmpty();
}

void LootableInventory::RefreshMiniMap() {
    GridEntity* entity = GetComponent<GridEntity>();
    if (entity == nullptr)
        return;
    entity->SetIcon(m_inventory.IsEmpty() ? m_emptyIcon : m_icon);
}

void LootableInventory::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_disableWhenEmpty", m_disableWhenEmpty);
    reader.Optional("m_visual", m_visualName);
    reader.OptionalEnum("m_icon", m_icon, kEntityIconTypeNames);
    reader.OptionalEnum("m_emptyIcon", m_emptyIcon, kEntityIconTypeNames);
    reader.Object(
        "m_inventory",
        [this](platform::JsonReader& inventory) { m_inventory.Deserialize(inventory); }, false);
}

void LootableInventory::Awake() {
    if (m_visual || m_visualName.empty())
        return;
    if (platform::Transform* child = transform()->Find(m_visualName))
        m_visual = child->gameObject();
}

}  // namespace game
