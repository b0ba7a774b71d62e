/*
 * Implements a JSON-over-HTTP client for a game server: a public call builds a path, an
 * authorization header and an optional body, and wraps the caller's callback in a finisher that
 * checks and parses the reply. Send registers the finisher under an id and hands the exchange to
 * the loop's network thread. The raw reply comes back through the loop's mutex-guarded queue and
 * is matched with its id on the main thread. Callbacks run inside DispatchCallbacks, so it must be
 * called regularly for replies, refusals and time-outs to arrive. The table of pending calls has
 * no lock and belongs to the main thread.
 */
#include "platform/gameserver/GameServerClient.h"

#include <exception>
#include <map>
#include <optional>
#include <stdexcept>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/codec/Base64.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/HttpConnections.h"
#include "platform/gameserver/NetworkLoop.h"
#include "platform/gameserver/WebGet.h"
#include "platform/log/Debug.h"

namespace platform {

namespace gameserver_detail {

// The work guard keeps run() from returning while there is nothing to do; without it the thread
// would end before the first request was posted.
NetworkLoop::NetworkLoop() : m_work(boost::asio::make_work_guard(m_ioc)) {
    // Started in the body rather than the initialiser list, so every member the thread uses is
    // already constructed.
    m_thread = std::thread([this] {
        // A reply the parser cannot take can throw out of a handler (a
        // trailer field past 64 KiB does) instead of reporting an error. The
        // operation it belonged to fails as it unwinds; the loop goes on for
        // every other one.
        for (;;) {
            try {
                // Returns normally once the loop is stopped, which ends the thread. After a
                // handler has thrown, Asio allows run() to be called again without a restart(), so
                // the for loop simply re-enters it.
                m_ioc.run();
                return;
            } catch (const std::exception& e) {
                // The text is copied into the closure because the exception is gone by the time
                // the main thread logs it.
                PostToMain([what = std::string(e.what())] {
                    Debug::LogWarning("[WARNING] Game server: a reply could not be read (" + what +
                                      ")");
                });
            }
        }
    });
}

// Dropping the guard alone would let run() go on until every open operation had ended; stop()
// makes it return without waiting for them. The join comes before the members are destroyed, so no
// handler can still be using the queue or the mutex.
NetworkLoop::~NetworkLoop() {
    m_work.reset();
    m_ioc.stop();
    if (m_thread.joinable())
        m_thread.join();
}

// May be called from either thread. It only queues: the work runs in the next Dispatch, in the
// order posted.
void NetworkLoop::PostToMain(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(work));
}

// Runs on the main thread: first the work queued so far, then the tickers.
void NetworkLoop::Dispatch() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the whole queue at once lets the work run without the lock. A callback that posts
        // again, as a refused call does, neither deadlocks nor lengthens this batch; its work
        // waits for the next dispatch.
        batch.swap(m_queue);
    }
    // Queued replies go before the tickers, so a reply that has already arrived wins over a
    // time-out that would fall due in this same dispatch.
    for (auto& work : batch)
        work();
    const auto now = std::chrono::steady_clock::now();
    // Tickers added by a tick wait for the next dispatch.
    std::vector<std::weak_ptr<MainThreadTicker>> tickers = m_tickers;
    for (auto& weak : tickers) {
        // The locked pointer keeps the ticker alive until its Tick returns, even if a callback in
        // it destroys the client that owns it.
        if (auto ticker = weak.lock())
            ticker->Tick(now);
    }
    // The loop holds tickers weakly and so never keeps a client alive; entries whose owner has
    // gone are swept out here.
    std::erase_if(m_tickers, [](const auto& weak) { return weak.expired(); });
}

// Takes no lock, unlike PostToMain, so it is for the main thread, which also reads the list in
// Dispatch.
void NetworkLoop::AddTicker(std::weak_ptr<MainThreadTicker> ticker) {
    m_tickers.push_back(std::move(ticker));
}

// Picks a specific kind for three well-known failures; any other code, a connection reset for
// example, stays the general Network kind. The message is the system's own text in each case.
GameServerError ConnectionError(const boost::system::error_code& ec) {
    namespace error = boost::asio::error;
    GameServerErrorKind kind = GameServerErrorKind::Network;
    if (ec == error::connection_refused)
        kind = GameServerErrorKind::ConnectionRefused;
    else if (ec == error::network_unreachable)
        kind = GameServerErrorKind::NetworkUnreachable;
    else if (ec == error::timed_out)
        kind = GameServerErrorKind::ConnectionTimedOut;
    return gameserver_json::MakeError(kind, ec.message());
}

}  // namespace gameserver_detail

// Leaves the unreserved URL characters as they are and writes every other byte as % and two hex
// digits. "a b" becomes "a%20b", and a slash becomes "%2F", so an id put into a path cannot split
// it into more segments. Text in UTF-8 is encoded byte by byte.
std::string PercentEncode(std::string_view text) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: where char is signed, a byte above 0x7F would be negative and c
    // >> 4 would index outside HEX.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits give the first digit and the low four the second: 0x2F gives '2'
            // and then 'F'.
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using gameserver_detail::NetworkLoop;
using nlohmann::json;
namespace gj = gameserver_json;

