// Notifications as the client uses them: stored ones listed page by page
// from a cacheable cursor and deleted several at once by their owner only,
// live ones pushed on every open socket of their user with all their fields.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

class NotificationsTest : public DevServerTest {
protected:
    // A persistent notification for the player, as the server's reward grant sends it.
    void Notify(const Player& p, int n) {
        const json payload = {{"target_id", p.id}, {"value", {{"n", n}}}};
        const Reply r =
            Request(http::verb::post, std::string("/v2/rpc/send_reward?http_key=") + HTTP_KEY,
                    json(payload.dump()).dump());
        ASSERT_EQ(r.status, 200) << r.text;
    }

    Reply List(const Player& p, const std::string& query) {
        return Request(http::verb::get, "/v2/notification?" + query, "", Bearer(p.token));
    }

    // The "n" of each listed notification's reward, in list order.
    static std::vector<int> Numbers(const Reply& list) {
        std::vector<int> out;
        for (const json& n : list.body.value("notifications", json::array()))
            out.push_back(
                json::parse(n.value("content", std::string("{}")))["value"].value("n", -1));
        return out;
    }

    std::vector<std::string> Ids(const Player& p) {
        std::vector<std::string> ids;
        const Reply list = List(p, "limit=100");
        for (const json& n : list.body["notifications"])
            ids.push_back(n.value("id", std::string()));
        return ids;
    }

    Reply Delete(const Player& p, const std::vector<std::string>& ids) {
        std::string query;
        for (const std::string& id : ids)
            query += (query.empty() ? "?ids=" : "&ids=") + id;
        return Request(http::verb::delete_, "/v2/notification" + query, "", Bearer(p.token));
    }
};

TEST_F(NotificationsTest, StoredOnesArePagedFromTheCursorAndDeletedTogetherByTheirOwner) {
    StartServer();
    const Player rook = NewPlayer("notified-rook");
    const Player ash = NewPlayer("notified-ash");
    for (int n : {1, 2, 3})
        Notify(rook, n);
    Notify(ash, 9);

    const Reply first = List(rook, "limit=2");
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(Numbers(first), (std::vector<int>{1, 2}));
    const std::string cursor = first.body.value("cacheable_cursor", std::string());
    ASSERT_FALSE(cursor.empty()) << first.text;
    const Reply second = List(rook, "limit=2&cacheable_cursor=" + cursor);
    EXPECT_EQ(Numbers(second), (std::vector<int>{3}));
    const std::string last = second.body.value("cacheable_cursor", std::string());
    ASSERT_FALSE(last.empty());
    // Nothing new: no notification, and the same cursor, which the client
    // then does not store again.
    const Reply caughtUp = List(rook, "limit=10&cacheable_cursor=" + last);
    EXPECT_TRUE(Numbers(caughtUp).empty()) << caughtUp.text;
    EXPECT_EQ(caughtUp.body.value("cacheable_cursor", std::string()), last);
    Notify(rook, 4);
    EXPECT_EQ(Numbers(List(rook, "limit=10&cacheable_cursor=" + last)), (std::vector<int>{4}));

    // Ids of another player's notifications delete nothing of theirs.
    const std::vector<std::string> rookIds = Ids(rook);
    ASSERT_EQ(rookIds.size(), 4u);
    const std::vector<std::string> ashIds = Ids(ash);
    ASSERT_EQ(ashIds.size(), 1u);
    EXPECT_EQ(Delete(ash, {rookIds[0], rookIds[1], ashIds[0]}).status, 200);
    EXPECT_EQ(Ids(rook), rookIds);
    EXPECT_TRUE(Ids(ash).empty());

    // Several of one's own in one call.
    const Reply removed = Delete(rook, {rookIds[0], rookIds[2], rookIds[3]});
    EXPECT_EQ(removed.status, 200) << removed.text;
    EXPECT_EQ(Ids(rook), (std::vector<std::string>{rookIds[1]}));
    EXPECT_EQ(Delete(rook, {}).status, 200);

    for (const char* limit : {"limit=0", "limit=101", "limit=ten"})
        EXPECT_EQ(List(rook, limit).status, 400) << limit;
}

TEST_F(NotificationsTest, LiveOnesReachEverySocketOfTheirUserWithAllTheirFields) {
    StartServer();
    const Player rook = NewPlayer("live-rook");
    const Player ash = NewPlayer("live-ash");
    Socket phone(m_server->Port(), rook.token);
    Socket tablet(m_server->Port(), rook.token);
    Socket other(m_server->Port(), ash.token);

    Notify(rook, 7);
    const json stored = List(rook, "limit=10").body["notifications"][0];
    for (Socket* socket : {&phone, &tablet}) {
        const json pushed = socket->ReceiveUntil("notifications");
        ASSERT_FALSE(pushed.is_null());
        ASSERT_EQ(pushed["notifications"]["notifications"].size(), 1u) << pushed.dump();
        const json& n = pushed["notifications"]["notifications"][0];
        // The id is the stored notification's, so the client purges it by that id.
        EXPECT_EQ(n["id"], stored["id"]);
        EXPECT_EQ(n["subject"], "REWARD");
        EXPECT_EQ(n["code"], 1);
        EXPECT_EQ(n["persistent"], true);
        EXPECT_EQ(n["sender_id"], "");
        EXPECT_EQ(n["create_time"], "2023-11-14T22:13:20Z");
        EXPECT_EQ(json::parse(n["content"].get<std::string>())["value"], (json{{"n", 7}}));
    }
    EXPECT_TRUE(other.Receive(std::chrono::milliseconds(200)).is_null())
        << "another user hears nothing";

    // A notification that is not persistent only goes live: it is not listed.
    ASSERT_EQ(Rpc(rook.token, "send_device_id", "device-one").status, 200);
    ASSERT_EQ(Rpc(rook.token, "send_device_id", "device-two").status, 200);
    const json live = phone.ReceiveUntil("notifications");
    ASSERT_FALSE(live.is_null());
    const json& n = live["notifications"]["notifications"][0];
    EXPECT_EQ(n["subject"], "DEVICE_ID");
    EXPECT_EQ(n["persistent"], false);
    EXPECT_FALSE(n.value("id", std::string()).empty());
    EXPECT_EQ(List(rook, "limit=10").body["notifications"].size(), 1u);
}

}  // namespace
