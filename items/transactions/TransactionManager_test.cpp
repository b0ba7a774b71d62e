/*
 * Drives a TransactionManager through pricing and settlement against a small stocked pool and
 * checks the resulting figures, flags, log texts and stock. The pricing tests build a definition
 * with Craft, generate a transaction and read its prices without settling it. The settlement tests
 * stock the pool, price against it, and may change the stock again before ProcessTransaction,
 * because a price describes the stock at the moment it was made. Table tests share one manager and
 * one pool across their rows, so a row has to reset whatever an earlier row changed before it
 * prices.
 */
#include "items/transactions/TransactionManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "items/transactions/TransactionsTestSupport.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/log/Debug.h"
#include "realtime/RTClock.h"

using namespace game;
using game::testing::TransactionTest;
using platform::LogType;

namespace {

using Modes = ProcessTransactionModes;

class TransactionPricingTest : public TransactionTest {};

// The hash runs through the costs in order, name then quantity, and ends with the result's name:
// three ropes for a tarp give Rope, 3, Tarp. The 1 in the first expected text therefore belongs to
// the log's own name; its quantity is the 2 that follows.
TEST_F(TransactionPricingTest, HashJoinsCostNamesQuantitiesAndResult) {
    const TransactionPtr transaction =
        manager->GenerateTransaction(Craft({{log, 2}, {rope, 1}}), *pool);
    EXPECT_EQ(transaction->Hash(), "Wood1Log2Rope1Tarp");
    // The shared builder starts empty for the next transaction.
    EXPECT_EQ(manager->GenerateTransaction(Craft({{rope, 3}}), *pool)->Hash(), "Rope3Tarp");
    // Ids must differ between transactions even though hashes can repeat, so the hash cannot serve
    // as an identity.
    EXPECT_NE(transaction->Id(), manager->GenerateTransaction(Craft({}), *pool)->Id());
}

TEST_F(TransactionPricingTest, TimeConvertsToWholeHardCoinsRoundedDown) {
    struct Case {
        float ratio;
        float time;
        int coins;
    };
    // Time is divided by the ratio and the fraction dropped: 119 / 60 is 1.98, which gives 1 coin.
    // A ratio of 0 or less yields 0 whatever the time is. C++ leaves the conversion of an infinite
    // float to int undefined, so the last row pins the result to INT_MIN.
    const Case cases[] = {
        {60.0f, 59.0f, 0},
        {60.0f, 119.0f, 1},
        {60.0f, 120.0f, 2},
        {60.0f, 0.0f, 0},
        {0.0f, 600.0f, 0},
        {-60.0f, 600.0f, 0},
        {60.0f, std::numeric_limits<float>::infinity(), INT_MIN},
    };
    for (const Case& c : cases) {
        manager->SetSecondsToHardCoinRatio(c.ratio);
        EXPECT_EQ(manager->ConvertTimeToHardCoins(c.time), c.coins)
            << c.time << " s at " << c.ratio;
    }
}

// Every pricing case starts from the same stock: 4 logs in the bag and the
// given hard coins in the global inventory. Logs cost 0.75 and ropes 0.5.
TEST_F(TransactionPricingTest, ShortfallAndSkipPricesFollowTheStock) {
    // Fields a row leaves out keep these defaults, so an omitted expectation is still checked, as
    // zero, false or an empty list. Designated initializers must follow the declaration order, so
    // moving a field here means reordering the rows.
    struct Case {
        const char* name;
        std::vector<ItemAndQuantity> costs;
        float time = 0.0f;
        int coinsInStock = 0;
        bool definitionAllows = true;
        bool managerAllows = true;
        // Quantities still lacking, in the order of NeededItems. Short costs of the same item
        // share one entry: two costs of 6 logs against 4 in stock lack 2 each and appear as a
        // single 4.
        std::vector<int> missing = {};  // per needed-items entry
        // Each short cost is rounded down before the sum. Two costs lacking 2 logs at 0.75 are 1.5
        // each, so 1 + 1 = 2 coins, whereas pricing the merged 4 logs would give 3.
        int neededCoins = 0;
        int skipCoins = 0;
        bool canPayCost = false;
        // Compares the coins in stock with the shortfall price plus any cost that is itself in
        // hard coins. With 8 coins, a shortfall of 4 and a coin cost of 5, the total of 9 is out
        // of reach although neededCoins stays 4. When there is a shortfall, the skip price is not
        // added: 4 coins suffice in the last row despite its skip price of 10.
        bool canPayCoins = false;
        // Tells whether paying in coins is offered, not whether the player can afford it: 3 coins
        // against a price of 4 still give true. The offer needs a price of at least one coin and
        // the definition's flag; for a shortfall it also needs the manager's switch.
        bool allowed = false;
    };
    // Stocked once for all rows, which works because generating a transaction removes nothing from
    // the pool.
    Put(bag, log, 4);
    // clang-format off
    const Case cases[] = {
        {.name = "6 logs short at 0.75 is 4.5, rounded down to 4", .costs = {{log, 10}},
         .coinsInStock = 4, .missing = {6}, .neededCoins = 4, .canPayCoins = true,
         .allowed = true},
        {.name = "too few hard coins for the shortfall", .costs = {{log, 10}},
         .coinsInStock = 3, .missing = {6}, .neededCoins = 4, .allowed = true},
        {.name = "manager's switch off", .costs = {{log, 10}}, .coinsInStock = 4,
         .managerAllows = false, .missing = {6}, .neededCoins = 4, .canPayCoins = true},
        {.name = "definition's flag off", .costs = {{log, 10}}, .coinsInStock = 4,
         .definitionAllows = false, .missing = {6}, .neededCoins = 4, .canPayCoins = true},
        {.name = "each cost is compared with the whole stock", .costs = {{log, 4}, {log, 4}},
         .canPayCost = true, .canPayCoins = true},
        {.name = "two short costs of one item merge, each priced rounded down",
         .costs = {{log, 6}, {log, 6}}, .coinsInStock = 9, .missing = {4}, .neededCoins = 2,
         .canPayCoins = true, .allowed = true},
        {.name = "a shortfall below one hard coin is not offered", .costs = {{rope, 1}},
         .missing = {1}, .canPayCoins = true},
        {.name = "hard-coin costs count towards the coins to pay",
         .costs = {{log, 10}, {coin, 5}}, .coinsInStock = 8, .missing = {6}, .neededCoins = 4,
         .allowed = true},
        {.name = "59 s skip for free", .costs = {{log, 1}}, .time = 59, .canPayCost = true,
         .canPayCoins = true},
        {.name = "119 s skip for 1 coin the player lacks; manager's switch not consulted",
         .costs = {{log, 1}}, .time = 119, .managerAllows = false, .skipCoins = 1,
         .canPayCost = true, .allowed = true},
        {.name = "119 s skip for 1 coin the player has", .costs = {{log, 1}}, .time = 119,
         .coinsInStock = 1, .definitionAllows = false, .skipCoins = 1, .canPayCost = true,
         .canPayCoins = true},
        {.name = "an instant purchase in stock", .costs = {}, .canPayCost = true,
         .canPayCoins = true},
        {.name = "a short cost with a skip time prices both, flags follow the shortfall",
         .costs = {{log, 10}}, .time = 600, .coinsInStock = 4, .missing = {6}, .neededCoins = 4,
         .skipCoins = 10, .canPayCoins = true, .allowed = true},
    };
    // clang-format on
    for (const Case& c : cases) {
        global.Clear();
        if (c.coinsInStock > 0)
            Put(global, coin, c.coinsInStock);
        // Set for every row, since the manager is shared and a row that turns the switch off would
        // otherwise affect the ones after it.
        manager->ToggleAllowHardCoinConversion(c.managerAllows);
        TransactionDefinition definition = Craft(c.costs, c.time, c.definitionAllows);

        const TransactionPtr t = manager->GenerateTransaction(definition, *pool);

        std::vector<int> missing;
        for (const ItemAndQuantity& needed : t->NeededItems())
            missing.push_back(needed.Quantity());
        EXPECT_EQ(missing, c.missing) << c.name;
        // The price is filled in even when conversion is switched off; the flags decide whether it
        // is offered, not whether it is computed.
        EXPECT_EQ(t->NeededItemsHardCoins(), c.neededCoins) << c.name;
        EXPECT_EQ(t->SkipTimeHardCoins(), c.skipCoins) << c.name;
        EXPECT_EQ(t->UserCanPayCost(), c.canPayCost) << c.name;
        EXPECT_EQ(t->UserCanPayHardCoins(), c.canPayCoins) << c.name;
        EXPECT_EQ(t->PayWithHardCoinsAllowed(), c.allowed) << c.name;
        EXPECT_FALSE(t->Processed()) << c.name;
    }
}

// The 10 logs in the safe would cover the cost of 3, but with 2 in the bag the transaction still
// reports 1 missing.
TEST_F(TransactionPricingTest, SafeStockIsNotCountedAndPricingTakesNothing) {
    Put(safe, log, 10);
    Put(bag, log, 2);
    // Taken after stocking and before pricing, so any difference at the end would come from
    // GenerateTransaction.
    const auto before = Layout();
    const TransactionPtr t = manager->GenerateTransaction(Craft({{log, 3}}), *pool);
    EXPECT_FALSE(t->UserCanPayCost());
    ASSERT_EQ(t->NeededItems().size(), 1u);
    EXPECT_EQ(t->NeededItems()[0].Quantity(), 1);
    EXPECT_EQ(Layout(), before);
}

// Ten missing logs at 0.75 cost 7 coins, which the 50 in stock would cover. The answer is still
// false, because without the item assigned the manager has nothing to count as hard coins.
TEST_F(TransactionPricingTest, MissingHardCoinItemIsReportedAndMakesCoinsUnpayable) {
    manager->SetHardCoinItem(nullptr);
    Put(global, coin, 50);
    platform::LogCapture logs;
    const TransactionPtr t = manager->GenerateTransaction(Craft({{log, 10}}), *pool);
    EXPECT_TRUE(logs.Contains(LogType::Error,
                              "[ERROR] You need to assign the m_hardCoinItem to the manager "
                              "Transactions"));
    EXPECT_FALSE(t->UserCanPayHardCoins());
}

class TransactionSettlementTest : public TransactionTest {
protected:
    // Prices against the pool as it is now, so the caller has to stock it first. Stock changed
    // afterwards does not update the returned transaction.
    TransactionPtr Price(std::vector<ItemAndQuantity> costs, float time = 0.0f) {
        return manager->GenerateTransaction(Craft(std::move(costs), time), *pool);
    }