using gameserver_detail::HttpConnections;
using gameserver_detail::HttpExchange;
using gameserver_detail::RawReply;
using gameserver_json::MakeError;

// The one error for a successful status whose body cannot be read, whatever the reason was.
GameServerError Malformed() {
    return MakeError(GameServerErrorKind::Malformed, "Malformed reply from server");
}

// HTTP basic authentication with the key as user name and an empty password, hence the trailing
// colon inside the encoded text.
std::string Basic(const std::string& key) {
    return "Basic " + Base64::Encode(key + ":");
}

std::string Bearer(const GameSession& session) {
    return "Bearer " + session.AuthToken();
}

// An error reply's message and code ({"code", "message"}, older servers also
// "error"); a body that is not such an object only reports the status.
GameServerError HttpError(const RawReply& raw) {
    // Filled from the status first, so every early return below still gives a usable error.
    GameServerError e = MakeError(GameServerErrorKind::Http,
                                  "HTTP status " + std::to_string(raw.status), raw.status);
    // With the last argument false, a body that is not JSON gives a discarded value instead of an
    // exception, and is_object() is false for that too.
    const json body = json::parse(raw.body, nullptr, false);
    if (!body.is_object())
        return e;
    try {
        std::string message = gj::Str(body, "message");
        if (message.empty())
            message = gj::Str(body, "error");
        if (!message.empty())
            e.message = std::move(message);
        // Read after the message has been stored: if the code has an unusable type and reading it
        // throws, the server's message is still reported.
        e.code = static_cast<int>(gj::Int(body, "code"));
    } catch (const std::exception&) {
        // The status alone still says what happened.
    }
    return e;
}

using Finisher = std::function<void(const RawReply&)>;

// Turns a raw reply into the callback's value: transport and HTTP errors,
// then the body read by parse, any failure of which is a malformed reply.
template <class T, class Parse>
Finisher Typed(GameServerCallback<T> callback, Parse parse) {
    // The checks run from the outside in: transport, status, body. On any error the callback gets
    // a default-made T beside it, so T must be default constructible.
    return [callback = std::move(callback), parse = std::move(parse)](const RawReply& raw) {
        if (!callback)
            return;
        // Tested before the status, because an exchange that failed has no meaningful status to
        // look at.
        if (!raw.error.Ok())
            return callback(raw.error, T{});
        // Only the 2xx range counts as success; a redirect such as 302 is reported as an HTTP
        // error and not followed here.
        if (raw.status < 200 || raw.status >= 300)
            return callback(HttpError(raw), T{});
        // Holds the parsed value so that the callback can run outside the try. If it ran inside,
        // an exception of the callback's own would be taken for a malformed reply and the callback
        // would be called a second time.
        std::optional<T> value;
        try {
            // An empty body reads as an empty object, so calls whose answer carries nothing still
            // succeed. Whether missing fields matter is left to parse.
            const json body = raw.body.empty() ? json::object() : json::parse(raw.body);
            if (!body.is_object())
                throw std::runtime_error("not an object");
            value = parse(body);
        } catch (const std::exception&) {
            return callback(Malformed(), T{});
        }
        callback(GameServerError{}, *value);
    };
}

// Adapts a callback that takes only an error, by way of an empty value type, so it goes through
// the same checks as the others: a 2xx reply whose body is not a JSON object still fails as
// malformed.
Finisher Done(GameServerDone callback) {
    struct Nothing {};
    return Typed<Nothing>(
        [callback = std::move(callback)](const GameServerError& e, const Nothing&) {
            // Typed sees the wrapping lambda, which is never empty, so the caller's own callback
            // has to be tested here.
            if (callback)
                callback(e);
        },
        [](const json&) { return Nothing{}; });
}

// Throws when the tokens cannot be restored into a session; Typed catches that and reports a
// malformed reply.
GameSession ReadSession(const json& body) {
    GameSession session;
    if (!GameSession::Restore(gj::Str(body, "token"), gj::Str(body, "refresh_token"), session,
                              gj::Bool(body, "created")))
        throw std::runtime_error("unreadable session token");
    return session;
}

RpcResult ReadRpc(const json& body) {
    return {gj::Str(body, "id"), gj::Str(body, "payload")};
}

// Builds the query part of a target: limit 10 and cursor "a b" give "?limit=10&cursor=a%20b". No
// parameters give an empty string, so no stray question mark is left. A name may occur more than
// once, which is how lists of ids are sent.
std::string Query(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        out += out.empty() ? '?' : '&';
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

}  // namespace

