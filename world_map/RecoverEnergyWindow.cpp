/*
 * Sells a fixed number of travel points for hard coins. Initialize takes the player and the amount
 * from the opening parameters, and Open subscribes the buy button. A release of the button builds
 * a transaction and hands it over with a callback, which on success adds the points to the
 * player's global inventory and closes the window. That callback may run late, so it works on its
 * own copies and checks its references first.
 */
#include "world_map/RecoverEnergyWindow.h"

#include <string>
#include <utility>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/TransactionManager.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "ui/widgets/OptionalParts.h"

namespace game {

REGISTER_COMPONENT(RecoverEnergyWindow);

namespace {

constexpr const char* kPurchaseContext = "Travel Points";

// The transaction manager's coin comes first; the item database is asked when there is no manager
// or it holds no coin. Null means neither had one, and callers must check for it.
const InventoryItemSO* HardCoinItem() {
    if (const TransactionManager* manager = TransactionManager::Instance())
        if (manager->HardCoinItem() != nullptr)
            return manager->HardCoinItem();
    if (const ItemDatabase* database = ItemDatabase::Instance())
        return database->GetItem<InventoryItemSO>(ItemIds::HardCoin);
    return nullptr;
}

}  // namespace

RecoverEnergyWindow::RecoverEnergyWindow() {
    SetWindowType(WindowTypes::RecoverTravelEnergy);
}

bool RecoverEnergyWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    // The parameters are moved into the base class here, so the values below are read back through
    // the Get...Parameter calls and not from the argument.
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    ForEachPart(PartResolver(*this));
    // Cleared before the parameters are read, so a refused opening leaves no player or amount of
    // an earlier one behind, and OnBuyButton then does nothing.
    m_survivorPlayer.Reset();
    m_travelPointsToBuy = 0;
    SurvivorPlayer* player = nullptr;
    int points = 0;
    if (!GetObjectParameter(SURVIVOR_PLEYR, player, true) ||
        !GetValueParameter(TRAVEL_POINTS_TO_BUY, points, true))
        return false;
    if (points < 1) {
        platform::Debug::LogError("[ERROR] " + ToString() + " can't sell " +
                                  std::to_string(points) + " travel points.");
        return false;
    }
    m_survivorPlayer = player;
    m_travelPointsToBuy = points;
    SetTextIfChanged(m_quantityText.Get(), std::to_string(points));
    // Price multiplies m_travelPointsToBuy, so the amount must be stored before this line: 3
    // points at 10 coins each show 30.
    SetTextIfChanged(m_priceText.Get(), std::to_string(Price()));
    return initialized;
}

void RecoverEnergyWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindBuy(true);
}

void RecoverEnergyWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    BindBuy(false);
}

void RecoverEnergyWindow::OnBuyButton(platform::GameObject* /*source*/) {
    if (!m_survivorPlayer || m_travelPointsToBuy < 1)
        return;
    const InventoryItemSO* coin = HardCoinItem();
    if (coin == nullptr) {
        platform::Debug::LogError("[ERROR] There is no hard-coin item to buy travel points with.");
        return;
    }
    const TransactionDefinition definition("TravelPoint", TransactionReasons::TravelPointsPurchase,
                                           TransactionResultType::TravelPoints, kPurchaseContext,
                                           true, 0.0f, {ItemAndQuantity(coin, Price())});
    const TransactionPtr transaction = TransactionUtils::GenerateTransaction(definition);
    if (transaction == nullptr)
        return;
    // The answer may come once the window closed or the player left.
    const platform::Ref<RecoverEnergyWindow> self(this);
    // The amount is copied with the player because the window may be initialized again before the
    // answer comes. If 3 points were paid for and the window now offers 5, 3 are still the ones
    // added.
    const platform::Ref<SurvivorPlayer> player = m_survivorPlayer;
    const int points = m_travelPointsToBuy;
    TransactionUtils::ProcessTransactionAndOpenShop(
        transaction, false, false, [self, player, points](bool success) {
            // An unsuccessful purchase adds nothing and leaves the window open, so the player can
            // try again.
            if (!success)
                return;
            Inventory* global = nullptr;
            if (player &&
                player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global) &&
                global != nullptr)
                global->AddItems(ItemIds::TravelPoint, points);
            else
                platform::Debug::LogError(
                    "[ERROR] The travel points bought have no global inventory to go to.");
            // A window that was closed while the answer was pending is not closed a second time.
            if (self && self->IsActive())
                self->Close(WindowCloseModes::NonUserControlled);
        });
}

void RecoverEnergyWindow::SetParts(platform::Text* quantity, platform::Text* price,
                                   VantorButton* buy) {
    // The old button is released before the parts are swapped, and the new one is bound if a
    // binding was in place. Otherwise the binding is left to Open.
    const bool bound = static_cast<bool>(m_boundBuy);
    BindBuy(false);
    m_quantityText.Set(quantity);
    m_priceText.Set(price);
    m_buyButton.Set(buy);
    if (bound)
        BindBuy(true);
}

// Unsubscribes from the remembered button before subscribing to the present one, so repeated calls
// leave a single handler and one release starts one purchase.
void RecoverEnergyWindow::BindBuy(bool bind) {
    if (VantorButton* bound = m_boundBuy.Get())
        bound->OnPointerUpEvent.Unsubscribe(this, &RecoverEnergyWindow::OnBuyButton);
    m_boundBuy.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_buyButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &RecoverEnergyWindow::OnBuyButton);
        m_boundBuy = button;
    }
}

void RecoverEnergyWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void RecoverEnergyWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_hardCoinsPerTravelPoint", m_hardCoinsPerTravelPoint);
    // A negative price is reported and replaced by 0, so that Price cannot turn negative through
    // the asset.
    if (m_hardCoinsPerTravelPoint < 0) {
        reader.Error("m_hardCoinsPerTravelPoint", "a price is at least 0");
        m_hardCoinsPerTravelPoint = 0;
    }
}

}  // namespace game
