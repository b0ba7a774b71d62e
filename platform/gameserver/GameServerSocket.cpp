/*
 * Keeps one WebSocket connection to the game server and exchanges JSON envelopes over it. WsConn
 * does the network work on the NetworkLoop's context, while Core holds the connection state, the
 * waiting callbacks and the deadlines on the main thread. Commands cross by asio::post and events
 * come back by PostToMain, stamped with a generation number so that an ended connection cannot
 * disturb its successor. A request gets a cid and waits in a map until its reply, its deadline or
 * the end of the connection; envelopes that match no waiting cid are raised as events on the
 * owning socket.
 */
#include "platform/gameserver/GameServerSocket.h"

#include <stdexcept>

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/codec/Base64.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/NetworkLoop.h"

namespace platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using gameserver_detail::NetworkLoop;
using nlohmann::json;
namespace gj = gameserver_json;
using Clock = std::chrono::steady_clock;

using gameserver_json::MakeError;

GameServerError MalformedMessage() {
    return MakeError(GameServerErrorKind::Malformed, "Malformed message from server");
}

// What WsConn hands to its sink. error is filled for Failed and Closed, text for Message, and
// Opened carries neither.
struct NetEvent {
    enum Kind { Opened, Failed, Message, Closed } kind;
    GameServerError error;
    std::string text;
};

// One WebSocket connection, entirely on the network thread. It reports
// Opened at most once, then any number of Message, and ends with exactly one
// Failed (never opened) or Closed.
class WsConn : public std::enable_shared_from_this<WsConn> {
public:
    using Sink = std::function<void(NetEvent)>;

    // maxBytes caps one incoming message. A longer one makes the read fail, which ends the
    // connection like a lost one. The object must be owned by a shared_ptr before Start, because
    // each asynchronous step takes shared_from_this to keep it alive until its handler has run.
    WsConn(asio::io_context& ioc, std::chrono::milliseconds timeout, uint64_t maxBytes, Sink sink)
        : m_resolver(ioc), m_ws(ioc), m_timeout(timeout), m_sink(std::move(sink)) {
        m_ws.read_message_max(maxBytes);
    }

    // Resolves, connects and shakes hands, each step started from the handler of the one before. A
    // failing step goes to End with Failed; only a finished handshake reports Opened and starts
    // reading.
    void Start(const std::string& host, const std::string& port, const std::string& target) {
        m_resolver.async_resolve(
            host, port,
            [self = shared_from_this(), host, target](beast::error_code ec,
                                                      tcp::resolver::results_type results) {
                // Cancelling comes too late for a lookup whose handler is already queued with a
                // good result, so the flag is tested before ec. Otherwise a connection closed
                // during the lookup would still go on to connect.
                if (self->m_closing)
                    return self->End(NetEvent::Failed,
                                     MakeError(GameServerErrorKind::Closed, "Socket closed"));
                if (ec)
                    return self->End(NetEvent::Failed,
                                     MakeError(GameServerErrorKind::NameResolutionFailure,
                                               "Error: NameResolutionFailure"));
                // This timer covers the TCP connect alone, and the handshake then gets the same
                // span again. With 10 seconds, a 9 second connect and a 9 second handshake both
                // pass here; the limit on the whole opening is Core's connectDeadline.
                beast::get_lowest_layer(self->m_ws).expires_after(self->m_timeout);
                beast::get_lowest_layer(self->m_ws)
                    .async_connect(results, [self, host, target](beast::error_code ec2,
                                                                 const tcp::endpoint& endpoint) {
                        if (ec2)
                            return self->End(NetEvent::Failed, ConnectError(ec2));
                        // Small frames go out at once: without this, a burst of
                        // messages waits on the peer's delayed acknowledgement.
                        beast::error_code ignored;
                        beast::get_lowest_layer(self->m_ws)
                            .socket()
                            .set_option(tcp::no_delay(true), ignored);
                        // The host sent in the handshake carries the port that was actually
                        // reached.
                        self->Handshake(host + ":" + std::to_string(endpoint.port()), target);
                    });
            });
    }

    // Takes text only while the connection is open and not ending; otherwise the text is dropped
    // without a report. A size of 1 after the push means no write is running, so this call starts
    // one. Any larger size means the running write's handler will get to the new text.
    void Queue(std::string text) {
        if (!m_open || m_closing || m_ended)
            return;
        m_out.push_back(std::move(text));
        if (m_out.size() == 1)
            Write();
    }

    // The network is gone: the transport ends at once, without the closing
    // handshake no network would carry.
    void Drop() {
        // m_closing is not tested here, unlike in Close, so a connection already waiting on its
        // closing handshake can still be cut off.
        if (m_ended)
            return;
        m_closing = true;
        m_resolver.cancel();
        CloseTransport();
    }