// The client's state, held by shared_ptr so that the loop's ticker list and the completions on the
// network side can refer to it weakly. It has to be created through make_shared for weak_from_this
// to work.
struct GameServerClient::Impl : gameserver_detail::MainThreadTicker,
                                std::enable_shared_from_this<GameServerClient::Impl> {
    // Members are initialised in the order they are declared, and connections reads both config
    // and loop, so those two must stay declared above it.
    explicit Impl(GameServerConfig c)
        : config(std::move(c)),
          loop(std::make_shared<NetworkLoop>()),
          connections(std::make_shared<HttpConnections>(loop->Context(), config.host,
                                                        std::to_string(config.port))) {}

    // A call still waiting for its answer. Whichever path takes the entry out of the map (reply,
    // time-out or loss of network) is the one that runs finish, so a call is answered at most
    // once.
    struct Pending {
        Finisher finish;
        std::chrono::steady_clock::time_point deadline;
    };

    GameServerConfig config;
    std::shared_ptr<NetworkLoop> loop;
    // Network thread only, through the requests that hold it.
    std::shared_ptr<HttpConnections> connections;
    // Main thread only. Ids rise with each call, so walking the map visits the calls in the order
    // they were made.
    std::map<uint64_t, Pending> pending;
    // Never reused, so a reply that comes after its time-out cannot be taken for the answer to a
    // newer call.
    uint64_t nextId = 1;
    bool connectionsDropped = false;  // in this spell without network

    // The product is cut to whole milliseconds: 2.5 seconds gives 2500.
    std::chrono::milliseconds Timeout() const {
        return std::chrono::milliseconds(static_cast<int64_t>(config.timeoutSeconds * 1000.0));
    }

    // A refusal answers in the next dispatch, like every other outcome.
    void Refuse(Finisher finish, std::string message) {
        // A refused call never enters pending: it has no deadline and PendingRequests does not
        // count it.
        RawReply raw;
        raw.error = MakeError(GameServerErrorKind::Refused, std::move(message));
        // Posted rather than run here, so the callback never fires inside the very call that was
        // refused, before the caller has got control back.
        loop->PostToMain([finish = std::move(finish), raw = std::move(raw)] { finish(raw); });
    }

    // While the device has no network nothing is sent and nothing is heard:
    // calls fail as a connection that cannot be made, and calls in flight as
    // if their answers were lost.
    static bool Offline() {
        return Network::internetReachability() == NetworkReachability::NotReachable;
    }
    // The answer for all calls hit by a missing network, whether not yet sent, in flight or just
    // answered.
    static RawReply Unreachable() {
        RawReply raw;
        raw.error = MakeError(GameServerErrorKind::NetworkUnreachable, "Network is unreachable");
        return raw;
    }
    // The connections kept from before the network went may lead nowhere
    // once it is back (another network, a lost route): the first call after
    // it opens a new one rather than wait out its time on a dead one.
    void DropConnections() {
        // Tick comes here at every dispatch while offline; the flag limits the closing to once per
        // spell, and Tick clears it when the network is back.
        if (connectionsDropped)
            return;
        connectionsDropped = true;
        // The connections belong to the network thread, so the closing is posted there. The
        // captured shared_ptr keeps them alive should the client go first.
        asio::post(loop->Context(), [connections = connections] { connections->CloseIdle(); });
    }

    // The target must already be percent-encoded. An empty authorization sends no such header. A
    // body of nullopt sends no content type, while an empty string sends a JSON content type with
    // zero bytes.
    void Send(http::verb method, const std::string& target, const std::string& authorization,
              std::optional<std::string> body, Finisher finish) {
        // Requests are made as plain HTTP only; any other scheme is refused before anything is
        // registered or sent.
        if (config.scheme != "http")
            return Refuse(std::move(finish), "Unsupported scheme: " + config.scheme);
        if (Offline()) {
            DropConnections();
            loop->PostToMain([finish = std::move(finish)] { finish(Unreachable()); });
            return;
        }
        // Track enters the call in pending before the exchange is started, so even an immediate
        // reply finds its entry.
        auto op = std::make_shared<HttpExchange>(connections, Timeout(), config.maxReplyBytes,
                                                 Track(std::move(finish)));
        auto& request = op->Request();
        request.method(method);
        request.target(target);
        // Beast writes the protocol version as a two-digit number; 11 is HTTP/1.1.
        request.version(11);
        request.set(http::field::host, config.host + ":" + std::to_string(config.port));
        request.set(http::field::accept, "application/json");
        request.keep_alive(true);
        if (!authorization.empty())
            request.set(http::field::authorization, authorization);
        if (body) {
            request.set(http::field::content_type, "application/json");
            request.body() = std::move(*body);
        }
        // Derives the Content-Length header from the body, so it has to come after the body is
        // set.
        request.prepare_payload();
        // From here on the network thread works on the exchange; nothing on this side may touch
        // the request after the post.
        asio::post(loop->Context(), [op] { op->Start(); });
    }

    // The same bookkeeping as Send (offline, time-outs, answered once in a
    // dispatch) for a GET outside the server's API.
    void SendWeb(const std::string& url, const gameserver_detail::WebHeaders& headers,
                 Finisher finish) {
        // The URL carries its own scheme and host, so the configured ones play no part. One that
        // cannot be parsed is refused with the parser's message.
        gameserver_detail::WebAddress address;
        if (std::string error; !gameserver_detail::ParseWebAddress(url, address, error))
            return Refuse(std::move(finish), std::move(error));
        if (Offline()) {
            loop->PostToMain([finish = std::move(finish)] { finish(Unreachable()); });
            return;
        }
        auto done = Track(std::move(finish));
        // The headers are copied, as the caller's may be gone when the network thread gets here.
        // The lambda is mutable so that the address and the completion can be moved out of it.
        asio::post(loop->Context(), [&ioc = loop->Context(), address = std::move(address), headers,
                                     timeout = Timeout(), limit = config.maxReplyBytes,
                                     done = std::move(done)]() mutable {
            gameserver_detail::StartWebGet(ioc, std::move(address), headers, timeout, limit,
                                           std::move(done));
        });
    }

    // Keeps the finisher until its reply or its deadline, and gives the
    // network side's completion, which hands the reply over on the main
    // thread. The network side times out first with the more telling message
    // (connection or request); this deadline only backs it up.
    std::function<void(RawReply)> Track(Finisher finish) {
        const uint64_t id = nextId++;
        // One second beyond the configured time: with a time-out of 10 seconds the entry expires
        // 11 seconds after the call, at the first dispatch from then on.
        pending[id] = {std::move(finish),
                       std::chrono::steady_clock::now() + Timeout() + std::chrono::seconds(1)};
        // Weak, so an outstanding request does not keep the client alive. If the client has gone
        // when the reply is dispatched, the reply is dropped and the callback never runs.
        std::weak_ptr<Impl> weak = weak_from_this();
        // A plain pointer, because this closure can sit inside the loop's own io_context, where a
        // shared one would make the loop keep itself alive. The loop joins its thread on
        // destruction, so the pointer holds good for handlers running there.
        NetworkLoop* network = loop.get();
        return [weak, id, network](RawReply raw) {
            network->PostToMain([weak, id, raw = std::move(raw)]() mutable {
                if (auto self = weak.lock())
                    self->Complete(id, raw);
            });
        };
    }

    // Runs on the main thread, from the work that Track's completion posted.
    void Complete(uint64_t id, const RawReply& raw) {
        auto it = pending.find(id);
        if (it == pending.end())
            return;  // already answered by its time-out
        // The entry is removed before its finisher runs, because the callback may start new calls,
        // which change the map, or destroy the client.
        Finisher finish = std::move(it->second.finish);
        pending.erase(it);
        // The network is checked again at delivery: a reply that was queued before it went is
        // reported as lost, the same as the calls still in flight.
        finish(Offline() ? Unreachable() : raw);
    }

    // Called at the end of each dispatch. Offline, it fails every pending call at once; otherwise
    // it answers the calls whose deadline has passed.
    void Tick(std::chrono::steady_clock::time_point now) override {
        if (Offline()) {
            DropConnections();
            std::map<uint64_t, Pending> lost;
            // The calls are moved out first so that callbacks can make new ones without disturbing
            // the loop below. A late reply to one of these finds no entry in Complete and is
            // ignored.
            lost.swap(pending);
            for (auto& [id, call] : lost)
                call.finish(Unreachable());
            return;
        }
        // The network is there, so the next spell without it will close the kept connections
        // again.
        connectionsDropped = false;
        // Expired finishers are collected now and run after the loop, since a callback that starts
        // a call would change the map while it is being walked.
        std::vector<Finisher> expired;
        for (auto it = pending.begin(); it != pending.end();) {
            if (now >= it->second.deadline) {
                expired.push_back(std::move(it->second.finish));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        RawReply raw;
        // Shared by all calls that expire in this dispatch, which are answered in the order they
        // were made.
        raw.error = MakeError(GameServerErrorKind::Timeout, "Request timed out");
        for (auto& finish : expired)
            finish(raw);
    }

    // Calls that need a session refuse at once without one.
    bool HasSession(const GameSession& session, Finisher& finish) {
        if (session.IsValid())
            return true;
        // Moves the finisher away, so after a false result the caller must return without using
        // it.
        Refuse(std::move(finish), "No session");
        return false;
    }

    // The kind of credential selects the path and the body carries the credential itself. There is
    // no session yet, so the server key authorizes the request. For a device with create set and
    // the name "ann", the target is "/v2/account/authenticate/device?create=true&username=ann".
    void Authenticate(const std::string& kind, json body, const std::string& username, bool create,
                      SessionCallback callback) {
        std::vector<std::pair<std::string, std::string>> params = {
            {"create", create ? "true" : "false"}};
        // An empty user name is left out of the query altogether instead of being sent as a blank
        // value.
        if (!username.empty())
            params.emplace_back("username", username);
        Send(http::verb::post, "/v2/account/authenticate/" + kind + Query(params),
             Basic(config.serverKey), body.dump(), Typed(std::move(callback), ReadSession));
    }

    // kind: "custom", "device", "google" or "gamecenter".
    void Link(bool link, const std::string& kind, const GameSession& session, const json& body,
              GameServerDone callback) {
        // Made before the session check, which needs a finisher to refuse with. Link and unlink
        // send the same body; only the path differs.
        Finisher finish = Done(std::move(callback));
        if (HasSession(session, finish))
            Send(http::verb::post,
                 std::string(link ? "/v2/account/link/" : "/v2/account/unlink/") + kind,
                 Bearer(session), body.dump(), std::move(finish));
    }
};

namespace {

// One body for authenticating, linking and unlinking. The timestamp goes as decimal text, like the
// leaderboard scores further down.
json GameCenterBody(const GameCenterCredentials& c) {
    return {{"player_id", c.playerId},
            {"bundle_id", c.bundleId},
            {"timestamp_seconds", std::to_string(c.timestampSeconds)},
            {"salt", c.salt},
            {"signature", c.signature},
            {"public_key_url", c.publicKeyUrl}};
}

}  // namespace

GameServerClient::GameServerClient(GameServerConfig config)
    : m_impl(std::make_shared<Impl>(std::move(config))) {
    // Registered here and not in the constructor of Impl, because a weak pointer to it exists only
    // once make_shared has returned.
    m_impl->loop->AddTicker(m_impl);
}

// Calls still pending are dropped unanswered: their finishers go with the map, and replies that
// arrive later find the weak pointer in Track expired.
GameServerClient::~GameServerClient() = default;

const GameServerConfig& GameServerClient::Config() const {
    return m_impl->config;
}

void GameServerClient::DispatchCallbacks() {
    // The loop may outlive a callback that destroys this client.
    std::shared_ptr<NetworkLoop> loop = m_impl->loop;
    // Dispatches the whole loop. Sockets from CreateSocket are given the same loop, so whatever
    // they queue on it runs here too.
    loop->Dispatch();
}

// Counts the calls sent and not yet answered. Calls refused or made while offline are not
// included, although their callbacks are still to come.
size_t GameServerClient::PendingRequests() const {
    return m_impl->pending.size();
}

void GameServerClient::AuthenticateCustom(const std::string& id, const std::string& username,
                                          bool create, SessionCallback callback) {
    // The nested braces give a JSON object with one field, "id": nlohmann reads a list of pairs
    // that start with a string as an object.
    m_impl->Authenticate("custom", {{"id", id}}, username, create, std::move(callback));
}

void GameServerClient::AuthenticateDevice(const std::string& id, const std::string& username,
                                          bool create, SessionCallback callback) {
    m_impl->Authenticate("device", {{"id", id}}, username, create, std::move(callback));
}

void GameServerClient::AuthenticateGoogle(const std::string& token, const std::string& username,
                                          bool create, SessionCallback callback) {
    m_impl->Authenticate("google", {{"token", token}}, username, create, std::move(callback));
}

void GameServerClient::AuthenticateGameCenter(const GameCenterCredentials& c,
                                              const std::string& username, bool create,
                                              SessionCallback callback) {
    m_impl->Authenticate("gamecenter", GameCenterBody(c), username, create, std::move(callback));
}

void GameServerClient::LinkCustom(const GameSession& session, const std::string& id,
                                  GameServerDone callback) {
    m_impl->Link(true, "custom", session, {{"id", id}}, std::move(callback));
}

void GameServerClient::LinkDevice(const GameSession& session, const std::string& id,
                                  GameServerDone callback) {
    m_impl->Link(true, "device", session, {{"id", id}}, std::move(callback));
}

void GameServerClient::LinkGoogle(const GameSession& session, const std::string& token,
                                  GameServerDone callback) {
    m_impl->Link(true, "google", session, {{"token", token}}, std::move(callback));
}

void GameServerClient::LinkGameCenter(const GameSession& session,
                                      const GameCenterCredentials& credentials,
                                      GameServerDone callback) {
    m_impl->Link(true, "gamecenter", session, GameCenterBody(credentials), std::move(callback));
}

void GameServerClient::UnlinkCustom(const GameSession& session, const std::string& id,
                                    GameServerDone callback) {
    m_impl->Link(false, "custom", session, {{"id", id}}, std::move(callback));
}

void GameServerClient::UnlinkDevice(const GameSession& session, const std::string& id,
                                    GameServerDone callback) {
    m_impl->Link(false, "device", session, {{"id", id}}, std::move(callback));
}

void GameServerClient::UnlinkGoogle(const GameSession& session, const std::string& token,
                                    GameServerDone callback) {
    m_impl->Link(false, "google", session, {{"token", token}}, std::move(callback));
}

void GameServerClient::UnlinkGameCenter(const GameSession& session,
                                        const GameCenterCredentials& credentials,
                                        GameServerDone callback) {
    m_impl->Link(false, "gamecenter", session, GameCenterBody(credentials), std::move(callback));
}

// Authorized by the server key and not by the session's own token, and HasSession is not asked, so
// a session that other calls would refuse can still be refreshed. The session passed in stays
// unchanged; the new one goes to the callback.
void GameServerClient::SessionRefresh(const GameSession& session, SessionCallback callback) {
    Finisher finish = Typed(std::move(callback), ReadSession);
    // The refresh token is the one thing needed here; without it the call is refused before
    // anything is sent.
    if (session.RefreshToken().empty())
        return m_impl->Refuse(std::move(finish), "No refresh token");
    m_impl->Send(http::verb::post, "/v2/account/session/refresh", Basic(m_impl->config.serverKey),
                 json{{"token", session.RefreshToken()}}.dump(), std::move(finish));
}

void GameServerClient::GetAccount(const GameSession& session,
                                  GameServerCallback<ApiAccount> callback) {
    // The finisher is built first because HasSession consumes it when it refuses; the other calls
    // that need a session keep this same order.
    Finisher finish = Typed(std::move(callback), gj::ReadAccount);
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::get, "/v2/account", Bearer(session), std::nullopt,
                     std::move(finish));
}

void GameServerClient::UpdateAccount(const GameSession& session, const AccountUpdate& update,
                                     GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (!m_impl->HasSession(session, finish))
        return;
    // Made an object explicitly: with no field set it is sent as {}, where a default-made json
    // would be sent as null.
    json body = json::object();
    // Empty values are skipped, so an update carries only the fields that were filled in and an
    // empty string is never sent.
    const auto field = [&](const char* key, const std::string& value) {
        if (!value.empty())
            body[key] = value;
    };
    field("username", update.username);
    field("display_name", update.displayName);
    field("avatar_url", update.avatarUrl);
    field("lang_tag", update.langTag);
    field("location", update.location);
    field("timezone", update.timezone);
    m_impl->Send(http::verb::put, "/v2/account", Bearer(session), body.dump(), std::move(finish));
}

// The payload travels as one JSON string, not as nested JSON: {"a":1} is sent as "{\"a\":1}". It
// therefore need not be JSON at all.
void GameServerClient::Rpc(const GameSession& session, const std::string& id,
                           const std::string& payload, GameServerCallback<RpcResult> callback) {
    Finisher finish = Typed(std::move(callback), ReadRpc);
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::post, "/v2/rpc/" + PercentEncode(id), Bearer(session),
                     json(payload).dump(), std::move(finish));
}

