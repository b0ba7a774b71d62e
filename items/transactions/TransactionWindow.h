// The base of the windows that ask the player about a transaction: they read
// the transaction, the pool it is paid from and the answer callback from the
// opening's table, and answer at most once per opening.
#pragma once

#include <string_view>

#include "items/transactions/Transaction.h"
#include "items/transactions/TransactionWindowOpeners.h"
#include "ui/windows/Window.h"

namespace game {

class InventoryPool;

class TransactionWindow : public Window {
public:
    // Called at most once per opening: true when accepted, false when closed
    // by the close button.
    using Callback = TransactionWindowOpeners::Answer;

    static constexpr std::string_view TRANSACTION_KEY = "Transaction";
    static constexpr std::string_view INVENTORY_POOL_KEY = "InventoryPool";
    static constexpr std::string_view CALLBACK_KEY = "Callback";

    const TransactionPtr& CurrentTransaction() const { return m_transaction; }

protected:
    // Reads the three required entries into the arguments (logged when one
    // is missing); the window's own record is left as it was.
    bool ReadTransactionParameters(TransactionPtr& transaction, InventoryPool*& inventoryPool,
                                   Callback& callback);
    void SetOpening(TransactionPtr transaction, InventoryPool* inventoryPool, Callback callback);
    // A close by the close button answers false.
    void AnswerIfClosedByButton(WindowCloseModes closeMode);
    // Closes with mode None, which does not answer, then answers true.
    void Accept();

    TransactionPtr m_transaction;
    // Not owned: the player's pool lives for the app.
    InventoryPool* m_inventoryPool = nullptr;
    Callback m_callback;

private:
    // Copies first: the answer may open this window again, which replaces the
    // stored callback while it runs.
    void Answer(bool accepted);
};

}  // namespace game