    // Before the handshake is done there is no WebSocket session to close, so the lookup is
    // cancelled and the socket closed, and the step in progress fails into End. Once open, the
    // closing handshake is tried first and the transport is closed only if that fails.
    void Close() {
        if (m_closing || m_ended)
            return;
        m_closing = true;
        if (!m_open) {
            m_resolver.cancel();
            CloseTransport();
            return;
        }
        // The pending read ends with the close and reports it.
        m_ws.async_close(websocket::close_code::normal,
                         [self = shared_from_this()](beast::error_code ec) {
                             if (ec)
                                 self->CloseTransport();
                         });
    }

private:
    static GameServerError ConnectError(beast::error_code ec) {
        if (ec == beast::error::timeout)
            return MakeError(GameServerErrorKind::ConnectionTimedOut, "Connection timed out");
        return gameserver_detail::ConnectionError(ec);
    }

    void Handshake(const std::string& host, const std::string& target) {
        // The WebSocket layer has its own timers from here on. The connect timer of the TCP stream
        // has to be switched off first, or it would still expire and cut a healthy connection.
        beast::get_lowest_layer(m_ws).expires_never();
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = m_timeout;
        // With no idle limit and no pings, a quiet connection stays open however long nothing
        // arrives.
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        m_ws.set_option(timeout);
        m_ws.text(true);
        m_ws.async_handshake(m_response, host, target,
                             [self = shared_from_this()](beast::error_code ec) {
                                 if (ec)
                                     return self->End(NetEvent::Failed, self->HandshakeError(ec));
                                 // Set before Opened is reported, because Queue drops text while
                                 // it is false.
                                 self->m_open = true;
                                 self->m_sink({NetEvent::Opened, {}, {}});
                                 self->Read();
                             });
    }

    // Picks the most telling error for a failed upgrade. A timeout comes first, then an HTTP
    // refusal, whose JSON body may replace the message and code. A 401 with
    // {"message":"expired","code":16} gives an Http error with status 401, message "expired" and
    // code 16.
    GameServerError HandshakeError(beast::error_code ec) const {
        if (ec == beast::error::timeout)
            return MakeError(GameServerErrorKind::ConnectionTimedOut, "Connection timed out");
        const int status = static_cast<int>(m_response.result_int());
        // Status 101 means the server agreed to switch protocols, so the failure is not an HTTP
        // refusal and the transport error is reported instead. Status 0 is treated the same way.
        if (status == 0 || status == 101)
            return gameserver_detail::ConnectionError(ec);
        GameServerError e =
            MakeError(GameServerErrorKind::Http, "HTTP status " + std::to_string(status), status);
        // With exceptions off, a body that is not JSON gives a discarded value. That is no object,
        // so the plain status message stays.
        const json body = json::parse(m_response.body(), nullptr, false);
        if (body.is_object()) {
            if (auto m = body.find("message"); m != body.end() && m->is_string())
                e.message = m->get<std::string>();
            if (auto c = body.find("code"); c != body.end() && c->is_number_integer())
                e.code = c->get<int>();
        }
        return e;
    }

    // Keeps one read pending for as long as the connection is open, each handler starting the
    // next. Its failure is the one place that reports Closed, so the write and close paths only
    // have to make this read fail.
    void Read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                std::string why = self->m_closing ? "Socket closed"
                                  : ec == websocket::error::closed
                                      ? "Socket closed by server"
                                      : "Socket connection lost: " + ec.message();
                return self->End(NetEvent::Closed,
                                 MakeError(GameServerErrorKind::Closed, std::move(why)));
            }
            std::string text = beast::buffers_to_string(self->m_buffer.data());
            // The buffer is reused by the next read, which appends to it. Without emptying it, the
            // next message would begin with this one's text.
            self->m_buffer.consume(self->m_buffer.size());
            self->m_sink(NetEvent{NetEvent::Message, {}, std::move(text)});
            self->Read();
        });
    }

    // Sends the front of m_out and chains to the next text, because a WebSocket stream allows one
    // write at a time. With A, B and C queued, A is written while B and C wait, and B starts when
    // A's handler has removed A.
    void Write() {
        // The buffer only points at the string, so the text must stay in m_out until the handler
        // runs. A deque's push_back leaves references to its elements valid, so Queue may add more
        // meanwhile.
        m_ws.async_write(asio::buffer(m_out.front()),
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             // The failed text stays at the front, so the size never comes back to
                             // 1 and Queue starts no further write.
                             if (ec)
                                 return self->CloseTransport();  // the read reports the end
                             self->m_out.pop_front();
                             if (!self->m_out.empty())
                                 self->Write();
                         });
    }

    // Closing the socket makes the pending asynchronous operations finish with an error, and their
    // handlers then report the end.
    void CloseTransport() {
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
    }

    // The single exit for Failed and Closed. m_ended makes a second call do nothing, so the sink
    // hears of one end only.
    void End(NetEvent::Kind kind, GameServerError error) {
        if (m_ended)
            return;
        m_ended = true;
        CloseTransport();
        m_sink({kind, std::move(error), {}});
    }

    tcp::resolver m_resolver;
    websocket::stream<beast::tcp_stream> m_ws;
    websocket::response_type m_response;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_out;
    std::chrono::milliseconds m_timeout;
    Sink m_sink;
    // The three flags are touched only by work running on the network thread, so they need no
    // lock. m_open is set once and never cleared; m_closing and m_ended are what stop later use.
    bool m_open = false;
    // Set when this side asked for the end. Read uses it to say "Socket closed" instead of blaming
    // the server or the network.
    bool m_closing = false;
    bool m_ended = false;
};

