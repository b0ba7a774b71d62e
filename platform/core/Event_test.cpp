#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {
struct Listener {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    void OnOther(int v) { got.push_back(-v); }
};
}  // namespace

TEST(EventTest, DuplicateSubscriptionIsRefusedAndEachMethodCountsOnce) {
    Event<int> ev;
    Listener l;
    EXPECT_TRUE(ev.Subscribe(&l, &Listener::OnValue));
    EXPECT_FALSE(ev.Subscribe(&l, &Listener::OnValue));
    EXPECT_TRUE(ev.Subscribe(&l, &Listener::OnOther));
    ev.Invoke(3);
    EXPECT_EQ(l.got, (std::vector<int>{3, -3}));
    EXPECT_TRUE(ev.Unsubscribe(&l, &Listener::OnValue));
    EXPECT_FALSE(ev.Unsubscribe(&l, &Listener::OnValue));
    ev.Invoke(4);
    EXPECT_EQ(l.got, (std::vector<int>{3, -3, -4}));
}

TEST(EventTest, KeyedSubscriptionsAreRefusedTwice) {
    Event<> ev;
    int key = 0, calls = 0;
    EXPECT_TRUE(ev.Subscribe(&key, [&] { ++calls; }));
    EXPECT_FALSE(ev.Subscribe(&key, [&] { calls += 100; }));
    ev.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, ScopedConnectionEndsWithItsListener) {
    Event<std::string> ev;
    int calls = 0;
    {
        ScopedConnection c = ev.Connect([&](std::string) { ++calls; });
        ev.Invoke("a");
        EXPECT_TRUE(c.Connected());
    }
    ev.Invoke("b");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ev.Empty());
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    ScopedConnection c;
    {
        Event<> ev;
        c = ev.Connect([] {});
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

TEST(EventTest, HandlersRemovedDuringInvokeAreNotCalledAndAddedOnesWait) {
    Event<> ev;
    int a = 0, b = 0, added = 0;
    int keyB = 0, keyAdded = 0;
    ev.Subscribe(&a, [&] {
        ++a;
        ev.Unsubscribe(&keyB);
        ev.Subscribe(&keyAdded, [&] { ++added; });
    });
    ev.Subscribe(&keyB, [&] { ++b; });
    ev.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(added, 0);
    ev.Invoke();
    EXPECT_EQ(added, 1);
}
