// The window that sells travel points when the held ones do not pay for a
// trip: the points offered, their price in hard coins, and the purchase as a
// TravelPointsPurchase transaction.
#pragma once

#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class SurvivorPlayer;

class RecoverEnergyWindow : public Window {
public:
    // Spelled so: the opener writes this key.
    static constexpr std::string_view SURVIVOR_PLEYR = "SURVIVOR_PLEYR";
    static constexpr std::string_view TRAVEL_POINTS_TO_BUY = "TRAVEL_POINTS_TO_BUY";

    RecoverEnergyWindow();

    // Refuses the opening without the player or the number of points, and
    // for a number below 1 (logged); shows the points and their price.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The buy button's release: settles the hard-coin price as a
    // TravelPointsPurchase (the usual settlement, which offers the shop when
    // coins are short); once paid, the points go into the player's global
    // inventory and the window closes.
    void OnBuyButton(platform::GameObject* source);

    SurvivorPlayer* Player() const { return m_survivorPlayer.Get(); }
    int TravelPointsToBuy() const { return m_travelPointsToBuy; }
    // Hard coins per travel point; "m_hardCoinsPerTravelPoint" (at least 0).
    int HardCoinsPerTravelPoint() const { return m_hardCoinsPerTravelPoint; }
    void SetHardCoinsPerTravelPoint(int coins) { m_hardCoinsPerTravelPoint = coins; }
    int Price() const { return m_travelPointsToBuy * m_hardCoinsPerTravelPoint; }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    platform::Text* PriceText() const { return m_priceText.Get(); }
    VantorButton* BuyButton() const { return m_buyButton.Get(); }
    void SetParts(platform::Text* quantity, platform::Text* price, VantorButton* buy);

    void Awake() override;
    // The window's fields, and, all optional: "m_quantityText",
    // "m_priceText", "m_buyButton" (paths below the window),
    // "m_hardCoinsPerTravelPoint".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_quantityText, "m_quantityText");
        f(m_priceText, "m_priceText");
        f(m_buyButton, "m_buyButton");
    }
    void BindBuy(bool bind);

    WidgetPart<platform::Text> m_quantityText;
    WidgetPart<platform::Text> m_priceText;
    WidgetPart<VantorButton> m_buyButton;
    int m_hardCoinsPerTravelPoint = 10;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    int m_travelPointsToBuy = 0;
    platform::Ref<VantorButton> m_boundBuy;
};

}  // namespace game