using ReplyHandler = std::function<void(const GameServerError&, const json&)>;

// Fetches a part that the envelope must have. A null value throws, which Typed and Receive both
// turn into a malformed message error.
const json& Member(const json& envelope, const char* key) {
    const json& value = gj::Object(envelope, key);
    if (value.is_null())
        throw std::runtime_error(std::string("reply without ") + key);
    return value;
}

// The reply's value read by parse; a parse failure is a malformed reply.
template <class T, class Parse>
ReplyHandler Typed(GameServerCallback<T> callback, Parse parse) {
    // An error goes on with an empty T, and an envelope is parsed only when there is a callback to
    // receive the value.
    return [callback = std::move(callback), parse = std::move(parse)](const GameServerError& e,
                                                                      const json& envelope) {
        if (!callback)
            return;
        if (!e.Ok())
            return callback(e, T{});
        std::optional<T> value;
        try {
            // Only the parsing is inside the try. The callback runs after it, so an exception
            // thrown by the callback is not mistaken for a bad reply and does not cause a second
            // call.
            value = parse(envelope);
        } catch (const std::exception&) {
            return callback(MalformedMessage(), T{});
        }
        callback(GameServerError{}, *value);
    };
}

// For requests whose reply carries nothing of use: the envelope is ignored and only the error, or
// its absence, is passed on.
ReplyHandler Done(GameServerDone callback) {
    return [callback = std::move(callback)](const GameServerError& e, const json&) {
        if (callback)
            callback(e);
    };
}

// Starting from json::array() makes an empty list go out as [] rather than null.
json Strings(const std::vector<std::string>& values) {
    json list = json::array();
    for (const std::string& v : values)
        list.push_back(v);
    return list;
}

}  // namespace