    // A session's fake procedures record here; the session still calls them
    // when it closes at the engine's reset, after the test body.
    std::vector<game::testing::HeldProcedures::Call> heldCalls;
};

// What each mode takes when everything it asks for is there.
TEST_F(TransactionSettlementTest, EachModeTakesExactlyWhatItPaysFor) {
    // The expected remainders start from 6 logs, 3 ropes and 10 coins. In the second row 10 logs
    // leave 4 short, 4 x 0.75 = 3 coins, so 7 coins remain, the logs reach 0 and 2 of the 3 ropes
    // go.
    struct Case {
        const char* name;
        std::vector<ItemAndQuantity> costs;
        float time = 0.0f;
        Modes mode;
        int logsLeft;
        int ropesLeft;
        int coinsLeft;
        bool hardCoinsUsed = false;
        bool skipPaid = false;
        TransactionValidationResponses response = TransactionValidationResponses::Local;
    };
    // clang-format off
    const Case cases[] = {
        {.name = "all costs in items", .costs = {{log, 6}, {rope, 2}},
         .mode = Modes::CanPayAllCosts, .logsLeft = 0, .ropesLeft = 1, .coinsLeft = 10},
        {.name = "in-stock items plus the shortfall in hard coins",
         .costs = {{log, 10}, {rope, 2}}, .mode = Modes::PayMissingCostsWithHardCoins,
         .logsLeft = 0, .ropesLeft = 1, .coinsLeft = 7, .hardCoinsUsed = true},
        {.name = "nothing missing: the items alone pay in full", .costs = {{log, 4}},
         .mode = Modes::PayMissingCostsWithHardCoins, .logsLeft = 2, .ropesLeft = 3,
         .coinsLeft = 10},
        {.name = "hard coins for the time, the items stay", .costs = {{log, 4}}, .time = 119,
         .mode = Modes::PayToSkipTime, .logsLeft = 6, .ropesLeft = 3, .coinsLeft = 9,
         .skipPaid = true, .response = TransactionValidationResponses::SkipTimeLocal},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Settling consumes stock, so unlike the pricing table every container is emptied and
        // refilled for each row.
        pool->Clear();
        // The logs are split between bag and chest so that a cost of 4 or 6 cannot be met from the
        // bag alone.
        Put(bag, log, 2);
        Put(chest, log, 4);
        Put(chest, rope, 3);
        Put(global, coin, 10);
        const TransactionPtr t = Price(c.costs, c.time);

        platform::LogCapture logs;
        EXPECT_EQ(manager->ProcessTransaction(*pool, t, c.mode, false), t) << c.name;

        EXPECT_TRUE(t->Processed()) << c.name;
        EXPECT_TRUE(t->Paid()) << c.name;
        EXPECT_EQ(Stock(log), c.logsLeft) << c.name;
        EXPECT_EQ(Stock(rope), c.ropesLeft) << c.name;
        EXPECT_EQ(Stock(coin), c.coinsLeft) << c.name;
        // Set when coins cover missing items. It stays false when nothing was missing, even in the
        // hard-coin mode, and when coins buy time, which SkippTimePaid reports instead.
        EXPECT_EQ(t->HardCoinsUsedInPayment(), c.hardCoinsUsed) << c.name;
        EXPECT_EQ(t->SkippTimePaid(), c.skipPaid) << c.name;
        EXPECT_EQ(t->ValidationResponse(), c.response) << c.name;
        EXPECT_EQ(logs.Count(LogType::Error), 0u) << c.name;
    }
}

// A settlement that cannot take everything it asks for gives back what it
// took: every unit returns to the stack it came from.
TEST_F(TransactionSettlementTest, RefusedSettlementTakesNothing) {
    // Rows start from 5 logs, 3 ropes and 10 coins. Two costs of 4 logs each pass pricing, since
    // each is compared with all 5, but after the first only 1 log is left for the second. Two
    // costs of 8 logs fail likewise: each counts the same 5 logs as its in-stock part.
    struct Case {
        const char* name;
        std::vector<ItemAndQuantity> costs;
        float time = 0.0f;
        Modes mode;
        // Units removed between pricing and settlement, which makes the transaction's figures
        // outdated. For example, 10 logs lack 5, priced 3.75 and rounded to 3 coins; taking 9 of
        // the 10 coins leaves 1, so the settlement has to be refused.
        int logsTakenAfterPricing = 0;
        int coinsTakenAfterPricing = 0;
        const char* logged = nullptr;  // nullptr: nothing expected
    };
    // clang-format off
    const Case cases[] = {
        {.name = "two costs of one item, each in stock alone", .costs = {{log, 4}, {log, 4}},
         .mode = Modes::CanPayAllCosts, .logged = "couldn't be removed from inventory directory"},
        {.name = "items gone since pricing", .costs = {{log, 5}, {rope, 2}},
         .mode = Modes::CanPayAllCosts, .logsTakenAfterPricing = 3,
         .logged = "UserCanPayCost is set as true"},
        {.name = "in-stock items gone since pricing", .costs = {{log, 8}, {rope, 2}},
         .mode = Modes::PayMissingCostsWithHardCoins, .logsTakenAfterPricing = 1},
        {.name = "hard coins gone since pricing", .costs = {{rope, 2}, {log, 10}},
         .mode = Modes::PayMissingCostsWithHardCoins, .coinsTakenAfterPricing = 9,
         .logged = "UserCanPayHardCoins is set as true"},
        {.name = "a shortfall priced below one hard coin", .costs = {{log, 2}, {rope, 4}},
         .mode = Modes::PayMissingCostsWithHardCoins},
        {.name = "two short costs of one item count the same stock twice",
         .costs = {{log, 8}, {log, 8}}, .mode = Modes::PayMissingCostsWithHardCoins},
        {.name = "skip coins gone since pricing", .costs = {}, .time = 600,
         .mode = Modes::PayToSkipTime, .coinsTakenAfterPricing = 5,
         .logged = "UserCanPayHardCoins is set as true"},
        {.name = "items short, paid as if all were there", .costs = {{log, 10}},
         .mode = Modes::CanPayAllCosts,
         .logged = "[ERROR] You are calling ProcessTransaction with mode: CanPayAllCosts but "
                   "UserCanPayCost is false"},
        {.name = "hard coins short for the shortfall", .costs = {{log, 30}},
         .mode = Modes::PayMissingCostsWithHardCoins,
         .logged = "[ERROR] Can't process a transaction with mode: PayMissingCostsWithHardCoins "
                   "when UserCanPayHardCoins is false"},
        {.name = "an unknown mode", .costs = {{log, 1}}, .mode = static_cast<Modes>(7)},
    };
    // clang-format on
    for (const Case& c : cases) {
        pool->Clear();
        Put(bag, log, 2);
        Put(chest, log, 3);
        Put(chest, rope, 3);
        Put(global, coin, 10);
        const TransactionPtr t = Price(c.costs, c.time);
        pool->RemoveItemsFromStock({log, c.logsTakenAfterPricing}, {});
        pool->RemoveItemsFromStock({coin, c.coinsTakenAfterPricing}, {});
        // Must come after the removals above, or the comparison would blame the settlement for
        // them.
        const auto before = Layout();

        platform::LogCapture logs;
        manager->ProcessTransaction(*pool, t, c.mode, false);

        // A refused settlement still uses up the transaction. Trying again takes a newly generated
        // one, because a processed transaction is ignored.
        EXPECT_TRUE(t->Processed()) << c.name;
        EXPECT_FALSE(t->Paid()) << c.name;
        EXPECT_FALSE(t->HardCoinsUsedInPayment()) << c.name;
        EXPECT_FALSE(t->SkippTimePaid()) << c.name;
        // Compares where the units lie rather than totals, so giving logs back to the wrong
        // container would fail here.
        EXPECT_EQ(Layout(), before) << c.name;
        // A row without a text makes no check on the log; it does not assert that the log stayed
        // silent.
        if (c.logged != nullptr) {
            EXPECT_TRUE(logs.Contains(c.logged)) << c.name;
        }
    }
}

TEST_F(TransactionSettlementTest, GivenBackUnitsAreAnnouncedToInventoryListeners) {
    Put(bag, log, 2);
    Put(chest, log, 3);
    const TransactionPtr t = Price({{log, 4}, {log, 4}});
    std::vector<InventoryChangedReasons> bagChanges;
    // The handler writes to bagChanges by reference, so the vector has to outlive every
    // notification from the bag.
    auto connection = bag.InventoryChanged.Connect(
        [&](InventoryChangedReasons reason, InventorySlot*) { bagChanges.push_back(reason); });

    platform::LogCapture logs;
    manager->ProcessTransaction(*pool, t, Modes::CanPayAllCosts, false);

    // The refused settlement is visible to listeners as one removal followed by one return,
    // although the bag ends with the 2 logs it started with. Code reacting to these events must
    // cope with such a pair.
    EXPECT_EQ(bagChanges,
              (std::vector<InventoryChangedReasons>{InventoryChangedReasons::ItemRemoved,
                                                    InventoryChangedReasons::ItemAdded}));
}

TEST_F(TransactionSettlementTest, SecondSettlementAndModeNoneAreIgnored) {
    Put(bag, log, 8);
    const TransactionPtr t = Price({{log, 4}});
    platform::LogCapture logs;

    manager->ProcessTransaction(*pool, t, Modes::None, false);
    EXPECT_TRUE(logs.Contains(LogType::Error, "[ERROR] Invalid transaction mode: None"));
    // Mode None is turned down before the transaction is marked, which is why the same one can
    // still be settled below.
    EXPECT_FALSE(t->Processed());

    manager->ProcessTransaction(*pool, t, Modes::CanPayAllCosts, false);
    manager->ProcessTransaction(*pool, t, Modes::CanPayAllCosts, false);
    EXPECT_TRUE(logs.Contains(LogType::Warning,
                              "[WARNING] Transaction is already processed. This call will be "
                              "ignored."));
    // 8 logs less one payment of 4. A second payment would have left 0.
    EXPECT_EQ(Stock(log), 4);
}

TEST_F(TransactionSettlementTest, LocalValidationIsStampedWithTheServerCorrectedClock) {
    platform::Clock::SetUtcNow(platform::DateTime(2026, 5, 6, 7, 8, 9));
    platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    // The session measures the server 30 s ahead of the device.
    std::vector<game::testing::HeldProcedures::Call>& calls = heldCalls;
    // The request has to be made, and then answered, before the settlement below, as its stamp
    // depends on the measured offset.
    game::testing::AddSignedInSession(calls)->GetServerTime();
    game::testing::AnswerNext(
        calls,
        R"({"server_time":")" +
            std::to_string(platform::DateTime(2026, 5, 6, 7, 8, 39).ToUnixTimeMilliseconds()) +
            R"("})");
    const TransactionPtr t = Price({});
    // Generation uses the device clock even though the offset is already known, while the
    // validation stamp below is 30 s later. Both texts put the month first, so this is 6 May.
    EXPECT_EQ(t->GenerationUtcDate(), "05/06/2026 07:08:09");

    manager->ProcessTransaction(*pool, t, Modes::CanPayAllCosts, false);

    EXPECT_EQ(t->ValidationDate(), "05/06/2026 07:08:39");
    EXPECT_EQ(t->ValidationRetries(), 0);
    // Local validation finishes on the spot, so there is no retry to count and nothing to queue.
    EXPECT_TRUE(manager->TransactionsToValidate().empty());
}

