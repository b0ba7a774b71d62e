#include "items/transactions/TransactionWindow.h"

#include <utility>

#include "city_survivors/ResourceRequireModule.h"
#include "items/definitions/GameItemSO.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"

namespace game {

void TransactionWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    if (closeMode == WindowCloseModes::CloseButton)
        Answer(false);
    StopListeningToAccept();
}

void TransactionWindow::Awake() {
    Window::Awake();
    ResolveParts();
}

void TransactionWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

bool TransactionWindow::BeginOpening(WindowOpenModes openMode, WindowParametersPtr parameters,
                                     const std::function<bool()>& alsoRequired) {
    Window::Initialize(openMode, std::move(parameters));
    ResolveParts();
    TransactionPtr transaction;
    InventoryPool* inventoryPool = nullptr;
    Callback callback;
    if (!GetObjectParameter(TRANSACTION_KEY, transaction, true) ||
        !GetObjectParameter(INVENTORY_POOL_KEY, inventoryPool, true) ||
        !GetObjectParameter(CALLBACK_KEY, callback, true) || (alsoRequired && !alsoRequired()))
        return false;
    m_transaction = std::move(transaction);
    m_inventoryPool = inventoryPool;
    m_callback = std::move(callback);
    return true;
}

void TransactionWindow::ListenToAccept(VantorButton* button) {
    StopListeningToAccept();
    if (button == nullptr)
        return;
    button->OnClickEvent.Subscribe(this, &TransactionWindow::OnAcceptClicked);
    m_listenedAccept = button;
}

void TransactionWindow::StopListeningToAccept() {
    if (VantorButton* button = m_listenedAccept.Get())
        button->OnClickEvent.Unsubscribe(this, &TransactionWindow::OnAcceptClicked);
    m_listenedAccept.Reset();
}

void TransactionWindow::ShowItemIcon(const GameItemSO& item) {
    const bool isWeapon = item.Category() == ItemCategories::Weapon;
    platform::Image* shown = isWeapon ? m_weaponImage.Get() : m_itemImage.Get();
    SetShown(isWeapon ? m_itemImage.Get() : m_weaponImage.Get(), false);
    if (shown != nullptr) {
        SetShown(shown, true);
        shown->SetSprite(item.Icon());
    }
}

void TransactionWindow::SetShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

bool TransactionWindow::ClaimOpener(const TransactionWindow*& owner) const {
    if (owner != nullptr)
        return false;
    owner = this;
    return true;
}

bool TransactionWindow::ReleaseOpener(const TransactionWindow*& owner) const {
    if (owner != this)
        return false;
    owner = nullptr;
    return true;
}

void TransactionWindow::ResolveParts() {
    ForEachPart(PartResolver(*this));
}

void TransactionWindow::OnAcceptClicked(platform::GameObject* /*source*/) {
    OnAccepting();
    const Callback callback = m_callback;
    const TransactionPtr transaction = m_transaction;
    Close(WindowCloseModes::None);
    if (callback)
        callback(transaction, true);
}

void TransactionWindow::Answer(bool accepted) {
    if (!m_callback)
        return;
    const Callback callback = m_callback;
    const TransactionPtr transaction = m_transaction;
    callback(transaction, accepted);
}

}  // namespace game
