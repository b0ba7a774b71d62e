#include "items/transactions/TransactionUtils.h"

#include <utility>

#include "items/inventory/InventoryPool.h"
#include "items/transactions/TransactionManager.h"
#include "items/transactions/TransactionWindowOpeners.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

void Complete(const TransactionUtils::TransactionCompleted& transactionCompleted, bool success) {
    if (transactionCompleted)
        transactionCompleted(success);
}

bool FirstCostIsHardCoin(const Transaction& transaction) {
    const auto& costs = transaction.Costs();
    return !costs.empty() && costs.front().InventoryItem() != nullptr &&
           costs.front().InventoryItem()->Id() == ItemIds::HardCoin;
}

// Everything a settlement needs; logs what is missing.
bool CanSettle(const TransactionPtr& transaction, InventoryPool*& pool,
               TransactionManager*& manager) {
    if (transaction == nullptr) {
        platform::Debug::LogError("[ERROR] Can't process a null transaction");
        return false;
    }
    pool = InventoryPool::GetMainInventoryPool();
    if (pool == nullptr) {
        platform::Debug::LogError(
            "[ERROR] A Main inventory pool should exist in order to process a transaction");
        return false;
    }
    manager = TransactionManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError(
            "[ERROR] A TransactionManager should exist in order to process a transaction");
        return false;
    }
    return true;
}

}  // namespace

TransactionPtr TransactionUtils::GenerateTransaction(
    const TransactionDefinition& transactionDefinition) {
    InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    if (pool == nullptr) {
        platform::Debug::LogError(
            "[ERROR] A Main inventory pool should exist in order to generate a transaction");
        return nullptr;
    }
    TransactionManager* manager = TransactionManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError(
            "[ERROR] A TransactionManager should exist in order to generate a transaction");
        return nullptr;
    }
    return manager->GenerateTransaction(transactionDefinition, *pool);
}

void TransactionUtils::ProcessTransactionAndOpenShop(const TransactionPtr& transaction,
                                                     bool conversionToHardCoins,
                                                     bool validateOnServer,
                                                     TransactionCompleted transactionCompleted) {
    Process(Flow::OpenShop, transaction, conversionToHardCoins, validateOnServer,
            std::move(transactionCompleted));
}

void TransactionUtils::ProcessTransactionAndShowError(const TransactionPtr& transaction,
                                                      bool conversionToHardCoins,
                                                      bool validateOnServer,
                                                      const std::string& /*title*/,
                                                      TransactionCompleted transactionCompleted) {
    Process(Flow::ShowError, transaction, conversionToHardCoins, validateOnServer,
            std::move(transactionCompleted));
}

void TransactionUtils::ProcessTransactionWithConfirmationWindow(
    const TransactionPtr& transaction, bool conversionToHardCoins, bool validateOnServer,
    const std::string& title, TransactionCompleted transactionCompleted) {
    InventoryPool* pool = nullptr;
    TransactionManager* manager = nullptr;
    if (!CanSettle(transaction, pool, manager)) {
        Complete(transactionCompleted, false);
        return;
    }
    auto answer = [transaction, conversionToHardCoins, validateOnServer, transactionCompleted](
                      const TransactionPtr& /*answered*/, bool accepted) {
        if (accepted) {
            ProcessTransactionAndOpenShop(transaction, conversionToHardCoins, validateOnServer,
                                          transactionCompleted);
        } else {
            Complete(transactionCompleted, false);
        }
    };
    if (!TransactionWindowOpeners::OpenConfirmation(transaction, *pool, title, std::move(answer)))
        Complete(transactionCompleted, false);
}

void TransactionUtils::Process(Flow flow, const TransactionPtr& transaction,
                               bool conversionToHardCoins, bool validateOnServer,
                               TransactionCompleted transactionCompleted) {
    InventoryPool* pool = nullptr;
    TransactionManager* manager = nullptr;
    if (!CanSettle(transaction, pool, manager)) {
        Complete(transactionCompleted, false);
        return;
    }
    const auto sendToHardCoinShop = [flow] {
        if (flow == Flow::ShowError)
            TransactionWindowOpeners::SelectShopHardCoinsTab();
        else
            TransactionWindowOpeners::OpenShopOnHardCoins(SHOP_CONTEXT);
    };

    ProcessTransactionModes mode = ProcessTransactionModes::CanPayAllCosts;
    if (conversionToHardCoins) {
        if (!transaction->UserCanPayHardCoins()) {
            sendToHardCoinShop();
            return;
        }
        mode = ProcessTransactionModes::PayMissingCostsWithHardCoins;
    } else if (!transaction->UserCanPayCost()) {
        if (!transaction->PayWithHardCoinsAllowed()) {
            Complete(transactionCompleted, false);
            return;
        }
        if (flow == Flow::ShowError && FirstCostIsHardCoin(*transaction)) {
            Process(flow, transaction, true, validateOnServer, std::move(transactionCompleted));
            return;
        }
        // A declined conversion ends the flow without an answer, as the
        // player stays on the screen that asked.
        auto answer = [flow, transaction, validateOnServer, transactionCompleted](
                          const TransactionPtr& /*answered*/, bool accepted) {
            if (accepted)
                Process(flow, transaction, true, validateOnServer, transactionCompleted);
        };
        TransactionWindowOpeners::OpenHardCoinConversion(transaction, *pool, std::move(answer));
        return;
    } else if (transaction->Reason() == TransactionReasons::SkipTime) {
        if (flow == Flow::OpenShop && !transaction->UserCanPayHardCoins()) {
            sendToHardCoinShop();
            return;
        }
        mode = ProcessTransactionModes::PayToSkipTime;
    }

    manager->ProcessTransaction(*pool, transaction, mode, validateOnServer);
    Complete(transactionCompleted, transaction->Paid());
}

}  // namespace game