TEST_F(TransactionSettlementTest, ServerValidationQueuesOnce) {
    Put(global, coin, 5);
    const TransactionPtr t = Price({}, 120);
    manager->ProcessTransaction(*pool, t, Modes::PayToSkipTime, true);
    EXPECT_EQ(t->ValidationResponse(),
              TransactionValidationResponses::WaitingSkipTimeServerValidation);
    // Queuing counts as the first attempt, and the validation date stays empty while the
    // transaction waits.
    EXPECT_EQ(t->ValidationRetries(), 1);
    EXPECT_TRUE(t->ValidationDate().empty());

    platform::LogCapture logs;
    // Passing another mode does not get round the check: the waiting state from the first call
    // stands, and neither the retry count nor the queue grows.
    manager->ValidateTransactionInServer(t, Modes::CanPayAllCosts);
    EXPECT_TRUE(logs.Contains(LogType::Error,
                              "[ERROR] The transaction can't be validated twice. Now is in: "
                              "WaitingSkipTimeServerValidation"));
    EXPECT_EQ(t->ValidationRetries(), 1);
    // Stops the test on a wrong size, since the next line indexes the vector.
    ASSERT_EQ(manager->TransactionsToValidate().size(), 1u);
    EXPECT_EQ(manager->TransactionsToValidate()[0], t);
}

TEST_F(TransactionSettlementTest, FirstManagerStaysRegistered) {
    EXPECT_EQ(TransactionManager::Instance(), manager);
    platform::GameObject::Create("Second")->AddComponent<TransactionManager>();
    EXPECT_EQ(TransactionManager::Instance(), manager);
    // The second manager still exists at this point but is not promoted: once the registered one
    // is gone, Instance() is null. A frame is run before checking so that the destruction can take
    // effect.
    platform::Object::Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(TransactionManager::Instance(), nullptr);
}

}  // namespace