// Unlike the server's own calls this does not go through Typed: any status counts as an answer, so
// a 404 arrives without an error and with its status and body in the reply. Only transport
// failures, refusals and time-outs set the error.
void GameServerClient::WebGet(const std::string& url,
                              const std::vector<std::pair<std::string, std::string>>& headers,
                              GameServerCallback<WebReply> callback) {
    m_impl->SendWeb(url, headers, [callback = std::move(callback)](const RawReply& raw) {
        if (!callback)
            return;
        if (!raw.error.Ok())
            return callback(raw.error, WebReply{});
        callback(GameServerError{}, WebReply{raw.status, raw.body});
    });
}

// The key in the query stands in for a session, so none is checked and the empty authorization
// makes Send leave that header out.
void GameServerClient::RpcWithHttpKey(const std::string& id, const std::string& payload,
                                      GameServerCallback<RpcResult> callback) {
    m_impl->Send(http::verb::post,
                 "/v2/rpc/" + PercentEncode(id) + Query({{"http_key", m_impl->config.httpKey}}), "",
                 json(payload).dump(), Typed(std::move(callback), ReadRpc));
}

namespace {

// The request body shared by reading and deleting. The user id is included only when set, and the
// version only when the caller asks for it, which deleting does and reading does not.
json ObjectIds(const std::vector<StorageObjectId>& ids, bool withVersion) {
    json list = json::array();
    for (const StorageObjectId& id : ids) {
        json o = {{"collection", id.collection}, {"key", id.key}};
        if (!id.userId.empty())
            o["user_id"] = id.userId;
        if (withVersion && !id.version.empty())
            o["version"] = id.version;
        list.push_back(std::move(o));
    }
    return {{"object_ids", list}};
}

}  // namespace

