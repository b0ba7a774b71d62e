// The HUD's count of the player's hard coins: a learning-point label that is
// always bound to the hard coin, with a button that opens the shop on its
// hard-coin tab.
#pragma once

#include "platform/core/Event.h"
#include "ui/widgets/PlayerLearningPointUILabel.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class PlayerHardCoinsUILabel : public PlayerLearningPointUILabel {
public:
    PlayerHardCoinsUILabel() { SetItemId(ItemIds::HardCoin); }

    // The shop on the HardCoins tab, with the label's context.
    void OpenShop();

    VantorButton* OpenShopButton() const { return m_openShopButton.Get(); }
    void SetOpenShopButton(VantorButton* button);

    void Awake() override;
    // Listens to the shop button while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // The label's text path and "m_openShopButton" (path below the label);
    // the item stays the hard coin whatever the template says.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_openShopButton, "m_openShopButton");
    }

    void Listen(bool listen);

    WidgetPart<VantorButton> m_openShopButton;
    platform::ScopedConnection m_clickConnection;
};

}  // namespace game
