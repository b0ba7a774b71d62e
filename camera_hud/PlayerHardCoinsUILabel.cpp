/*
 * Ties one click connection on the shop button to the label's enabled state, so that a click opens
 * the shop only while the label is live.
 */
#include "camera_hud/PlayerHardCoinsUILabel.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(PlayerHardCoinsUILabel);

void PlayerHardCoinsUILabel::OpenShop() {
    Window* window = nullptr;
    WindowDirectory::OpenShop(Context(), ShopTapType::HardCoins, window);
}

void PlayerHardCoinsUILabel::SetOpenShopButton(VantorButton* button) {
    // The old button is let go before the part changes.
    Listen(false);
    m_openShopButton.Set(button);
    if (enabled() && gameObject()->activeInHierarchy())
        Listen(true);
}

void PlayerHardCoinsUILabel::Awake() {
    PlayerLearningPointUILabel::Awake();
    ForEachPart(PartResolver(*this));
}

void PlayerHardCoinsUILabel::OnEnable() {
    Listen(true);
}

void PlayerHardCoinsUILabel::OnDisable() {
    Listen(false);
}

void PlayerHardCoinsUILabel::Listen(bool listen) {
    // Disconnecting first keeps repeated calls from stacking connections.
    m_clickConnection.Disconnect();
    VantorButton* button = m_openShopButton.Get();
    if (listen && button != nullptr)
        m_clickConnection =
            button->OnClickEvent.Connect([this](platform::GameObject* /*source*/) { OpenShop(); });
}

void PlayerHardCoinsUILabel::Deserialize(platform::JsonReader& reader) {
    PlayerLearningPointUILabel::Deserialize(reader);
    ForEachPart(PartReader(reader));
    // Comes after the base class has read its data, so nothing read there can replace the hard
    // coin.
    SetItemId(ItemIds::HardCoin);
}

}  // namespace game