// The callback gets the objects in the order of the reply; they are not matched with the requested
// ids, so the caller has to compare keys.
void GameServerClient::ReadStorageObjects(const GameSession& session,
                                          const std::vector<StorageObjectId>& ids,
                                          GameServerCallback<std::vector<StorageObject>> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        std::vector<StorageObject> objects;
        const json& list = gj::Array(body, "objects");
        // A reply without a usable list gives an empty result and not an error. An entry that
        // makes its reader throw, however, fails the whole reply as malformed.
        if (list.is_array()) {
            for (const json& o : list)
                objects.push_back(gj::ReadStorageObject(o));
        }
        return objects;
    });
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::post, "/v2/storage", Bearer(session), ObjectIds(ids, false).dump(),
                     std::move(finish));
}

// All objects go in a single request, and the acknowledgements are passed on in the order the
// server lists them.
void GameServerClient::WriteStorageObjects(
    const GameSession& session, const std::vector<StorageWrite>& objects,
    GameServerCallback<std::vector<StorageObjectAck>> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        std::vector<StorageObjectAck> acks;
        const json& list = gj::Array(body, "acks");
        if (list.is_array()) {
            for (const json& a : list)
                acks.push_back(gj::ReadStorageAck(a));
        }
        return acks;
    });
    if (!m_impl->HasSession(session, finish))
        return;
    json list = json::array();
    for (const StorageWrite& w : objects) {
        json o = {{"collection", w.collection},
                  {"key", w.key},
                  {"value", w.value},
                  {"permission_read", w.permissionRead},
                  {"permission_write", w.permissionWrite}};
        // Sent only when the caller gave one; otherwise the object carries no version field at
        // all.
        if (!w.version.empty())
            o["version"] = w.version;
        list.push_back(std::move(o));
    }
    m_impl->Send(http::verb::put, "/v2/storage", Bearer(session), json{{"objects", list}}.dump(),
                 std::move(finish));
}