// The main-thread half of the socket. It has to live in a shared_ptr, because posted work refers
// back to it through weak_from_this and must find nothing once it is gone.
struct GameServerSocket::Core : gameserver_detail::MainThreadTicker,
                                std::enable_shared_from_this<GameServerSocket::Core> {
    // The normal path runs down the list and back to Disconnected. Detach leads there from any
    // state, and Request sends only in Connected.
    enum class State { Disconnected, Connecting, Connected, Closing };

    struct Pending {
        ReplyHandler reply;
        Clock::time_point deadline;
    };

    Core(std::shared_ptr<NetworkLoop> l, GameServerConfig c)
        : loop(std::move(l)), config(std::move(c)) {}

    std::shared_ptr<NetworkLoop> loop;
    GameServerConfig config;
    // Not owned. The GameServerSocket constructor sets it and Shutdown clears it, so it is tested
    // before an event is raised.
    GameServerSocket* owner = nullptr;
    State state = State::Disconnected;
    uint64_t generation = 0;  // events of an earlier connection are ignored
    // Weak on purpose: the connection is kept alive by its own pending handlers, and when these
    // are done lock() gives nothing and commands are skipped.
    std::weak_ptr<WsConn> conn;
    GameServerDone connectCallback;
    Clock::time_point connectDeadline;
    std::vector<GameServerDone> closeCallbacks;
    Clock::time_point closeDeadline;
    // Requests waiting for a reply, keyed by the cid text. An entry leaves before its handler is
    // called, so a handler runs once.
    std::map<std::string, Pending> pending;
    // Not reset by a new connection, so a reply can never match a request made on an earlier one.
    uint64_t nextCid = 1;

    Clock::duration Timeout(double seconds) const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    void Later(std::function<void()> work) { loop->PostToMain(std::move(work)); }

    // While the device has no network nothing is sent and nothing is heard:
    // an opening fails as a connection that cannot be made, and an open
    // connection is lost. A socket without a network thread sends nothing
    // anyway.
    bool Offline() const {
        return loop && Network::internetReachability() == NetworkReachability::NotReachable;
    }
    static GameServerError Unreachable() {
        return MakeError(GameServerErrorKind::NetworkUnreachable, "Network is unreachable");
    }
    static GameServerError ConnectionLost() {
        return MakeError(GameServerErrorKind::Closed,
                         "Socket connection lost: Network is unreachable");
    }
    // Main thread, outside a dispatch: ends the connection the lost network
    // took, answering whoever waits on it in the next dispatch.
    void LoseConnection() {
        if (state == State::Disconnected)
            return;
        // The state is Disconnected as soon as Detach returns, so the caller can go on at once.
        // Only the callbacks wait for the next dispatch.
        Later(Detach(state == State::Connecting ? Unreachable() : ConnectionLost(), true));
    }

    // Starts an opening and answers through callback, never from within this call: a refusal is
    // posted as well. An offline device first loses any old connection, so the attempt is then
    // answered as Unreachable and not as AlreadyConnected.
    void Connect(const GameSession& session, bool appearOnline, double timeoutSeconds,
                 GameServerDone callback) {
        // Moves the callback away, so it may be used once per call; each path that uses it returns
        // immediately.
        const auto refuse = [&](GameServerErrorKind kind, std::string message) {
            Later([callback = std::move(callback), error = MakeError(kind, std::move(message))] {
                if (callback)
                    callback(error);
            });
        };
        if (Offline())
            LoseConnection();
        if (state == State::Connecting || state == State::Connected)
            return refuse(GameServerErrorKind::AlreadyConnected, "Socket is already connected");
        if (!session.IsValid())
            return refuse(GameServerErrorKind::Refused, "No session");
        if (config.scheme != "http")
            return refuse(GameServerErrorKind::Refused, "Unsupported scheme: " + config.scheme);
        if (Offline()) {
            Later([callback = std::move(callback)] {
                if (callback)
                    callback(Unreachable());
            });
            return;
        }
        // A new connection does not wait for the old one to finish closing. Those waiting on the
        // old one are answered by the posted work, and the later end of the old connection carries
        // an outdated generation.
        if (state == State::Closing)
            Later(Detach(MakeError(GameServerErrorKind::Closed, "Socket closed")));

        // Detach counts up as well. A first opening has generation 1, its Detach makes that 2 and
        // the next opening gets 3, so an event still under way with 1 is ignored.
        ++generation;
        state = State::Connecting;
        connectCallback = std::move(callback);
        connectDeadline = Clock::now() + Timeout(timeoutSeconds);
        const std::string target = std::string("/ws?lang=en&status=") +
                                   (appearOnline ? "true" : "false") +
                                   "&format=json&token=" + PercentEncode(session.AuthToken());
        std::weak_ptr<Core> weak = weak_from_this();
        NetworkLoop* network = loop.get();
        const uint64_t gen = generation;
        auto c = std::make_shared<WsConn>(
            loop->Context(),
            std::chrono::duration_cast<std::chrono::milliseconds>(Timeout(timeoutSeconds)),
            config.maxReplyBytes, [weak, gen, network](NetEvent event) {
                // Runs on the network thread, so it touches no Core state and only passes the
                // event on. On the main thread the locked pointer also keeps Core alive through
                // OnNetwork, even if a callback destroys the socket.
                network->PostToMain([weak, gen, event = std::move(event)] {
                    if (auto self = weak.lock())
                        self->OnNetwork(gen, event);
                });
            });
        conn = c;
        asio::post(loop->Context(), [c, host = config.host, port = std::to_string(config.port),
                                     target] { c->Start(host, port, target); });
    }

    // A close is answered with success whichever way the connection ends. Calls made while already
    // Closing join the same wait.
    void Close(GameServerDone callback) {
        if (Offline())
            LoseConnection();
        switch (state) {
            case State::Disconnected:
                Later([callback = std::move(callback)] {
                    if (callback)
                        callback(GameServerError{});
                });
                return;
            case State::Connecting:
                // Added before Detach, which takes the list with it. The opening's callback then
                // hears "Socket closed" first and this one gets its success after it.
                closeCallbacks.push_back(std::move(callback));
                Later(Detach(MakeError(GameServerErrorKind::Closed, "Socket closed")));
                return;
            case State::Connected:
                // From here new requests are refused, but replies that still arrive reach the
                // requests already waiting. The wait ends with the Closed event or, if none comes,
                // at closeDeadline in Tick.
                state = State::Closing;
                closeDeadline = Clock::now() + Timeout(config.timeoutSeconds);
                closeCallbacks.push_back(std::move(callback));
                PostClose();
                return;
            case State::Closing:
                closeCallbacks.push_back(std::move(callback));
                return;
        }
    }

    // dropped: without the closing handshake.
    void PostClose(bool dropped = false) {
        // Does nothing without a live connection, so the loop is not touched by a socket that
        // never had one.
        if (auto c = conn.lock())
            asio::post(loop->Context(), [c, dropped] { dropped ? c->Drop() : c->Close(); });
    }

    // Ends the current connection at once; whoever waits on it is answered
    // by the returned work, and OnClosed follows when it had been open.
    // dropped: the transport just ends, as when the network is lost.
    std::function<void()> Detach(const GameServerError& reason, bool dropped = false) {
        PostClose(dropped);
        conn.reset();
        ++generation;
        const bool wasOpen = state == State::Connected || state == State::Closing;
        // State, callbacks and lists are all reset before any callback runs, so a callback may
        // call Connect, Request or Close and meets a plain Disconnected socket.
        state = State::Disconnected;
        auto connect = std::make_shared<GameServerDone>(std::move(connectCallback));
        connectCallback = nullptr;
        auto waiting = std::make_shared<std::map<std::string, Pending>>();
        waiting->swap(pending);
        auto closing = std::make_shared<std::vector<GameServerDone>>();
        closing->swap(closeCallbacks);
        // The work owns the callbacks it must answer, so they run even if Core is gone by then.
        // Core is looked up weakly, and only for OnClosed.
        return [weak = weak_from_this(), reason, wasOpen, connect, waiting, closing] {
            if (*connect)
                (*connect)(reason);
            const GameServerError closed = MakeError(GameServerErrorKind::Closed, "Socket closed");
            // Waiting requests hear "Socket closed" whatever the reason was; the reason itself
            // goes to the opening's callback and to OnClosed. They are answered in the order of
            // the cid text, so "10" comes before "9".
            for (auto& [cid, p] : *waiting)
                p.reply(closed, json());
            for (auto& done : *closing) {
                if (done)
                    done(GameServerError{});
            }
            // Looked up after the callbacks: if one of them destroyed the socket, Shutdown has
            // cleared owner and no event is raised.
            auto self = weak.lock();
            if (wasOpen && self && self->owner)
                self->owner->OnClosed.Invoke(reason);
        };
    }

    // From a dispatch: answers at once.
    void End(const GameServerError& reason, bool dropped = false) { Detach(reason, dropped)(); }

    void OnNetwork(uint64_t gen, const NetEvent& event) {
        if (gen != generation)
            return;
        // What arrives after the network went was never heard.
        if (Offline())
            return End(state == State::Connecting ? Unreachable() : ConnectionLost(), true);
        switch (event.kind) {
            case NetEvent::Opened:
                if (state == State::Connecting) {
                    state = State::Connected;
                    // Taken out of the member first, because the callback may close the socket or
                    // connect again, which uses the member. The state is already Connected, so the
                    // callback can send requests.
                    GameServerDone connect = std::move(connectCallback);
                    connectCallback = nullptr;
                    if (connect)
                        connect(GameServerError{});
                }
                return;
            case NetEvent::Failed:
            case NetEvent::Closed:
                // After Failed the state is still Connecting, so Detach answers the opening's
                // callback and raises no OnClosed. After Closed it does raise it.
                End(event.error);
                return;
            case NetEvent::Message:
                Receive(event.text);
                return;
        }
    }

    // Puts the cid beside the request's own key, as in {"match_leave":{...},"cid":"7"}, and keeps
    // reply under "7" until Receive, Tick or Detach takes it. Without a connection the refusal is
    // posted, so reply does not run inside the caller's call.
    void Request(json body, ReplyHandler reply) {
        if (Offline())
            LoseConnection();
        if (state != State::Connected) {
            Later([reply = std::move(reply)] {
                reply(MakeError(GameServerErrorKind::Closed, "Socket is not connected"), json());
            });
            return;
        }
        const std::string cid = std::to_string(nextCid++);
        body["cid"] = cid;
        pending[cid] = {std::move(reply), Clock::now() + Timeout(config.timeoutSeconds)};
        // Text that is not valid UTF-8 gets replacement characters; the default handling would
        // throw here, after the request was already registered.
        Send(body.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    void Send(std::string text) {
        if (auto c = conn.lock())
            asio::post(loop->Context(),
                       [c, text = std::move(text)]() mutable { c->Queue(std::move(text)); });
    }

    void RaiseError(const GameServerError& error) {
        if (owner)
            owner->OnError.Invoke(error);
    }

    // Routes one incoming text. A known cid answers its request, with the server's error if there
    // is one; an error without a waiting request goes to OnError; the rest is matched against the
    // known event keys. Text that is not a JSON object is reported through OnError and the
    // connection stays open.
    void Receive(const std::string& text) {
        const json envelope = json::parse(text, nullptr, false);
        if (!envelope.is_object())
            return RaiseError(MalformedMessage());

        GameServerError serverError;
        bool hasError = false;
        if (auto e = envelope.find("error"); e != envelope.end()) {
            hasError = true;
            serverError = MakeError(GameServerErrorKind::Server, "Server error");
            try {
                const std::string message = gj::Str(*e, "message");
                if (!message.empty())
                    serverError.message = message;
                serverError.code = static_cast<int>(gj::Int(*e, "code"));
            } catch (const std::exception&) {
                // An error part that cannot be read still counts as an error, so the request fails
                // instead of being parsed as a success.
                serverError = MalformedMessage();
            }
        }

        if (auto c = envelope.find("cid"); c != envelope.end() && c->is_string()) {
            auto it = pending.find(c->get<std::string>());
            if (it != pending.end()) {
                // Moved out and erased before the call, because the handler may send a new request
                // or close the socket, and both change the map.
                ReplyHandler reply = std::move(it->second.reply);
                pending.erase(it);
                reply(hasError ? serverError : GameServerError{}, envelope);
                return;
            }
        }
        if (hasError)
            return RaiseError(serverError);

        // Read first, raise after: a handler's own failure is not a bad frame.
        std::function<void(GameServerSocket&)> raise;
        try {
            // The keys are tried in this order and only the first one present is read. Reading
            // copies the values into raise, which outlives the try block.
            if (envelope.contains("notifications")) {
                std::vector<ApiNotification> list;
                const json& array = gj::Array(Member(envelope, "notifications"), "notifications");
                if (array.is_array()) {
                    // The whole list is read before the first event is raised, so an entry that
                    // throws leads to one malformed error and no partial delivery.
                    for (const json& n : array)
                        list.push_back(gj::ReadNotification(n));
                }
                raise = [list = std::move(list)](GameServerSocket& s) {
                    for (const ApiNotification& n : list)
                        s.OnNotification.Invoke(n);
                };
            } else if (envelope.contains("channel_message")) {
                raise = [m = gj::ReadChannelMessage(Member(envelope, "channel_message"))](
                            GameServerSocket& s) { s.OnChannelMessage.Invoke(m); };
            } else if (envelope.contains("match_data")) {
                raise = [d = gj::ReadMatchData(Member(envelope, "match_data"))](
                            GameServerSocket& s) { s.OnMatchData.Invoke(d); };
            } else if (envelope.contains("match_presence_event")) {
                raise = [p = gj::ReadMatchPresenceEvent(Member(envelope, "match_presence_event"))](
                            GameServerSocket& s) { s.OnMatchPresence.Invoke(p); };
            } else if (envelope.contains("matchmaker_matched")) {
                raise = [m = gj::ReadMatchmakerMatched(Member(envelope, "matchmaker_matched"))](
                            GameServerSocket& s) { s.OnMatchmakerMatched.Invoke(m); };
            } else if (envelope.contains("status_presence_event")) {
                const json& e = Member(envelope, "status_presence_event");
                raise = [p = StatusPresenceEvent{gj::ReadPresences(e, "joins"),
                                                 gj::ReadPresences(e, "leaves")}](
                            GameServerSocket& s) { s.OnStatusPresence.Invoke(p); };
            }
        } catch (const std::exception&) {
            return RaiseError(MalformedMessage());
        }
        // Other envelopes (presence events of chat rooms, stream data, late
        // replies of requests that timed out) are not used by the game.
        if (raise && owner)
            raise(*owner);
    }

    // Enforces the deadlines, which no other code checks. A deadline counts as reached when now
    // equals it, and ending the connection returns early, since Detach has already emptied the
    // pending list.
    void Tick(Clock::time_point now) override {
        if (Offline() && state != State::Disconnected)
            return End(state == State::Connecting ? Unreachable() : ConnectionLost(), true);
        if (state == State::Connecting && now >= connectDeadline)
            return End(MakeError(GameServerErrorKind::ConnectionTimedOut, "Connection timed out"));
        if (state == State::Closing && now >= closeDeadline)
            return End(MakeError(GameServerErrorKind::Closed, "Socket closed"));
        // The expired handlers are collected first and called after the loop. A handler may add or
        // clear requests, which would upset the walk over the map.
        std::vector<ReplyHandler> expired;
        for (auto it = pending.begin(); it != pending.end();) {
            if (now >= it->second.deadline) {
                expired.push_back(std::move(it->second.reply));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        const GameServerError timeout =
            MakeError(GameServerErrorKind::Timeout, "Request timed out");
        for (auto& reply : expired)
            reply(timeout, json());
    }

    // The socket is going away: nothing is answered any more.
    void Shutdown() {
        // The callbacks are discarded without a call. The connection still gets its normal close
        // and finishes by itself on the network thread, where nothing waits for it.
        owner = nullptr;
        PostClose();
        conn.reset();
        ++generation;
        state = State::Disconnected;
        connectCallback = nullptr;
        pending.clear();
        closeCallbacks.clear();
    }
};

namespace gameserver_detail {

// Core is registered as a ticker because its deadlines take effect only through Tick.
std::unique_ptr<GameServerSocket> MakeSocket(std::shared_ptr<NetworkLoop> loop,
                                             const GameServerConfig& config) {
    auto core = std::make_shared<GameServerSocket::Core>(loop, config);
    loop->AddTicker(core);
    return std::make_unique<GameServerSocket>(std::move(core));
}

}  // namespace gameserver_detail

// Core gets a plain pointer back to this object, which holds until the destructor calls Shutdown.
GameServerSocket::GameServerSocket(std::shared_ptr<Core> core) : m_core(std::move(core)) {
    m_core->owner = this;
}

std::unique_ptr<GameServerSocket> GameServerSocket::Unconnected(
    std::function<void(const std::string&)>& receive) {
    // Connected with no connection: Request and Send post nothing to the
    // absent loop, and no ticker ever expires a request.
    auto core = std::make_shared<Core>(nullptr, GameServerConfig{});
    core->state = Core::State::Connected;
    // Feeds text straight into Receive, as if a message had come in. It holds Core weakly, so
    // calling it after the socket is destroyed does nothing.
    receive = [weak = std::weak_ptr<Core>(core)](const std::string& text) {
        if (auto self = weak.lock())
            self->Receive(text);
    };
    return std::make_unique<GameServerSocket>(std::move(core));
}

// Core may outlive this object for a moment, for example while an event is being handled, so it
// has to forget its owner here.
GameServerSocket::~GameServerSocket() {
    m_core->Shutdown();
}

void GameServerSocket::Connect(const GameSession& session, bool appearOnline, double timeoutSeconds,
                               GameServerDone callback) {
    m_core->Connect(session, appearOnline, timeoutSeconds, std::move(callback));
}

void GameServerSocket::Close(GameServerDone callback) {
    m_core->Close(std::move(callback));
}

// False as soon as Close has been called, even though the closing handshake may still be running.
bool GameServerSocket::IsConnected() const {
    return m_core->state == Core::State::Connected;
}

bool GameServerSocket::IsConnecting() const {
    return m_core->state == Core::State::Connecting;
}

namespace {

// Shared by creating and both ways of joining, which expect the same "match" part in the reply.
Match ReadMatchReply(const json& envelope) {
    return gj::ReadMatch(Member(envelope, "match"));
}

}  // namespace

void GameServerSocket::CreateMatch(const std::string& name, GameServerCallback<Match> callback) {
    // An explicit object, so a match without a name is requested with {} and not with null.
    json body = json::object();
    if (!name.empty())
        body["name"] = name;
    m_core->Request({{"match_create", body}}, Typed(std::move(callback), ReadMatchReply));
}

void GameServerSocket::JoinMatch(const std::string& matchId,
                                 const std::map<std::string, std::string>& metadata,
                                 GameServerCallback<Match> callback) {
    json body = {{"match_id", matchId}};
    if (!metadata.empty())
        body["metadata"] = metadata;
    m_core->Request({{"match_join", body}}, Typed(std::move(callback), ReadMatchReply));
}

void GameServerSocket::JoinMatchByToken(const std::string& token,
                                        GameServerCallback<Match> callback) {
    m_core->Request({{"match_join", {{"token", token}}}},
                    Typed(std::move(callback), ReadMatchReply));
}

void GameServerSocket::LeaveMatch(const std::string& matchId, GameServerDone callback) {
    m_core->Request({{"match_leave", {{"match_id", matchId}}}}, Done(std::move(callback)));
}

// Sends without a cid, so no reply or error comes back to this call. True means the data was
// handed to the network thread while the socket counted as connected, not that it was delivered;
// text that arrives there after the connection began to end is dropped.
bool GameServerSocket::SendMatchData(const std::string& matchId, int64_t opCode,
                                     std::span<const uint8_t> data,
                                     const std::vector<UserPresence>& presences, bool reliable) {
    if (m_core->Offline())
        m_core->LoseConnection();
    if (m_core->state != Core::State::Connected)
        return false;
    // 64-bit numbers travel as decimal text.
    json body = {{"match_id", matchId},
                 {"op_code", std::to_string(opCode)},
                 {"data", Base64::Encode(data)},
                 {"reliable", reliable}};
    // With no presences given, the field is left out altogether instead of being sent as an empty
    // list.
    if (!presences.empty()) {
        json list = json::array();
        for (const UserPresence& p : presences)
            list.push_back(
                {{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}});
        body["presences"] = list;
    }
    m_core->Send(
        json{{"match_data_send", body}}.dump(-1, ' ', false, json::error_handler_t::replace));
    return true;
}

void GameServerSocket::AddMatchmaker(const std::string& query, int minCount, int maxCount,
                                     const std::map<std::string, std::string>& stringProperties,
                                     const std::map<std::string, double>& numericProperties,
                                     GameServerCallback<MatchmakerTicket> callback) {
    json body = {{"query", query},
                 {"min_count", minCount},
                 {"max_count", maxCount},
                 {"string_properties", stringProperties},
                 {"numeric_properties", numericProperties}};
    m_core->Request(
        {{"matchmaker_add", body}}, Typed(std::move(callback), [](const json& envelope) {
            MatchmakerTicket t{gj::Str(Member(envelope, "matchmaker_ticket"), "ticket")};
            // RemoveMatchmaker needs the ticket to name the entry, so a reply without one is no
            // success. The throw reaches Typed, which reports a malformed message.
            if (t.ticket.empty())
                throw std::runtime_error("empty ticket");
            return t;
        }));
}

void GameServerSocket::RemoveMatchmaker(const std::string& ticket, GameServerDone callback) {
    m_core->Request({{"matchmaker_remove", {{"ticket", ticket}}}}, Done(std::move(callback)));
}

// No value and an empty string differ: the first sends an object without "status", the second
// sends "status" as "".
void GameServerSocket::UpdateStatus(const std::optional<std::string>& status,
                                    GameServerDone callback) {
    json body = json::object();
    if (status)
        body["status"] = *status;
    m_core->Request({{"status_update", body}}, Done(std::move(callback)));
}

void GameServerSocket::FollowUsers(const std::vector<std::string>& userIds,
                                   GameServerCallback<Status> callback) {
    m_core->Request({{"status_follow", {{"user_ids", Strings(userIds)}}}},
                    Typed(std::move(callback), [](const json& envelope) {
                        return Status{gj::ReadPresences(Member(envelope, "status"), "presences")};
                    }));
}

void GameServerSocket::UnfollowUsers(const std::vector<std::string>& userIds,
                                     GameServerDone callback) {
    m_core->Request({{"status_unfollow", {{"user_ids", Strings(userIds)}}}},
                    Done(std::move(callback)));
}

// The type travels as the enumerator's number, so renumbering ChannelType would change what the
// server is asked for.
void GameServerSocket::JoinChat(const std::string& target, ChannelType type, bool persistence,
                                bool hidden, GameServerCallback<Channel> callback) {
    m_core->Request({{"channel_join",
                      {{"target", target},
                       {"type", static_cast<int>(type)},
                       {"persistence", persistence},
                       {"hidden", hidden}}}},
                    Typed(std::move(callback), [](const json& envelope) {
                        return gj::ReadChannel(Member(envelope, "channel"));
                    }));
}

void GameServerSocket::LeaveChat(const std::string& channelId, GameServerDone callback) {
    m_core->Request({{"channel_leave", {{"channel_id", channelId}}}}, Done(std::move(callback)));
}

// content goes as one JSON string, so JSON inside it is escaped and not merged into the envelope:
// {"a":1} travels as "{\"a\":1}".
void GameServerSocket::WriteChatMessage(const std::string& channelId, const std::string& content,
                                        GameServerCallback<ChannelMessageAck> callback) {
    m_core->Request({{"channel_message_send", {{"channel_id", channelId}, {"content", content}}}},
                    Typed(std::move(callback), [](const json& envelope) {
                        return gj::ReadChannelMessageAck(Member(envelope, "channel_message_ack"));
                    }));
}

// An empty payload is left out of the request. The reply's id and payload are read back as text,
// and parsing the payload is up to the caller.
void GameServerSocket::Rpc(const std::string& id, const std::string& payload,
                           GameServerCallback<RpcResult> callback) {
    json body = {{"id", id}};
    if (!payload.empty())
        body["payload"] = payload;
    m_core->Request({{"rpc", body}}, Typed(std::move(callback), [](const json& envelope) {
                        const json& rpc = Member(envelope, "rpc");
                        return RpcResult{gj::Str(rpc, "id"), gj::Str(rpc, "payload")};
                    }));
}

// Sends an empty object and counts any reply to its cid without an error as success. A silent
// server shows up as the usual request timeout.
void GameServerSocket::Ping(GameServerDone callback) {
    m_core->Request({{"ping", json::object()}}, Done(std::move(callback)));
}

}  // namespace platform
