#include "items/transactions/TransactionUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/transactions/TransactionsTestSupport.h"
#include "platform/log/Debug.h"

using namespace game;
using game::testing::TransactionTest;
using platform::LogType;

namespace {

enum class Flow { Usual, Shop, Confirmation };
// How the player answers every window the flow opens.
enum class Answer { Accept, Decline, NoWindow };

class TransactionFlowTest : public TransactionTest {
protected:
    struct Opened {
        TransactionPtr transaction;
        TransactionWindowOpeners::Answer answer;
        std::string title;
    };

    void RegisterWindows() {
        TransactionWindowOpeners::SetHardCoinConversionOpener(
            [this](const TransactionPtr& t, InventoryPool& openedPool,
                   TransactionWindowOpeners::Answer answer) {
                EXPECT_EQ(&openedPool, pool);
                conversions.push_back({t, std::move(answer), {}});
                return true;
            });
        TransactionWindowOpeners::SetConfirmationOpener(
            [this](const TransactionPtr& t, InventoryPool&, const std::string& title,
                   TransactionWindowOpeners::Answer answer) {
                confirmations.push_back({t, std::move(answer), title});
                return true;
            });
        TransactionWindowOpeners::SetShopOpener([this](const std::string& context) {
            shops.push_back(context);
            return true;
        });
        TransactionWindowOpeners::SetShopHardCoinsTabSelector([this] {
            ++tabSelections;
            return true;
        });
    }

    void Run(Flow flow, const TransactionPtr& t, bool conversion, Answer answer) {
        if (answer != Answer::NoWindow)
            RegisterWindows();
        const auto completed = [this](bool success) { results.push_back(success); };
        switch (flow) {
            case Flow::Usual:
                TransactionUtils::ProcessTransactionAndOpenShop(t, conversion, false, completed);
                break;
            case Flow::Shop:
                TransactionUtils::ProcessTransactionAndShowError(t, conversion, false, "unused",
                                                                 completed);
                break;
            case Flow::Confirmation:
                TransactionUtils::ProcessTransactionWithConfirmationWindow(
                    t, conversion, false, "CONFIRM_TITLE", completed);
                break;
        }
        // Windows answer later, one after the other, as the player clicks.
        for (size_t i = 0; i < confirmations.size(); ++i)
            confirmations[i].answer(confirmations[i].transaction, answer == Answer::Accept);
        for (size_t i = 0; i < conversions.size(); ++i)
            conversions[i].answer(conversions[i].transaction, answer == Answer::Accept);
    }