// Here the ids keep their versions, unlike in ReadStorageObjects, and they travel in the body of a
// PUT to a path of its own.
void GameServerClient::DeleteStorageObjects(const GameSession& session,
                                            const std::vector<StorageObjectId>& ids,
                                            GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::put, "/v2/storage/delete", Bearer(session),
                     ObjectIds(ids, true).dump(), std::move(finish));
}

// The cursor sent and the one returned use the same field, so the cacheableCursor of one result
// can be passed as the cursor of the next call. An empty cursor is left out.
void GameServerClient::ListNotifications(const GameSession& session, int limit,
                                         const std::string& cursor,
                                         GameServerCallback<NotificationList> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        NotificationList out;
        const json& list = gj::Array(body, "notifications");
        if (list.is_array()) {
            for (const json& n : list)
                out.notifications.push_back(gj::ReadNotification(n));
        }
        out.cacheableCursor = gj::Str(body, "cacheable_cursor");
        return out;
    });
    if (!m_impl->HasSession(session, finish))
        return;
    std::vector<std::pair<std::string, std::string>> params = {{"limit", std::to_string(limit)}};
    if (!cursor.empty())
        params.emplace_back("cacheable_cursor", cursor);
    m_impl->Send(http::verb::get, "/v2/notification" + Query(params), Bearer(session), std::nullopt,
                 std::move(finish));
}

