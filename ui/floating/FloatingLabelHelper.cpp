#include "ui/floating/FloatingLabelHelper.h"

#include <string>

#include "core/pools/Prefabs.h"
#include "items/definitions/GameItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(FloatingLabelHelper);

void FloatingLabelHelper::Awake() {
    if (!m_instance)
        m_instance = this;
}

void FloatingLabelHelper::OnDestroy() {
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

void FloatingLabelHelper::ShowGatherItemLabel(const GameItemSO* inventoryItem, int quantity,
                                              platform::Transform* origin, float delay,
                                              float extraYOffset) {
    FloatingLabelHelper* helper = m_instance.Get();
    if (!FloatingUIManager::IsAvailable() || helper == nullptr || inventoryItem == nullptr ||
        origin == nullptr)
        return;
    auto* label =
        FloatingUIManager::Instance()->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
            helper->m_gatherLabel, origin, false);
    if (label == nullptr)
        return;
    const std::string text = "<color=#88C564>+" + std::to_string(quantity) + "</color> " +
                             VantorLocalization::Get(inventoryItem->NameKey());
    if (game::FloatingUI* floating = label->FloatingUI())
        floating->SetOffset(platform::Vector3(0.0f, 2.0f + extraYOffset, 0.0f));
    label->SetText(text, inventoryItem->Icon());
    label->Recycle(delay);
}

void FloatingLabelHelper::Deserialize(platform::JsonReader& reader) {
    std::string prefab;
    if (reader.Optional("m_gatherLabel", prefab) && !prefab.empty())
        m_gatherLabel = Prefabs::Get(prefab);
}

}  // namespace game