    std::vector<Opened> conversions;
    std::vector<Opened> confirmations;
    std::vector<std::string> shops;
    int tabSelections = 0;
    std::vector<bool> results;
};

// The bag holds 4 logs (0.75 hard coins each), the global inventory the
// case's hard coins.
TEST_F(TransactionFlowTest, FlowsSettleAskOrSendToTheShopAndReportOnlyFullPayment) {
    using R = TransactionReasons;
    struct Case {
        const char* name;
        Flow flow;
        std::vector<ItemAndQuantity> costs;
        float time = 0.0f;
        TransactionReasons reason = R::ItemCraft;
        bool allowed = true;
        bool conversion = false;
        int coins = 0;
        Answer answer = Answer::Accept;
        std::vector<bool> results = {};
        size_t conversionsOpened = 0;
        size_t shopsOpened = 0;
        int tabSelections = 0;
        int logsLeft;
        int coinsLeft;
    };
    // clang-format off
    const Case cases[] = {
        {.name = "in stock: paid in items", .flow = Flow::Usual, .costs = {{log, 3}},
         .results = {true}, .logsLeft = 1, .coinsLeft = 0},
        {.name = "short: the accepted conversion pays the shortfall", .flow = Flow::Usual,
         .costs = {{log, 10}}, .coins = 10, .results = {true}, .conversionsOpened = 1,
         .logsLeft = 0, .coinsLeft = 6},
        {.name = "short: a declined conversion ends the flow", .flow = Flow::Usual,
         .costs = {{log, 10}}, .coins = 10, .answer = Answer::Decline, .conversionsOpened = 1,
         .logsLeft = 4, .coinsLeft = 10},
        {.name = "short: no conversion window counts as declined", .flow = Flow::Usual,
         .costs = {{log, 10}}, .coins = 10, .answer = Answer::NoWindow, .logsLeft = 4,
         .coinsLeft = 10},
        {.name = "short without the hard-coin route", .flow = Flow::Usual, .costs = {{log, 10}},
         .allowed = false, .coins = 10, .results = {false}, .logsLeft = 4, .coinsLeft = 10},
        {.name = "agreed conversion, too few hard coins: the shop opens", .flow = Flow::Usual,
         .costs = {{log, 10}}, .conversion = true, .coins = 2, .shopsOpened = 1, .logsLeft = 4,
         .coinsLeft = 2},
        {.name = "shop: too few hard coins selects the tab", .flow = Flow::Shop,
         .costs = {{log, 10}}, .reason = R::Purchase, .conversion = true, .coins = 2,
         .tabSelections = 1, .logsLeft = 4, .coinsLeft = 2},
        {.name = "shop: a hard-coin price needs no conversion window", .flow = Flow::Shop,
         .costs = {{coin, 5}, {log, 6}}, .reason = R::Purchase, .coins = 10, .results = {true},
         .logsLeft = 0, .coinsLeft = 4},
        {.name = "usual: a hard-coin price still asks", .flow = Flow::Usual,
         .costs = {{coin, 5}, {log, 6}}, .reason = R::Purchase, .coins = 10, .results = {true},
         .conversionsOpened = 1, .logsLeft = 0, .coinsLeft = 4},
        {.name = "skip time without the coins: the shop opens", .flow = Flow::Usual, .costs = {},
         .time = 600, .reason = R::SkipTime, .coins = 5, .shopsOpened = 1, .logsLeft = 4,
         .coinsLeft = 5},
        {.name = "skip time paid", .flow = Flow::Usual, .costs = {}, .time = 600,
         .reason = R::SkipTime, .coins = 10, .results = {true}, .logsLeft = 4, .coinsLeft = 0},
        {.name = "shop: skip time without the coins fails and takes nothing", .flow = Flow::Shop,
         .costs = {}, .time = 600, .reason = R::SkipTime, .coins = 5, .results = {false},
         .logsLeft = 4, .coinsLeft = 5},
        {.name = "costs in stock one by one but not together report failure",
         .flow = Flow::Usual, .costs = {{log, 3}, {log, 3}}, .results = {false}, .logsLeft = 4,
         .coinsLeft = 0},
        {.name = "confirmed, in stock", .flow = Flow::Confirmation, .costs = {{log, 3}},
         .reason = R::LearnRecipe, .results = {true}, .logsLeft = 1, .coinsLeft = 0},
        {.name = "confirmed, then the conversion accepted", .flow = Flow::Confirmation,
         .costs = {{log, 10}}, .reason = R::LearnRecipe, .coins = 10, .results = {true},
         .conversionsOpened = 1, .logsLeft = 0, .coinsLeft = 6},
        {.name = "confirmation declined", .flow = Flow::Confirmation, .costs = {{log, 3}},
         .reason = R::LearnRecipe, .answer = Answer::Decline, .results = {false}, .logsLeft = 4,
         .coinsLeft = 0},
        {.name = "no confirmation window counts as declined", .flow = Flow::Confirmation,
         .costs = {{log, 3}}, .reason = R::LearnRecipe, .answer = Answer::NoWindow,
         .results = {false}, .logsLeft = 4, .coinsLeft = 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        TransactionWindowOpeners::Reset();
        conversions.clear();
        confirmations.clear();
        shops.clear();
        tabSelections = 0;
        results.clear();
        pool->Clear();
        Put(bag, log, 4);
        if (c.coins > 0)
            Put(global, coin, c.coins);
        const TransactionPtr t = TransactionUtils::GenerateTransaction(TransactionDefinition(
            "Tarp", c.reason, TransactionResultType::Item, "Test", c.allowed, c.time, c.costs));
        ASSERT_NE(t, nullptr) << c.name;

        platform::LogCapture logs;
        Run(c.flow, t, c.conversion, c.answer);

        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(conversions.size(), c.conversionsOpened) << c.name;
        EXPECT_EQ(shops.size(), c.shopsOpened) << c.name;
        if (!shops.empty()) {
            EXPECT_EQ(shops[0], "Transaction General Crafting") << c.name;
        }
        EXPECT_EQ(tabSelections, c.tabSelections) << c.name;
        EXPECT_EQ(Stock(log), c.logsLeft) << c.name;
        EXPECT_EQ(Stock(coin), c.coinsLeft) << c.name;
        if (c.answer == Answer::NoWindow) {
            EXPECT_TRUE(logs.Contains(LogType::Warning, "counts as declined")) << c.name;
        }
        if (!confirmations.empty()) {
            EXPECT_EQ(confirmations[0].title, "CONFIRM_TITLE") << c.name;
        }
    }
}

TEST_F(TransactionFlowTest, WithoutMainPlayerNothingIsPricedOrSettled) {
    Put(bag, log, 4);
    const TransactionPtr t = TransactionUtils::GenerateTransaction(Craft({{log, 1}}));
    platform::Object::Destroy(SurvivorPlayer::MainLocalPlayer()->gameObject());
    Frames(1);

    platform::LogCapture logs;
    EXPECT_EQ(TransactionUtils::GenerateTransaction(Craft({{log, 1}})), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Error,
                              "[ERROR] A Main inventory pool should exist in order to generate a "
                              "transaction"));
    TransactionUtils::ProcessTransactionAndOpenShop(t, false, false,
                                                    [this](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(t->Processed());
}

}  // namespace