void GameServerClient::DeleteNotifications(const GameSession& session,
                                           const std::vector<std::string>& ids,
                                           GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (!m_impl->HasSession(session, finish))
        return;
    // Each id becomes a parameter of its own under the same name: two ids give "?ids=a&ids=b".
    std::vector<std::pair<std::string, std::string>> params;
    for (const std::string& id : ids)
        params.emplace_back("ids", id);
    m_impl->Send(http::verb::delete_, "/v2/notification" + Query(params), Bearer(session),
                 std::nullopt, std::move(finish));
}

namespace {

// Parameters common to the group listings. A negative state means no filter, while 0 is a real
// state and is sent: limit 10 with state 0 gives "?limit=10&state=0", and with state -1 just
// "?limit=10".
std::vector<std::pair<std::string, std::string>> ListParams(int state, int limit,
                                                            const std::string& cursor) {
    std::vector<std::pair<std::string, std::string>> params = {{"limit", std::to_string(limit)}};
    if (state >= 0)
        params.emplace_back("state", std::to_string(state));
    if (!cursor.empty())
        params.emplace_back("cursor", cursor);
    return params;
}

}  // namespace

void GameServerClient::ListGroups(const GameSession& session, const std::string& name, int limit,
                                  const std::string& cursor,
                                  GameServerCallback<GroupList> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        GroupList out;
        const json& list = gj::Array(body, "groups");
        if (list.is_array()) {
            for (const json& g : list)
                out.groups.push_back(gj::ReadGroup(g));
        }
        out.cursor = gj::Str(body, "cursor");
        return out;
    });
    // This listing takes no state from the caller, so -1 keeps the parameter out.
    std::vector<std::pair<std::string, std::string>> params = ListParams(-1, limit, cursor);
    if (!name.empty())
        params.emplace_back("name", name);
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::get, "/v2/group" + Query(params), Bearer(session), std::nullopt,
                     std::move(finish));
}

// Each entry pairs a group with the user's state in it. The user id is one encoded path segment,
// as in "/v2/user/u1/group?limit=10".
void GameServerClient::ListUserGroups(const GameSession& session, const std::string& userId,
                                      int state, int limit, const std::string& cursor,
                                      GameServerCallback<UserGroupList> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        UserGroupList out;
        const json& list = gj::Array(body, "user_groups");
        if (list.is_array()) {
            for (const json& g : list) {
                const json& group = gj::Object(g, "group");
                UserGroup entry;
                // An entry without a group object is kept with a default-made group, so its state
                // is not lost.
                if (!group.is_null())
                    entry.group = gj::ReadGroup(group);
                // A missing state reads as -1, which keeps it apart from 0, a value that
                // ListParams treats as a real state.
                entry.state = static_cast<int>(gj::Int(g, "state", -1));
                out.userGroups.push_back(std::move(entry));
            }
        }
        out.cursor = gj::Str(body, "cursor");
        return out;
    });
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::get,
                     "/v2/user/" + PercentEncode(userId) + "/group" +
                         Query(ListParams(state, limit, cursor)),
                     Bearer(session), std::nullopt, std::move(finish));
}

