#include "ui/widgets/WindowHeaderUI.h"

#include <string>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/PlayerLearningPointUILabel.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(WindowHeaderUI);

bool WindowHeaderUI::Initialize(std::string_view titleKey, CloseHandler onClose) {
    // A window is initialised before it is first shown: the header of one
    // that starts hidden has not woken yet, so its parts resolve here.
    ForEachPart(PartResolver(*this));
    const bool result = SetTitle(titleKey);
    m_globalInventory = nullptr;
    if (const InventoryPool* pool = InventoryPool::GetMainInventoryPool())
        pool->GetFirstInventoryOfType(InventoryTypes::Global, m_globalInventory);
    ConfigureLabels("Header " + std::string(titleKey) + " ");
    // A header initialised again swaps its handler rather than adding one.
    UnsubscribeOnClose();
    m_onClose = std::move(onClose);
    if (m_onClose) {
        if (VantorButton* close = m_close.Get()) {
            close->OnClickEvent.Subscribe(this, [this](platform::GameObject* source) {
                if (m_onClose)
                    m_onClose(source);
            });
            m_onCloseButton = close;
        }
    }
    return result;
}

bool WindowHeaderUI::SetTitle(std::string_view title) {
    VantorText* text = m_title.Get();
    if (text == nullptr) {
        platform::Debug::LogError("[ERROR] m_title reference is null.");
        return false;
    }
    const std::string localized = VantorLocalization::Get(title);
    text->SetText(m_upperCaseTitle ? ToUpperInvariant(localized) : localized);
    return true;
}

void WindowHeaderUI::ConfigureLabels(std::string_view context) {
    PlayerLearningPointUILabel* label = m_playerHardCoinsUILabel.Get();
    if (label == nullptr)
        return;
    if (m_globalInventory != nullptr)
        label->Initialize(m_globalInventory, context);
    else
        label->gameObject()->SetActive(false);
}

void WindowHeaderUI::UnsubscribeOnClose() {
    if (VantorButton* button = m_onCloseButton.Get())
        button->OnClickEvent.Unsubscribe(this);
    m_onCloseButton.Reset();
}

void WindowHeaderUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void WindowHeaderUI::OnDestroy() {
    UnsubscribeOnClose();
}

void WindowHeaderUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_upperCaseTitle", m_upperCaseTitle);
}

}  // namespace game
