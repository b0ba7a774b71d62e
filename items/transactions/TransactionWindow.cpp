#include "items/transactions/TransactionWindow.h"

#include <utility>

#include "items/inventory/InventoryPool.h"

namespace game {

bool TransactionWindow::ReadTransactionParameters(TransactionPtr& transaction,
                                                  InventoryPool*& inventoryPool,
                                                  Callback& callback) {
    return GetObjectParameter(TRANSACTION_KEY, transaction, true) &&
           GetObjectParameter(INVENTORY_POOL_KEY, inventoryPool, true) &&
           GetObjectParameter(CALLBACK_KEY, callback, true);
}

void TransactionWindow::SetOpening(TransactionPtr transaction, InventoryPool* inventoryPool,
                                   Callback callback) {
    m_transaction = std::move(transaction);
    m_inventoryPool = inventoryPool;
    m_callback = std::move(callback);
}

void TransactionWindow::AnswerIfClosedByButton(WindowCloseModes closeMode) {
    if (closeMode == WindowCloseModes::CloseButton)
        Answer(false);
}

void TransactionWindow::Accept() {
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