// The counterpart of ListUserGroups, with the group in the path and users in the entries; a
// missing user or state is handled the same way.
void GameServerClient::ListGroupUsers(const GameSession& session, const std::string& groupId,
                                      int state, int limit, const std::string& cursor,
                                      GameServerCallback<GroupUserList> callback) {
    Finisher finish = Typed(std::move(callback), [](const json& body) {
        GroupUserList out;
        const json& list = gj::Array(body, "group_users");
        if (list.is_array()) {
            for (const json& g : list) {
                const json& user = gj::Object(g, "user");
                GroupUser entry;
                if (!user.is_null())
                    entry.user = gj::ReadUser(user);
                entry.state = static_cast<int>(gj::Int(g, "state", -1));
                out.groupUsers.push_back(std::move(entry));
            }
        }
        out.cursor = gj::Str(body, "cursor");
        return out;
    });
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::get,
                     "/v2/group/" + PercentEncode(groupId) + "/user" +
                         Query(ListParams(state, limit, cursor)),
                     Bearer(session), std::nullopt, std::move(finish));
}

// The empty string, as opposed to nullopt, makes Send set a JSON content type on a POST with no
// content.
void GameServerClient::JoinGroup(const GameSession& session, const std::string& groupId,
                                 GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::post, "/v2/group/" + PercentEncode(groupId) + "/join",
                     Bearer(session), std::string(), std::move(finish));
}

void GameServerClient::LeaveGroup(const GameSession& session, const std::string& groupId,
                                  GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::post, "/v2/group/" + PercentEncode(groupId) + "/leave",
                     Bearer(session), std::string(), std::move(finish));
}

void GameServerClient::DeleteGroup(const GameSession& session, const std::string& groupId,
                                   GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::delete_, "/v2/group/" + PercentEncode(groupId), Bearer(session),
                     std::nullopt, std::move(finish));
}

void GameServerClient::KickGroupUsers(const GameSession& session, const std::string& groupId,
                                      const std::vector<std::string>& userIds,
                                      GameServerDone callback) {
    Finisher finish = Done(std::move(callback));
    if (!m_impl->HasSession(session, finish))
        return;
    // The users go into the query even though this is a POST: "?user_ids=u1&user_ids=u2". The body
    // stays empty.
    std::vector<std::pair<std::string, std::string>> params;
    for (const std::string& id : userIds)
        params.emplace_back("user_ids", id);
    m_impl->Send(http::verb::post, "/v2/group/" + PercentEncode(groupId) + "/kick" + Query(params),
                 Bearer(session), std::string(), std::move(finish));
}

// Text keeps a 64-bit score exact even for a JSON reader that holds numbers as doubles, which
// would turn 9007199254740993 into 9007199254740992.
void GameServerClient::WriteLeaderboardRecord(const GameSession& session,
                                              const std::string& leaderboardId, int64_t score,
                                              int64_t subscore, const std::string& metadata,
                                              GameServerCallback<LeaderboardRecord> callback) {
    Finisher finish = Typed(std::move(callback), gj::ReadLeaderboardRecord);
    if (!m_impl->HasSession(session, finish))
        return;
    // 64-bit numbers travel as decimal text.
    json body = {{"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}};
    // Added as a JSON string just as the caller wrote it, without being parsed; empty metadata
    // leaves the field out.
    if (!metadata.empty())
        body["metadata"] = metadata;
    m_impl->Send(http::verb::post, "/v2/leaderboard/" + PercentEncode(leaderboardId),
                 Bearer(session), body.dump(), std::move(finish));
}

void GameServerClient::ListLeaderboardRecords(const GameSession& session,
                                              const std::string& leaderboardId,
                                              const std::vector<std::string>& ownerIds, int limit,
                                              const std::string& cursor,
                                              GameServerCallback<LeaderboardRecordList> callback) {
    Finisher finish = Typed(std::move(callback), gj::ReadLeaderboardRecordList);
    if (!m_impl->HasSession(session, finish))
        return;
    // Owner ids repeat one parameter name. With no owners the query holds just the limit, plus the
    // cursor if there is one.
    std::vector<std::pair<std::string, std::string>> params;
    for (const std::string& id : ownerIds)
        params.emplace_back("owner_ids", id);
    params.emplace_back("limit", std::to_string(limit));
    if (!cursor.empty())
        params.emplace_back("cursor", cursor);
    m_impl->Send(http::verb::get, "/v2/leaderboard/" + PercentEncode(leaderboardId) + Query(params),
                 Bearer(session), std::nullopt, std::move(finish));
}

// The owner is a path segment here, not a parameter, and no cursor is sent; the reply is read by
// the same reader as ListLeaderboardRecords.
void GameServerClient::ListLeaderboardRecordsAroundOwner(
    const GameSession& session, const std::string& leaderboardId, const std::string& ownerId,
    int limit, GameServerCallback<LeaderboardRecordList> callback) {
    Finisher finish = Typed(std::move(callback), gj::ReadLeaderboardRecordList);
    if (m_impl->HasSession(session, finish))
        m_impl->Send(http::verb::get,
                     "/v2/leaderboard/" + PercentEncode(leaderboardId) + "/owner/" +
                         PercentEncode(ownerId) + Query({{"limit", std::to_string(limit)}}),
                     Bearer(session), std::nullopt, std::move(finish));
}

// The socket is handed this client's loop and configuration, so no second loop is made for it, and
// DispatchCallbacks must go on being called for the work it queues there.
std::unique_ptr<GameServerSocket> GameServerClient::CreateSocket() {
    return gameserver_detail::MakeSocket(m_impl->loop, m_impl->config);
}

}  // namespace platform
